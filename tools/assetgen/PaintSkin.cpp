#include "tools/assetgen/PaintKit.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {
/// Warmer skin over the joints: knees, elbows and knuckles flush where the skin is thin.
constexpr Vector3 Flush{1.0f, 0.91f, 0.89f};
/// Palms and soles carry less pigment.
constexpr float PalmLift = 0.05f;
} // namespace

SurfaceSample skinAt(const PaintPoint& pt, const SkinStyle& style) {
    const Vector3 p = pt.position;
    const float fp = pt.footprint;
    const std::uint32_t seed = style.seed * 7919u;
    // Pores as small pits, and a fine unevenness of the surface.
    const float pores = smooth(0.45f, 0.85f, noise(p, 1400.0f, seed + 5)) * resolvable(1 / 1400.0f, fp);
    const float relief = fractal(p, 600.0f, seed + 6, fp, 2);
    const float height = -0.00003f * pores + 0.00004f * relief;
    if (pt.heightOnly) return {Color::white(), height};

    // Broad unevenness of tone, then the finer mottling of blood under the skin.
    const float broad = fractal(p, 8.0f, seed, fp, 3);
    const float mottle = fractal(p, 40.0f, seed + 1, fp, 3) * style.mottling;
    const float grain = fractal(p, 350.0f, seed + 2, fp, 2);
    float lum = 0.9f + 0.025f * broad + 0.015f * grain;
    const float red = clamp01(0.5f + 0.8f * mottle);
    Color c = tint(grey(lum), {1.0f, 1.0f - 0.045f * red, 1.0f - 0.055f * red});

    if (style.freckles > 0) {
        // Small, scattered spots, thicker in some patches than others.
        const float spots = smooth(0.4f, 0.75f, noise(p, 420.0f, seed + 3)) * resolvable(1 / 420.0f, fp);
        const float where = smooth(-0.3f, 0.5f, noise(p, 14.0f, seed + 4));
        const float f = spots * where * style.freckles;
        c = tint(c, {1.0f - 0.07f * f, 1.0f - 0.12f * f, 1.0f - 0.16f * f});
    }

    return {c, height};
}

Painter skinPainter(const PaintContext& context, SkinStyle style) {
    const Body body(context);
    return [body, style](const PaintPoint& pt) {
        SurfaceSample s = skinAt(pt, style);
        const Vector3 p = pt.position, n = pt.normal;
        const float fp = pt.footprint;
        const Wrap w = body.wrap(p);
        const int i = Body::index(w.side);
        float flush = 0, crease = 0, lift = 0;

        if (w.part == Part::Thigh || w.part == Part::Shin) {
            // The kneecap faces forwards; a few fine folds cross the skin just above it.
            const Vector3 kneecap = body.knee[i] + Vector3::forward() * 0.045f;
            flush = std::max(flush, 0.8f * bump((p - kneecap).magnitude(), 0.05f));
            const float above = p.y - body.knee[i].y - 0.035f;
            crease += smooth(0.3f, 0.8f, n.z) * bump(above, 0.03f) *
                      ridge(std::fabs(std::fmod(above + 1.0f, 0.009f) - 0.0045f), 0.0012f, fp);
        }
        if (w.part == Part::UpperArm || w.part == Part::ForeArm) {
            // The elbow points backwards in the rig's pose, palms down.
            const Vector3 tip = body.elbow[i] + Vector3::back() * 0.035f;
            const float d = (p - tip).magnitude();
            flush = std::max(flush, 0.7f * bump(d, 0.04f));
            crease += bump(d, 0.025f) * ridge(std::fabs(std::fmod(d, 0.006f) - 0.003f), 0.001f, fp);
            // Two lines across the inside of the wrist.
            const float fromWrist = std::fabs(w.along - (body.wrist[i] - body.elbow[i]).magnitude());
            if (w.part == Part::ForeArm)
                crease += smooth(-0.2f, -0.7f, n.y) * (ridge(std::fabs(fromWrist - 0.008f), 0.001f, fp) +
                                                       ridge(std::fabs(fromWrist - 0.016f), 0.001f, fp));
        }
        if (w.part == Part::Hand) {
            // Palm down in the rig's pose, the fingers side by side across z.
            const float knuckles = std::fabs(w.along - 0.09f);
            const float top = smooth(0.2f, 0.7f, n.y);
            const float across = p.z - body.wrist[i].z;
            float finger = 0;
            for (float c : {-0.033f, -0.011f, 0.011f, 0.033f})
                finger = std::max(finger, bump(across - c, 0.008f));
            flush = std::max(flush, 0.9f * top * bump(knuckles, 0.02f) * (0.4f + 0.6f * finger));
            // Short folds over each knuckle, and the finger joints beyond.
            crease += top * finger * bump(knuckles, 0.012f) *
                      ridge(std::fabs(std::fmod(knuckles, 0.004f) - 0.002f), 0.0008f, fp);
            crease += top * finger *
                      (ridge(std::fabs(w.along - 0.125f), 0.0015f, fp) +
                       ridge(std::fabs(w.along - 0.155f), 0.0012f, fp));
            lift = std::max(lift, smooth(-0.3f, -0.8f, n.y));
            flush = std::max(flush, 0.5f * smooth(0.14f, 0.18f, w.along));
        }
        if (w.part == Part::Foot) {
            lift = std::max(lift, smooth(-0.4f, -0.8f, n.y));
            flush = std::max(flush, 0.6f * smooth(0.0f, -0.06f, p.z - body.ankle[i].z) *
                                        smooth(body.ankle[i].y, 0.0f, p.y));
            flush = std::max(flush, 0.5f * smooth(-0.02f, 0.02f, p.z - body.toe[i].z));
        }
        if (w.part == Part::Torso) {
            // The navel: a small dark dimple at the front of the belly.
            const float front = smooth(0.5f, 0.8f, n.z);
            const Vector3 navel{0, body.lowerBack.y - 0.025f, 0};
            const float dn = std::hypot(p.x - navel.x, (p.y - navel.y) * 0.8f);
            const float dimple = front * bump(dn, 0.006f);
            s.albedo = tint(s.albedo, Vector3{1, 1, 1} * (1.0f - 0.25f * dimple));
            s.height -= 0.002f * dimple;
            // Areolae, faint: slightly darker and browner discs on the chest.
            const float ay = style.female ? body.chest.y - 0.035f : body.chest.y - 0.005f;
            const float ax = style.female ? 0.085f : 0.1f;
            const float ar = style.female ? 0.018f : 0.013f;
            const float da = std::hypot(std::fabs(p.x) - ax, p.y - ay);
            const float areola = front * smooth(ar, ar * 0.7f, da) * 0.6f;
            s.albedo = tint(s.albedo, {1.0f - 0.08f * areola, 1.0f - 0.16f * areola, 1.0f - 0.16f * areola});
            // Fine lines across the front of the neck.
            const float neckUp = p.y - body.neck.y;
            crease += front * smooth(-0.04f, -0.01f, neckUp) * smooth(0.05f, 0.02f, neckUp) *
                      (ridge(std::fabs(neckUp + 0.012f), 0.0012f, fp) +
                       ridge(std::fabs(neckUp + 0.026f), 0.001f, fp));
        }

        s.albedo = mix(s.albedo, tint(s.albedo, Flush), clamp01(flush));
        s.albedo = tint(s.albedo, Vector3{1, 1, 1} * (1.0f + PalmLift * lift));
        s.albedo = tint(s.albedo, Vector3{1, 1, 1} * (1.0f - 0.12f * clamp01(crease)));
        s.height -= 0.0003f * clamp01(crease);
        return s;
    };
}

} // namespace assetgen::paint
