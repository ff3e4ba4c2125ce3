#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace avatar {

/// One swaying bone: moved toward where its parent's pose would put it, with carried motion,
/// never further than `MaxDistance` from there. Only its position moves; its root steps it.
class SwayBone : public engine::Behaviour {
public:
    float inertia = 0.75f;
    float limit = 2.0f;
    float elasticity = 2.0f;
    bool OrientOnly = false;

    engine::Vector3 LastWorldPos;
    engine::Vector3 localRestingPos;
    engine::Vector3 currentForce;
    float MaxDistance = 0.0f;

    /// Captures the rest pose.
    void Initialize();
    void DoUpdate(float step);

    /// Takes `from`'s four settings.
    void CopySettings(const SwayBone& from);

private:
    engine::Vector3 targetvector;
};

/// The top of a swaying hierarchy: puts a SwayBone on every bone below it and steps them in
/// depth-first order on every physics step. The root itself is not moved.
class SwayRootBone : public SwayBone {
public:
    bool UpdateChangesEachFrame = false;
    std::vector<engine::Handle<engine::Transform>> Exclusions;
    std::vector<engine::Handle<SwayBone>> SwayBones;
    /// The step factor given to every bone, fixed whatever the physics step length.
    float step = 1.0f / 60.0f;

    void onFirstFrame() override { SetupBoneChains(); }
    void onPhysicsStep() override;

    void SetupBoneChains() { AddChildBones(transform(), true); }
    /// Scans a transform's children; a bone listed already is set up again but not listed twice.
    void AddChildBones(engine::Transform& t, bool toplevel);
};

} // namespace avatar
