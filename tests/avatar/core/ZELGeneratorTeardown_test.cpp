#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

/// Where the destroyed avatar is in its build.
enum class Stage { Queued, Head, Texture, Mesh, Shape };

struct TeardownCase {
    const char* name;
    Stage stage;
};
void PrintTo(const TeardownCase& c, std::ostream* os) {
    *os << c.name;
}

/// The albedo atlas of every material of a built avatar.
std::vector<const engine::Texture*> atlasesOf(const ZELData& data) {
    std::vector<const engine::Texture*> out;
    for (const auto& m : data.generatedMaterials)
        out.push_back(m.material->mainTexture().get());
    return out;
}

/// Two built avatars are rebuilt whole; the victim is destroyed at one stage of its build and
/// the survivor must still be built from its own recipe, with fresh atlases of its own.
struct ZELGeneratorTeardownTest : AvatarFixture, ::testing::WithParamInterface<TeardownCase> {
    DynamicCharacterAvatar* victim = nullptr;
    DynamicCharacterAvatar* survivor = nullptr;

    void SetUp() override {
        AvatarFixture::SetUp();
        victim = addAvatar("HumanFemale", "Victim");
        survivor = addAvatar("HumanMale", "Survivor");
        ASSERT_GT(buildAll(), 0);
        // One stage per step, so that the victim can be caught between any two of them.
        generator->fastGeneration = false;
    }

    /// Steps the head until `done` holds; fails the test when it never does.
    template <class F> void stepUntil(F done) {
        for (int i = 0; i < 10000 && !done(); ++i)
            generator->OnDirtyUpdate();
        ASSERT_TRUE(done());
    }
};

TEST_P(ZELGeneratorTeardownTest, DestroyingAnAvatarLeavesTheNextBuildWhole) {
    const Stage stage = GetParam().stage;
    ZELData& v = *victim->zelData;
    if (stage == Stage::Queued) {
        survivor->ForceUpdate(true, true, true);
        victim->ForceUpdate(true, true, true);
    } else {
        victim->ForceUpdate(true, true, true);
        survivor->ForceUpdate(true, true, true);
    }
    ASSERT_EQ(generator->QueueSize(), 2);
    switch (stage) {
    case Stage::Queued:
        ASSERT_TRUE(generator->updatePending(v));
        break;
    case Stage::Head:
        ASSERT_TRUE(generator->updateProcessing(v));
        break;
    case Stage::Texture:
        generator->OnDirtyUpdate();
        ASSERT_TRUE(v.isTextureDirty);
        ASSERT_TRUE(generator->activeGeneratorCoroutine) << "the texture job is under way";
        ASSERT_EQ(generator->activeGeneratorCoroutine->data(), &v);
        break;
    case Stage::Mesh:
        stepUntil([&] { return !v.isTextureDirty; });
        ASSERT_TRUE(v.isMeshDirty);
        break;
    case Stage::Shape:
        stepUntil([&] { return !v.isMeshDirty; });
        ASSERT_TRUE(v.isShapeDirty);
        break;
    }
    const auto oldAtlases = atlasesOf(*survivor->zelData);
    int survivorUpdates = 0;
    survivor->CharacterUpdated->AddListener([&](ZELData&) { ++survivorUpdates; });

    eng.scene().destroyNow(victim->sceneObject()); // freed at once, as at the end of a frame
    EXPECT_EQ(generator->QueueSize(), 1);
    EXPECT_FALSE(generator->zelData) << "the generator holds no avatar that is gone";

    ASSERT_GT(buildAll(2000), 0);
    EXPECT_EQ(survivorUpdates, 1);
    const ZELData& s = *survivor->zelData;
    EXPECT_FALSE(s.isTextureDirty || s.isMeshDirty || s.isShapeDirty);
    const auto newAtlases = atlasesOf(s);
    ASSERT_EQ(newAtlases.size(), oldAtlases.size());
    for (size_t i = 0; i < newAtlases.size(); ++i) {
        ASSERT_TRUE(newAtlases[i]);
        EXPECT_NE(newAtlases[i], oldAtlases[i]) << "the survivor's textures were merged anew";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ZELGeneratorTeardownTest,
                         ::testing::Values(TeardownCase{"Queued", Stage::Queued},
                                           TeardownCase{"Head", Stage::Head},
                                           TeardownCase{"Texture", Stage::Texture},
                                           TeardownCase{"Mesh", Stage::Mesh},
                                           TeardownCase{"Shape", Stage::Shape}),
                         [](const auto& info) { return std::string(info.param.name); });

using ZELGeneratorHeadTest = AvatarFixture;

TEST_F(ZELGeneratorHeadTest, AHeadTakenOutMidTextureDoesNotHandItsJobToTheNext) {
    auto* f = addAvatar("HumanFemale", "F");
    auto* m = addAvatar("HumanMale", "M");
    ASSERT_GT(buildAll(), 0);
    f->ForceUpdate(true, true, true);
    m->ForceUpdate(true, true, true);
    generator->OnDirtyUpdate();
    ASSERT_TRUE(generator->activeGeneratorCoroutine);
    const auto fAtlases = atlasesOf(*f->zelData);
    const auto mAtlases = atlasesOf(*m->zelData);

    generator->removeZEL(*f->zelData); // f is alive but no longer queued
    EXPECT_FALSE(generator->activeGeneratorCoroutine);
    f->zelData->dirty = false; // and may be queued again
    ASSERT_GT(buildAll(2000), 0);
    EXPECT_NE(atlasesOf(*m->zelData), mAtlases) << "m's own texture job ran";
    EXPECT_TRUE(f->zelData->isTextureDirty) << "f's unfinished job was dropped, not finished for m";

    // Queued again, f starts a job of its own and ends up built.
    f->ForceUpdate(false, false, false);
    ASSERT_GT(buildAll(2000), 0);
    EXPECT_FALSE(f->zelData->isTextureDirty);
    EXPECT_NE(atlasesOf(*f->zelData), fAtlases);
}

TEST_F(ZELGeneratorHeadTest, ARecipeRebuiltWithFewerSlotsMidTextureLeavesTheJobOnItsOwnPlan) {
    auto* f = addAvatar("HumanFemale", "F");
    ASSERT_GT(buildAll(), 0);
    const size_t slots = f->zelData->zelRecipe.slotDataList.size();
    f->ForceUpdate(true, true, true);
    generator->OnDirtyUpdate();
    ASSERT_TRUE(generator->activeGeneratorCoroutine);
    f->ClearSlots();
    f->BuildCharacter(true, false); // the wardrobe goes: a recipe of the race's base slots only
    ASSERT_LT(f->zelData->zelRecipe.slotDataList.size(), slots);
    ASSERT_GT(buildAll(2000), 0);
    EXPECT_FALSE(f->zelData->isTextureDirty || f->zelData->isMeshDirty);
}

TEST_F(ZELGeneratorHeadTest, AvatarsOutliveTheirGeneratorAndJoinTheNextOne) {
    auto* f = addAvatar("HumanFemale", "F");
    ASSERT_GT(buildAll(), 0);
    ASSERT_EQ(f->zelData->currentList(), &generator->cleanZels);
    f->ForceUpdate(true, true, true);
    generator->OnDirtyUpdate();
    eng.scene().destroyNow(generator->sceneObject());
    EXPECT_EQ(f->zelData->currentList(), nullptr) << "no link into a list that is gone";

    // It waited at a generator that is gone: the scene's next generator takes it up from scratch.
    generator = static_cast<ZELGeneratorBuiltin*>(ZELAvatarBase::FindOrMakeGenerator(eng));
    f->ForceUpdate(true, true, true);
    EXPECT_EQ(generator->QueueSize(), 1);
    ASSERT_GT(buildAll(2000), 0);
    EXPECT_EQ(f->zelData->currentList(), &generator->cleanZels);
    eng.scene().destroyNow(f->sceneObject());
    EXPECT_TRUE(generator->cleanZels.empty());
}

} // namespace
