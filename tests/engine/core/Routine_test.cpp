/*
 * Drives coroutine routines frame by frame and checks when they resume and what ends them. A
 * behaviour's routines write to its log as they go, and the tests step the engine and compare that
 * log, so a wrong resume frame or an extra tick shows up. A routine can be started from a
 * coroutine object, or by a name registered for its component type. It ends by finishing, by being
 * stopped, by throwing, or with the deactivation or destruction of its object.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestEngine;

namespace {

// Something to wait for that the test controls: a routine awaiting it stays suspended until
// isDone() returns true.
struct Request {
    bool done = false;
    bool isDone() const { return done; }
};

struct Runner : Behaviour {
    std::vector<std::string> log;
    Request request;

    Routine waits() {
        log.push_back("start@" + std::to_string(engine().time().frameCount()));
        co_await WaitSeconds{0.1f};
        log.push_back("seconds@" + std::to_string(engine().time().frameCount()));
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(engine().time().frameCount()));
        co_await request;
        log.push_back("request@" + std::to_string(engine().time().frameCount()));
        // The outer routine goes on only after the nested one has run to its end.
        co_await inner();
        log.push_back("inner-done@" + std::to_string(engine().time().frameCount()));
    }
    Routine inner() {
        co_await NextFrame{};
        log.push_back("inner@" + std::to_string(engine().time().frameCount()));
    }
    Routine forever() {
        // Never returns, so whatever ends it must come from outside.
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Routine failing() {
        co_await NextFrame{};
        // Thrown after the first wait, so the exception arises while the engine resumes the
        // routine and not inside the startRoutine call.
        throw std::runtime_error("boom");
    }
};

// Registration lets startRoutine("forever") find the method by name alone; waits and failing are
// not registered, so the tests pass their coroutine objects in.
const auto reg = ComponentType<Runner>("TestRunner").routine("forever", &Runner::forever);

} // namespace

TEST(Routine, ResumesAfterSecondsNextFrameRequestAndNestedRoutine) {
    TestEngine engine(1, 0.05f);
    auto* r = engine.createObject("r")->addComponent<Runner>();
    r->startRoutine("waits", r->waits());
    EXPECT_EQ(r->log, (std::vector<std::string>{"start@0"})); // the first part runs at once
    engine.frames(2);                                         // t = 0.1 at frame 2
    engine.frames(3); // next frame is 3; the request is still open in 4 and 5
    r->request.done = true;
    engine.frames(
        3); // request seen at 6; the nested routine ends at 7 and the outer one goes on in that frame
    EXPECT_EQ(r->log, (std::vector<std::string>{"start@0", "seconds@2", "next@3", "request@6", "inner@7",
                                                "inner-done@7"}));
    EXPECT_EQ(engine.routines().runningCount(r), 0u);
}

TEST(Routine, StopsByNameAllAtOnceAndWithItsObject) {
    TestEngine engine;
    auto* r = engine.createObject("r")->addComponent<Runner>();
    r->startRoutine("forever");
    // The same name may run twice: two routines ticking over two frames give the 4 entries
    // expected below.
    r->startRoutine("forever");
    engine.frames(2);
    EXPECT_EQ(r->log.size(), 4u);
    // Stops both routines of that name, so the log stays at 4.
    r->stopRoutine("forever");
    engine.frames(2);
    EXPECT_EQ(r->log.size(), 4u);

    r->startRoutine("forever");
    // The name is only the one given at the start; stopAllRoutines ends this one along with
    // "forever".
    r->startRoutine("other", r->forever());
    r->stopAllRoutines();
    engine.frames(1);
    EXPECT_EQ(r->log.size(), 4u);

    r->startRoutine("forever");
    engine.destroy(&r->sceneObject());
    engine.frames(1); // resumed once in its last frame, then gone with the object
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    EXPECT_THROW(engine.createObject("x")->addComponent<Runner>()->startRoutine("unknown"), EngineError);
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutines) {
    TestEngine engine;
    auto* r = engine.createObject("r")->addComponent<Runner>();
    r->startRoutine("forever");
    // Switched off before any frame has run, so not even the first tick is logged.
    r->sceneObject().setActive(false);
    engine.frames(2);
    EXPECT_TRUE(r->log.empty());
}

TEST(Routine, AFailingRoutineIsReportedAndEnds) {
    TestEngine engine;
    auto* r = engine.createObject("Runner object")->addComponent<Runner>();
    r->startRoutine("failing", r->failing());
    engine.frames(3);
    // One report over three frames: the failed routine is not resumed again.
    EXPECT_EQ(engine.log().countContaining("boom"), 1);
    EXPECT_EQ(engine.log().countContaining("'Runner object'"), 1);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}
