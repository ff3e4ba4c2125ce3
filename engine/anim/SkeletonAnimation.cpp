/*
 * Poses a hierarchy of bones from keyframed clips. Creation gathers the clips and starts one; each
 * frame then advances the clip times, samples the current clip, mixes in the previous one while a
 * fade lasts, and passes each bone's result to pose(). The tracks point into the clips vector, so
 * it must not be resized while a clip plays.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

#include <fstream>
#include <set>

namespace engine {

namespace {
const auto reg = ComponentType<SkeletonAnimation>("SkeletonAnimation")
                     .field("clipFile", &SkeletonAnimation::clipFile)
                     .field("clips", &SkeletonAnimation::clips)
                     .field("clip", &SkeletonAnimation::clip)
                     .field("speed", &SkeletonAnimation::speed);

// Searches depth first, leaving out t itself; of several bones with the same name, the first one
// met wins.
Transform* findBelow(Transform& t, const std::string& name) {
    for (Transform* c : t.children()) {
        if (c->name() == name) return c;
        if (Transform* d = findBelow(*c, name)) return d;
    }
    return nullptr;
}
} // namespace

// File clips are appended after those from the scene data, and find() returns the first match, so
// a scene clip wins over a file clip of the same name.
void SkeletonAnimation::onCreated() {
    if (!clipFile.empty()) {
        const auto path = engine().folders().assets / clipFile;
        std::ifstream in(path);
        if (!in) {
            engine().log().error("SkeletonAnimation: cannot read the clip file " + path.string());
        } else {
            try {
                auto more = Json::parse(in).at("clips").get<std::vector<BoneClip>>();
                clips.insert(clips.end(), more.begin(), more.end());
            } catch (const std::exception& e) {
                engine().log().error("SkeletonAnimation: " + path.string() + ": " + e.what());
            }
        }
    }
    const std::string first = clip.empty() && !clips.empty() ? clips.front().name : clip;
    crossFade(first, 0.0f);
}

const BoneClip* SkeletonAnimation::find(const std::string& name) const {
    for (const BoneClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Asking for the clip already playing succeeds without restarting it. With nothing playing there
// is no pose to fade from, so the fade length is zero.
bool SkeletonAnimation::crossFade(const std::string& name, float seconds) {
    const BoneClip* c = find(name);
    if (!c) return false;
    if (c == current_.clip) return true;
    previous_ = current_;
    current_ = {name, c, 0.0f};
    fadeSeconds_ = previous_.clip ? std::max(0.0f, seconds) : 0.0f;
    fadeTime_ = 0.0f;
    return true;
}

// A bone that is not found is not cached, so it is searched for again on the next call.
SkeletonAnimation::BoneState* SkeletonAnimation::boneState(const std::string& name) {
    auto it = bones_.find(name);
    if (it == bones_.end() || !it->second.bone) {
        Transform* t = findBelow(transform(), name);
        if (!t) return nullptr;
        it = bones_.insert_or_assign(name, BoneState{t, {}, {}, {}, {}, false}).first;
    }
    return &it->second;
}

// Builds on the rest pose, not on the last result, so offsets do not pile up: with rest y at 1,
// offsets 0.02 then 0.03 give 1.02 then 1.03.
void SkeletonAnimation::pose(BoneState& s, Quaternion rotation, Vector3 offset) {
    Transform& t = *s.bone;
    // A pose not written here (first use, or the skeleton was rebuilt) becomes the bone's own.
    if (!s.posed || !(t.localRotation() == s.written) ||
        Vector3::distance(t.localPosition(), s.writtenPosition) > 1e-6f) {
        s.restRotation = t.localRotation();
        s.restPosition = t.localPosition();
    }
    s.written = s.restRotation * rotation;
    s.writtenPosition = s.restPosition + offset;
    t.setLocalRotation(s.written);
    t.setLocalPosition(s.writtenPosition);
    // Rotations are compared exactly above, so this keeps the value the transform reports, not the
    // one passed in.
    s.written = t.localRotation();
    s.posed = true;
}

void SkeletonAnimation::onFrame() {
    if (!current_.clip) return;
    const float dt = engine().time().deltaTime() * speed;
    current_.time += dt;
    previous_.time += dt;
    // Not scaled by speed: at speed 2, a 0.25 s fade still lasts 0.25 s.
    fadeTime_ += engine().time().deltaTime();
    const float w = fadeWeight();
    const bool blending = previous_.clip && w < 1.0f;

    // A bone keyed in only one of the two clips blends with its rest pose, as sampled() gives
    // identity and zero for missing keys.
    std::set<std::string> names;
    for (const auto* c : {current_.clip, blending ? previous_.clip : nullptr}) {
        if (!c) continue;
        for (const auto& [bone, keys] : c->rotation)
            names.insert(bone);
        for (const auto& [bone, keys] : c->position)
            names.insert(bone);
    }
    auto sampled = [](const BoneClip* c, float time, const std::string& bone, Quaternion& r, Vector3& p) {
        const float t = c->wrap(time);
        auto rk = c->rotation.find(bone);
        r = rk == c->rotation.end() ? Quaternion::identity()
                                    : Quaternion::euler(BoneClip::sample(rk->second, t));
        auto pk = c->position.find(bone);
        p = pk == c->position.end() ? Vector3::zero() : BoneClip::sample(pk->second, t);
    };
    for (const std::string& name : names) {
        BoneState* s = boneState(name);
        if (!s) continue;
        Quaternion r;
        Vector3 p;
        sampled(current_.clip, current_.time, name, r, p);
        if (blending) {
            Quaternion r0;
            Vector3 p0;
            sampled(previous_.clip, previous_.time, name, r0, p0);
            r = Quaternion::slerp(r0, r, w);
            p = Vector3::lerp(p0, p, w);
        }
        pose(*s, r, p);
    }
}

} // namespace engine
