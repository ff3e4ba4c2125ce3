#include "tools/assetgen/AssetGenerator.h"

#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace assetgen {

using engine::Quaternion;
using engine::Vector3;
using Json = nlohmann::ordered_json;

namespace {

constexpr float Pi = 3.14159265f;

/// A bone's motion over one cycle, phase 0..1: a turn in world axes and an offset in its parent's.
struct BoneMotion {
    std::string bone;
    std::function<Quaternion(float)> turn;
    std::function<Vector3(float)> offset = nullptr;
};

Quaternion about(Vector3 axis, float degrees) {
    return Quaternion::angleAxis(degrees, axis);
}
float wave(float phase, float shift = 0.0f) {
    return std::sin(2.0f * Pi * (phase + shift));
}
/// Euler angles in -180..180, so that keys interpolate the short way.
Vector3 signedEuler(Quaternion q) {
    Vector3 e = q.eulerAngles();
    auto s = [](float a) { return a > 180.0f ? a - 360.0f : a; };
    return {s(e.x), s(e.y), s(e.z)};
}

/// The arms hang from the rig's outstretched pose, a little away from the body.
Quaternion armDown(bool left, float extra) {
    return about({0, 0, 1}, left ? 75.0f + extra : -75.0f - extra);
}

std::vector<BoneMotion> idle() {
    return {
        // Weight shifts from foot to foot; the chest breathes twice as often.
        {"Hips",
         [](float p) {
             return about({0, 0, 1}, 1.5f * wave(p));
         },
         [](float p) {
             return Vector3{0.015f * wave(p), 0, 0};
         }},
        {"Spine",
         [](float p) {
             return about({0, 0, 1}, -2.0f * wave(p));
         }},
        {"Spine1",
         [](float p) {
             return about({1, 0, 0}, -2.5f * wave(2 * p));
         }},
        {"Neck",
         [](float p) {
             return about({1, 0, 0}, 1.5f * wave(2 * p, 0.1f));
         }},
        {"LeftArm", [](float p) { return armDown(true, 1.5f * wave(2 * p)); }},
        {"RightArm", [](float p) { return armDown(false, 1.5f * wave(2 * p)); }},
        {"LeftUpLeg",
         [](float p) {
             return about({0, 0, 1}, -1.5f * wave(p));
         }},
        {"RightUpLeg",
         [](float p) {
             return about({0, 0, 1}, -1.5f * wave(p));
         }},
    };
}

/// A stride: legs swing opposite each other, knees bend on the way forward, arms swing
/// against the legs, the hips bob twice a cycle and the shoulders turn against the hips.
std::vector<BoneMotion> stride(float legSwing, float knee, float armSwing, float elbow, float bob,
                               float lean) {
    auto leg = [=](float shift) {
        return [=](float p) { return about({1, 0, 0}, -legSwing * wave(p, shift)); };
    };
    auto kneeBend = [=](float shift) {
        return [=](float p) { return about({1, 0, 0}, knee * std::max(0.0f, wave(p, shift + 0.25f))); };
    };
    auto arm = [=](bool left, float shift) {
        return [=](float p) { return about({1, 0, 0}, armSwing * wave(p, shift)) * armDown(left, 0); };
    };
    auto foreArm = [=](bool left) { return [=](float) { return about({0, 1, 0}, left ? -elbow : elbow); }; };
    return {
        {"Hips",
         [=](float p) {
             return about({0, 1, 0}, 5.0f * wave(p));
         },
         [=](float p) {
             return Vector3{0, bob * std::cos(4.0f * Pi * p), 0};
         }},
        {"Spine",
         [=](float p) {
             return about({1, 0, 0}, lean) * about({0, 1, 0}, -7.0f * wave(p));
         }},
        {"Spine1",
         [=](float p) {
             return about({1, 0, 0}, -1.5f * wave(2 * p));
         }},
        {"LeftUpLeg", leg(0.0f)},
        {"RightUpLeg", leg(0.5f)},
        {"LeftLeg", kneeBend(0.0f)},
        {"RightLeg", kneeBend(0.5f)},
        {"LeftArm", arm(true, 0.5f)},
        {"RightArm", arm(false, 0.0f)},
        {"LeftForeArm", foreArm(true)},
        {"RightForeArm", foreArm(false)},
    };
}

Json clip(const std::string& name, float length, const std::vector<BoneMotion>& motions,
          const std::map<std::string, Quaternion>& world) {
    constexpr int Keys = 16;
    Json rotation = Json::object(), position = Json::object();
    for (const BoneMotion& m : motions) {
        auto w = world.find(m.bone);
        if (w == world.end()) throw std::runtime_error("clip " + name + " moves unknown bone " + m.bone);
        Json rows = Json::array(), offsets = Json::array();
        for (int k = 0; k <= Keys; ++k) {
            // The last key repeats the first, so the loop closes without a jump.
            const float phase = static_cast<float>(k % Keys) / Keys;
            const float t = length * static_cast<float>(k) / Keys;
            // A turn in world axes, expressed in the bone's own axes.
            const Quaternion local = Quaternion::inverse(w->second) * m.turn(phase) * w->second;
            const Vector3 e = signedEuler(local);
            rows.push_back({t, e.x, e.y, e.z});
            if (m.offset) {
                const Vector3 o = m.offset(phase);
                offsets.push_back({t, o.x, o.y, o.z});
            }
        }
        rotation[m.bone] = rows;
        if (m.offset) position[m.bone] = offsets;
    }
    return {
        {"name", name}, {"length", length}, {"loop", true}, {"rotation", rotation}, {"position", position}};
}

} // namespace

void writeLocomotionClips(const std::filesystem::path& folder,
                          const std::map<std::string, Quaternion>& world) {
    const Json clips = {
        {"clips",
         {clip("Idle", 4.0f, idle(), world), clip("Walk", 1.1f, stride(24, 45, 18, 15, 0.02f, 2), world),
          clip("Run", 0.7f, stride(40, 85, 35, 80, 0.045f, 10), world)}}};
    const auto file = folder / "HumanLocomotion.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << clips.dump(1) << "\n";
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

} // namespace assetgen
