#pragma once

#include "engine/core/Json.h"
#include "engine/math/Quaternion.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// A clip for a skeleton: per bone name, keys of a rotation (Euler degrees) and of a position
/// offset, both on top of the bone's own pose. Rows are [time, x, y, z] in rising time; values
/// between keys are interpolated linearly, and a looping clip wraps its time.
///     {"name": "Walk", "length": 1.0, "loop": true,
///      "rotation": {"LeftUpLeg": [[0, 25, 0, 0], [0.5, -25, 0, 0], [1, 25, 0, 0]]},
///      "position": {"Hips": [[0, 0, 0, 0], [0.25, 0, 0.02, 0], ...]}}
struct BoneClip {
    using Keys = std::vector<std::array<float, 4>>;
    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::map<std::string, Keys> rotation;
    std::map<std::string, Keys> position;

    /// The clip time of `t` seconds after its start.
    float wrap(float t) const;
    /// The keys' value at clip time `t`; zero without keys.
    static Vector3 sample(const Keys& keys, float t);
};

void from_json(const Json& j, BoneClip& c);
void to_json(Json& j, const BoneClip& c);

} // namespace engine
