/*
 * Counts frame time from a successful Run until the duration is reached, then stops; the started
 * flag keeps a timer that never ran from reading as finished.
 */
#include "engine/core/Timer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

static const auto reg = ComponentType<Timer>("Timer").operation("Run", &Timer::Run);

void Timer::Duration(float seconds) {
    if (!running) totalSeconds = seconds;
}

void Timer::Run() {
    if (totalSeconds <= 0.0f) return;
    running = true;
    started = true;
    elapsedSeconds = 0.0f;
}

void Timer::onFrame() {
    if (!running) return;
    elapsedSeconds += engine().time().deltaTime();
    if (elapsedSeconds >= totalSeconds) running = false;
}

} // namespace engine
