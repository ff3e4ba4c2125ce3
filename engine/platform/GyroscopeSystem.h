#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/math/Quaternion.h"

namespace engine {

class Engine;

/// Feeds the input's gyroscope attitude while the gyroscope is switched on: from the device's
/// gyroscope through SDL's sensor API where one exists (its turn rates integrated frame by
/// frame), otherwise from a simulated device that the mouse turns: dragging with the right
/// button held turns it about its x and y axes. Either way the attitude is queued as an input
/// event, so that an input script's own "gyroAttitude" entries still take effect.
class GyroscopeSystem : public EngineSystem {
public:
    /// Degrees the simulated device turns per unit of the "Mouse X"/"Mouse Y" axes.
    static constexpr float DegreesPerMouseUnit = 2.0f;
    /// The simulated device tilts no further than this up or down (degrees).
    static constexpr float MaxPitchDegrees = 89.0f;

    explicit GyroscopeSystem(Engine& engine) : engine_(&engine) {}
    ~GyroscopeSystem() override;

    void render() override;
    /// True when a real gyroscope drives the attitude.
    bool hasDevice() const { return sensor_ != nullptr; }

    /// The device attitude (x, y, z, w in the device's right-handed frame) whose camera
    /// mapping (x, y, -z, -w) looks `pitchDeg` down and `yawDeg` right.
    static Quaternion simulatedAttitude(float pitchDeg, float yawDeg);

private:
    void start();

    Engine* engine_;
    void* sensor_ = nullptr;
    bool started_ = false;
    float pitch_ = 0.0f, yaw_ = 0.0f;
    Quaternion integrated_ = Quaternion::identity();
};

} // namespace engine
