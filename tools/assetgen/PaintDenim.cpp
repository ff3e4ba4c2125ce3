#include "tools/assetgen/PaintKit.h"

#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {
constexpr float HalfPi = 0.5f * engine::Mathf::PI;
/// Jeans are sewn with thread much lighter than the cloth; the cloth is painted darker than the
/// other garments to leave the thread room to show under the trousers' colour.
constexpr float Thread = 1.0f;

/// Twill: diagonal ribs rising to the right, at least three texels apart so that they read.
float twill(float around, float along, float fp) {
    const float pitch = std::max(0.0018f, 2.5f * fp);
    return 0.5f + 0.5f * std::sin(2.0f * engine::Mathf::PI * (around + along) / pitch);
}

/// Slubs: warp yarns of uneven thickness and dye, long streaks down the leg; -1..1.
float slubs(float around, float along, std::uint32_t seed) {
    return engine::noise::value({around * 700.0f, along * 15.0f, 0.25f}, seed) * 2.0f - 1.0f;
}

/// Signed distance to a rounded box in the plane (negative inside).
float box(float x, float y, float halfW, float halfH) {
    const float dx = std::fabs(x) - halfW, dy = std::fabs(y) - halfH;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

struct Jeans {
    Body body;
    float waist, hem;
};

/// The back pocket: a patch with a pointed bottom, `d` its signed distance.
float backPocket(const Jeans& j, Vector3 p) {
    const float cx = 0.078f, cy = j.waist - 0.115f;
    const float x = std::fabs(p.x) - cx, y = p.y - cy;
    // The bottom edge rises from the middle towards both corners.
    return box(x, y + 0.2f * std::fabs(x) - 0.01f, 0.062f, 0.065f);
}

/// The front pocket's opening: a curve from the waistband down to the side seam.
float frontPocket(const Jeans& j, Vector3 p) {
    const float side = 0.17f, x = std::fabs(p.x);
    const float ex = (x - side) / 0.085f, ey = (p.y - (j.waist - 0.04f)) / 0.075f;
    return (std::hypot(ex, ey) - 1.0f) * 0.08f;
}
} // namespace

Painter denimPainter(const PaintContext& context, Cover cover) {
    Jeans j{Body(context), 0, 0};
    j.waist = j.body.waistY();
    return [j, cover](const PaintPoint& pt) {
        const Body& body = j.body;
        const Vector3 p = pt.position, n = pt.normal;
        const float fp = pt.footprint;
        const Wrap w = body.wrap(p);
        const int i = Body::index(w.side == 0 ? (p.x < 0 ? -1 : 1) : w.side);
        const float hem = body.ankle[i].y + 0.03f;
        const bool legs = w.part == Part::Torso || w.part == Part::Thigh || w.part == Part::Shin;
        const float inside = legs ? std::min(j.waist - p.y, p.y - hem) : -1.0f;
        const float alpha = cover == Cover::WholeMesh ? 1.0f : smooth(-0.75f * fp, 0.75f * fp, inside);
        SurfaceSample s{grey(0.85f, alpha), 0.0f};
        if (alpha <= 0) return s;

        // The cloth: twill ribs and slubbed streaks along the leg, worn lighter over the thighs,
        // the knees and the seat, with faint creases fanning from the crotch.
        const float rib = twill(w.around, w.along, fp);
        float lum = 0.66f + 0.05f * rib + 0.05f * slubs(w.around, w.along, 101) +
                    0.02f * fractal(p, 60.0f, 102, fp, 3);
        float height = 0.00008f * rib + 0.001f * noise({p.x, p.y * 3.0f, p.z}, 10.0f, 103);
        float wear = 0;
        if (w.part == Part::Thigh || w.part == Part::Shin) {
            wear += 0.6f * bump((p - (body.knee[i] + Vector3::forward() * 0.05f)).magnitude(), 0.07f);
            wear += 0.4f * smooth(0.2f, 0.8f, n.z) *
                    bump(p.y - (body.knee[i].y + body.hipJoint[i].y) * 0.5f, 0.12f);
        }
        if (w.part == Part::Thigh && w.along < 0.12f && n.z > 0.3f) {
            const float whisker = 0.5f + 0.5f * std::sin((p.y - p.x * (p.x < 0 ? -0.5f : 0.5f)) * 520.0f);
            wear += 0.5f * whisker * smooth(0.12f, 0.02f, w.along) * resolvable(0.012f, fp);
        }
        if (w.part == Part::Torso && n.z < -0.3f) wear += 0.4f * bump(p.y - (j.waist - 0.15f), 0.06f);
        lum += 0.1f * clamp01(wear);

        Stitched sewn;
        const bool front = p.z > body.hips.z;
        // Leg seams: the outseam on the outside, the inseam on the inside.
        if (w.part == Part::Thigh || w.part == Part::Shin) {
            sewn += seam((w.angle - HalfPi) * w.radius, w.along, fp, 0.0035f, Thread);
            sewn += seam((w.angle + HalfPi) * w.radius, w.along, fp, 0.0035f, Thread);
        }
        if (w.part == Part::Torso) {
            sewn += seam((std::fabs(w.angle) - HalfPi) * w.radius, w.along, fp, 0.0035f, Thread);
            // The centre seam, front below the fly and all down the back.
            if (!front || p.y < j.waist - 0.17f) sewn += seam(p.x, p.y, fp, 0.003f, Thread);
            if (front) {
                // The fly: a J of stitches curving in to the centre at its foot.
                const float foot = j.waist - 0.17f;
                const float fx = p.x - 0.032f * smooth(foot - 0.02f, foot + 0.02f, p.y);
                if (p.x > -0.005f && p.y > foot - 0.025f)
                    sewn += topStitch(std::fabs(fx) - 0.002f, p.y, fp, Thread);
                const float pocket = frontPocket(j, p);
                if (std::fabs(p.x) > 0.06f && p.y > j.waist - 0.13f) {
                    sewn += seam(pocket, p.x + p.y, fp, 0.004f, Thread);
                    lum *= 1.0f - 0.05f * smooth(0.0f, -0.01f, pocket) * smooth(-0.03f, -0.01f, pocket);
                }
            } else {
                const float pocket = backPocket(j, p);
                if (pocket < 0.01f) {
                    height += 0.0004f * smooth(0.0f, -0.002f, pocket);
                    sewn += topStitch(pocket + 0.003f, p.x + p.y, fp, Thread);
                    sewn += topStitch(pocket + 0.006f, p.x + p.y, fp, Thread);
                    // Two arcs of stitching across the patch.
                    const float arc = p.y - (j.waist - 0.1f) -
                                      0.6f * std::pow(std::fabs(std::fabs(p.x) - 0.078f), 1.6f) * 10.0f;
                    if (pocket < -0.008f) sewn += topStitch(std::fabs(arc) - 0.0015f, p.x, fp, Thread);
                }
                // The yoke: a V across the seat below the waistband.
                sewn += seam(p.y - (j.waist - 0.09f + 0.25f * std::fabs(p.x)), p.x, fp, 0.0035f, Thread);
            }
        }

        // The waistband with its button and belt loops, and the hem at the ankles.
        const float band = j.waist - p.y;
        if (band < 0.045f && legs) {
            const float on = smooth(0.04f + fp, 0.04f - fp, band);
            height += 0.0004f * on;
            sewn += topStitch(band - 0.004f, w.around, fp, Thread);
            sewn += seam(band - 0.04f, w.around, fp, 0.0035f, Thread);
            const float loopAngles[] = {0.9f, 2.2f, engine::Mathf::PI};
            for (float a : loopAngles) {
                const float d = box((std::fabs(w.angle) - a) * w.radius, band - 0.025f, 0.006f, 0.026f);
                height += 0.001f * smooth(0.001f, -0.001f, d);
                sewn += topStitch(std::fabs(d + 0.0015f), w.around + p.y, fp, Thread);
            }
            if (front) {
                const float b = std::hypot(p.x - 0.004f, band - 0.02f);
                const float button = smooth(0.0085f, 0.0075f, b);
                lum = mix(lum, 0.95f - 0.25f * smooth(0.004f, 0.007f, b), button);
                height += 0.0015f * button;
            }
        }
        const float up = p.y - hem;
        if (up < 0.02f && (w.part == Part::Shin || w.part == Part::Thigh)) {
            height += 0.0005f * smooth(0.015f + fp, 0.015f - fp, up) + 0.0005f * smooth(0.0f, 0.004f, up);
            sewn += topStitch(up - 0.013f, w.around, fp, Thread);
            lum += 0.05f * smooth(0.004f, 0.0f, up);
        }
        s.albedo = grey(clamp01(lum * sewn.shade), alpha);
        s.height = height + sewn.height;
        return s;
    };
}

} // namespace assetgen::paint
