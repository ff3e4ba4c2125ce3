#include "tools/assetgen/PaintKit.h"

#include "engine/math/Noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {
/// Angular radii from the eye's centre, seen from its forward axis: the iris and its pupil.
constexpr float IrisAngle = 0.45f;
constexpr float PupilShare = 0.34f;

/// Noise over the iris in polar form, so that it runs in fibres from the pupil outwards and
/// closes without a seam around the circle.
float irisNoise(float phi, float r, float turns, float radial, std::uint32_t seed) {
    return engine::noise::value({std::cos(phi) * turns, std::sin(phi) * turns, r * radial}, seed);
}

/// The iris's luminance at radius r (0 centre, 1 limbus): fibres, the collarette, crypts, the
/// dark limbal ring and the pupil.
float irisLuminance(float phi, float r, float fp01) {
    const float fibres = 0.6f * irisNoise(phi, r, 28.0f, 3.0f, 5) + 0.4f * irisNoise(phi, r, 64.0f, 6.0f, 6);
    const float fine = mix(0.5f, fibres, smooth(0.08f, 0.02f, fp01));
    float lum = 0.55f + 0.5f * (fine - 0.5f) + 0.25f;
    const float collaretteR = 0.5f + 0.05f * (irisNoise(phi, 0, 6.0f, 1.0f, 7) - 0.5f);
    lum += 0.12f * bump(r - collaretteR, 0.05f);
    const float crypts = smooth(0.62f, 0.8f, irisNoise(phi, r, 9.0f, 7.0f, 8)) * smooth(0.5f, 0.6f, r) *
                         smooth(0.92f, 0.8f, r);
    lum *= 1.0f - 0.35f * crypts;
    lum *= mix(1.0f, 0.3f, smooth(0.8f, 1.0f, r));
    const float pupil = smooth(PupilShare + 0.02f, PupilShare - 0.02f, r);
    return mix(lum, 0.02f, pupil);
}
} // namespace

Painter eyePainter(const PaintContext& context, EyePart part) {
    const Vector3 eyes[2] = {context.bone("LeftEye"), context.bone("RightEye")};
    return [eyes, part](const PaintPoint& pt) {
        const Vector3 p = pt.position;
        const Vector3 c = (p - eyes[0]).sqrMagnitude() < (p - eyes[1]).sqrMagnitude() ? eyes[0] : eyes[1];
        const Vector3 d = (p - c).normalized();
        const float radius = std::max(1e-4f, (p - c).magnitude());
        const float angle = std::acos(std::clamp(d.z, -1.0f, 1.0f));
        const float phi = std::atan2(d.y, d.x);
        const float r = angle / IrisAngle;
        // The footprint as a share of the iris's radius, to fade fibres too fine to draw.
        const float fp01 = pt.footprint / (radius * IrisAngle);
        const float edge = std::max(0.03f, 1.2f * fp01);
        const float iris = smooth(1.0f + edge, 1.0f - edge, r);
        const float lum = irisLuminance(phi, std::min(r, 1.1f), fp01);
        SurfaceSample s;
        s.height = -0.00008f * smooth(0.85f, 1.0f, r) * iris;
        if (part == EyePart::IrisOnly) {
            // Tinted by the eye colour: only the iris, light enough for the tint to show.
            s.albedo = grey(lum, iris);
            return s;
        }
        // The sclera: white, faintly warmer and veined towards the corners.
        const Vector3 q = d * 40.0f;
        const float vein =
            smooth(0.86f, 0.97f, 1.0f - std::fabs(noise(q, 1.0f, 11) * 0.7f + noise(q, 2.3f, 12) * 0.3f));
        const float corner = smooth(0.8f, 1.5f, angle) * smooth(0.3f, 0.9f, std::fabs(d.x));
        Color sclera{0.95f, 0.93f, 0.9f, 1.0f};
        sclera = mix(sclera, Color{0.93f, 0.82f, 0.78f, 1.0f}, corner * 0.5f);
        sclera = mix(sclera, Color{0.82f, 0.42f, 0.4f, 1.0f},
                     0.55f * vein * corner * smooth(0.05f, 0.01f, fp01 * 0.1f));
        sclera = tint(sclera, Vector3{1, 1, 1} * mix(1.0f, 0.6f, smooth(1.8f, 2.6f, angle)));
        // Untinted, the iris reads as a neutral grey-brown.
        const Color irisColour = tint(grey(lum), {0.62f, 0.55f, 0.48f});
        s.albedo = mix(sclera, irisColour, iris);
        s.albedo.a = 1.0f;
        return s;
    };
}

} // namespace assetgen::paint
