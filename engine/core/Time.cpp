#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

int Time::beginFrame(float dt) {
    dt = std::max(dt, 0.0f);
    deltaTime_ = dt;
    time_ += dt;
    ++frameCount_;
    accumulator_ += std::min(dt, MaximumDeltaTime);
    // A hair of slack, so that 0.02 s frames run exactly one step despite float rounding.
    const double step = fixedDeltaTime_;
    int steps = static_cast<int>((accumulator_ + 1e-7) / step);
    accumulator_ = std::max(0.0, accumulator_ - steps * step);
    return steps;
}

} // namespace engine
