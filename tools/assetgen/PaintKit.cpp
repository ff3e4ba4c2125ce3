#include "tools/assetgen/PaintKit.h"

#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen::paint {

float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

float smooth(float e0, float e1, float x) {
    if (e0 == e1) return x < e0 ? 0.0f : 1.0f;
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

Color mix(Color a, Color b, float t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

Color tint(Color c, Vector3 f) {
    return {c.r * f.x, c.g * f.y, c.b * f.z, c.a};
}

Color grey(float v, float alpha) {
    return {v, v, v, alpha};
}

float bump(float d, float r) {
    return std::exp(-(d * d) / (r * r));
}

float resolvable(float wavelength, float footprint) {
    return smooth(2.0f * footprint, 4.0f * footprint, wavelength);
}

namespace {
/// A fixed rotation, so that the lattice's axes never line up with the body's.
Vector3 rotated(Vector3 p) {
    return {0.7424f * p.x - 0.2959f * p.y + 0.6010f * p.z, 0.5396f * p.x + 0.7980f * p.y - 0.2684f * p.z,
            -0.3981f * p.x + 0.5250f * p.y + 0.7523f * p.z};
}
} // namespace

float noise(Vector3 p, float frequency, std::uint32_t seed) {
    return engine::noise::value(rotated(p * frequency), seed) * 2.0f - 1.0f;
}

float fractal(Vector3 p, float frequency, std::uint32_t seed, float footprint, int octaves) {
    // Octave k has wavelength 1 / (frequency 2.03^k); keep those of two texels or more.
    const float finest = std::log(1.0f / std::max(1e-9f, 2.0f * footprint * frequency)) / std::log(2.03f);
    const int n = std::clamp(static_cast<int>(std::floor(finest)) + 1, 1, octaves);
    return engine::noise::fbm(rotated(p * frequency), seed, n) * 2.0f - 1.0f;
}

float streaks(Vector3 p, Vector3 along, float acrossFrequency, float alongFrequency, std::uint32_t seed) {
    const float a = Vector3::dot(p, along);
    const Vector3 across = p - along * a;
    return engine::noise::value(rotated(across * acrossFrequency) + along * (a * alongFrequency), seed) *
               2.0f -
           1.0f;
}

float segmentDistance(Vector3 p, Vector3 a, Vector3 b, float* t) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    const float s = len2 > 0 ? clamp01(Vector3::dot(p - a, ab) / len2) : 0.0f;
    if (t) *t = s;
    return (p - (a + ab * s)).magnitude();
}

float ridge(float d, float width, float footprint) {
    // Drawn no thinner than the texels allow, and fainter for being widened, so that a seam
    // stays a soft line on a coarse texture rather than vanishing.
    const float drawn = std::max(width, 1.5f * footprint);
    return bump(d, 0.5f * drawn) * std::clamp(width / drawn, 0.4f, 1.0f);
}

float stitches(float d, float s, float pitch, float footprint) {
    const float phase = s / pitch - std::floor(s / pitch);
    const float dash = smooth(0.15f, 0.3f, phase) * smooth(0.85f, 0.7f, phase);
    return mix(0.6f, dash, resolvable(pitch, footprint)) * ridge(d, 0.0008f, footprint);
}

Stitched seam(float d, float s, float fp, float offset, float contrast) {
    const float groove = ridge(d, 0.0018f, fp);
    const float puff = bump(std::fabs(d) - 0.004f, 0.003f);
    const Stitched row = topStitch(std::fabs(d) - offset, s, fp, contrast);
    return {-0.0005f * groove + 0.0002f * puff + row.height, (1.0f - 0.25f * groove) * row.shade};
}

Stitched topStitch(float d, float s, float fp, float contrast) {
    const float dash = stitches(d, s, 0.003f, fp);
    return {0.00012f * dash, 1.0f + contrast * dash};
}

Body::Body(const PaintContext& c)
    : hips(c.bone("Hips")), lowerBack(c.bone("LowerBack")), chest(c.bone("Spine1")), neck(c.bone("Neck")) {
    const char* sides[2] = {"Left", "Right"};
    for (int i = 0; i < 2; ++i) {
        const std::string s = sides[i];
        shoulder[i] = c.bone(s + "Arm");
        elbow[i] = c.bone(s + "ForeArm");
        wrist[i] = c.bone(s + "Hand");
        hipJoint[i] = c.bone(s + "UpLeg");
        knee[i] = c.bone(s + "Leg");
        ankle[i] = c.bone(s + "Foot");
        toe[i] = c.bone(s + "ToeBase");
    }
}

float Body::waistY() const {
    return mix(hips.y, lowerBack.y, 0.6f);
}

Wrap Body::wrap(Vector3 p) const {
    struct Candidate {
        Part part = Part::Torso;
        int side = 0;
        Vector3 a, b;
    };
    // The hand and the foot run on past their joints by about their own length.
    std::array<Candidate, 13> parts;
    parts[0] = {Part::Torso, 0, hips, neck};
    for (size_t i = 0; i < 2; ++i) {
        const int side = i == 0 ? -1 : 1;
        Candidate* c = &parts[1 + i * 6];
        c[0] = {Part::UpperArm, side, shoulder[i], elbow[i]};
        c[1] = {Part::ForeArm, side, elbow[i], wrist[i]};
        c[2] = {Part::Hand, side, wrist[i], wrist[i] + (wrist[i] - elbow[i]).normalized() * HandLength};
        c[3] = {Part::Thigh, side, hipJoint[i], knee[i]};
        c[4] = {Part::Shin, side, knee[i], ankle[i]};
        c[5] = {Part::Foot, side, ankle[i], Vector3{toe[i].x, ankle[i].y * 0.4f, toe[i].z}};
    }
    const Candidate* best = &parts[0];
    float bestDistance = 1e9f;
    for (const Candidate& c : parts) {
        // The trunk is wide: a point is on it unless a limb's axis is clearly closer.
        const float d = segmentDistance(p, c.a, c.b) * (c.part == Part::Torso ? 0.55f : 1.0f);
        if (d < bestDistance) bestDistance = d, best = &c;
    }
    Wrap w;
    w.part = best->part;
    w.side = best->side;
    const Vector3 axis = (best->b - best->a).normalized();
    w.along = Vector3::dot(p - best->a, axis);
    const Vector3 radial = p - best->a - axis * w.along;
    w.radius = radial.magnitude();
    // Front for the trunk and the legs; the top for the arms, which the rig holds out sideways,
    // and for the foot, which points forwards.
    const bool fromTop = best->part == Part::UpperArm || best->part == Part::ForeArm ||
                         best->part == Part::Hand || best->part == Part::Foot;
    Vector3 ref = fromTop ? Vector3::up() : Vector3::forward();
    ref = (ref - axis * Vector3::dot(ref, axis)).normalized();
    const Vector3 side = Vector3::cross(axis, ref);
    float angle = std::atan2(Vector3::dot(radial, side), Vector3::dot(radial, ref));
    // Positive towards the body's outside: -x for the left limbs, +x for the right ones.
    const Vector3 outside{best->side < 0 ? -1.0f : 1.0f, 0, 0};
    if (Vector3::dot(side, outside) < 0) angle = -angle;
    w.angle = angle;
    w.around = angle * w.radius;
    return w;
}

} // namespace assetgen::paint
