/*
 * Turns mouse, wheel and touch input into a yaw (x), a pitch (y) and a distance, and places the
 * camera at that offset from an aim point. In normal use onAfterFrame calls UpdatePos, which gets
 * the aim point from GetTarget and moves the camera. During a switch target is empty, and
 * switchRoutine instead asks UpdatePos for the destination's pose and glides toward it, then sets
 * target to hand control back. Both paths share x, y and distance, so the orbit goes on from the
 * values the glide left. onFirstFrame must run before Reset, because it stores the defaults.
 */
#include "avatar/cameras/MouseOrbitImproved.h"

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace avatar {

using engine::Quaternion;
using engine::Vector3;

// The order must match targetOpts, because GetTarget uses the enum's value as the index: Hips is 3
// and picks the fourth name. A bone added to one list alone would shift the names after it.
const std::array<std::string, 18> MouseOrbitImproved::targetStrings = {
    "Head",         "Chest",         "Spine",         "Hips",          "LeftFoot",      "LeftHand",
    "LeftLowerArm", "LeftLowerLeg",  "LeftShoulder",  "LeftUpperArm",  "LeftUpperLeg",  "RightFoot",
    "RightHand",    "RightLowerArm", "RightLowerLeg", "RightShoulder", "RightUpperArm", "RightUpperLeg"};

namespace {
const auto reg = engine::ComponentType<MouseOrbitImproved>("MouseOrbitImproved")
                     .field("mouseButtonToUse", &MouseOrbitImproved::mouseButtonToUse)
                     .field("target", &MouseOrbitImproved::target)
                     .field("distance", &MouseOrbitImproved::distance)
                     .field("xSpeed", &MouseOrbitImproved::xSpeed)
                     .field("ySpeed", &MouseOrbitImproved::ySpeed)
                     .field("scrollrate", &MouseOrbitImproved::scrollrate)
                     .field("yMinLimit", &MouseOrbitImproved::yMinLimit)
                     .field("yMaxLimit", &MouseOrbitImproved::yMaxLimit)
                     .field("distanceMin", &MouseOrbitImproved::distanceMin)
                     .field("distanceMax", &MouseOrbitImproved::distanceMax)
                     .field("Offset", &MouseOrbitImproved::Offset)
                     .field("AlwaysOn", &MouseOrbitImproved::AlwaysOn)
                     .field("ZoomSensitivity", &MouseOrbitImproved::ZoomSensitivity)
                     .field("singleTouchOrbiting", &MouseOrbitImproved::singleTouchOrbiting)
                     .field("pinchToZoom", &MouseOrbitImproved::pinchToZoom)
                     .field("Clip", &MouseOrbitImproved::Clip)
                     .field("TargetBone", &MouseOrbitImproved::TargetBone)
                     .operation("Reset", &MouseOrbitImproved::Reset);
} // namespace

bool MouseOrbitImproved::pointerOverUi() const {
    auto* ui = engine().system<engine::UiSystem>();
    return ui && ui->eventSystem().isPointerOverGameObject();
}

bool MouseOrbitImproved::uiSelected() const {
    auto* ui = engine().system<engine::UiSystem>();
    return ui && ui->eventSystem().currentSelectedGameObject() != nullptr;
}

// Each failed step falls back rather than failing: without a source the result is Offset alone,
// and without a humanoid race, T-pose, skeleton or matching bone the aim stays on the source's own
// transform. Offset is added along the world axes, so it does not turn with the target.
Vector3 MouseOrbitImproved::GetTarget(engine::Transform* dstTarget) {
    engine::Transform* source = dstTarget ? dstTarget : target.get();
    if (!source) return Offset;
    engine::Transform* aim = source;
    zelData = engine::Handle<ZELData>(source->sceneObject().getComponent<ZELData>());
    if (ZELData* d = zelData.get()) {
        const RaceDataPtr& race = d->zelRecipe.raceData;
        if (race && race->zelTarget == ZELTarget::Humanoid && race->TPose && d->skeleton) {
            const std::string bone =
                race->TPose->BoneNameFromHumanName(targetStrings[static_cast<size_t>(TargetBone)]);
            // An empty bone name skips the lookup; otherwise the skeleton is searched by the hash
            // of the name, not by the text.
            if (!bone.empty())
                if (engine::SceneObject* o = d->skeleton->GetBoneGameObject(ZELUtils::StringToHash(bone)))
                    aim = &o->transform();
        }
    }
    return aim->position() + Offset;
}

TempTransform MouseOrbitImproved::UpdatePos(engine::Transform* dstTarget) {
    TempTransform pose;
    const Vector3 aim = GetTarget(dstTarget);
    // An aim point on or below the ground freezes the orbit.
    if (aim.y <= 0.0f) return pose;

    const engine::Input& in = engine().input();
    const int touches = in.touchCount();
    if (in.getMouseButton(static_cast<int>(mouseButtonToUse)) && touches == 0) {
        // At the default speeds of 120, an axis value of 1 changes yaw by 120 * 0.04 = 4.8 degrees
        // and pitch by -2.4.
        x += in.getAxis("Mouse X") * xSpeed * 0.04f;
        y += in.getAxis("Mouse Y") * ySpeed * -0.02f;
    } else if (touches == 1 && singleTouchOrbiting && (AlwaysOn || !pointerOverUi())) {
        const engine::Vector2 d = in.getTouch(0).deltaPosition;
        // A finger turns at a fifth of the mouse speed: a delta of 10 at xSpeed 120 gives 10 * 24
        // * 0.04 = 9.6 degrees.
        x += d.x * (xSpeed / 5.0f) * 0.04f;
        y += d.y * (ySpeed / 5.0f) * -0.02f;
    }

    // A selected UI control blocks zooming but not turning, unless AlwaysOn is set.
    if (!uiSelected() || AlwaysOn) {
        if (touches == 2 && pinchToZoom) {
            const engine::Touch& a = in.getTouch(0);
            const engine::Touch& b = in.getTouch(1);
            // Taking each finger's delta off its position gives the gap of the previous frame.
            // Spreading fingers make the difference negative and bring the camera closer: from 200
            // to 250 at the default rates gives -50 / 10 * 0.3 = -1.5.
            const float before =
                engine::Vector2::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
            const float now = engine::Vector2::distance(a.position, b.position);
            distance += (before - now) * ZoomSensitivity / 10.0f * (scrollrate / 10.0f);
        } else {
            distance -= in.getAxis("Mouse ScrollWheel") * scrollrate;
        }
        distance = engine::Mathf::clamp(distance, distanceMin, distanceMax);
    }

    // The clamped pitch is stored back, so dragging past a limit does not pile up and the first
    // move the other way shows at once.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const Quaternion rotation = Quaternion::euler(y, x, 0);
    if (Clip) {
        engine::RaycastHit hit;
        if (engine::Physics::linecast(engine(), aim, transform().position(), hit)) distance -= hit.distance;
    }
    // The offset is turned first and then added to the aim point, so the camera circles that
    // point. With yaw and pitch 0 and distance 5 it sits 5 units from it along negative z.
    const Vector3 position = rotation * Vector3{0, 0, -distance} + aim;
    pose.position = position;
    pose.rotation = rotation;
    // With a destination given, the caller moves the camera; x, y and distance have been updated
    // either way.
    if (!dstTarget) {
        transform().setRotation(rotation);
        transform().setPosition(position);
    }
    return pose;
}

// Takes off whole turns until the angle is within -360 to 360, then applies the limits: 725
// becomes 365, then 5.
float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
    while (angle < -360.0f)
        angle += 360.0f;
    while (angle > 360.0f)
        angle -= 360.0f;
    return engine::Mathf::clamp(angle, min, max);
}

void MouseOrbitImproved::SwitchTarget(engine::Transform* _dstTarget) {
    // Ending the earlier glide first keeps two routines from moving the camera at once.
    stopAllRoutines();
    // With target empty, a glide that loses its destination leaves the camera with nothing to
    // orbit until target is set again.
    target.reset();
    switchingTarget = true;
    startRoutine("SwitchTarget", switchRoutine(engine::Handle<engine::Transform>(_dstTarget)));
}

engine::Routine MouseOrbitImproved::switchRoutine(engine::Handle<engine::Transform> dst) {
    co_await engine::NextFrame{};
    for (;;) {
        // The handle is read again after each wait, because the destination can be destroyed
        // between frames and a kept pointer would dangle.
        engine::Transform* to = dst.get();
        if (!to) { // the destination was destroyed on the way: stay where the glide stopped
            switchingTarget = false;
            co_return;
        }
        const TempTransform pose = UpdatePos(to);
        // Only the position decides arrival; the next normal update sets the exact rotation.
        if (Vector3::distance(transform().position(), pose.position) <= 0.01f) {
            switchingTarget = false;
            target = dst;
            co_return;
        }
        // The step is a share of the remaining gap: at 0.02 seconds per frame it is 7 * 0.02 =
        // 0.14, so the glide slows as it nears the end and needs the 0.01 tolerance to finish.
        const float t = smoothing * engine().time().deltaTime();
        transform().setPosition(Vector3::lerp(transform().position(), UpdatePos(to).position, t));
        transform().setRotation(Quaternion::lerp(transform().rotation(), UpdatePos(to).rotation, t));
        co_await engine::NextFrame{};
    }
}

void MouseOrbitImproved::Reset() {
    x = defaultx;
    y = defaulty;
    distance = defaultdistance;
}

void MouseOrbitImproved::onFirstFrame() {
    const Vector3 e = transform().eulerAngles();
    // Yaw is the turn about the y axis and pitch the one about x, hence the crossed names. The
    // orbit thus starts from the rotation the camera was placed with.
    x = e.y;
    y = e.x;
    defaultx = x;
    defaulty = y;
    defaultdistance = distance;
    if (auto* rb = getComponent<engine::RigidBody>()) {
        _rigidbody = engine::Handle<engine::RigidBody>(rb);
        // Keeps physics from turning the camera, whose rotation is set by this class.
        rb->setFreezeRotation(true);
    }
}

void MouseOrbitImproved::onAfterFrame() {
    if (!switchingTarget && target) UpdatePos(nullptr);
}

} // namespace avatar
