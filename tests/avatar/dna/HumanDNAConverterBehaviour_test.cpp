/*
 * Checks how the female and male converters turn humanoid DNA into bone scales, offsets and
 * rotations and into the character's height, radius and mass. The rig puts each converter bone at
 * the origin in its base pose, so any deviation comes from the converter. A test sets DNA values,
 * runs one converter and reads the bones and the ZELData back. Offsets add up from run to run, so
 * a test that runs several cases on one rig calls ResetAll between them. The last test follows the
 * frame stamps that the skeleton keeps for changed bones.
 */
#include "avatar/core/ZELData.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELUtils.h"
#include "avatar/dna/HumanFemaleDNAConverterBehaviour.h"
#include "avatar/dna/HumanMaleDNAConverterBehaviour.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <set>

using namespace avatar;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Expanded from the same macro list that pairs fields with bone names, so a bone added there
// enters the rig and the loops here without further edits.
const char* const AllBones[] = {
#define ZEL_BONE(field, bone) bone,
    ZEL_HUMANOID_BONES(ZEL_BONE)
#undef ZEL_BONE
};

/// An avatar with every converter bone directly under "Root", each at the origin in its base
/// pose, a race of height 1, radius 0.25 and mass 50, and humanoid DNA.
struct ConverterRig : ::testing::Test {
    testing_support::TestEngine engine;
    ZELData* data = nullptr;
    ZELDnaHumanoid* dna = nullptr;

    void SetUp() override { build({}); }

    // Leaves out the named bones. It can be called again within a test: data and dna then point to
    // the new avatar, so DNA values must be set afterwards.
    void build(const std::set<std::string>& without) {
        ZelTPose pose;
        for (const char* b : AllBones)
            if (!without.count(b))
                pose.boneInfo.push_back({b, "", {}, Quaternion::identity(), Vector3::one()});
        auto race = std::make_shared<RaceData>();
        race->raceName = "TestRace";
        race->raceHeight = 1.0f;
        race->raceRadius = 0.25f;
        race->raceMass = 50.0f;
        data = &ZELData::CreateOnRig(engine.scene(), race, pose);
        // Points into the recipe, so it must not be used after ClearDna.
        dna = &data->zelRecipe.EnsureDna<ZELDnaHumanoid>();
    }

    void setAll(float v) {
        for (int i = 0; i < ZELDnaHumanoid::ValueCount; ++i)
            dna->SetValue(i, v);
    }
    // Only for bones that the rig has: the expectation records a null but does not stop the
    // dereference. Test a bone that was left out with HasBone.
    engine::Transform& bone(const char* name) {
        engine::Transform* t = data->skeleton->GetBoneTransform(ZELUtils::StringToHash(name));
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    // Calls the static conversion directly, without a converter object or its action.
    void runFemale() { HumanFemaleDNAConverterBehaviour::UpdateZELFemaleDNABones(*data, *data->skeleton); }
    void runMale() { HumanMaleDNAConverterBehaviour::UpdateZELMaleDNABones(*data, *data->skeleton); }
};

void expectVec(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

} // namespace

TEST(HumanoidDNAConverterBehaviour, HashTableIsBuiltOnceFromTheBoneNames) {
    // Constructing a converter fills the static hash table; the male one created further down uses
    // the same table.
    HumanFemaleDNAConverterBehaviour female;
    EXPECT_TRUE(HumanoidDNAConverterBehaviour::builtHashes);
    EXPECT_EQ(HumanoidDNAConverterBehaviour::headAdjustHash, ZELUtils::StringToHash("HeadAdjust"));
    EXPECT_EQ(HumanoidDNAConverterBehaviour::leftLowMaxilarAdjustHash,
              ZELUtils::StringToHash("LeftLowMaxilarAdjust"));
    EXPECT_EQ(HumanoidDNAConverterBehaviour::mandibleHash, ZELUtils::StringToHash("Mandible"));
    std::set<std::int32_t> distinct;
    for (const char* b : AllBones)
        distinct.insert(ZELUtils::StringToHash(b));
    // Bones are looked up by hash, so two names with the same hash would move one bone in place of
    // another. The number changes with the bone list.
    EXPECT_EQ(distinct.size(), 74u);

    HumanMaleDNAConverterBehaviour male;
    EXPECT_EQ(male.DNAType().name, "ZELDnaHumanoid");
    EXPECT_EQ(male.DNATypeHash(), ZELUtils::StringToHash("ZELDnaHumanoid"));
    EXPECT_TRUE(male.ApplyDnaAction());
    // All the work is in the apply action; there is no step before it.
    EXPECT_FALSE(male.PreApplyDnaAction());
}

TEST_F(ConverterRig, FemaleNeutralDnaScalesOnlyPosition) {
    runFemale();
    for (const char* b : AllBones) {
        const engine::Transform& t = bone(b);
        // Neutral DNA means 0.5 for each value. The overall size sits on "Position" alone, and
        // other bones keep their base pose.
        const float s = std::string(b) == "Position" ? 0.81f : 1.0f;
        expectVec(t.localScale(), {s, s, s}, b);
        expectVec(t.localPosition(), {}, b);
        EXPECT_TRUE(t.localRotation() == Quaternion::identity()) << b;
    }
    // The height is the overall scale times 1.025 here, 0.81 x 1.025 = 0.83025, and the male gives
    // 0.88 x 1.025 = 0.902.
    EXPECT_NEAR(data->characterHeight, 0.83025f, 1e-5f);
    EXPECT_NEAR(data->characterRadius, 0.25f, 1e-6f);
    EXPECT_NEAR(data->characterMass, 0.81f * 50.0f + 25.0f, 1e-4f);
}

TEST_F(ConverterRig, MaleNeutralDnaDiffersFromFemaleWhereItsTableDoes) {
    runMale();
    expectVec(bone("Position").localScale(), {0.88f, 0.88f, 0.88f}, "Position");
    // Even neutral DNA shapes the male spine, so a neutral male is not the bare base pose.
    expectVec(bone("Spine1Adjust").localScale(), {1, 0.9f, 0.7f}, "Spine1Adjust");
    expectVec(bone("SpineAdjust").localScale(), {1, 0.9f, 0.8f}, "SpineAdjust");
    // The shoulders mirror each other, so the same offset has opposite signs on the two sides.
    expectVec(bone("LeftShoulder").localPosition(), {0, -0.003f, 0}, "LeftShoulder");
    expectVec(bone("RightShoulder").localPosition(), {0, 0.003f, 0}, "RightShoulder");
    expectVec(bone("HeadAdjust").localScale(), {1, 1, 1}, "HeadAdjust");
    EXPECT_NEAR(data->characterHeight, 0.902f, 1e-5f);
    EXPECT_NEAR(data->characterRadius, 0.25f, 1e-6f);
    EXPECT_NEAR(data->characterMass, 0.88f * 50.0f + 26.0f, 1e-4f);
}

TEST_F(ConverterRig, MeasuresAndClampsAtTheEndsOfTheDnaRange) {
    struct Case {
        bool male;
        float value;
        float position, lowerBack, height, radius, mass;
    };
    // At 0 the mass is the scale times the race's 50 and nothing more: 0.4 x 50 = 20. At 1 weight
    // and muscle add 50 for the female, 1.8 x 50 + 50 = 140, and 52 for the male, 1.88 x 50 + 52 =
    // 146. The lower back runs the other way, from 1.5 down to 0.5.
    const Case cases[] = {
        {false, 0.0f, 0.4f, 1.5f, 0.43f, 0.085f, 20.0f},
        {true, 0.0f, 0.5f, 1.5f, 0.5375f, 0.075f, 25.0f},
        {false, 1.0f, 1.8f, 0.5f, 1.405f, 0.415f, 140.0f},
        {true, 1.0f, 1.88f, 0.5f, 1.488f, 0.52f, 146.0f},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.male ? "male" : "female") + " at " + std::to_string(c.value);
        // Both converters run on the same rig, so the pose of the case before has to be undone
        // first.
        data->skeleton->ResetAll();
        setAll(c.value);
        c.male ? runMale() : runFemale();
        EXPECT_NEAR(bone("Position").localScale().x, c.position, 1e-5f) << what;
        EXPECT_NEAR(bone("LowerBack").localScale().y, c.lowerBack, 1e-5f) << what;
        EXPECT_NEAR(data->characterHeight, c.height, 1e-5f) << what;
        EXPECT_NEAR(data->characterRadius, c.radius, 1e-5f) << what;
        EXPECT_NEAR(data->characterMass, c.mass, 1e-3f) << what;
    }
}

TEST_F(ConverterRig, RowsFollowTheirFormulas) {
    struct Case {
        bool male;
        const char* dnaName;
        float value;
        const char* boneName;
        Vector3 scale;
    };
    // One value leaves 0.5 in each row, so the scale can be traced to it. Female belly at 1 is 0.5
    // above neutral and adds 0.75 to x and 1.5 to z. A larger legsSize shrinks the thigh's adjust
    // bone to 0.5.
    const Case cases[] = {
        {false, "belly", 1.0f, "LowerBackBelly", {1.75f, 1.0f, 2.5f}},
        {true, "belly", 1.0f, "LowerBackBelly", {1.5f, 1.175f, 1.625f}},
        {false, "lipsSize", 0.0f, "LipsSuperiorAdjust", {1.0f, 0.65f, 0.65f}},
        {false, "upperMuscle", 1.0f, "Spine1Adjust", {1.0f, 1.075f, 1.0f}},
        {true, "waist", 1.0f, "LowerBackAdjust", {1.0f, 1.225f, 1.0f}},
        {false, "legsSize", 1.0f, "LeftUpLegAdjust", {1.0f, 0.5f, 0.5f}},
        {false, "headWidth", 1.0f, "HeadAdjust", {1.0f, 1.15f, 1.0f}},
    };
    for (const Case& c : cases) {
        data->skeleton->ResetAll();
        setAll(0.5f);
        dna->SetValue(ZELDnaHumanoid::IndexOf(c.dnaName), c.value);
        c.male ? runMale() : runFemale();
        expectVec(bone(c.boneName).localScale(), c.scale,
                  std::string(c.boneName) + (c.male ? " male" : " female"));
    }
}

TEST_F(ConverterRig, EarRotationStopsAtItsInwardLimit) {
    dna->earsRotation = 0.0f;
    runFemale();
    // From neutral to 1 the ear turns by 20 degrees, but from neutral to 0 only by 15, where the
    // limit holds it. Comparing a rotated vector avoids the two signs that a quaternion has for
    // one rotation.
    expectVec(bone("LeftEarAdjust").localRotation() * Vector3::right(),
              Quaternion::euler(0, 0, -15) * Vector3::right(), "left at 0");
    expectVec(bone("RightEarAdjust").localRotation() * Vector3::right(),
              Quaternion::euler(0, 0, 15) * Vector3::right(), "right at 0");
    data->skeleton->ResetAll();
    dna->earsRotation = 1.0f;
    runFemale();
    expectVec(bone("LeftEarAdjust").localRotation() * Vector3::right(),
              Quaternion::euler(0, 0, 20) * Vector3::right(), "left at 1");
    expectVec(bone("RightEarAdjust").localRotation() * Vector3::right(),
              Quaternion::euler(0, 0, -20) * Vector3::right(), "right at 1");
}

// Scales and rotations are written as absolute values, while offsets are added to the current
// position. The skeleton must therefore be reset before each conversion.
TEST_F(ConverterRig, SecondRunWithoutResetDoublesOffsetsOnly) {
    setAll(1.0f);
    runMale();
    const Vector3 once = bone("LeftShoulder").localPosition();
    const Vector3 scaleOnce = bone("Head").localScale();
    const Quaternion rotationOnce = bone("LeftEyeAdjust").localRotation();
    runMale();
    expectVec(bone("LeftShoulder").localPosition(), once * 2.0f, "offset");
    expectVec(bone("Head").localScale(), scaleOnce, "scale");
    EXPECT_TRUE(bone("LeftEyeAdjust").localRotation() == rotationOnce);
    // Without this, an offset of zero would satisfy the doubling check.
    EXPECT_NE(once.y, 0.0f);
}

TEST_F(ConverterRig, MissingBoneIsSkippedAndTheRestStillConverts) {
    // A second avatar whose rig lacks one bone.
    build({"NoseTopAdjust"});
    setAll(1.0f);
    runFemale();
    EXPECT_FALSE(data->skeleton->HasBone(ZELUtils::StringToHash("NoseTopAdjust")));
    // Scale and mass equal those of the complete rig at 1, so the gap does not disturb the other
    // results.
    expectVec(bone("Position").localScale(), {1.8f, 1.8f, 1.8f}, "Position");
    EXPECT_NE(bone("LeftEyebrowLowAdjust").localPosition().x, 0.0f);
    EXPECT_NEAR(data->characterMass, 140.0f, 1e-3f);
}

TEST_F(ConverterRig, WithoutHumanoidDnaNothingChanges) {
    data->zelRecipe.ClearDna();
    // A marker value that no measure here would produce: it shows that the exception comes before
    // the measures are written.
    data->characterHeight = 7.0f;
    EXPECT_THROW(runFemale(), std::invalid_argument);
    EXPECT_EQ(data->characterHeight, 7.0f);
    expectVec(bone("Position").localScale(), {1, 1, 1}, "Position");
}

TEST_F(ConverterRig, EveryBoneTheConverterChangesIsStampedWithTheSkeletonsFrame) {
    ZELSkeleton& skeleton = *data->skeleton;
    auto stamp = [&](const char* name) {
        return skeleton.GetBone(ZELUtils::StringToHash(name))->accessedFrame;
    };
    // A bone that was never changed carries -1.
    EXPECT_EQ(stamp("Head"), -1);
    skeleton.ResetAll();
    runFemale();
    // ResetAll does not stamp bones itself, or "Global" would carry the current frame too.
    for (const char* b : AllBones)
        EXPECT_EQ(stamp(b), std::string(b) == "Global" ? -1 : skeleton.frame) << b << " (no row uses Global)";

    skeleton.ResetAll();
    const int frame = skeleton.frame;
    // The values equal the base pose, so the stamp records the call and not a visible change.
    // Setting an unknown bone is ignored without an exception.
    skeleton.SetScale(ZELUtils::StringToHash("Head"), Vector3::one());
    skeleton.SetRotation(ZELUtils::StringToHash("LeftEyeAdjust"), Quaternion::identity());
    skeleton.SetPositionRelative(ZELUtils::StringToHash("LeftShoulder"), Vector3::zero(), 1.0f);
    skeleton.SetScale(ZELUtils::StringToHash("NoSuchBone"), Vector3::one());
    EXPECT_EQ(stamp("Head"), frame);
    EXPECT_EQ(stamp("LeftEyeAdjust"), frame);
    EXPECT_EQ(stamp("LeftShoulder"), frame);
    // ResetAll advances the frame by one, so a bone last written in the run before is exactly one
    // behind.
    EXPECT_EQ(stamp("NoseTopAdjust"), frame - 1) << "untouched since the last run";
}
