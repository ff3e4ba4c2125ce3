/*
 * Turns sensor rates or mouse drags into a device attitude and queues it as an input event.
 * render() drives it all: it returns early while the gyroscope is off, looks for a sensor on the
 * first frame it is on, then follows one of two branches. The sensor branch accumulates a
 * quaternion from frame to frame, the mouse branch a pitch and a yaw angle.
 */
#include "engine/platform/GyroscopeSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/math/Mathf.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const bool registered = SystemRegistry::instance().add("gyroscope", 120, [](Engine& e) {
    return std::unique_ptr<EngineSystem>(std::make_unique<GyroscopeSystem>(e));
});
} // namespace

GyroscopeSystem::~GyroscopeSystem() {
    if (sensor_) {
        SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
}

Quaternion GyroscopeSystem::simulatedAttitude(float pitchDeg, float yawDeg) {
    // The mapping negates the turns about x and y, so the device turns the other way.
    const Quaternion view = Quaternion::euler(pitchDeg, yawDeg, 0.0f);
    // The camera mapping (x, y, -z, -w) turns this into the view quaternion with all four signs
    // flipped, which is the same rotation.
    return {-view.x, -view.y, view.z, view.w};
}

void GyroscopeSystem::start() {
    // Set before the search, so a machine without a sensor is searched only once.
    started_ = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) sensor_ = SDL_SensorOpen(i);
        // The destructor quits the subsystem only when a sensor is open, so the other case is
        // balanced here.
        if (!sensor_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
    engine_->log().info(sensor_ ? std::string("Gyroscope: ") +
                                      SDL_SensorGetName(static_cast<SDL_Sensor*>(sensor_))
                                : "No gyroscope found: drag with the right mouse button to turn the view");
}

void GyroscopeSystem::render() {
    Input& in = engine_->input();
    if (!in.gyro.enabled) return;
    if (!started_) start();
    InputEvent e{InputEvent::Kind::GyroAttitude};
    if (sensor_) {
        SDL_SensorUpdate();
        float rate[3] = {0, 0, 0}; // radians per second about the device's x, y and z
        if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), rate, 3) != 0) return;
        const float dt = engine_->time().deltaTime();
        const float speed = std::sqrt(rate[0] * rate[0] + rate[1] * rate[1] + rate[2] * rate[2]);
        // Keeps a zero speed out of the division below. A rate of 0.5 over 0.016 s is 0.008 rad, a
        // step of about 0.46 degrees.
        if (speed * dt < 1e-6f) return;
        const Vector3 axis{rate[0] / speed, rate[1] / speed, rate[2] / speed};
        // Turn rates are in the device's own axes: the step multiplies on the right.
        integrated_ = integrated_ * Quaternion::angleAxis(speed * dt * Mathf::Rad2Deg, axis);
        e.attitude = integrated_;
    } else {
        if (!in.getMouseButton(1)) return;
        const float dx = in.getAxis("Mouse X"), dy = in.getAxis("Mouse Y");
        if (dx == 0.0f && dy == 0.0f) return;
        yaw_ += dx * DegreesPerMouseUnit;
        // Positive pitch looks down, so a positive "Mouse Y" tilts the view up: 10 units take off
        // 20 degrees.
        pitch_ = std::clamp(pitch_ - dy * DegreesPerMouseUnit, -MaxPitchDegrees, MaxPitchDegrees);
        e.attitude = simulatedAttitude(pitch_, yaw_);
    }
    in.queue(e);
}

} // namespace engine
