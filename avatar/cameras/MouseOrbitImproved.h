#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <array>
#include <string>

namespace engine {
class RigidBody;
}

namespace avatar {

class ZELData;

enum class mouseBtnOpts { Left = 0, Right = 1, Middle = 2 };
NLOHMANN_JSON_SERIALIZE_ENUM(mouseBtnOpts, {{mouseBtnOpts::Left, "Left"},
                                            {mouseBtnOpts::Right, "Right"},
                                            {mouseBtnOpts::Middle, "Middle"}})

/// The humanoid bones the camera can aim at; each value's text is its name.
enum class targetOpts {
    Head,
    Chest,
    Spine,
    Hips,
    LeftFoot,
    LeftHand,
    LeftLowerArm,
    LeftLowerLeg,
    LeftShoulder,
    LeftUpperArm,
    LeftUpperLeg,
    RightFoot,
    RightHand,
    RightLowerArm,
    RightLowerLeg,
    RightShoulder,
    RightUpperArm,
    RightUpperLeg
};

NLOHMANN_JSON_SERIALIZE_ENUM(targetOpts, {{targetOpts::Head, "Head"},
                                          {targetOpts::Chest, "Chest"},
                                          {targetOpts::Spine, "Spine"},
                                          {targetOpts::Hips, "Hips"},
                                          {targetOpts::LeftFoot, "LeftFoot"},
                                          {targetOpts::LeftHand, "LeftHand"},
                                          {targetOpts::LeftLowerArm, "LeftLowerArm"},
                                          {targetOpts::LeftLowerLeg, "LeftLowerLeg"},
                                          {targetOpts::LeftShoulder, "LeftShoulder"},
                                          {targetOpts::LeftUpperArm, "LeftUpperArm"},
                                          {targetOpts::LeftUpperLeg, "LeftUpperLeg"},
                                          {targetOpts::RightFoot, "RightFoot"},
                                          {targetOpts::RightHand, "RightHand"},
                                          {targetOpts::RightLowerArm, "RightLowerArm"},
                                          {targetOpts::RightLowerLeg, "RightLowerLeg"},
                                          {targetOpts::RightShoulder, "RightShoulder"},
                                          {targetOpts::RightUpperArm, "RightUpperArm"},
                                          {targetOpts::RightUpperLeg, "RightUpperLeg"}})

/// A camera pose that UpdatePos computes; a fresh one is all zeros.
struct TempTransform {
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{0, 0, 0, 0};
};

/// Orbits the camera about an aim point on its target: turned with a mouse button or one
/// finger, zoomed with the wheel or two fingers. On a humanoid avatar the aim point is one of
/// its humanoid bones, found through the avatar's skeleton on every update, so the camera follows
/// a bone that the DNA moved. SwitchTarget glides to another target over several frames.
class MouseOrbitImproved : public engine::Behaviour {
public:
    static const std::array<std::string, 18> targetStrings;

    mouseBtnOpts mouseButtonToUse = mouseBtnOpts::Right;
    engine::Handle<engine::Transform> target;
    float distance = 5.0f;
    float xSpeed = 120.0f;
    float ySpeed = 120.0f;
    float scrollrate = 3.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float distanceMin = 0.5f;
    float distanceMax = 15.0f;
    engine::Vector3 Offset{0, 0, 0};
    /// Take input even over a UI control or while one is selected.
    bool AlwaysOn = false;
    float ZoomSensitivity = 1.0f;
    /// When false, one finger no longer turns the camera.
    bool singleTouchOrbiting = true;
    bool pinchToZoom = true;
    /// Pull the camera in when geometry lies between it and the aim point.
    bool Clip = false;
    targetOpts TargetBone = targetOpts::Head;

    /// The aim point (world) on `dstTarget` if given, else on `target`.
    engine::Vector3 GetTarget(engine::Transform* dstTarget = nullptr);
    /// Applies this frame's input and computes the pose about the aim point; moves the camera
    /// only when no `dstTarget` is given.
    TempTransform UpdatePos(engine::Transform* dstTarget = nullptr);
    static float ClampAngle(float angle, float min, float max);
    /// Glides to `_dstTarget`, then orbits it; a later switch replaces an unfinished one.
    void SwitchTarget(engine::Transform* _dstTarget);
    /// Back to the start pose (applied at the next update).
    void Reset();

    bool switching() const { return switchingTarget; }
    float yaw() const { return x; }
    float pitch() const { return y; }

    void onFirstFrame() override;
    void onAfterFrame() override;

private:
    engine::Routine switchRoutine(engine::Handle<engine::Transform> dst);
    /// Whether the scene's UI has the pointer, or a selected control (false without a UI).
    bool pointerOverUi() const;
    bool uiSelected() const;

    engine::Handle<ZELData> zelData;
    engine::Handle<engine::RigidBody> _rigidbody;
    bool switchingTarget = false;
    float smoothing = 7.0f;
    float defaultx = 0, defaulty = 0, defaultdistance = 0;
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace avatar
