/*
 * Steps a real engine by hand, so that a test decides how many frames pass and what input they
 * meet. The input helpers put events into the engine's queue and return without stepping, so a
 * test queues first and then calls a stepping helper. The seed and the frame time given at
 * construction fix the two things that would otherwise vary between runs.
 */
#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace testing_support {

/// An engine for tests: fixed frame time, seeded random, and helpers to script input.
class TestEngine : public engine::Engine {
public:
    static constexpr float DefaultDt = 1.0f / 60.0f;

    explicit TestEngine(std::uint64_t seed = 1, float dt = DefaultDt) : dt_(dt) { random().setSeed(seed); }

    float dt() const { return dt_; }
    void setDt(float dt) { dt_ = dt; }
    /// Runs n frames of the fixed frame time.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            step(dt_);
    }
    /// Runs frames until `seconds` of frame time have passed.
    void runFor(float seconds) {
        // The target is cut by a microsecond so that a sum of frame times landing a hair short
        // does not cost one more frame. With a frame time of 0.25, runFor(1) takes 4 steps. The
        // frame time must be above zero, or the clock never reaches the target.
        const double end = time().timeExact() + seconds - 1e-6;
        while (time().timeExact() < end)
            step(dt_);
    }

    void keyDown(engine::KeyCode k) { input().queue({engine::InputEvent::Kind::KeyDown, k}); }
    void keyUp(engine::KeyCode k) { input().queue({engine::InputEvent::Kind::KeyUp, k}); }
    void touchBegin(int finger, engine::Vector2 pos) {
        queuePointer(engine::InputEvent::Kind::TouchBegin, finger, pos);
    }
    void touchMove(int finger, engine::Vector2 pos) {
        queuePointer(engine::InputEvent::Kind::TouchMove, finger, pos);
    }
    void touchEnd(int finger, engine::Vector2 pos) {
        queuePointer(engine::InputEvent::Kind::TouchEnd, finger, pos);
    }
    void mouseDown(int button, engine::Vector2 pos) {
        queuePointer(engine::InputEvent::Kind::MouseDown, button, pos);
    }
    void mouseUp(int button, engine::Vector2 pos) {
        queuePointer(engine::InputEvent::Kind::MouseUp, button, pos);
    }
    void mouseMove(engine::Vector2 pos) { queuePointer(engine::InputEvent::Kind::MouseMove, 0, pos); }

    /// Messages of the captured log, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        // The cast lets a const method reach the log; the entries are read, not changed.
        for (const auto& e : const_cast<TestEngine*>(this)->log().entries())
            out.push_back(e.message);
        return out;
    }

private:
    // Finger and button numbers travel in the same field, so the kind tells which one it is;
    // mouseMove passes 0.
    void queuePointer(engine::InputEvent::Kind kind, int id, engine::Vector2 pos) {
        engine::InputEvent e{kind};
        e.button = id;
        e.position = pos;
        input().queue(e);
    }
    float dt_;
};

} // namespace testing_support
