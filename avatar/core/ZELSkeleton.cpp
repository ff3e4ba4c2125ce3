/*
 * Keeps a table of bones by name hash over a tree of scene transforms, and changes their local
 * values. Building a rig creates the objects; constructing a skeleton on its root then walks the
 * tree and records each bone's current local values as its base pose. DNA operations go through
 * one accessor that stamps the bone with the current frame, and a reset restores the base poses
 * and advances that frame. The table and the order list hold the same hashes, so additions and
 * removals must update both.
 */
#include "avatar/core/ZELSkeleton.h"

#include "avatar/core/ZELUtils.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace avatar {

namespace {
// Depth first, so a parent is added before its children; the root itself is not added.
void collect(ZELSkeleton& skeleton, engine::Transform& t) {
    for (engine::Transform* c : t.children()) {
        skeleton.AddBone(*c);
        collect(skeleton, *c);
    }
}
} // namespace

// `root_` must be set before the walk, because AddBone compares parents with it.
ZELSkeleton::ZELSkeleton(engine::Transform& root) : root_(&root) {
    collect(*this, root);
}

engine::SceneObject* ZELSkeleton::BuildRig(engine::Scene& scene, const ZelTPose& pose,
                                           engine::Transform* parent) {
    engine::SceneObject* rootObject = scene.createObject("Root", parent);
    std::map<std::string, engine::Transform*> made;
    for (const auto& b : pose.boneInfo) {
        engine::Transform* up = &rootObject->transform();
        if (!b.parent.empty()) {
            auto it = made.find(b.parent);
            // Only bones already made can be parents, so the pose must list parents first; an
            // empty parent name means directly under "Root".
            if (it == made.end())
                throw std::invalid_argument("rig bone " + b.name + " comes before its parent " + b.parent);
            up = it->second;
        }
        engine::SceneObject* bone = scene.createObject(b.name);
        bone->transform().setParent(up, false);
        // Local values are set after parenting, so they are relative to the new parent.
        bone->transform().setLocalPosition(b.position);
        bone->transform().setLocalRotation(b.rotation);
        bone->transform().setLocalScale(b.scale);
        made[b.name] = &bone->transform();
    }
    return rootObject;
}

void ZELSkeleton::AddBone(engine::Transform& bone) {
    BoneData d;
    d.boneTransform = engine::Handle<engine::Transform>(&bone);
    d.boneNameHash = ZELUtils::StringToHash(bone.name());
    // Parent hash 0 marks a bone directly under the root, or one without a parent.
    d.parentBoneNameHash =
        bone.parent() && bone.parent() != root_.get() ? ZELUtils::StringToHash(bone.parent()->name()) : 0;
    d.basePosition = bone.localPosition();
    d.baseRotation = bone.localRotation();
    d.baseScale = bone.localScale();
    // Must be checked before the table is written: a known hash keeps its place in the order and
    // is not listed twice, though its base pose and stamp start afresh.
    if (bones_.count(d.boneNameHash) == 0) order_.push_back(d.boneNameHash);
    bones_[d.boneNameHash] = d;
}

const ZELSkeleton::BoneData* ZELSkeleton::GetBone(std::int32_t nameHash) const {
    auto it = bones_.find(nameHash);
    return it == bones_.end() ? nullptr : &it->second;
}

engine::Transform* ZELSkeleton::GetBoneTransform(std::int32_t nameHash) const {
    const BoneData* b = GetBone(nameHash);
    return b ? b->boneTransform.get() : nullptr;
}

// Drops only the table entry; the scene object is not touched.
void ZELSkeleton::RemoveBone(std::int32_t nameHash) {
    if (bones_.erase(nameHash)) std::erase(order_, nameHash);
}

engine::SceneObject* ZELSkeleton::GetBoneGameObject(std::int32_t nameHash) const {
    engine::Transform* t = GetBoneTransform(nameHash);
    return t ? &t->sceneObject() : nullptr;
}

engine::Transform* ZELSkeleton::Access(std::int32_t nameHash) {
    auto it = bones_.find(nameHash);
    if (it == bones_.end()) return nullptr;
    it->second.accessedFrame = frame;
    return it->second.boneTransform.get();
}

// Adds to the current position, so repeated calls accumulate: from y = 1, a delta of 2 at weight
// 0.5 gives 2, then 3. ResetAll brings back the starting point.
void ZELSkeleton::SetPositionRelative(std::int32_t nameHash, engine::Vector3 delta, float weight) {
    if (engine::Transform* t = Access(nameHash)) t->setLocalPosition(t->localPosition() + delta * weight);
}

void ZELSkeleton::SetScale(std::int32_t nameHash, engine::Vector3 scale) {
    if (engine::Transform* t = Access(nameHash)) t->setLocalScale(scale);
}

void ZELSkeleton::SetRotation(std::int32_t nameHash, engine::Quaternion rotation) {
    if (engine::Transform* t = Access(nameHash)) t->setLocalRotation(rotation);
}

// Looks the bone up without Access, so accessedFrame does not record this change.
void ZELSkeleton::SetPosition(std::int32_t nameHash, engine::Vector3 position) {
    if (engine::Transform* t = GetBoneTransform(nameHash)) t->setLocalPosition(position);
}

void ZELSkeleton::ResetAll() {
    for (auto& [hash, b] : bones_) {
        if (engine::Transform* t = b.boneTransform.get()) {
            t->setLocalPosition(b.basePosition);
            t->setLocalRotation(b.baseRotation);
            t->setLocalScale(b.baseScale);
        }
    }
    // Makes older stamps stale: a bone scaled at frame 0 carries 0, and after the reset `frame` is
    // 1, so the two no longer match.
    ++frame;
}

} // namespace avatar
