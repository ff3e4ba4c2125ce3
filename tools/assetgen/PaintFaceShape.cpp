#include "tools/assetgen/PaintFaceShape.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

Face::Face(const PaintContext& c)
    : headCentre(c.bone("HeadAdjust")), jaw(c.bone("MandibleAdjust")), noseTip(c.bone("NoseBaseAdjust")) {
    const char* sides[2] = {"Left", "Right"};
    for (int i = 0; i < 2; ++i) {
        const std::string s = sides[i];
        eye[i] = c.bone(s + "Eye");
        nostril[i] = c.bone(s + "NoseAdjust");
        cheek[i] = c.bone(s + "CheekAdjust");
        lowCheek[i] = c.bone(s + "LowCheekAdjust");
        ear[i] = c.bone(s + "EarAdjust");
        brow[i][0] = c.bone(s + "EyebrowLowAdjust");
        brow[i][1] = c.bone(s + "EyebrowMiddleAdjust");
        brow[i][2] = c.bone(s + "EyebrowUpAdjust");
    }
    const Vector3 upper = c.bone("LipsSuperiorAdjust"), lower = c.bone("LipsInferiorAdjust");
    const Vector3 left = c.bone("LeftLipsAdjust"), right = c.bone("RightLipsAdjust");
    mouth = {(left.x + right.x) * 0.5f, (left.y + right.y) * 0.5f, std::max(upper.z, lower.z)};
    mouthHalfWidth = std::fabs(right.x - left.x) * 0.5f;
    // The lip bones sit inside each lip; its border lies a little beyond.
    upperLip = std::max(0.004f, (upper.y - mouth.y) * 1.2f);
    lowerLip = std::max(0.005f, (mouth.y - lower.y) * 1.15f);
    eyeRadius = std::clamp((eye[1] - eye[0]).magnitude() * 0.2f, 0.008f, 0.02f);
}

float Face::front(Vector3 p, Vector3 n) const {
    return smooth(0.0f, 0.35f, n.z) * smooth(headCentre.z, headCentre.z + 0.04f, p.z);
}

float Face::azimuth(Vector3 p) const {
    return std::atan2(std::fabs(p.x - headCentre.x), p.z - headCentre.z);
}

LipCoords Face::lips(Vector3 p, Vector3 n, float fp) const {
    LipCoords l;
    const float gate = smooth(0.0f, 0.3f, n.z) * smooth(mouth.z - 0.03f, mouth.z - 0.015f, p.z);
    if (gate <= 0) return l;
    const float s = (p.x - mouth.x) / mouthHalfWidth, dy = p.y - mouth.y;
    const float span = std::max(0.0f, 1.0f - s * s);
    // The upper lip's border rises to two peaks either side of a dip at the middle (the bow).
    const float bow = 1.0f + 0.18f * bump(std::fabs(s) - 0.28f, 0.18f) - 0.22f * bump(s, 0.1f);
    const float top = upperLip * std::pow(span, 0.6f) * bow;
    const float bottom = lowerLip * std::pow(span, 0.5f);
    const float soft = std::max(0.0007f, fp);
    const float upper = smooth(top + soft, top - soft, dy) * smooth(-soft, 0.0f, dy);
    const float lower = smooth(-bottom - soft, -bottom + soft, dy) * smooth(soft, 0.0f, dy);
    l.mask = gate * std::max(upper, lower) * smooth(1.0f, 0.92f, std::fabs(s));
    l.upper = upper >= lower ? 1.0f : 0.0f;
    l.line = gate * smooth(0.95f, 0.75f, std::fabs(s)) * bump(dy, std::max(0.0006f, fp * 0.7f));
    return l;
}

EyeCoords Face::eyeCoords(Vector3 p) const {
    EyeCoords e;
    const int i = (p - eye[0]).sqrMagnitude() < (p - eye[1]).sqrMagnitude() ? 0 : 1;
    const Vector3 c = eye[i];
    e.weight = smooth(c.z - eyeRadius * 1.2f, c.z - eyeRadius * 0.4f, p.z);
    if (e.weight <= 0) return e;
    e.x = (p.x - c.x) * (c.x < headCentre.x ? -1.0f : 1.0f);
    e.up = p.y - c.y - eyeRadius * 0.05f;
    // An almond: the upper lid arches higher than the lower, and the opening narrows at the
    // inner corner.
    const float halfWidth = eyeRadius * (e.x > 0 ? 1.0f : 0.92f);
    const float halfHeight = eyeRadius * (e.up > 0 ? 0.5f : 0.34f);
    e.rho = std::hypot(e.x / halfWidth, e.up / halfHeight);
    return e;
}

float Face::beardArea(Vector3 p, Vector3 n, BeardStyle style) const {
    const float az = azimuth(p);
    const int i = p.x < headCentre.x ? 0 : 1;
    // Nothing behind the ears or on the top of the head.
    const float ahead = smooth(1.75f, 1.5f, az);
    const float frontness = clamp01(1.0f - az / (0.5f * engine::Mathf::PI));
    // The upper border: halfway up the ear at the sideburn, under the cheekbone, and over the
    // upper lip below the nose.
    float top = mix(ear[i].y + 0.0f, lowCheek[i].y - 0.01f, smooth(0.0f, 0.45f, frontness));
    const float moustache = smooth(mouthHalfWidth * 1.5f, mouthHalfWidth * 0.9f, std::fabs(p.x - mouth.x));
    top = mix(top, noseTip.y - 0.013f, moustache * smooth(0.6f, 0.9f, frontness));
    // The lower border: along the jaw at the sides, well under the chin at the front.
    const float bottom = mix(jaw.y + 0.005f, jaw.y - 0.045f, smooth(0.2f, 0.9f, frontness));
    const float soft = 0.004f;
    float area = ahead * smooth(top + soft, top - soft, p.y) * smooth(bottom - soft, bottom + soft, p.y);
    // The lips stay bare.
    area *= 1.0f - lips(p, n, 0.001f).mask;
    const float nearMouth = smooth(mouthHalfWidth * 1.6f, mouthHalfWidth * 1.1f, std::fabs(p.x - mouth.x)) *
                            smooth(0.0f, 0.3f, n.z);
    switch (style) {
    case BeardStyle::Full:
        return area;
    case BeardStyle::ChinStrap:
        // No moustache, and only a narrow band up the cheeks.
        area *= 1.0f - nearMouth * smooth(mouth.y - 0.002f, mouth.y + 0.004f, p.y);
        return area * smooth(jaw.y + 0.03f, jaw.y + 0.015f, p.y);
    case BeardStyle::Goatee:
        return area * nearMouth * smooth(mouth.z - 0.04f, mouth.z - 0.025f, p.z);
    }
    return area;
}

Strands strands(Vector3 p, Vector3 dir, float width, float length, float fp, std::uint32_t seed) {
    Strands s;
    const float fine = 0.5f + 0.5f * streaks(p, dir, 1.0f / width, 1.0f / length, seed);
    const float finer = 0.5f + 0.5f * streaks(p, dir, 2.1f / width, 1.7f / length, seed + 1);
    const float pattern = std::max(smooth(0.35f, 0.6f, fine), 0.8f * smooth(0.45f, 0.7f, finer));
    // Where single strands are finer than the texels, their mean density shows instead.
    const float seen = resolvable(width * 2.0f, fp);
    s.coverage = mix(0.75f, pattern, seen);
    const float clump = 0.5f + 0.5f * streaks(p, dir, 0.25f / width, 0.3f / length, seed + 2);
    s.shade = 0.78f + 0.22f * mix(clump, 0.5f * (fine + clump), seen);
    s.clump = clump * 2.0f - 1.0f;
    s.height = (pattern - 0.5f) * width * 0.6f * seen;
    return s;
}

} // namespace assetgen::paint
