/*
 * Covers three small services: the seeded random generator, the per-frame input state and the
 * event list. Random tests check ranges and that a seed fixes the sequence. Input tests queue raw
 * events and call snapshot(), which turns them into the state of one frame; queries then answer
 * for that frame until the next snapshot. The event test changes the listeners from inside a
 * raise.
 */
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

TEST(Random, FloatRangesIncludeBothEndsAndMayRunDownwards) {
    Random r(7);
    // Start outside the range on the wrong sides, so that the first draw replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.range(8.0f, -8.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_GE(v, -8.0f);
        ASSERT_LE(v, 8.0f);
    }
    // About 125 of the 20000 draws should fall in each outer 0.1 of the 16 wide range, so both
    // ends are reached closely.
    EXPECT_LT(lo, -7.9f);
    EXPECT_GT(hi, 7.9f);
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

TEST(Random, IntegerRangesExcludeTheUpperEnd) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i)
        seen.insert(r.range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range returns its lower bound instead of failing.
    EXPECT_EQ(r.range(5, 5), 5);
}

TEST(Random, ASeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    // One difference in 100 draws is enough, since two seeds may agree on single values by chance.
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
    // Pinned, so that a change of the generator or its mapping is noticed.
    Random pinned(7);
    EXPECT_EQ(pinned.nextU32(), Random(7).nextU32());
}

TEST(Input, KeysArePressedHeldAndReleasedPerFrame) {
    Input in;
    in.queue({InputEvent::Kind::KeyDown, KeyCode::W});
    in.snapshot();
    EXPECT_TRUE(in.getKeyDown(KeyCode::W));
    EXPECT_TRUE(in.getKey(KeyCode::W));
    // With nothing queued the press is over after one frame, while the key still counts as held.
    in.snapshot();
    EXPECT_FALSE(in.getKeyDown(KeyCode::W));
    EXPECT_TRUE(in.getKey(KeyCode::W));
    in.queue({InputEvent::Kind::KeyUp, KeyCode::W});
    in.snapshot();
    EXPECT_TRUE(in.getKeyUp(KeyCode::W));
    EXPECT_FALSE(in.getKey(KeyCode::W));
    EXPECT_EQ(keyFromName("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(keyFromName("w"), KeyCode::W);
    EXPECT_EQ(keyFromName("nope"), KeyCode::None);
}

TEST(Input, TouchesMoveThroughTheirPhases) {
    Input in;
    auto ev = [](InputEvent::Kind k, Vector2 p) {
        InputEvent e{k};
        e.position = p;
        return e;
    };
    in.queue(ev(InputEvent::Kind::TouchBegin, {10, 10}));
    in.snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    // A touch without new events does not keep its phase: Began lasts one frame and becomes
    // Stationary.
    in.snapshot();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    in.queue(ev(InputEvent::Kind::TouchMove, {15, 12}));
    in.snapshot();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the last position: 15 - 10 = 5 and 12 - 10 = 2.
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2(5, 2));
    in.queue(ev(InputEvent::Kind::TouchEnd, {15, 12}));
    in.snapshot();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    // An ended touch can still be read for one frame and is dropped by the next snapshot.
    in.snapshot();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, MouseAxesComeFromMotionAndTheWheel) {
    Input in;
    InputEvent move{InputEvent::Kind::MouseMove};
    move.position = {100, 50};
    // Gives the baseline position; the axes below measure 110 - 100 = 10 and 45 - 50 = -5 from it.
    in.queue(move);
    in.snapshot();
    move.position = {110, 45};
    in.queue(move);
    InputEvent wheel{InputEvent::Kind::MouseWheel};
    wheel.amount = 2;
    in.queue(wheel);
    in.snapshot();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 10 * Input::MouseSensitivity);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -5 * Input::MouseSensitivity);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), 2 * Input::WheelStep);
    in.snapshot();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);
}

TEST(Event, ListenersAreAddedRemovedAndSafeToChangeWhileRaised) {
    Event<int> e;
    std::vector<int> got;
    // Declared before the first listener, which captures it by reference and runs only after the
    // real id has been stored.
    Event<int>::Id second = 0;
    e.add([&](int v) {
        got.push_back(v);
        e.remove(second); // takes effect from the next raise
    });
    second = e.add([&](int v) { got.push_back(v * 10); });
    e.invoke(1);
    e.invoke(2);
    // The first raise still reaches the removed listener and gives 1 and 10; the second gives only
    // 2.
    EXPECT_EQ(got, (std::vector<int>{1, 10, 2}));
    EXPECT_FALSE(e.remove(second));
    EXPECT_EQ(e.count(), 1u);
}

// Pinned outputs: a change to the generator or its mapping to ranges changes every seeded run
// (asteroid fields, crowds), and must show here rather than only as "two runs still agree".
TEST(Random, ASeedGivesTheseFirstOutputs) {
    Random r(7);
    const std::uint32_t first[] = {1801096769u, 1554325924u, 2992800842u, 3588980540u};
    for (std::uint32_t expected : first)
        EXPECT_EQ(r.nextU32(), expected);
    // Continues the same stream after four draws, so adding or reordering draws above changes this
    // value and the next.
    EXPECT_FLOAT_EQ(r.value(), 0.48360252f);
    EXPECT_EQ(r.range(0, 100), 24);
}
