/*
 * Runs a scene frame by frame and checks the order and number of hook calls, mostly through a
 * journal of strings that recording behaviours write to. A usual test creates objects, clears the
 * journal to drop the creation hooks, runs frames and compares what was written. Creation hooks
 * run at once, first-frame hooks wait for the next frame, and destruction takes effect when a
 * frame ends. The last tests call operations and declare fields through the component registry.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "tests/support/RecordingBehaviour.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::RecordingBehaviour;
using testing_support::TestEngine;

namespace {

// Drops entries that contain the given text and keeps the order of the rest. Tests use it to
// ignore physics steps, whose number depends on the accumulated time and not on the frame count.
std::vector<std::string> without(const std::vector<std::string>& j, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& s : j)
        if (s.find(hook) == std::string::npos) out.push_back(s);
    return out;
}

struct Fixture : testing::Test {
    std::vector<std::string> journal; // outlives the engine, whose teardown still reports hooks
    TestEngine engine{1, 0.02f};

    // Puts a recorder on the given object, or on a new one named after the label. The journal is
    // cleared last, so a test sees what happens after set-up; entries from recorders added earlier
    // are lost as well.
    RecordingBehaviour* add(const std::string& label, SceneObject* o = nullptr) {
        if (!o) o = engine.createObject(label);
        auto* r = o->addComponent<RecordingBehaviour>();
        r->journal = &journal;
        r->label = label;
        journal.clear();
        return r;
    }
};

/// Records the frame-order hooks and routines of itself into a journal.
struct OrderProbe : Behaviour {
    std::vector<std::string>* journal = nullptr;
    // The routine is started here and not at creation, so its first wait begins in the component's
    // first frame.
    void onFirstFrame() override { startRoutine("tick", tick()); }
    void onPhysicsStep() override { journal->push_back("physics"); }
    void onFrame() override { journal->push_back("frame"); }
    void onAfterFrame() override { journal->push_back("afterFrame"); }
    Routine tick() {
        for (;;) {
            // Waiting comes before writing, so the frame that starts the routine leaves no entry
            // and later frames leave one each.
            co_await NextFrame{};
            journal->push_back("routine");
        }
    }
};

// Records the calls made to systems in the same journal as the behaviours, so the order between
// the two kinds can be compared. The journal comes in through the constructor and must outlive the
// engine's calls.
struct SystemProbe : EngineSystem {
    std::vector<std::string>* journal;
    explicit SystemProbe(std::vector<std::string>* j) : journal(j) {}
    void fixedStep(float) override { journal->push_back("systemFixed"); }
    void render() override { journal->push_back("render"); }
    void guiPasses() override { journal->push_back("gui"); }
};

} // namespace

TEST_F(Fixture, CreationRunsCreatedAndActivatedAtOnceAndFirstFrameBeforeTheFirstFrame) {
    // The creation hooks run inside addComponent, before a journal could be assigned to the new
    // component, so a default has to be in place. It is reset right after, because it points to a
    // member of this test.
    RecordingBehaviour::defaultJournal = &journal;
    engine.createObject("a")->addComponent<RecordingBehaviour>();
    RecordingBehaviour::defaultJournal = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created", "r:activated"}));
    journal.clear();
    engine.frames(1);
    EXPECT_EQ(without(journal, "physics"),
              (std::vector<std::string>{"r:firstFrame", "r:frame", "r:afterFrame"}));
    engine.frames(1);
    // Three entries from the first frame plus frame and afterFrame from the second.
    EXPECT_EQ(without(journal, "physics").size(), 5u); // no second firstFrame
}

TEST_F(Fixture, FrameRunsInTheFixedOrder) {
    engine.addSystem(std::make_unique<SystemProbe>(&journal));
    auto* p = engine.createObject("p")->addComponent<OrderProbe>();
    p->journal = &journal;
    // Two warm-up frames take the first-frame hook and the start of the routine out of the
    // picture; the frame measured afterwards is an ordinary one with a single fixed step.
    engine.frames(2);
    journal.clear();
    engine.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"physics", "systemFixed", "frame", "routine", "afterFrame",
                                                 "render", "gui"}));
}

TEST_F(Fixture, FixedStepsFollowTheAccumulatedTime) {
    auto* r = add("r");
    engine.setDt(0.05f); // 2.5 fixed steps a frame on average
    engine.frames(4);    // 0.2 s: exactly 10 fixed steps
    // A fixed step is 0.02 s, so 0.2 s holds ten. The half step left over by a frame has to be
    // carried on: dropping it would give two steps a frame and eight in all.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:physics"), 10);
    EXPECT_EQ(engine.time().frameCount(), 4);
    EXPECT_NEAR(engine.time().time(), 0.2f, 1e-6f);
    (void)r;
}

TEST_F(Fixture, ObjectsMadeDuringAFrameStartInTheNextFrame) {
    // Creates a single child in the middle of a frame. The flag keeps later frames from adding
    // more, which would mix further entries into the journal.
    struct Spawner : Behaviour {
        std::vector<std::string>* journal;
        bool done = false;
        void onFrame() override {
            if (done) return;
            done = true;
            auto* r = sceneObject().scene().createObject("child")->addComponent<RecordingBehaviour>();
            r->journal = journal;
            r->label = "c";
        }
    };
    engine.createObject("s")->addComponent<Spawner>()->journal = &journal;
    engine.frames(1);
    // The child gets its journal after its creation hooks have run, so an entry here could only
    // come from a frame hook that was called too early.
    EXPECT_TRUE(without(journal, "physics").empty());
    engine.frames(1);
    EXPECT_EQ(without(journal, "physics"),
              (std::vector<std::string>{"c:firstFrame", "c:frame", "c:afterFrame"}));
}

TEST_F(Fixture, DestroyWaitsForTheEndOfTheFrameAndEmptiesHandles) {
    auto* r = add("r");
    SceneObject* o = &r->sceneObject();
    SceneObject* child = engine.createObject("child");
    child->transform().setParent(&o->transform());
    // Handles to the object, its child and its component, to see that destroying the parent
    // empties all three.
    Handle<SceneObject> h(o), hc(child);
    Handle<RecordingBehaviour> hb(r);
    engine.frames(1);
    engine.destroy(o);
    EXPECT_TRUE(h); // still there until the frame ends
    engine.frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc); // descendants go too
    EXPECT_FALSE(hb);
    EXPECT_EQ(hb.get(), nullptr);
    // Access through an empty handle throws an error that can be caught, where a raw pointer would
    // be left dangling.
    EXPECT_THROW(hb->enabled(), MissingReferenceError);
    // The component is deactivated on its way out, and no hook of it runs after that.
    EXPECT_EQ(journal.back(), "r:deactivated");
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Fixture, DelayedDestroyHappensAtTheEndOfTheFirstFrameThatIsDue) {
    SceneObject* o = engine.createObject("o");
    Handle<SceneObject> h(o);
    engine.frames(1); // t = 0.02
    engine.destroy(o, 1.0f);
    // Fifty frames have passed by now. The delay counts from the moment of the call at 0.02 s, not
    // from the start of the engine.
    engine.frames(49); // t = 1.0: due at 1.02
    EXPECT_TRUE(h);
    engine.frames(1);
    EXPECT_FALSE(h);
}

TEST_F(Fixture, DestroyingAComponentLeavesItsObject) {
    auto* r = add("r");
    Handle<RecordingBehaviour> hb(r);
    SceneObject* o = &r->sceneObject();
    // The object is kept and can still be found by name; the handle empties because the component
    // alone is gone.
    engine.destroy(r);
    engine.frames(1);
    EXPECT_FALSE(hb);
    EXPECT_EQ(o->getComponent<RecordingBehaviour>(), nullptr);
    EXPECT_EQ(engine.find("r"), o);
}

TEST_F(Fixture, ActivationAndEnablingDriveTheHooks) {
    auto* r = add("r");
    SceneObject* parent = engine.createObject("parent");
    r->sceneObject().transform().setParent(&parent->transform());
    engine.frames(1);
    journal.clear();
    // Deactivating the parent reaches the component through the hierarchy, although its own object
    // was not switched off.
    parent->setActive(false);
    EXPECT_FALSE(r->isActiveAndEnabled());
    engine.frames(1);
    r->setEnabled(false); // while inactive: no second deactivation
    // The component is disabled at this point, so reactivating the parent must not report an
    // activation. The single "activated" in the journal comes from the setEnabled call that
    // follows.
    parent->setActive(true);
    r->setEnabled(true);
    engine.frames(1);
    EXPECT_EQ(without(journal, "physics"),
              (std::vector<std::string>{"r:deactivated", "r:activated", "r:frame", "r:afterFrame"}));
    // Both objects carry this tag without having been given one, so it is the default.
    EXPECT_EQ(engine.findWithTag("Untagged").size(), 2u);
    parent->setActive(false);
    EXPECT_EQ(engine.find("r"), nullptr); // inactive objects are not found
}

TEST_F(Fixture, AFailingHookIsReportedWithObjectAndBehaviourAndTheFrameGoesOn) {
    // The handle is never filled, so using it throws. The counter is raised before that, which
    // shows that the hook is called again in later frames despite its failure.
    struct Faulty : Behaviour {
        Handle<SceneObject> missing;
        int frames = 0;
        void onFrame() override {
            ++frames;
            missing->setActive(true);
        }
    };
    SceneObject* o = engine.createObject("Ship");
    auto* f = o->addComponent<Faulty>();
    auto* r = add("r");
    engine.frames(3);
    EXPECT_EQ(f->frames, 3);
    // The recorder on the other object must get its three frames too; one failing behaviour may
    // not cost the others their turn.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:frame"), 3);
    // Asserted, because the next line takes the first log entry and needs one to exist.
    ASSERT_EQ(engine.log().countLevel(LogLevel::Error), 3);
    const std::string& msg = engine.log().entries().front().message;
    EXPECT_NE(msg.find("'Ship'"), std::string::npos) << msg;
    EXPECT_NE(msg.find("Faulty"), std::string::npos) << msg;
    EXPECT_NE(msg.find("onFrame"), std::string::npos) << msg;
    (void)r;
}

TEST_F(Fixture, InstantiatingAMissingTemplateIsAnEngineError) {
    struct Spawner : Behaviour {
        // The error is thrown inside a hook, so it reaches the test as a log entry that names the
        // template and the calling object, and frames() returns normally.
        void onFrame() override { engine().instantiate("Nope", {}, Quaternion::identity()); }
    };
    engine.createObject("spawner")->addComponent<Spawner>();
    engine.frames(1);
    EXPECT_EQ(engine.log().countContaining("Nope"), 1);
    EXPECT_EQ(engine.log().countContaining("'spawner'"), 1);
}

TEST(ComponentRegistry, OperationsAreCalledByQualifiedName) {
    struct Counter : Behaviour {
        int calls = 0;
        void Bump() { ++calls; }
    };
    [[maybe_unused]] static const auto reg =
        ComponentType<Counter>("TestCounter").operation("Bump", &Counter::Bump);
    TestEngine engine;
    SceneObject* o = engine.createObject("c");
    // The cast is valid because the registered name creates exactly this class.
    auto* c = static_cast<Counter*>(o->addComponent("TestCounter"));
    // The part before the dot selects the component on the object, the part after it the
    // registered operation.
    ComponentRegistry::callOperation(*o, "TestCounter.Bump");
    EXPECT_EQ(c->calls, 1);
    EXPECT_EQ(c->typeName(), "TestCounter");
    EXPECT_EQ(o->getComponent("TestCounter"), c);
    // Three different failures: an operation the class does not have, a component that is not on
    // the object, and a class name that was never registered.
    EXPECT_THROW(ComponentRegistry::callOperation(*o, "TestCounter.Nope"), EngineError);
    EXPECT_THROW(ComponentRegistry::callOperation(*o, "Missing.Bump"), EngineError);
    EXPECT_THROW(o->addComponent("Missing"), EngineError);
}

TEST(ComponentRegistry, FieldsCannotTakeTheKeysOfAComponentEntry) {
    struct Lamp : Behaviour {
        int kind = 0;
        bool on = true;
    };
    // A field called "type" would be skipped when read and would overwrite the class name when
    // written, so a dumped scene could not be read back.
    EXPECT_THROW(ComponentType<Lamp>("TestLampType").field("type", &Lamp::kind), EngineError);
    // A name already taken raises EngineError as well, so these registrations use separate names;
    // with a shared one the throw could come from the name and not from the field.
    EXPECT_THROW(ComponentType<Lamp>("TestLampEnabled").field("enabled", &Lamp::on), EngineError);
    // An ordinary field name on the same class is accepted, so the refusals above are due to the
    // reserved keys.
    EXPECT_NO_THROW(ComponentType<Lamp>("TestLampKind").field("kind", &Lamp::kind));
}
