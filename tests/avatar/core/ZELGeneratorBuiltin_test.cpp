/*
 * Checks the generator's queue by its effects: the order in which avatars finish, how repeated
 * requests merge, which events fire and when a frame goes to collection instead. Work is asked for
 * with ForceUpdate or Dirty, whose flags stand for shape, texture and mesh in that order, and is
 * then carried out by frames, single steps or buildAll. The last test sends an avatar's definition
 * out as text and loads it into another avatar.
 */
#include "avatar/core/ZELDnaHumanoid.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

using ZELGeneratorBuiltinTest = AvatarFixture;

TEST_F(ZELGeneratorBuiltinTest, ShapeOnlyChangesFinishOneAvatarPerFrameInQueueOrder) {
    auto* f = addAvatar("HumanFemale", "F");
    auto* m = addAvatar("HumanMale", "M");
    ASSERT_GT(buildAll(), 0);
    std::vector<std::string> order;
    // The listeners are added after the first build, so the list holds only the shape updates.
    f->CharacterUpdated->AddListener([&](ZELData&) { order.push_back("F"); });
    m->CharacterUpdated->AddListener([&](ZELData&) { order.push_back("M"); });
    // This is a running count that the first build may have moved, so only the difference is
    // checked.
    const auto before = generator->DnaChanged;
    f->ForceUpdate(true, false, false);
    m->ForceUpdate(true, false, false);
    f->ForceUpdate(true, false, false); // merges into the waiting entry
    EXPECT_EQ(generator->QueueSize(), 2);
    EXPECT_TRUE(order.empty()) << "never rebuilt inside the caller's call";
    eng.frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"F"});
    eng.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"F", "M"}));
    EXPECT_TRUE(generator->IsIdle());
    EXPECT_EQ(generator->DnaChanged - before, 2);
}

TEST_F(ZELGeneratorBuiltinTest, HeadIsQueuedAgainButAWaitingAvatarIsNot) {
    auto* f = addAvatar("HumanFemale", "F");
    auto* m = addAvatar("HumanMale", "M");
    ASSERT_GT(buildAll(), 0);
    f->ForceUpdate(true, true, true);
    m->ForceUpdate(true, false, false);
    generator->OnDirtyUpdate(); // takes F up, texture stage unfinished
    ASSERT_TRUE(generator->updateProcessing(*f->zelData));
    // F is already being built, so a new request needs an entry of its own, while M's waiting
    // entry covers any further change. The queue becomes F, M, F, which is why F counts as pending
    // again.
    generator->addDirtyZEL(*f->zelData);
    generator->addDirtyZEL(*m->zelData);
    EXPECT_EQ(generator->QueueSize(), 3);
    EXPECT_TRUE(generator->updatePending(*f->zelData));
}

TEST_F(ZELGeneratorBuiltinTest, AChangeAskedForInsideTheBuildsOwnEventsIsBuiltNext) {
    auto* f = addAvatar("HumanFemale", "F");
    int created = 0, updated = 0;
    // Asking for more work here does not loop, because the created event fires for the first build
    // only. Round one raises created and updated, round two updated alone.
    f->CharacterCreated->AddListener([&](ZELData& d) {
        ++created;
        d.Dirty(true, true, false); // e.g. colours and shape set up once the avatar exists
    });
    f->CharacterUpdated->AddListener([&](ZELData&) { ++updated; });
    ASSERT_GT(buildAll(), 0);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(updated, 2) << "the change from the created event was built in a second round";
    EXPECT_TRUE(generator->IsIdle());
    EXPECT_FALSE(f->zelData->isShapeDirty || f->zelData->isTextureDirty || f->zelData->isMeshDirty);
    EXPECT_EQ(f->zelData->currentList(), &generator->cleanZels);
}

TEST_F(ZELGeneratorBuiltinTest, NinthMeshRebuildIsFollowedByACollectionFrame) {
    auto* f = addAvatar("HumanFemale", "F");
    ASSERT_GT(buildAll(), 0);
    // The first build may already have been counted, so the count starts again from zero.
    generator->forceGarbageCollect = 0;
    int updates = 0;
    f->CharacterUpdated->AddListener([&](ZELData&) { ++updates; });
    for (int i = 0; i < 9; ++i) {
        f->zelData->Dirty(false, false, true);
        eng.frames(1);
    }
    EXPECT_EQ(updates, 9);
    EXPECT_EQ(generator->forceGarbageCollect, 9);
    const auto pauses = generator->CollectionPauses;
    // This tenth request is queued before the collection frame and must survive it: the updates
    // stay at 9 for that frame and reach 10 in the next.
    f->zelData->Dirty(false, false, true);
    eng.frames(1);
    EXPECT_EQ(generator->CollectionPauses, pauses + 1);
    EXPECT_EQ(updates, 9) << "no avatar work in the collection frame";
    eng.frames(1);
    EXPECT_EQ(updates, 10);
}

TEST_F(ZELGeneratorBuiltinTest, DnaChangeReshapesTheSkeletonAndEventsKeepTheirOrder) {
    auto* f = addAvatar("HumanFemale", "F");
    std::vector<std::string> events;
    f->CharacterBegun->AddListener([&](ZELData&) { events.push_back("begun"); });
    f->CharacterCreated->AddListener([&](ZELData&) { events.push_back("created"); });
    f->CharacterUpdated->AddListener([&](ZELData&) { events.push_back("updated"); });
    ASSERT_GT(buildAll(), 0);
    const float h0 = f->zelData->characterHeight;
    f->GetDNA().at("height").Set(1.0f);
    f->ForceUpdate(true, false, false);
    eng.frames(1);
    EXPECT_GT(f->zelData->characterHeight, h0);
    // The created event belongs to the first build; the reshaping adds only begun and updated.
    EXPECT_EQ(events, (std::vector<std::string>{"begun", "created", "updated", "begun", "updated"}));
}

TEST_F(ZELGeneratorBuiltinTest, DefinitionGoesOutAndBackIn) {
    auto* f = addAvatar("HumanFemale", "F");
    ASSERT_GT(buildAll(), 0);
    f->SetColor("Skin", {0.5f, 0.25f, 0.125f, 1});
    f->GetDNA().at("belly").Set(0.8f);
    for (const std::string& text :
         {f->GetAvatarDefinitionString(true), f->GetAvatarDefinition(true).ToCompressedString("\n")}) {
        // G starts as the other race, so HumanFemale can only have come from the text.
        auto* g = addAvatar("HumanMale", "G");
        buildAll();
        g->LoadAvatarDefinition(text, false, true);
        g->BuildCharacter(false, false);
        ASSERT_GT(buildAll(), 0);
        EXPECT_EQ(g->activeRace.name, "HumanFemale");
        EXPECT_EQ(g->GetWardrobeItemName("Chest"), f->GetWardrobeItemName("Chest"));
        EXPECT_NEAR(g->GetDNA().at("belly").Value, 0.8f, 1e-3f);
        ASSERT_TRUE(g->GetColor("Skin"));
        // The tolerance is wider than one byte step, 1/255 or about 0.004, so a colour stored in
        // bytes still passes: 0.25 becomes 64/255 = 0.251.
        EXPECT_NEAR(g->GetColor("Skin")->color().g, 0.25f, 0.01f);
    }
}

} // namespace
