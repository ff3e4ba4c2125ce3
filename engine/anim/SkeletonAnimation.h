#pragma once

#include "engine/anim/BoneClip.h"
#include "engine/core/Behaviour.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// Plays bone clips on the bones below its object (found by name), cross-fading from one clip
/// to the next. Each frame the clip's rotations and offsets are put on top of each bone's own
/// pose; a bone whose pose someone else changed (a rebuild of the skeleton) takes the new pose
/// as its own.
class SkeletonAnimation : public Behaviour {
public:
    /// A file of clips relative to the assets folder: {"clips": [BoneClip, ...]}.
    std::string clipFile;
    std::vector<BoneClip> clips;
    /// Played from the start; the first clip when empty.
    std::string clip;
    float speed = 1.0f;

    void onCreated() override;
    void onFrame() override;

    /// Fades over `seconds` from what plays now to the named clip; false when there is no such clip.
    bool crossFade(const std::string& name, float seconds);
    const std::string& playing() const { return current_.name; }
    /// 0..1: how far the last fade has come.
    float fadeWeight() const { return fadeSeconds_ > 0.0f ? std::min(1.0f, fadeTime_ / fadeSeconds_) : 1.0f; }

private:
    struct Track {
        std::string name;
        const BoneClip* clip = nullptr;
        float time = 0.0f;
    };
    struct BoneState {
        Handle<Transform> bone;
        Quaternion restRotation;
        Vector3 restPosition;
        Quaternion written;
        Vector3 writtenPosition;
        bool posed = false;
    };
    const BoneClip* find(const std::string& name) const;
    BoneState* boneState(const std::string& name);
    void pose(BoneState& s, Quaternion rotation, Vector3 offset);

    Track current_;
    Track previous_;
    float fadeSeconds_ = 0.0f;
    float fadeTime_ = 0.0f;
    std::map<std::string, BoneState> bones_;
};

} // namespace engine
