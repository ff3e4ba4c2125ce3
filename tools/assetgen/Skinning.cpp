#include "tools/assetgen/Skinning.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace assetgen {

using engine::Vector3;

namespace {

/// Mirrors a left-side name ("Left...", "..._L") to the right side.
std::string rightOf(const std::string& name) {
    if (name.rfind("Left", 0) == 0) return "Right" + name.substr(4);
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "_L") == 0)
        return name.substr(0, name.size() - 2) + "_R";
    return name;
}

/// The share below which a bone has no hold on a vertex.
constexpr float WeightFloor = 0.02f;

Vector3 mirror(Vector3 v) {
    return {-v.x, v.y, v.z};
}

} // namespace

SkinModel::SkinModel(std::vector<SkinSegment> segments, std::vector<SkinBlob> blobs, const RigPose& rig) {
    for (const SkinSegment& s : segments)
        segments_.push_back(
            {static_cast<std::uint16_t>(rig.boneIndex(s.bone)), s.a, s.b, s.radius, s.endBlend});
    for (const SkinBlob& b : blobs)
        blobs_.push_back({static_cast<std::uint16_t>(rig.boneIndex(b.bone)), b.centre, b.radius, b.strength});
}

SkinModel SkinModel::human(bool female, const RigPose& rig) {
    std::vector<SkinSegment> seg = {
        {"Hips", {0, 0.86f, 0}, {0, 1.1f, 0}, 0.16f, 0.05f},
        {"LowerBackAdjust", {0, 1.1f, 0}, {0, 1.22f, 0}, 0.16f, 0.05f},
        {"SpineAdjust", {0, 1.22f, 0}, {0, 1.37f, 0}, 0.16f, 0.05f},
        {"Spine1Adjust", {0, 1.37f, 0}, {0, 1.55f, 0}, 0.16f, 0.04f},
        {"NeckAdjust", {0, 1.55f, -0.01f}, {0, 1.69f, -0.01f}, 0.055f, 0.035f},
        {"HeadAdjust", {0, 1.69f, 0}, {0, 1.92f, 0}, 0.1f, 0.03f},
    };
    const std::vector<SkinSegment> left = {
        {"LeftShoulderAdjust", {-0.03f, 1.55f, 0}, {-0.18f, 1.55f, 0}, 0.065f, 0.04f},
        {"LeftArmAdjust", {-0.18f, 1.55f, 0}, {-0.46f, 1.55f, 0}, 0.05f, 0.035f},
        {"LeftForeArmAdjust", {-0.46f, 1.55f, 0}, {-0.6f, 1.55f, 0}, 0.042f, 0.03f},
        {"LeftForeArmTwistAdjust", {-0.6f, 1.55f, 0}, {-0.72f, 1.55f, 0}, 0.035f, 0.025f},
        {"LeftHand", {-0.72f, 1.55f, 0}, {-0.9f, 1.55f, 0}, 0.045f, 0.025f},
        {"LeftUpLegAdjust", {-0.1f, 1.0f, 0}, {-0.1f, 0.55f, 0}, 0.085f, 0.04f},
        {"LeftLegAdjust", {-0.1f, 0.55f, 0}, {-0.1f, 0.08f, 0}, 0.05f, 0.035f},
        {"LeftFoot", {-0.1f, 0.08f, 0}, {-0.1f, 0.03f, 0.12f}, 0.045f, 0.03f},
        {"LeftToeBase", {-0.1f, 0.03f, 0.12f}, {-0.1f, 0.03f, 0.21f}, 0.04f, 0.025f},
    };
    for (const SkinSegment& s : left) {
        seg.push_back(s);
        seg.push_back({rightOf(s.bone), mirror(s.a), mirror(s.b), s.radius, s.endBlend});
    }
    std::vector<SkinBlob> blobs = {
        {"BellyAdjust", {0, 1.15f, 0.1f}, 0.11f, 0.9f},
        {"MandibleAdjust", {0, 1.715f, 0.06f}, 0.05f, 0.85f},
        {"NoseBaseAdjust", {0, 1.78f, 0.112f}, 0.02f, 1.0f},
        {"NoseMiddleAdjust", {0, 1.806f, 0.105f}, 0.018f, 1.0f},
        {"NoseTopAdjust", {0, 1.83f, 0.097f}, 0.012f, 0.7f},
        {"UpperLipsAdjust", {0, 1.758f, 0.1f}, 0.012f, 0.6f},
        {"LipsSuperiorAdjust", {0, 1.748f, 0.105f}, 0.012f, 0.9f},
        {"LipsInferiorAdjust", {0, 1.733f, 0.103f}, 0.012f, 0.9f},
    };
    const std::vector<SkinBlob> leftBlobs = {
        {female ? "LeftOuterBreast" : "PectoralAdjust_L",
         {-0.075f, female ? 1.405f : 1.44f, 0.09f},
         0.075f,
         female ? 1.0f : 0.7f},
        {"LeftGluteus", {-0.072f, 0.97f, -0.09f}, 0.095f, 0.9f},
        {"LeftTrapezius", {-0.08f, 1.58f, -0.03f}, 0.06f, 0.6f},
        {"LeftLowMaxilarAdjust", {-0.05f, 1.73f, 0.03f}, 0.03f, 0.6f},
        {"LeftNoseAdjust", {-0.014f, 1.78f, 0.103f}, 0.012f, 0.8f},
        {"LeftLipsSuperiorMiddleAdjust", {-0.012f, 1.747f, 0.103f}, 0.01f, 0.8f},
        {"LeftLipsInferiorAdjust", {-0.012f, 1.733f, 0.101f}, 0.01f, 0.8f},
        {"LeftLipsAdjust", {-0.026f, 1.74f, 0.093f}, 0.01f, 0.8f},
        {"LeftCheekAdjust", {-0.045f, 1.787f, 0.078f}, 0.025f, 0.8f},
        {"LeftLowCheekAdjust", {-0.045f, 1.755f, 0.072f}, 0.022f, 0.7f},
        {"LeftEyebrowLowAdjust", {-0.02f, 1.848f, 0.092f}, 0.012f, 0.7f},
        {"LeftEyebrowMiddleAdjust", {-0.04f, 1.852f, 0.09f}, 0.012f, 0.7f},
        {"LeftEyebrowUpAdjust", {-0.058f, 1.848f, 0.08f}, 0.012f, 0.7f},
        {"LeftEyeAdjust", {-0.035f, 1.82f, 0.082f}, 0.02f, 0.6f},
        {"LeftEarAdjust", {-0.087f, 1.80f, -0.008f}, 0.04f, 1.0f},
    };
    for (const SkinBlob& b : leftBlobs) {
        blobs.push_back(b);
        blobs.push_back({rightOf(b.bone), mirror(b.centre), b.radius, b.strength});
    }
    return SkinModel(seg, blobs, rig);
}

Influence SkinModel::at(Vector3 p) const {
    std::map<std::uint16_t, float> w;
    // The limbs: a steep fall-off with the distance from each segment, measured across its axis
    // against its radius and past its ends against its end blend.
    float total = 0;
    for (const Seg& s : segments_) {
        const Vector3 ab = s.b - s.a;
        const float len = ab.magnitude();
        const Vector3 dir = ab / len;
        const float along = Vector3::dot(p - s.a, dir);
        const float past = along < 0 ? -along : (along > len ? along - len : 0.0f);
        const float across = (p - (s.a + dir * std::clamp(along, 0.0f, len))).magnitude();
        const float ax = across / s.radius, en = past / s.endBlend;
        const float x = std::sqrt(ax * ax + en * en) + 1e-4f;
        const float x2 = x * x, x4 = x2 * x2;
        const float v = 1.0f / (x4 * x4);
        w[s.bone] += v;
        total += v;
    }
    for (auto& [bone, v] : w)
        v /= total;
    // Soft regions take their share from the limbs under them.
    std::map<std::uint16_t, float> soft;
    float softTotal = 0;
    for (const Blob& b : blobs_) {
        const float t = (p - b.centre).magnitude() / b.radius;
        if (t >= 1) continue;
        const float f = (1 - t * t) * (1 - t * t) * b.strength;
        soft[b.bone] += f;
        softTotal += f;
    }
    const float keep = softTotal > 1 ? 0.0f : 1.0f - softTotal;
    const float softScale = softTotal > 1 ? 1.0f / softTotal : 1.0f;
    for (auto& [bone, v] : w)
        v *= keep;
    for (const auto& [bone, v] : soft)
        w[bone] += v * softScale;
    // The four largest, less a floor, renormalised. The fall-off never reaches zero, so without
    // the floor every vertex would carry faint shares of distant bones: a hand that moved a hair
    // with the spine, and bounds that keep the arms where the bind pose has them. Taking the
    // floor off (rather than dropping what is below it) keeps the weights continuous in space.
    std::vector<std::pair<float, std::uint16_t>> order;
    for (const auto& [bone, v] : w)
        order.push_back({v, bone});
    std::sort(order.begin(), order.end(), [](const auto& l, const auto& r) {
        return l.first != r.first ? l.first > r.first : l.second < r.second;
    });
    Influence out;
    float sum = 0;
    size_t kept = 0;
    for (size_t k = 0; k < 4 && k < order.size(); ++k) {
        const float v = order[k].first - WeightFloor;
        if (v <= 0) break;
        out.bones[kept] = order[k].second;
        out.weights[kept++] = v;
        sum += v;
    }
    if (kept == 0 && !order.empty()) { // no bone stands out: the nearest carries it alone
        out.bones[0] = order.front().second;
        out.weights[0] = 1;
        return out;
    }
    for (size_t k = 0; k < kept; ++k)
        out.weights[k] /= sum;
    return out;
}

} // namespace assetgen
