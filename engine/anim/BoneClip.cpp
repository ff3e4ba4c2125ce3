/*
 * Reads bone clips and evaluates their keys. A caller turns elapsed seconds into clip time with
 * wrap and passes that to sample for each bone; sample's forward search depends on the rising
 * order that readKeys enforces.
 */
#include "engine/anim/BoneClip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

float BoneClip::wrap(float t) const {
    // Guards fmod against a zero length in clips that did not come through from_json.
    if (length <= 0.0f) return 0.0f;
    if (!loop) return std::min(t, length);
    const float w = std::fmod(t, length);
    // fmod keeps the sign of t, so time running backwards is shifted up: with length 1, -0.25
    // becomes 0.75.
    return w < 0.0f ? w + length : w;
}

Vector3 BoneClip::sample(const Keys& keys, float t) {
    if (keys.empty()) return Vector3::zero();
    if (t <= keys.front()[0]) return {keys.front()[1], keys.front()[2], keys.front()[3]};
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i][0]) continue;
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        const float span = b[0] - a[0];
        const float f = span > 0.0f ? (t - a[0]) / span : 1.0f;
        // Here t lies after a and not after b, so f stays within 0 to 1 without clamping. Keys at
        // 0 and 0.5 with x 25 and -25 give f = 0.5 and x = 0 at t = 0.25.
        return Vector3::lerpUnclamped({a[1], a[2], a[3]}, {b[1], b[2], b[3]}, f);
    }
    return {keys.back()[1], keys.back()[2], keys.back()[3]};
}

namespace {
void readKeys(const Json& j, const char* what, std::map<std::string, BoneClip::Keys>& out) {
    if (!j.contains(what)) return;
    for (const auto& [bone, rows] : j.at(what).items()) {
        BoneClip::Keys keys = rows.get<BoneClip::Keys>();
        for (size_t i = 1; i < keys.size(); ++i)
            if (keys[i][0] < keys[i - 1][0])
                throw std::invalid_argument(std::string("the ") + what + " keys of bone '" + bone +
                                            "' are not in rising time");
        out[bone] = std::move(keys);
    }
}
} // namespace

void from_json(const Json& j, BoneClip& c) {
    c.name = j.at("name").get<std::string>();
    c.length = j.value("length", 1.0f);
    if (!(c.length > 0.0f)) throw std::invalid_argument("clip '" + c.name + "' must have a positive length");
    // Bone clips loop unless told otherwise, while an AnimationClip does not.
    c.loop = j.value("loop", true);
    readKeys(j, "rotation", c.rotation);
    readKeys(j, "position", c.position);
}

void to_json(Json& j, const BoneClip& c) {
    j = Json{{"name", c.name},
             {"length", c.length},
             {"loop", c.loop},
             {"rotation", c.rotation},
             {"position", c.position}};
}

} // namespace engine
