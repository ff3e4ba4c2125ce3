#pragma once

#include <chrono>

namespace engine {

/// Frame and physics clocks of one engine, in seconds.
class Time {
public:
    /// The fixed physics step (seconds).
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    /// A frame longer than this runs no more fixed steps than this much time needs (seconds).
    static constexpr float MaximumDeltaTime = 0.3333333f;
    /// Slack when comparing a clock with a due time: sums of float frame times drift by a
    /// few ulps, and a wait of exactly n frames must not take n + 1 (seconds).
    static constexpr double DueSlack = 1e-6;

    float deltaTime() const { return deltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.0f ? s : DefaultFixedDeltaTime; }
    /// Seconds since the engine started, at the start of this frame.
    float time() const { return static_cast<float>(time_); }
    double timeExact() const { return time_; }
    /// Seconds of fixed steps run so far.
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    /// Frames begun so far; 1 during the first frame.
    long frameCount() const { return frameCount_; }
    /// True while fixed steps run, so that deltaTime reads as the fixed step there.
    bool inFixedStep() const { return inFixedStep_; }

    /// Seconds of the wall clock, for readouts of how long work took. A run on a fixed frame
    /// time pins it to the frame clock (setWallClockPinned), so that its pictures and logs do
    /// not depend on how fast the machine is.
    double wallClock() const {
        if (wallClockPinned_) return time_;
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void setWallClockPinned(bool pinned) { wallClockPinned_ = pinned; }

    /// Starts a frame of `dt` seconds and returns how many fixed steps are due in it.
    int beginFrame(float dt);
    void setInFixedStep(bool on) { inFixedStep_ = on; }
    void advanceFixed() { fixedTime_ += fixedDeltaTime_; }

private:
    float deltaTime_ = 0.0f;
    float fixedDeltaTime_ = DefaultFixedDeltaTime;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    long frameCount_ = 0;
    bool inFixedStep_ = false;
    bool wallClockPinned_ = false;
};

} // namespace engine
