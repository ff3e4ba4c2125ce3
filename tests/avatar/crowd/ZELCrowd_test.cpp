/*
 * Checks the crowd spawner from the grid cell to the finished avatar. Tests either call
 * GenerateOneZEL or GenerateZEL directly, or set the request flags and let engine frames carry
 * them out while the fixture's generator builds the meshes. The crowd keeps a current cell, the
 * last avatar and a list of avatar definitions, and the assertions read these along with the
 * crowd's children. Dressing is covered for the fixed code path, with scripted choices, and for
 * the pool of crowd sets; shape randomizing and repeatability by seed are tested separately.
 */
#include "avatar/core/DynamicZELDna.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/crowd/ZELCrowd.h"
#include "avatar/crowd/ZELCrowdSets.h"
#include "avatar/ui/ZELSimpleLOD.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/avatar/core/AvatarFixture.h"
#include "tests/avatar/crowd/ScriptedRandom.h"

#include <set>

using namespace avatar;
using testing_support::ScriptedRandom;

namespace {

// The crowd is given the fixture's generator, so a test can wait on generator->IsIdle() for the
// crowd's own builds.
struct CrowdTest : testing_support::AvatarFixture {
    ZELCrowd* crowd = nullptr;

    void SetUp() override {
        AvatarFixture::SetUp();
        crowd = eng.createObject("Crowd")->addComponent<ZELCrowd>();
        crowd->generator = engine::Handle<ZELGeneratorBase>(generator);
    }
    // Returns the live children in child order, which is the order of spawning. Children whose
    // object has been destroyed may still be listed, so they are filtered out.
    std::vector<engine::Transform*> avatars() const {
        std::vector<engine::Transform*> out;
        for (auto* c : crowd->transform().children())
            if (c->sceneObject().alive()) out.push_back(c);
        return out;
    }
    // Writes a null slot as an empty string, so that positions stay comparable.
    std::vector<std::string> slotNames(const ZELData& d) const {
        std::vector<std::string> out;
        for (const auto& s : d.zelRecipe.slotDataList)
            out.push_back(s ? s->slotName() : "");
        return out;
    }
    static std::vector<std::string> overlayNames(const SlotData& s) {
        std::vector<std::string> out;
        for (const auto& o : *s.overlayList)
            out.push_back(o->overlayName());
        return out;
    }
    // False if one renderer is disabled, and also when there is none, so an avatar that is not
    // built yet does not count as visible.
    bool visible(const ZELData& d) const {
        for (auto* r : d.GetRenderers())
            if (!r->enabled) return false;
        return !d.GetRenderers().empty();
    }
};

TEST_F(CrowdTest, AGridIsCentredOnTheOriginAndTheCallAfterTheLastResetsTheCell) {
    crowd->zelCrowdSize = {3, 2};
    crowd->space = 2;
    // Six calls fill the 3 x 2 grid; the seventh makes no avatar and only returns the cell to the
    // start. The argument alternates the sex, 0 for male and 1 for female.
    for (int i = 0; i < 7; ++i)
        crowd->GenerateOneZEL(i % 2);
    const auto made = avatars();
    ASSERT_EQ(made.size(), 6u);
    // Columns fill before rows. With a space of 2, x is (column - 1) x 2 and z is (row - 0.5) x 2,
    // so the first avatar stands at (-2, -1).
    const float expected[6][2] = {{-2, -1}, {0, -1}, {2, -1}, {-2, 1}, {0, 1}, {2, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(made[i]->sceneObject().name, "Generated Character");
        EXPECT_FLOAT_EQ(made[i]->position().x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(made[i]->position().z, expected[i][1]) << i;
    }
    EXPECT_EQ(crowd->spawnX(), 0);
    EXPECT_EQ(crowd->spawnY(), 0);
    EXPECT_EQ(made[0]->sceneObject().getComponent<ZELData>()->zelRecipe.raceData->raceName, "HumanMaleDCS");
    EXPECT_EQ(made[1]->sceneObject().getComponent<ZELData>()->zelRecipe.raceData->raceName, "HumanFemaleDCS");
}

TEST_F(CrowdTest, AHiddenGridSpawnsOnePerIdleFrameAndShowsWhenFull) {
    crowd->zelCrowdSize = {2, 1};
    crowd->hideWhileGeneratingLots = true;
    crowd->generateLotsZEL = true;
    size_t last = 0;
    // The frame limit keeps a crowd that never finishes from hanging the test; the assertion on
    // the flag after the loop tells the two endings apart.
    for (int frame = 0; frame < 200 && crowd->generateLotsZEL; ++frame) {
        eng.frames(1);
        const auto made = avatars();
        // At most one a frame, and only once every earlier avatar has been built.
        EXPECT_LE(made.size(), last + 1) << "frame " << frame;
        if (made.size() > last) {
            // Checks all but the newest avatar, which has only just been requested. Writing i + 1
            // < size avoids subtracting from an unsigned size.
            for (size_t i = 0; i + 1 < made.size(); ++i) {
                EXPECT_TRUE(made[i]->sceneObject().getComponent<ZELData>()->hasBeenBuilt())
                    << "frame " << frame;
            }
        }
        last = made.size();
        // The frame that clears the flag also shows the avatars, so hiding is checked only while
        // the flag is still set.
        if (crowd->generateLotsZEL)
            for (auto* a : avatars())
                if (auto* d = a->sceneObject().getComponent<ZELData>(); d->hasBeenBuilt()) {
                    EXPECT_FALSE(visible(*d));
                }
    }
    ASSERT_FALSE(crowd->generateLotsZEL);
    ASSERT_EQ(avatars().size(), 2u);
    for (auto* a : avatars())
        EXPECT_TRUE(visible(*a->sceneObject().getComponent<ZELData>()));
}

TEST_F(CrowdTest, FarAvatarsDrawAndCastShadowsWithCoarserLevels) {
    engine::SceneObject* cam = eng.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<engine::Camera>();
    cam->transform().setPosition({0, 1, -16});
    cam->transform().lookAt({0, 1, 0});
    // Two avatars along the view: one a unit in front of the camera (a close-up), one 31.
    crowd->zelCrowdSize = {1, 2};
    // The two rows lie at z = -15 and z = 15, and the camera at z = -16, which gives the distances
    // 1 and 31.
    crowd->space = 30;
    crowd->generateLotsZEL = true;
    // Spawning can end while the last avatar is still in the generator, so the loop waits for
    // both.
    for (int i = 0; i < 200 && (crowd->generateLotsZEL || !generator->IsIdle()); ++i)
        eng.frames(1);
    eng.frames(1);
    const auto made = avatars();
    ASSERT_EQ(made.size(), 2u);
    auto* nearLod = made[0]->sceneObject().getComponent<ZELSimpleLOD>();
    auto* farLod = made[1]->sceneObject().getComponent<ZELSimpleLOD>();
    ASSERT_TRUE(nearLod && farLod);
    // Level 0 is the full mesh and 2 the coarsest of the three, so the two avatars sit at opposite
    // ends.
    EXPECT_EQ(nearLod->shownLevel(), 0);
    EXPECT_EQ(farLod->shownLevel(), 2);
    for (const auto& levels : made[1]->sceneObject().getComponent<ZELData>()->meshLevels) {
        ASSERT_EQ(levels.levels.size(), 3u);
        EXPECT_EQ(levels.renderer->sharedMesh, levels.levels[2]);
        // Guards against levels that exist but save little: the coarsest must have less than half
        // the triangles.
        EXPECT_LT(levels.levels[2]->triangles.size(), levels.levels[0]->triangles.size() / 2);
        // Its shadow comes from fewer still, on the same bones.
        ASSERT_TRUE(levels.renderer->gpuShadowMesh());
        EXPECT_LT(levels.renderer->shadowMesh->triangles.size(), levels.levels[2]->triangles.size());
        EXPECT_EQ(levels.renderer->sharedMaterial()->getTexture("_BumpMap"), nullptr) << "lit per vertex";
    }
    for (const auto& levels : made[0]->sceneObject().getComponent<ZELData>()->meshLevels) {
        EXPECT_EQ(levels.renderer->sharedMesh, levels.levels[0]);
        EXPECT_EQ(levels.renderer->shadowMesh, levels.levels[1]) << "shadows from the next coarser level";
        // Close up, the renderer must use the very material that the build produced, whereas the
        // far avatar above is drawn with one that has no bump map.
        const auto& built = made[0]->sceneObject().getComponent<ZELData>()->generatedMaterials.front();
        EXPECT_EQ(levels.renderer->sharedMaterial(), built.material);
    }

    // Without levels of detail the avatars are made as they were.
    crowd->levelsOfDetail = false;
    crowd->generateZEL = true;
    eng.frames(1);
    // The two earlier avatars carry a ZELSimpleLOD, so this also proves that the request made a
    // new one and that lastData points to it.
    EXPECT_EQ(crowd->lastData()->sceneObject().getComponent<ZELSimpleLOD>(), nullptr);
}

TEST_F(CrowdTest, SingleRequestsAlternateBetweenMakingOneAndResettingTheCell) {
    crowd->zelCrowdSize = {1, 1};
    crowd->ReplaceAll();
    // A grid of one cell needs a single request; a larger grid sets generateLotsZEL instead.
    EXPECT_TRUE(crowd->generateZEL);
    eng.frames(1);
    ASSERT_EQ(avatars().size(), 1u);
    EXPECT_FLOAT_EQ(avatars()[0]->position().x, 0.0f);
    // Row 1 lies past the only row, which marks the grid as full until the next request.
    EXPECT_EQ(crowd->spawnY(), 1);
    crowd->generateZEL = true;
    eng.frames(1);
    // This request is spent on the reset: the row goes back to 0 and no avatar appears. The third
    // request then fills the same cell again.
    EXPECT_EQ(avatars().size(), 1u);
    EXPECT_EQ(crowd->spawnY(), 0);
    crowd->generateZEL = true;
    eng.frames(1);
    EXPECT_EQ(avatars().size(), 2u);
}

TEST_F(CrowdTest, ReplaceAndRandomizeRefuseWhileSpawningAndSkipChildrenWithoutAvatars) {
    // No frame runs before the flag is cleared, so nothing spawns and the refusals come from the
    // flag alone.
    crowd->generateLotsZEL = true;
    crowd->ReplaceAll();
    crowd->RandomizeAll();
    EXPECT_EQ(eng.log().count("Can't replace while spawning."), 1);
    EXPECT_EQ(eng.log().count("Can't randomize while spawning."), 1);
    crowd->generateLotsZEL = false;
    crowd->zelCrowdSize = {1, 1};
    crowd->GenerateOneZEL(0);
    // A child of the crowd without an avatar: RandomizeAll must report it and go on to the avatar
    // after it.
    eng.scene().createObject("Plain", &crowd->transform());
    crowd->GenerateOneZEL(1); // the grid is full: resets
    crowd->GenerateOneZEL(1);
    crowd->RandomizeAll();
    EXPECT_EQ(eng.log().count("Couldn't find dynamic avatar on child: Plain"), 1);
    // One definition for each of the two avatars. The plain child adds none, and the new round
    // replaces the old definitions instead of adding to them.
    EXPECT_EQ(crowd->avatarDefinitions.size(), 2u);
}

TEST_F(CrowdTest, SpaceOfZeroBecomesOneAtCreationOnly) {
    auto* c = eng.createObject("Other")->addComponent<ZELCrowd>();
    EXPECT_FLOAT_EQ(c->space, 1.0f);
    // A zero set after creation is kept. With a space of 1 the first of three columns would be at
    // x = -1; at 0 the columns fall together.
    c->space = 0;
    c->zelCrowdSize = {3, 1};
    c->GenerateOneZEL(0);
    EXPECT_FLOAT_EQ(c->transform().getChild(0)->position().x, 0.0f);
}

TEST_F(CrowdTest, TheStressTestRedressesTheWholeCrowdWhenTheGeneratorIsIdle) {
    crowd->zelCrowdSize = {2, 2};
    crowd->ReplaceAll();
    EXPECT_TRUE(crowd->generateLotsZEL);
    // The stress test acts only on an idle generator, so the first build has to be complete before
    // it is switched on.
    for (int i = 0; i < 200 && (crowd->generateLotsZEL || !generator->IsIdle()); ++i)
        eng.frames(1);
    ASSERT_EQ(avatars().size(), 4u);
    // A copy, because the crowd changes its own list in the next frame.
    const auto before = crowd->avatarDefinitions;
    crowd->stressTest = true;
    eng.frames(1);
    // One frame is enough to redress the crowd and hand the work to the generator, which is
    // therefore busy.
    EXPECT_NE(crowd->avatarDefinitions, before);
    EXPECT_FALSE(generator->IsIdle());
    const auto during = crowd->avatarDefinitions;
    eng.frames(1); // still building: no new round
    EXPECT_EQ(crowd->avatarDefinitions, during);
    // The same four avatars are dressed again; none is added or removed.
    EXPECT_EQ(avatars().size(), 4u);

    // The "one avatar" button replaces the crowd by a single avatar at the origin.
    crowd->stressTest = false;
    // Lets the last round finish. The stress flag has to be off first, or an idle generator would
    // start another round.
    for (int i = 0; i < 200 && !generator->IsIdle(); ++i)
        eng.frames(1);
    crowd->SpawnOne();
    eng.frames(2);
    ASSERT_EQ(avatars().size(), 1u);
    EXPECT_FLOAT_EQ(avatars()[0]->position().x, 0.0f);
}

// The scripted choices for one avatar, the slot names expected at each position ("" for none) and
// the overlays expected on the head.
struct DressingCase {
    int sex;
    std::deque<int> choices;
    std::vector<std::string> slots;
    std::vector<std::string> headOverlays;
};

TEST_F(CrowdTest, TheFixedDressingFillsTheSlotsOfEachSexAndChoice) {
    // The male cases have 15 positions, with unused ones left null: 7 filled in the first case and
    // 11 in the second. The female lists end at their last slot, so their length varies, 9 in one
    // case and 15 in the other.
    const DressingCase cases[] = {
        {0,
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         {"MaleEyes", "MaleFace", "MaleTorso", "MaleHands", "MaleInnerMouth", "MaleLegs", "MaleFeet", "", "",
          "", "", "", "", "", ""},
         {"MaleHead01", "MaleHair01", "MaleBeard01", "MaleBeard01", "MaleEyebrow01"}},
        {0,
         {1, 1, 0, 0, 2, 3, 3, 1, 1, 1, 1},
         {"MaleEyes", "MaleHead_Head", "MaleTorso", "MaleHands", "MaleInnerMouth", "MaleJeans01", "MaleFeet",
          "MaleHead_Eyes", "MaleHead_ElvenEars", "MaleHead_Mouth", "MaleHead_PigNose", "", "", "", ""},
         {"MaleHead02", "MaleHead_PigNose", "MaleEyebrow02"}},
        {1,
         {0, 1, 1, 3, 0, 0},
         {"FemaleEyes", "FemaleFace", "FemaleEyelash", "FemaleTorso", "FemaleHands", "FemaleInnerMouth",
          "FemaleFeet", "FemaleLegs", "FemaleShortHair01"},
         {"FemaleHead01", "FemaleEyebrow01", "FemaleShortHair01"}},
        {1,
         {1, 1, 0, 0, 2, 1, 2},
         {"FemaleEyes", "FemaleHead_Head", "FemaleHead_Eyes", "FemaleHead_Mouth", "FemaleHead_Nose",
          "FemaleHead_Ears", "FemaleEyelash", "FemaleTorso", "FemaleTshirt01", "FemaleHands",
          "FemaleInnerMouth", "FemaleFeet", "FemaleLegs", "FemaleLongHair01", "FemaleLongHair01_Module"},
         {"FemaleHead01", "FemaleEyebrow01", "FemaleLipstick01", "FemaleLongHair01"}},
    };
    for (const auto& c : cases) {
        ScriptedRandom random;
        random.choices = c.choices;
        // The crowd gets the address of a local, so each pass sets its own source before
        // generating, and so does the block after the loop.
        crowd->SetRandom(&random);
        crowd->GenerateZEL(c.sex, {});
        const ZELData& d = *crowd->lastData();
        EXPECT_EQ(slotNames(d), c.slots);
        // Position 1 holds the head in all four cases, whether it is a face in one piece or a head
        // made of parts.
        EXPECT_EQ(overlayNames(*d.zelRecipe.slotDataList[1]), c.headOverlays);
        // Catches a draw that was dropped. An extra draw would go unnoticed here, because an empty
        // script answers with the minimum.
        EXPECT_TRUE(random.choices.empty()) << "choices left over";
        // Every slot that shares the head's list shows what was added to the head.
        static const std::set<std::string> sharingHead = {
            "MaleHead_Eyes",   "MaleHead_Mouth",    "MaleHead_Nose",    "MaleHead_PigNose",
            "MaleHead_Ears",   "FemaleHead_Eyes",   "FemaleHead_Mouth", "FemaleHead_Nose",
            "FemaleHead_Ears", "FemaleShortHair01", "FemaleLongHair01"};
        for (const auto& s : d.zelRecipe.slotDataList) {
            // Null positions are skipped first. MaleHead_ElvenEars is not in the set, so its list
            // is not compared.
            if (s && sharingHead.contains(s->slotName())) {
                EXPECT_EQ(s->overlayList, d.zelRecipe.slotDataList[1]->overlayList) << s->slotName();
            }
        }
    }
    // Skin first, then hair: colours of the male brows are hair x 0.05 (fractions 0.5).
    const float h = 0.5f * 0.05f;
    ScriptedRandom random;
    crowd->SetRandom(&random);
    crowd->GenerateZEL(0, {});
    // Without a script the choices are all at their minimum, as in the first case, so the last
    // head overlay is the eyebrow and the first is the skin.
    const auto& head = *crowd->lastData()->zelRecipe.slotDataList[1]->overlayList;
    EXPECT_FLOAT_EQ(head.back()->colorData->color().r, h);
    // Alpha is 0.05 as well, so here the factor scales alpha too, unlike the hair multiplier of
    // the crowd sets.
    EXPECT_FLOAT_EQ(head.back()->colorData->color().a, 0.05f);
    // The skin's red is a sum of two parts: 0.35, the middle of 0.1 to 0.6, and 0.375, giving
    // 0.725.
    EXPECT_FLOAT_EQ(head.front()->colorData->color().r, 0.35f + 0.375f);
    EXPECT_EQ(random.draws[0], "f:0.1-0.6");
    EXPECT_EQ(random.draws[4], "f:0.1-0.9");
}

TEST_F(CrowdTest, RandomizeShapeKeepsItsRangesAndTellsTheSexesApart) {
    ZELData& d = *eng.createObject("Shape")->addComponent<ZELData>();
    // A fixed seed, so the samples and any failure are the same on each run.
    engine::Random source(7);
    ZELEngineRandom random(source);
    auto check = [](float v, float lo, float hi, const char* n) {
        EXPECT_GE(v, lo) << n;
        EXPECT_LE(v, hi) << n;
    };
    for (const char* race : {"HumanMale", "HumanMaleDCS"}) {
        d.zelRecipe.ClearDna();
        d.zelRecipe.SetRace(ZELContextBase::instance->GetRace(race));
        // Taken anew for each race, after ClearDna has dropped the set that the earlier reference
        // pointed to.
        auto& dna = d.zelRecipe.EnsureDna<ZELDnaHumanoid>();
        for (int i = 0; i < 200; ++i) {
            ZELCrowd::RandomizeShape(d, random);
            check(dna.height, 0.4f, 0.5f, "height");
            check(dna.upperWeight, 0, 1, "upperWeight");
            check(dna.lowerMuscle, 0, 1, "lowerMuscle");
            check(dna.lowerWeight, 0, 1, "lowerWeight");
            // The belly is bounded by the upper weight of the same draw, not by a fixed range.
            EXPECT_LE(dna.belly, dna.upperWeight);
            check(dna.foreheadPosition, 0.15f, 0.65f, "foreheadPosition");
            check(dna.mandibleSize, 0.45f, 0.52f, "mandibleSize");
            // The humanoid set counts only the exact name "HumanMale" as male.
            if (std::string(race) == "HumanMale") {
                // Males keep the waist at exactly 0.5, and their legs may spread by 0.1 around the
                // middle; the others get only 0.015.
                EXPECT_EQ(dna.waist, 0.5f);
                check(dna.legSeparation, 0.4f, 0.6f, "legSeparation");
            } else {
                check(dna.legSeparation, 0.485f, 0.515f, "legSeparation");
            }
        }
    }
    // A dynamic set counts any race name containing "HumanMale".
    auto asset = std::make_shared<DynamicZELDnaAsset>();
    asset->name = "CrowdTestDna";
    for (auto n : ZELDnaHumanoid::GetNames())
        asset->Names.emplace_back(n);
    d.zelRecipe.ClearDna();
    // The cast relies on AddDna returning the object it was handed, which is a DynamicZELDna.
    auto& dyn = static_cast<DynamicZELDna&>(d.zelRecipe.AddDna(std::make_unique<DynamicZELDna>(asset)));
    d.zelRecipe.SetRace(ZELContextBase::instance->GetRace("HumanMaleHighPoly"));
    ZELCrowd::RandomizeShape(d, random);
    EXPECT_EQ(dyn.GetValue("waist", false), 0.5f);
    d.zelRecipe.SetRace(ZELContextBase::instance->GetRace("HumanFemaleDCS"));
    // One changed waist in five tries is enough, since a single random value might happen to be
    // 0.5. "HumanFemaleDCS" does not contain "HumanMale", so it counts as female.
    bool waistMoved = false;
    for (int i = 0; i < 5; ++i) {
        ZELCrowd::RandomizeShape(d, random);
        waistMoved |= dyn.GetValue("waist", false) != 0.5f;
    }
    EXPECT_TRUE(waistMoved);
}

TEST_F(CrowdTest, CrowdSetsDressFromThePoolAndABrokenSetIsReportedOnce) {
    // Works on a copy, so the registered HumanMaleDCS set keeps its valid slot name.
    auto broken = std::make_shared<ZELCrowdRandomSet>(*ZELCrowdSets::Instance().Get("HumanMaleDCS"));
    broken->name = "CrowdTestBroken";
    broken->data.slotElements[0].possibleSlots[0].slotID = "NoSuchSlot";
    ZELCrowdSets::Instance().Add(broken);
    // Copied from the broken set, so it has the bad slot as well as the bad race, and it is
    // reported under its own name.
    auto noRace = std::make_shared<ZELCrowdRandomSet>(*broken);
    noRace->name = "CrowdTestNoRace";
    noRace->data.raceID = "NoSuchRace";
    ZELCrowdSets::Instance().Add(noRace);

    crowd->randomPool = {"HumanFemaleDCS", "CrowdTestBroken", "CrowdTestNoRace"};
    // Twelve cells for twelve calls, so no call is lost to a reset and a shortfall in avatars
    // comes from the broken sets.
    crowd->zelCrowdSize = {4, 3};
    for (int i = 0; i < 12; ++i)
        crowd->GenerateOneZEL(0);
    eng.frames(1);
    EXPECT_EQ(eng.log().countContaining(
                  "crowd set CrowdTestBroken: ZELGlobalContext: Unable to find SlotDataAsset: NoSuchSlot"),
              1);
    EXPECT_EQ(eng.log().countContaining("crowd set CrowdTestNoRace:"), 1);
    // These bounds need at least one good and one broken set among the twelve draws, so they
    // depend on the random sequence.
    ASSERT_FALSE(avatars().empty());
    ASSERT_LT(avatars().size(), 12u);
    // The calls asked for sex 0, yet the avatars are female: with a pool, the race comes from the
    // set.
    for (auto* a : avatars())
        EXPECT_EQ(a->sceneObject().getComponent<ZELData>()->zelRecipe.raceData->raceName, "HumanFemaleDCS");
}

// Builds a crowd of six in an engine of its own and returns the definitions. The first three come
// from the pool and the rest, once it is cleared, from the fixed dressing, so one result covers
// both paths.
std::vector<std::string> crowdOf(std::uint64_t seed) {
    testing_support::TestEngine e(seed);
    e.createObject("ZELContext")->addComponent<ZELGlobalContext>();
    e.frames(1);
    auto* c = e.createObject("Crowd")->addComponent<ZELCrowd>();
    c->randomDna = true;
    c->zelCrowdSize = {3, 2};
    c->randomPool = {"HumanMaleDCS", "HumanFemaleDCS"};
    for (int i = 0; i < 3; ++i)
        c->GenerateOneZEL(i % 2);
    c->randomPool.clear();
    for (int i = 0; i < 3; ++i)
        c->GenerateOneZEL(i % 2);
    return c->avatarDefinitions;
}

TEST(CrowdSeed, TheSameSeedGivesTheSameCrowd) {
    const auto a = crowdOf(42), b = crowdOf(42), other = crowdOf(43);
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    // Both were made from the pool with sex 0, so the difference shows that each avatar has its
    // own draws.
    EXPECT_NE(a[0], a[2]);
}

} // namespace
