#include "tools/assetgen/PaintKit.h"

#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {
constexpr float HalfPi = 0.5f * engine::Mathf::PI;

/// Jersey: rows of small V-shaped loops in columns along the garment, drawn where the texels can
/// show them; 0..1.
float jersey(float around, float along, float fp) {
    constexpr float Wale = 0.0032f, Course = 0.0026f;
    const float fx = around / Wale - std::floor(around / Wale) - 0.5f;
    const float fy = along / Course - std::floor(along / Course) - 0.5f;
    const float left = std::fabs(fx + 0.22f + 0.2f * fy), right = std::fabs(fx - 0.22f - 0.2f * fy);
    return std::max(bump(left, 0.15f), bump(right, 0.15f)) * resolvable(Wale, fp);
}

/// Yarn that varies a little in thickness and dye along each column: heathered streaks, -1..1.
float heather(float around, float along, std::uint32_t seed) {
    return engine::noise::value({around * 900.0f, along * 40.0f, 0.5f}, seed) * 2.0f - 1.0f;
}

/// Broad, soft folds of fabric that hangs and bends, in metres.
float folds(Vector3 p, std::uint32_t seed) {
    return 0.002f * noise({p.x * 0.5f, p.y * 2.5f, p.z * 0.5f}, 9.0f, seed);
}

/// Where the top covers the body: distances inside its edges (negative outside).
struct TopEdges {
    float bottom = 1, neck = 1, sleeve = 1, armhole = 1;
    float inside() const { return std::min({bottom, neck, sleeve, armhole}); }
};

TopEdges topEdges(const Body& body, const Wrap& w, Vector3 p, TopStyle style) {
    TopEdges e;
    const int i = Body::index(w.side);
    const float front = std::max(0.0f, std::cos(w.angle));
    if (w.part == Part::Torso) {
        e.bottom = p.y - (body.hips.y - 0.04f);
        const float drop = style == TopStyle::TShirt ? 0.03f + 0.035f * front * front : 0.07f + 0.08f * front;
        e.neck = body.neck.y - drop - p.y;
        if (style == TopStyle::Tank) {
            // Straps over the shoulders; the armholes cut deep under them.
            const float shoulderX = std::fabs(body.shoulder[i].x);
            const float strap = 0.022f - std::fabs(std::fabs(p.x) - shoulderX * 0.45f);
            const float belowArm = body.chest.y - 0.02f - p.y;
            e.armhole = std::max(belowArm, std::max(strap, shoulderX * 0.62f - std::fabs(p.x)));
            e.neck = std::max(e.neck, strap);
        }
    } else if (w.part == Part::UpperArm && style == TopStyle::TShirt) {
        e.sleeve = 0.45f * (body.elbow[i] - body.shoulder[i]).magnitude() - w.along;
    } else {
        e.bottom = -1;
    }
    return e;
}
} // namespace

Painter knitPainter(const PaintContext& context, TopStyle style, Cover cover) {
    const Body body(context);
    return [body, style, cover](const PaintPoint& pt) {
        const Vector3 p = pt.position, n = pt.normal;
        const float fp = pt.footprint;
        const Wrap w = body.wrap(p);
        const TopEdges e = topEdges(body, w, p, style);
        const float inside = e.inside();
        const float alpha = cover == Cover::WholeMesh ? 1.0f : smooth(-0.75f * fp, 0.75f * fp, inside);
        SurfaceSample s{grey(0.9f, alpha), 0.0f};
        if (alpha <= 0) return s;

        const float loops = jersey(w.around, w.along, fp);
        float lum = 0.88f + 0.025f * heather(w.around, w.along, 81) + 0.05f * loops;
        float height = 0.00012f * loops + folds(p, 82);
        Stitched sewn;

        // Hems: the fabric turned up in a double band with two rows of stitches at its top.
        auto hem = [&](float edge, float band) {
            if (edge > band + 0.01f) return;
            height += 0.00025f * smooth(band + fp, band - fp, edge) + 0.0003f * smooth(0.0f, 0.004f, edge);
            sewn += topStitch(edge - band, w.around, fp);
            sewn += topStitch(edge - band + 0.006f, w.around, fp);
        };
        hem(e.bottom, 0.022f);
        hem(e.sleeve, 0.018f);
        if (style == TopStyle::Tank) hem(e.armhole, 0.01f);
        // The collar: a ribbed band sewn to the neckline.
        const float collar = style == TopStyle::TShirt ? 0.016f : 0.01f;
        if (e.neck < collar + 0.01f) {
            const float band = smooth(collar + fp, collar - fp, e.neck);
            const float pitch = std::max(0.0025f, 3.0f * fp);
            const float rib = 0.5f + 0.5f * std::cos(2.0f * engine::Mathf::PI * w.around / pitch);
            height += band * (0.0003f + 0.00015f * rib);
            lum = mix(lum, 0.86f + 0.06f * rib, band);
            sewn += seam(e.neck - collar, w.around, fp);
        }
        if (w.part == Part::Torso) {
            // Side seams, and the shoulder seams along the top from the neck to the arms.
            sewn += seam((std::fabs(w.angle) - HalfPi) * w.radius, w.along, fp);
            const int i = p.x < 0 ? 0 : 1;
            if (n.y > 0.2f && std::fabs(p.x) < std::fabs(body.shoulder[i].x))
                sewn += seam(p.z - body.shoulder[i].z + 0.01f, p.x, fp);
        }
        if (style == TopStyle::TShirt && (w.part == Part::Torso || w.part == Part::UpperArm)) {
            // The sleeve is set into the body round the armhole.
            const int i = Body::index(w.side == 0 ? (p.x < 0 ? -1 : 1) : w.side);
            if (p.y > body.shoulder[i].y - 0.09f)
                sewn += seam(std::fabs(p.x) - std::fabs(body.shoulder[i].x), p.y + p.z, fp);
        }
        s.albedo = grey(clamp01(lum * sewn.shade), alpha);
        s.height = height + sewn.height;
        return s;
    };
}

} // namespace assetgen::paint
