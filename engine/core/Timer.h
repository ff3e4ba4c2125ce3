#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// A one-shot countdown in seconds of frame time. Set Duration, call Run, poll Finished.
class Timer : public Behaviour {
public:
    /// Sets the seconds to count; ignored while the timer runs.
    void Duration(float seconds);
    /// True from the frame in which the count ran out until the next successful Run.
    bool Finished() const { return started && !running; }
    bool Running() const { return running; }
    /// Starts or restarts the count when the duration is above 0; otherwise does nothing.
    void Run();

    void onFrame() override;

private:
    float totalSeconds = 0.0f;
    float elapsedSeconds = 0.0f;
    bool running = false;
    bool started = false;
};

} // namespace engine
