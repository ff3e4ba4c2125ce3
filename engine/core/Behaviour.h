#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class RenderImage;

/// Bit per lifecycle hook; a behaviour type's mask lists the hooks it overrides, so that the
/// frame loop visits only the behaviours that have work in a hook.
enum Hook : std::uint16_t {
    HookCreated = 1 << 0,
    HookActivated = 1 << 1,
    HookDeactivated = 1 << 2,
    HookFirstFrame = 1 << 3,
    HookFrame = 1 << 4,
    HookAfterFrame = 1 << 5,
    HookPhysicsStep = 1 << 6,
    HookTriggerContact = 1 << 7,
    HookLeftView = 1 << 8,
    HookGuiPass = 1 << 9,
    HookImageFilter = 1 << 10,
    HookAll = 0x7FF
};

/// A component with an enabled flag whose hooks the engine calls at fixed moments of a frame.
class Behaviour : public Component {
public:
    /// Once, right after creation (for data-loaded objects: once every reference is resolved).
    virtual void onCreated() {}
    /// When the behaviour becomes enabled and its object active (also right after onCreated).
    virtual void onActivated() {}
    /// When it stops being enabled and active, and before it is destroyed.
    virtual void onDeactivated() {}
    /// Once, before the first onFrame.
    virtual void onFirstFrame() {}
    /// Every frame.
    virtual void onFrame() {}
    /// Every frame, after every onFrame and routine.
    virtual void onAfterFrame() {}
    /// Every fixed physics step (Time::fixedDeltaTime apart in simulated time).
    virtual void onPhysicsStep() {}
    /// When `other` (a collider) begins to overlap a trigger of this object, or this object's
    /// trigger begins to overlap `other`.
    virtual void onTriggerContact(Component& /*other*/) {}
    /// When no camera sees this object's renderer any more.
    virtual void onLeftView() {}
    /// The immediate-mode GUI pass; runs several times a frame (layout, events, repaint).
    virtual void onGuiPass() {}
    /// A camera's post-process: read `source`, write `destination`.
    virtual void onImageFilter(RenderImage& /*source*/, RenderImage& /*destination*/) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    std::uint16_t hookMask() const { return hookMask_; }

    /// Starts a routine now: it runs until its first co_await, then the engine resumes it.
    RoutineId startRoutine(const std::string& name, Routine routine);
    /// Starts the routine registered for this type under `name`.
    RoutineId startRoutine(const std::string& name);
    /// Stops every running routine started under `name`.
    void stopRoutine(const std::string& name);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    bool enabled_ = true;
    bool firstFrameDone_ = false;
    bool created_ = false;
    bool activeNotified_ = false;
    std::uint16_t hookMask_ = HookAll;
};

/// The hooks a behaviour type overrides, found at compile time.
template <class T> constexpr std::uint16_t hookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint16_t m = 0;
        if (!std::is_same_v<decltype(&T::onCreated), void (Behaviour::*)()>) m |= HookCreated;
        if (!std::is_same_v<decltype(&T::onActivated), void (Behaviour::*)()>) m |= HookActivated;
        if (!std::is_same_v<decltype(&T::onDeactivated), void (Behaviour::*)()>) m |= HookDeactivated;
        if (!std::is_same_v<decltype(&T::onFirstFrame), void (Behaviour::*)()>) m |= HookFirstFrame;
        if (!std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>) m |= HookFrame;
        if (!std::is_same_v<decltype(&T::onAfterFrame), void (Behaviour::*)()>) m |= HookAfterFrame;
        if (!std::is_same_v<decltype(&T::onPhysicsStep), void (Behaviour::*)()>) m |= HookPhysicsStep;
        if (!std::is_same_v<decltype(&T::onTriggerContact), void (Behaviour::*)(Component&)>)
            m |= HookTriggerContact;
        if (!std::is_same_v<decltype(&T::onLeftView), void (Behaviour::*)()>) m |= HookLeftView;
        if (!std::is_same_v<decltype(&T::onGuiPass), void (Behaviour::*)()>) m |= HookGuiPass;
        if (!std::is_same_v<decltype(&T::onImageFilter), void (Behaviour::*)(RenderImage&, RenderImage&)>)
            m |= HookImageFilter;
        return m;
    }
}

} // namespace engine
