/*
 * Checks the committed human assets as one connected set: names resolve, races carry a pose, a
 * converter and a base recipe, meshes are weighted to bones of the rig, tangents agree with the
 * texture, and DNA moves the skeleton. The tests read through the shared
 * ZELAssetIndexer::Instance(). The two mesh tests walk the slots the indexer holds, so a new slot
 * is covered without being named here, whereas the name checks need their lists extended by hand.
 * The last test alone starts an engine and puts an avatar on the rig.
 */
#include "avatar/core/ZELData.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELUtils.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace avatar;

// The committed human assets, as the process-wide indexer loads them.
TEST(HumanAssets, EveryNameTheCrowdDressingUsesExists) {
    const ZELAssetIndexer& indexer = ZELAssetIndexer::Instance();
    for (const char* slot : {"MaleEyes",
                             "MaleFace",
                             "MaleHead_Head",
                             "MaleHead_Eyes",
                             "MaleHead_Mouth",
                             "MaleHead_PigNose",
                             "MaleHead_Nose",
                             "MaleHead_ElvenEars",
                             "MaleHead_Ears",
                             "MaleTorso",
                             "MaleHands",
                             "MaleInnerMouth",
                             "MaleLegs",
                             "MaleJeans01",
                             "MaleFeet",
                             "FemaleEyes",
                             "FemaleFace",
                             "FemaleHead_Head",
                             "FemaleHead_Eyes",
                             "FemaleHead_Mouth",
                             "FemaleHead_Nose",
                             "FemaleHead_ElvenEars",
                             "FemaleHead_Ears",
                             "FemaleEyelash",
                             "FemaleTorso",
                             "FemaleTshirt01",
                             "FemaleHands",
                             "FemaleInnerMouth",
                             "FemaleFeet",
                             "FemaleLegs",
                             "FemaleShortHair01",
                             "FemaleLongHair01",
                             "FemaleLongHair01_Module"})
        EXPECT_TRUE(indexer.HasAsset<SlotDataAsset>(slot)) << slot;
    // Assets are looked up by type as well as by name. MaleJeans01 stands in both lists because
    // the slot and the overlay are separate assets, and finding one says nothing about the other.
    for (const char* overlay : {"EyeOverlay",        "EyeOverlayAdjust",  "MaleHead01",
                                "MaleHead02",        "MaleHead_PigNose",  "ElvenEars",
                                "MaleHair01",        "MaleHair02",        "MaleBeard01",
                                "MaleBeard02",       "MaleBeard03",       "MaleEyebrow01",
                                "MaleEyebrow02",     "MaleBody01",        "MaleBody02",
                                "MaleShirt01",       "InnerMouth",        "MaleUnderwear01",
                                "MaleJeans01",       "FemaleHead01",      "FemaleEyebrow01",
                                "FemaleLipstick01",  "FemaleEyelash",     "FemaleBody01",
                                "FemaleBody02",      "FemaleUnderwear01", "FemaleShirt01",
                                "FemaleShirt02",     "FemaleTshirt01",    "FemaleJeans01",
                                "FemaleShortHair01", "FemaleLongHair01",  "FemaleLongHair01_Module"})
        EXPECT_TRUE(indexer.HasAsset<OverlayDataAsset>(overlay)) << overlay;
    EXPECT_TRUE(indexer.HasAsset<SharedColorTable>("SkinColors"));
    EXPECT_TRUE(indexer.HasAsset<SharedColorTable>("HairColors"));
    // Joins to HumanMaleDCS and HumanFemaleDCS, so eight pairs of race and wardrobe slot are
    // checked, and each must offer a choice of at least two recipes.
    for (const char* sex : {"Male", "Female"})
        for (const char* slot : {"Hair", "Chest", "Legs", "Feet"})
            EXPECT_GE(indexer.GetRecipeNamesForRaceSlot(std::string("Human") + sex + "DCS", slot).size(), 2u)
                << sex << slot;
}

TEST(HumanAssets, RacesCarryTheirRigConvertersAndRecipes) {
    const ZELAssetIndexer& indexer = ZELAssetIndexer::Instance();
    for (const char* name : {"HumanMale", "HumanFemale", "HumanMaleDCS", "HumanFemaleDCS",
                             "HumanMaleHighPoly", "HumanFemaleHighPoly"}) {
        RaceDataPtr race = indexer.GetAsset<RaceData>(name);
        ASSERT_TRUE(race) << name;
        // The fatal checks come first because the lines below dereference TPose and take element 0
        // of the converter list.
        ASSERT_TRUE(race->TPose && race->baseRaceRecipe) << name;
        ASSERT_EQ(race->dnaConverterList.size(), 1u) << name;
        EXPECT_EQ(race->dnaConverterList[0]->DNAType().name, "ZELDnaHumanoid");
        EXPECT_EQ(race->dnaRanges.size(), 1u) << name;
        for (const char* human : {"Head", "Chest", "Spine", "Hips", "LeftFoot", "RightHand", "LeftLowerArm",
                                  "RightUpperLeg", "LeftShoulder"})
            EXPECT_FALSE(race->TPose->BoneNameFromHumanName(human).empty()) << human;
        // These are the rig's own bone names and are looked up directly, while the names above
        // pass through the pose's mapping from human names to bones.
        for (const char* jiggle : {"LowerBackBelly", "BellyAdjust", "LeftOuterBreast", "PectoralAdjust_R",
                                   "LeftGluteus", "GluteusAdjust_L"})
            EXPECT_TRUE(race->TPose->FindBone(jiggle)) << jiggle;
    }
}

TEST(HumanAssets, EveryLevelOfEverySlotMeshIsSkinnedToRigBones) {
    const ZELAssetIndexer& indexer = ZELAssetIndexer::Instance();
    // One pose serves male and female slots alike, so a mesh has to resolve to HumanRig whichever
    // race wears it.
    const ZelTPose& pose = *indexer.GetAsset<ZelTPose>("HumanRig");
    for (const auto& slot : indexer.GetAllAssets<SlotDataAsset>()) {
        const SkinnedMeshData& mesh = slot->meshData();
        for (int level = 0; level < mesh.LevelCount(); ++level) {
            SCOPED_TRACE(slot->slotName + " level " + std::to_string(level));
            const SkinnedMeshGeometry& m = mesh.Level(level);
            ASSERT_GT(m.vertexCount(), 0u);
            // Weights and uvs run parallel to the vertices. The weights are read by vertex number
            // further down, so a short array has to end the test here.
            ASSERT_EQ(m.weights.size(), m.vertexCount());
            ASSERT_EQ(m.uvs.size(), m.vertexCount());
            EXPECT_EQ(m.indices.size() % 3, 0u);
            if (level > 0) {
                // Level 0 is the finest, and each later level needs strictly fewer triangles than
                // the one before it; an equal count fails.
                EXPECT_LT(m.triangleCount(), mesh.Level(level - 1).triangleCount()) << "coarser";
            }
            if (!m.tangents.empty()) {
                ASSERT_EQ(m.tangents.size(), m.vertexCount());
                for (const engine::Vector4& t : m.tangents) {
                    // w carries just the sign that turns the bitangent, so it must be exactly 1 or
                    // -1, while the length of xyz is allowed some rounding.
                    ASSERT_EQ(std::abs(t.w), 1.0f) << "handedness";
                    ASSERT_NEAR(t.xyz().magnitude(), 1.0f, 1e-3f);
                }
            }
            for (size_t v = 0; v < m.vertexCount(); ++v) {
                // The four weights blend bone transforms, so they must add up to one, as 0.5, 0.3,
                // 0.2 and 0 do; another sum would scale the vertex as well as move it.
                const float sum = m.weights[v][0] + m.weights[v][1] + m.weights[v][2] + m.weights[v][3];
                ASSERT_NEAR(sum, 1.0f, 1e-5f);
                // A rig bone, or a bone of the item's own that hangs below one.
                size_t bone = m.joints[v][0];
                // Follows the first joint of the vertex upwards. A bone the pose knows stops the
                // walk at once, and a bone two links below the rig takes two steps. The limit of 8
                // ends the walk if the parent links form a circle, and the check after the loop
                // then fails.
                for (int depth = 0; !pose.FindBone(mesh.boneNames.at(bone)) && depth < 8; ++depth) {
                    // boneParents holds names, not numbers, so the parent is searched for in
                    // boneNames and its distance from the start becomes the next index into both
                    // arrays.
                    auto parent =
                        std::find(mesh.boneNames.begin(), mesh.boneNames.end(), mesh.boneParents.at(bone));
                    ASSERT_NE(parent, mesh.boneNames.end()) << mesh.boneNames.at(bone);
                    bone = static_cast<size_t>(parent - mesh.boneNames.begin());
                }
                ASSERT_TRUE(pose.FindBone(mesh.boneNames.at(bone)));
            }
        }
    }
}

// Each slot's tangent frame, as the engine reads it, follows its texture: the tangent runs along
// increasing u and cross(tangent, normal) * w along increasing v (up the image), the frame the
// shaders decode the normal maps in. A flipped handedness anywhere between the generator and the
// reader turns every normal map's relief upside down.
TEST(HumanAssets, TangentFramesRunAlongTheTextureAsTheShadersReadThem) {
    const ZELAssetIndexer& indexer = ZELAssetIndexer::Instance();
    for (const auto& slot : indexer.GetAllAssets<SlotDataAsset>()) {
        const SkinnedMeshGeometry& m = slot->meshData();
        if (m.tangents.empty()) continue;
        SCOPED_TRACE(slot->slotName);
        size_t corners = 0, alongU = 0, alongV = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            const engine::Vector3 e1 = m.positions[b] - m.positions[a], e2 = m.positions[c] - m.positions[a];
            const engine::Vector2 d1 = m.uvs[b] - m.uvs[a], d2 = m.uvs[c] - m.uvs[a];
            // Twice the signed area of the triangle in texture space. With uvs (0,0), (1,0) and
            // (0,1) it is 1, and du and dv below come out as e1 and e2. A mirrored chart gives a
            // negative value, and dividing by it with its sign keeps both directions right.
            const float det = d1.x * d2.y - d2.x * d1.y;
            // A triangle with almost no area in the texture has no usable direction, and dividing
            // by its det would blow up; its corners are left out of the totals.
            if (std::abs(det) < 1e-10f) continue;
            const engine::Vector3 du = (e1 * d2.y - e2 * d1.y) / det, dv = (e2 * d1.x - e1 * d2.x) / det;
            // A vertex is counted once for each triangle that uses it, and is compared each time
            // with that triangle's own directions.
            for (const std::uint32_t v : {a, b, c}) {
                const engine::Vector4 t = m.tangents[v];
                const engine::Vector3 bitangent = engine::Vector3::cross(t.xyz(), m.normals[v]) * t.w;
                ++corners;
                // The comparison adds 0 or 1. Just the sign is judged, so a smoothed tangent may
                // lean away from du by anything under 90 degrees.
                alongU += engine::Vector3::dot(t.xyz(), du) > 0;
                alongV += engine::Vector3::dot(bitangent, dv) > 0;
            }
        }
        // Keeps the ratios below from dividing by zero when no triangle was counted.
        ASSERT_GT(corners, 0u);
        // Chart borders and folds may disagree at a few corners; the body of each chart agrees.
        EXPECT_GT(static_cast<double>(alongU) / corners, 0.97) << alongU << " of " << corners;
        EXPECT_GT(static_cast<double>(alongV) / corners, 0.97) << alongV << " of " << corners;
    }
}

TEST(HumanAssets, ConverterMovesTheBonesTheMeshesHang_on) {
    testing_support::TestEngine engine;
    RaceDataPtr race = ZELAssetIndexer::Instance().GetAsset<RaceData>("HumanFemale");
    ZELData* data = &ZELData::CreateOnRig(engine.scene(), race, *race->TPose);
    auto& dna = data->zelRecipe.EnsureDna<ZELDnaHumanoid>();
    // Bones are found by the hash of their name, so the spelling has to match the rig exactly.
    engine::Transform* head = data->skeleton->GetBoneTransform(ZELUtils::StringToHash("Head"));
    ASSERT_TRUE(head);
    const float before = head->position().y;
    // dna refers into the avatar's own recipe. The action below is handed just the avatar and its
    // skeleton, so the value must be in place before the call.
    dna.height = 1.0f;
    race->dnaConverterList[0]->ApplyDnaAction()(*data, *data->skeleton);
    EXPECT_GT(head->position().y, before * 0.81f * 1.2f) << "a taller avatar carries its head higher";
    EXPECT_NEAR(data->characterHeight, 2.0f * 1.31f * 1.025f, 1e-4f);
}
