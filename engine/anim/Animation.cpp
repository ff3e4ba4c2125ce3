/*
 * Plays keyed clips on an object's local transform. Reading a clip checks its keys, so sampling
 * can rely on rising times. Playing a name stores the clip's index and poses the object at time 0;
 * onFrame then moves the time on and applies the clip until it is stopped or, if it does not loop,
 * ends. Since playing_ is an index into clips, the list must not shrink or change order during
 * playback.
 */
#include "engine/anim/Animation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace engine {

static const auto reg = ComponentType<Animation>("Animation")
                            .field("clip", &Animation::clip)
                            .field("clips", &Animation::clips)
                            .field("playAutomatically", &Animation::playAutomatically)
                            .operation("Stop", &Animation::stop);

namespace {

std::vector<std::array<float, 4>> readKeys(const Json& j, const char* name, const std::string& clip) {
    std::vector<std::array<float, 4>> keys;
    if (!j.contains(name)) return keys;
    for (const Json& k : j[name]) {
        if (!k.is_array() || k.size() != 4)
            throw std::invalid_argument("clip '" + clip + "': a " + name + " key is [time, x, y, z], got " +
                                        jsonPreview(k));
        const std::string what = "clip '" + clip + "': a " + name + " key's value";
        keys.push_back(
            {jsonFloat(k[0], what), jsonFloat(k[1], what), jsonFloat(k[2], what), jsonFloat(k[3], what)});
        // Two keys may share a time, which makes a jump: at that time the earlier key counts, just
        // after it the blend starts from the later one.
        if (keys.size() > 1 && keys.back()[0] < keys[keys.size() - 2][0])
            throw std::invalid_argument("clip '" + clip + "': " + name + " keys must be in rising time");
    }
    return keys;
}

// Needs at least one key. The first key not earlier than t closes the segment: with keys at 0 and
// 2, t = 0.5 gives a weight of 0.25.
Vector3 sample(const std::vector<std::array<float, 4>>& keys, float t) {
    auto at = [](const std::array<float, 4>& k) { return Vector3{k[1], k[2], k[3]}; };
    if (t <= keys.front()[0]) return at(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i][0]) continue;
        const float span = keys[i][0] - keys[i - 1][0];
        return Vector3::lerp(at(keys[i - 1]), at(keys[i]), span > 0.0f ? (t - keys[i - 1][0]) / span : 1.0f);
    }
    return at(keys.back());
}

} // namespace

void from_json(const Json& j, AnimationClip& c) {
    // Built aside and moved over at the end, so a throw leaves c as it was.
    AnimationClip read;
    read.name = j.at("name").get<std::string>();
    read.length = j.contains("length") ? jsonFloat(j["length"], "clip '" + read.name + "': length") : 1.0f;
    // onFrame takes the time modulo the length, which has no result for 0.
    if (!(read.length > 0.0f))
        throw std::invalid_argument("clip '" + read.name + "': length must be above 0");
    read.loop = j.value("loop", false);
    read.position = readKeys(j, "position", read.name);
    read.rotation = readKeys(j, "rotation", read.name);
    read.scale = readKeys(j, "scale", read.name);
    c = std::move(read);
}

void to_json(Json& j, const AnimationClip& c) {
    j = {{"name", c.name}, {"length", c.length}, {"loop", c.loop}};
    if (!c.position.empty()) j["position"] = c.position;
    if (!c.rotation.empty()) j["rotation"] = c.rotation;
    if (!c.scale.empty()) j["scale"] = c.scale;
}

bool Animation::play() {
    if (clip.empty()) return !clips.empty() && play(clips.front().name);
    return play(clip);
}

bool Animation::play(const std::string& name) {
    auto it =
        std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == name; });
    if (it == clips.end()) return false;
    playing_ = static_cast<int>(it - clips.begin());
    time_ = 0.0f;
    // Poses the object at once instead of waiting for the next onFrame.
    apply(*it, 0.0f);
    return true;
}

// The transform keeps the last pose that was applied.
void Animation::stop() {
    playing_ = -1;
    time_ = 0.0f;
}

bool Animation::isPlaying(const std::string& name) const {
    return playing_ >= 0 && clips[static_cast<size_t>(playing_)].name == name;
}

void Animation::onFirstFrame() {
    if (playAutomatically) play();
}

void Animation::onFrame() {
    if (playing_ < 0) return;
    const AnimationClip& c = clips[static_cast<size_t>(playing_)];
    time_ += engine().time().deltaTime();
    if (c.loop) {
        // Only the sampled time wraps: 2.5 seconds into a clip of length 1 samples 0.5, while
        // time() goes on to report 2.5.
        apply(c, std::fmod(time_, c.length));
    } else if (time_ >= c.length) {
        // A long frame can overshoot the end, so the final pose is taken exactly at the length.
        apply(c, c.length);
        stop();
    } else {
        apply(c, time_);
    }
}

void Animation::apply(const AnimationClip& c, float t) {
    Transform& tr = transform();
    // A part without keys is left alone, which also keeps sample from reading an empty list.
    if (!c.position.empty()) tr.setLocalPosition(sample(c.position, t));
    if (!c.rotation.empty()) tr.setLocalEulerAngles(sample(c.rotation, t));
    if (!c.scale.empty()) tr.setLocalScale(sample(c.scale, t));
}

} // namespace engine
