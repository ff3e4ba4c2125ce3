/*
 * Runs a Timer in half-second frames and reads its Running and Finished flags after each stretch.
 * A duration has to be set before Run has an effect, and the engine's frames then add up the time.
 */
#include "engine/core/Engine.h"
#include "engine/core/Timer.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using engine::Timer;
using testing_support::TestEngine;

TEST(Timer, WithoutADurationItNeverStarts) {
    TestEngine engine(1, 0.5f);
    auto* t = engine.createObject("t")->addComponent<Timer>();
    t->Run();
    engine.frames(10);
    EXPECT_FALSE(t->Running());
    EXPECT_FALSE(t->Finished());
    // A negative duration counts as none.
    t->Duration(-1);
    t->Run();
    EXPECT_FALSE(t->Running());
}

TEST(Timer, FinishesInTheFrameWhoseSumReachesTheDuration) {
    TestEngine engine(1, 0.5f);
    auto* t = engine.createObject("t")->addComponent<Timer>();
    t->Duration(2);
    t->Run();
    EXPECT_TRUE(t->Running());
    engine.frames(3); // 1.5 s
    EXPECT_FALSE(t->Finished());
    engine.frames(1); // 2.0 s: equality counts
    EXPECT_TRUE(t->Finished());
    EXPECT_FALSE(t->Running());
    engine.frames(100);
    EXPECT_TRUE(t->Finished()); // stays finished
}

TEST(Timer, DurationChangesOnlyWhileStoppedAndRunRestarts) {
    TestEngine engine(1, 0.5f);
    auto* t = engine.createObject("t")->addComponent<Timer>();
    t->Duration(1);
    t->Run();
    t->Duration(10); // ignored while running
    engine.frames(2);
    // Two frames make 1.0 s, enough for the first duration but far from the ignored 10.
    EXPECT_TRUE(t->Finished());
    t->Duration(1.5f); // takes effect at the next Run
    t->Run();
    EXPECT_FALSE(t->Finished());
    engine.frames(2);
    EXPECT_FALSE(t->Finished());
    // The sum stands at 1.0 of 1.5 s here. Without the restart the next two frames would finish
    // the timer.
    t->Run(); // restart from 0
    engine.frames(2);
    EXPECT_FALSE(t->Finished());
    engine.frames(1);
    EXPECT_TRUE(t->Finished());
}
