#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "tests/support/RecordingBehaviour.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::RecordingBehaviour;
using testing_support::TestEngine;

namespace {

using Journal = std::vector<std::string>;

/// A parent object with a child object, each with a recording behaviour ("p" and "c"), and
/// only the activation hooks kept in the journal.
struct Nested : testing::Test {
    Journal all; // outlives the engine, whose teardown still reports hooks
    TestEngine engine;
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    RecordingBehaviour* p = nullptr;
    RecordingBehaviour* c = nullptr;

    void SetUp() override {
        parent = engine.createObject("parent");
        child = engine.scene().createObject("child", &parent->transform());
        p = record(*parent, "p");
        c = record(*child, "c");
    }
    RecordingBehaviour* record(SceneObject& o, const std::string& label) {
        RecordingBehaviour::defaultJournal = &all;
        RecordingBehaviour::defaultLabel = label;
        auto* r = o.addComponent<RecordingBehaviour>();
        RecordingBehaviour::defaultJournal = nullptr;
        RecordingBehaviour::defaultLabel = "r";
        return r;
    }
    /// The activation hooks since the last call.
    Journal take() {
        Journal out;
        for (const auto& s : all)
            if (s.find("activated") != std::string::npos || s.find("created") != std::string::npos)
                out.push_back(s);
        all.clear();
        return out;
    }
};

[[maybe_unused]] const auto recorderType = ComponentType<RecordingBehaviour>("TestRecorder");

struct Counter : Behaviour {
    int ticks = 0;
    Routine tick() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};

} // namespace

TEST_F(Nested, ParentsAreSwitchedBeforeTheirChildrenInEveryDirection) {
    EXPECT_EQ(take(), (Journal{"p:created", "p:activated", "c:created", "c:activated"}));
    engine.frames(1);
    take();

    parent->setActive(false);
    EXPECT_EQ(take(), (Journal{"p:deactivated", "c:deactivated"}));
    child->setActive(false); // already inactive in the hierarchy: no hook
    parent->setActive(true); // the child stays off on its own flag
    EXPECT_EQ(take(), (Journal{"p:activated"}));
    child->setActive(true);
    EXPECT_EQ(take(), (Journal{"c:activated"}));

    c->setEnabled(false);
    parent->setActive(false); // a disabled behaviour is not deactivated twice
    c->setEnabled(true);      // nor activated while its object is off
    EXPECT_EQ(take(), (Journal{"c:deactivated", "p:deactivated"}));
    parent->setActive(true);
    EXPECT_EQ(take(), (Journal{"p:activated", "c:activated"}));

    engine.destroy(parent);
    engine.frames(1);
    EXPECT_EQ(take(), (Journal{"p:deactivated", "c:deactivated"}));
}

TEST_F(Nested, DestroyingAnInactiveTreeSendsNoDeactivation) {
    take();
    parent->setActive(false);
    take();
    engine.destroy(parent);
    engine.frames(1);
    EXPECT_TRUE(take().empty());
}

TEST_F(Nested, AChildAddedUnderAnInactiveParentIsActivatedWithIt) {
    parent->setActive(false);
    take();
    record(*engine.scene().createObject("late", &child->transform()), "late");
    EXPECT_EQ(take(), (Journal{"late:created"}));
    parent->setActive(true);
    EXPECT_EQ(take(), (Journal{"p:activated", "c:activated", "late:activated"}));
    all.clear();
    engine.frames(1); // its first frame waited for the activation
    EXPECT_NE(std::find(all.begin(), all.end(), "late:firstFrame"), all.end());
}

// A loaded tree (a template, a scene file) is woken root first, each object's behaviour created
// and activated before the next object's.
TEST(Activation, AnAwakenedTreeIsCreatedAndActivatedParentFirst) {
    Journal journal;
    TestEngine engine;
    SceneObject* root = engine.createObject("root");
    SceneObject* leaf = engine.scene().createObject("leaf", &root->transform());
    for (auto [o, label] : {std::pair{root, "p"}, std::pair{leaf, "c"}}) {
        auto* r = static_cast<RecordingBehaviour*>(o->addComponentDeferred("TestRecorder"));
        r->journal = &journal;
        r->label = label;
    }
    EXPECT_TRUE(journal.empty());
    engine.scene().awaken(*root);
    EXPECT_EQ(journal, (Journal{"p:created", "p:activated", "c:created", "c:activated"}));
    engine.destroy(root);
    engine.frames(1);
    EXPECT_EQ(journal.back(), "c:deactivated");
}

// Whatever switches a behaviour off (its object, its own flag, its destruction) stops its routines.
TEST(Activation, EverySwitchOffStopsTheRoutines) {
    TestEngine engine;
    const std::vector<std::function<void(Counter&)>> switchOffs = {
        [](Counter& k) { k.sceneObject().setActive(false); },
        [](Counter& k) { k.setEnabled(false); },
        [&](Counter& k) { engine.destroy(&k.sceneObject()); },
    };
    for (size_t i = 0; i < switchOffs.size(); ++i) {
        auto* k = engine.createObject("k")->addComponent<Counter>();
        k->startRoutine("tick", k->tick());
        engine.frames(2);
        EXPECT_EQ(k->ticks, 2) << i;
        switchOffs[i](*k);
        engine.frames(2);
        EXPECT_EQ(engine.routines().runningCount(), 0u) << i;
    }
}
