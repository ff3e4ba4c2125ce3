/*
 * Simulates chains of bones that trail behind their parents. AddChildBones scans the hierarchy,
 * gives each bone it keeps the root's settings and captures its rest pose; each physics step then
 * runs DoUpdate down the resulting list. The scan lists a parent before its children, so a child's
 * rest point already follows from where its parent moved in the same step.
 */
#include "avatar/motion/SwayBone.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace avatar {

using engine::Vector3;

namespace {
const auto regBone = engine::ComponentType<SwayBone>("SwayBone")
                         .field("inertia", &SwayBone::inertia)
                         .field("limit", &SwayBone::limit)
                         .field("elasticity", &SwayBone::elasticity)
                         .field("OrientOnly", &SwayBone::OrientOnly);
// The inherited settings need the cast because &SwayBone::inertia is a pointer to a member of
// SwayBone, not of SwayRootBone.
const auto regRoot = engine::ComponentType<SwayRootBone>("SwayRootBone")
                         .field("inertia", static_cast<float SwayRootBone::*>(&SwayBone::inertia))
                         .field("limit", static_cast<float SwayRootBone::*>(&SwayBone::limit))
                         .field("elasticity", static_cast<float SwayRootBone::*>(&SwayBone::elasticity))
                         .field("OrientOnly", static_cast<bool SwayRootBone::*>(&SwayBone::OrientOnly))
                         .field("UpdateChangesEachFrame", &SwayRootBone::UpdateChangesEachFrame)
                         .field("Exclusions", &SwayRootBone::Exclusions)
                         .operation("SetupBoneChains", &SwayRootBone::SetupBoneChains);
} // namespace

void SwayBone::Initialize() {
    currentForce = Vector3::zero();
    localRestingPos = transform().localPosition();
    LastWorldPos = transform().position();
    // With the default limit of 2, a bone 0.1 from its parent may stray 0.2; one at its parent's
    // origin gets 0 and is held at rest.
    MaxDistance = limit * localRestingPos.magnitude();
}

void SwayBone::CopySettings(const SwayBone& from) {
    elasticity = from.elasticity;
    inertia = from.inertia;
    limit = from.limit;
    OrientOnly = from.OrientOnly;
}

void SwayBone::DoUpdate(float step) {
    engine::Transform& t = transform();
    const Vector3 rest = t.parent() ? t.parent()->transformPoint(localRestingPos) : localRestingPos;
    // With a step of 1/60 and elasticity 2, this is one thirtieth of the gap.
    const Vector3 pull = (rest - LastWorldPos) * step * elasticity;
    // Starts from the stored position, since the parent's movement has already carried the bone
    // along.
    if (!OrientOnly) t.setPosition(LastWorldPos + pull + currentForce);
    if (Vector3::distance(t.position(), rest) > MaxDistance) {
        targetvector = rest - t.position();
        // Puts the bone on the sphere of radius MaxDistance around the rest point, on the side it
        // strayed to.
        if (!OrientOnly) t.setPosition(rest - targetvector.normalized() * MaxDistance);
    }
    // Under a steady pull and inertia 0.75, this settles at three times the pull; inertia must
    // stay below 1 for the motion to die out.
    currentForce = (currentForce + pull) * inertia;
    LastWorldPos = t.position();
}

void SwayRootBone::onPhysicsStep() {
    for (const auto& handle : SwayBones) {
        SwayBone* bone = handle.get();
        if (!bone) continue; // its bone was removed
        bone->DoUpdate(step);
        if (UpdateChangesEachFrame) bone->CopySettings(*this);
    }
}

void SwayRootBone::AddChildBones(engine::Transform& t, bool /*toplevel*/) {
    for (engine::Transform* child : t.children()) {
        const bool excluded =
            std::any_of(Exclusions.begin(), Exclusions.end(),
                        [&](const engine::Handle<engine::Transform>& e) { return e.get() == child; });
        // Skips the bone's whole subtree too, as the recursion comes later in the loop.
        if (excluded) continue;
        SwayBone* bone = child->sceneObject().getComponent<SwayBone>();
        if (!bone) bone = child->sceneObject().addComponent<SwayBone>();
        bone->CopySettings(*this);
        bone->Initialize();
        if (std::none_of(SwayBones.begin(), SwayBones.end(), [&](const auto& h) { return h.get() == bone; }))
            SwayBones.emplace_back(bone);
        if (child->childCount() > 0) AddChildBones(*child, false);
    }
}

} // namespace avatar
