#pragma once

#include "avatar/core/ZelTPose.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace avatar {

/// An avatar's bones: scene objects under its "Root" object, addressed by the name hash of
/// ZELUtils::StringToHash, each with the base pose that a reset restores. Operations on a bone
/// the table does not hold do nothing, so a rig that lacks a bone still converts.
class ZELSkeleton {
public:
    struct BoneData {
        engine::Handle<engine::Transform> boneTransform;
        std::int32_t boneNameHash = 0;
        std::int32_t parentBoneNameHash = 0;
        engine::Vector3 basePosition;
        engine::Quaternion baseRotation;
        engine::Vector3 baseScale = engine::Vector3::one();
        /// The skeleton's `frame` when a DNA operation last changed the bone; -1 before any.
        int accessedFrame = -1;
    };

    /// Every descendant of `root` becomes a bone; its present local values are its base pose.
    explicit ZELSkeleton(engine::Transform& root);
    virtual ~ZELSkeleton() = default;

    /// Creates a "Root" object under `parent` (or at the scene root) with one object per bone
    /// of the pose, parented as the pose says, in its base pose.
    static engine::SceneObject* BuildRig(engine::Scene& scene, const ZelTPose& pose,
                                         engine::Transform* parent = nullptr);

    /// The rig's root; throws engine::MissingReferenceError once its object is destroyed.
    engine::Transform& root() const { return *root_; }
    /// False once the rig's root object is destroyed: the skeleton must be made anew.
    bool HasRoot() const { return static_cast<bool>(root_); }
    /// Counts the resets to the base pose, so that caches of bone values can tell they are stale.
    int frame = 0;

    virtual void RemoveBone(std::int32_t nameHash);
    /// The bone's scene object, or nullptr.
    virtual engine::SceneObject* GetBoneGameObject(std::int32_t nameHash) const;
    // The three DNA operations stamp the bone's accessedFrame before they change it.
    /// Adds delta × weight to the bone's local position.
    virtual void SetPositionRelative(std::int32_t nameHash, engine::Vector3 delta, float weight = 1.0f);
    virtual void SetScale(std::int32_t nameHash, engine::Vector3 scale);
    virtual void SetRotation(std::int32_t nameHash, engine::Quaternion rotation);
    void SetPosition(std::int32_t nameHash, engine::Vector3 position);

    bool HasBone(std::int32_t nameHash) const { return bones_.count(nameHash) != 0; }
    engine::Transform* GetBoneTransform(std::int32_t nameHash) const;
    /// Adds a bone (its present local values become its base pose); a known hash is replaced.
    void AddBone(engine::Transform& bone);
    int BoneCount() const { return static_cast<int>(bones_.size()); }
    /// The bone hashes in the order the bones were added.
    const std::vector<std::int32_t>& BoneHashes() const { return order_; }
    const BoneData* GetBone(std::int32_t nameHash) const;

    /// Every bone back to its base pose; counts one frame.
    void ResetAll();
    /// Brackets a reshaping, so that readers can tell the bones are in motion.
    void BeginSkeletonUpdate() { updating_ = true; }
    void EndSkeletonUpdate() { updating_ = false; }
    bool isUpdating() const { return updating_; }

private:
    /// The bone's transform with its accessedFrame stamped, or nullptr.
    engine::Transform* Access(std::int32_t nameHash);

    engine::Handle<engine::Transform> root_;
    std::unordered_map<std::int32_t, BoneData> bones_;
    std::vector<std::int32_t> order_;
    bool updating_ = false;
};

} // namespace avatar
