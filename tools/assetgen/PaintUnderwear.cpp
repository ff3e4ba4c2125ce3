#include "tools/assetgen/PaintKit.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {
/// Distances inside the garment's edges (negative outside) and which edge is nearest.
struct Cut {
    float inside = -1;
    float waistband = 1; // distance below the top edge, where the elastic band is
    float leg = 1;       // distance inside a leg opening or a bra's lower edge
};

Cut briefs(const Body& body, const Wrap& w, Vector3 p, bool female) {
    Cut c;
    const float top = body.hips.y + (female ? 0.01f : 0.03f);
    // Cut high at the sides for her, straight round the thigh for him: one level on the torso's
    // part and the thighs' alike, so the hem runs clean where the two parts meet.
    if (w.part == Part::Torso || (w.part == Part::Thigh && !female)) {
        c.waistband = top - p.y;
        const float opening =
            female ? body.hips.y - 0.12f + 0.1f * smooth(0.03f, 0.14f, std::fabs(p.x)) : body.hips.y - 0.2f;
        c.leg = p.y - opening;
    } else {
        return c;
    }
    c.inside = std::min(c.waistband, c.leg);
    return c;
}

Cut bra(const Body& body, const PaintContext& context, const Wrap& w, Vector3 p) {
    Cut c;
    if (w.part != Part::Torso) return c;
    const float bandBottom = body.chest.y - 0.085f, bandTop = bandBottom + 0.03f;
    c.leg = p.y - bandBottom;
    c.waistband = bandTop - p.y;
    float inside = std::min(c.leg, c.waistband);
    if (p.z > 0) {
        const Vector3 breast = context.has("LeftOuterBreast") ? context.bone("LeftOuterBreast")
                                                              : body.chest + Vector3{-0.09f, -0.03f, 0.09f};
        const float dx = std::fabs(p.x) - std::fabs(breast.x), dy = p.y - breast.y;
        // A cup: round below, its upper edge running up to the strap.
        const float cupTop =
            breast.y + 0.035f - 30.0f * std::max(0.0f, -dx) * std::max(0.0f, -dx) + 0.4f * std::max(0.0f, dx);
        const float cup = std::min(0.075f - std::hypot(dx, std::min(dy, 0.0f)), cupTop - p.y);
        if (cup > inside) c.waistband = cupTop - p.y, inside = cup;
    }
    // The straps: over the shoulders, down to the cups at the front and the band at the back.
    const float strap = 0.006f - std::fabs(std::fabs(p.x) - 0.095f);
    if (p.y > bandBottom) inside = std::max(inside, strap);
    c.inside = inside;
    return c;
}
} // namespace

Painter underwearPainter(const PaintContext& context, bool female) {
    const Body body(context);
    return [body, context, female](const PaintPoint& pt) {
        const Vector3 p = pt.position;
        const float fp = pt.footprint;
        const Wrap w = body.wrap(p);
        Cut c = briefs(body, w, p, female);
        if (female && c.inside <= 0) c = bra(body, context, w, p);
        const float alpha = smooth(-0.75f * fp, 0.75f * fp, c.inside);
        SurfaceSample s{grey(0.92f, alpha), 0.0f};
        if (alpha <= 0) return s;
        // Smooth cotton with a faint heathered streak.
        float lum = 0.9f + 0.02f * fractal(p, 300.0f, 91, fp, 2);
        float height = 0.00003f * fractal(p, 1500.0f, 92, fp, 1);
        Stitched sewn;
        // An elastic band at the top with fine ribs across it, and a narrower one round the legs.
        const float band = female ? 0.012f : 0.028f;
        if (c.waistband < band + 0.005f) {
            const float on = smooth(band + fp, band - fp, c.waistband);
            const float pitch = std::max(0.002f, 3.0f * fp);
            const float rib = 0.5f + 0.5f * std::cos(2.0f * engine::Mathf::PI * w.around / pitch);
            lum = mix(lum, 0.95f - 0.05f * rib, on);
            height += on * (0.0005f + 0.0001f * rib);
            sewn += topStitch(c.waistband - band + 0.002f, w.around, fp);
        }
        if (c.leg < 0.012f) {
            height += 0.0003f * smooth(0.008f + fp, 0.008f - fp, c.leg);
            sewn += topStitch(c.leg - 0.008f, w.around + w.along, fp);
        }
        if (!female && w.part == Part::Torso && p.z > 0) {
            // The front panel's seams, curving down to the crotch.
            const float top = body.hips.y + 0.03f;
            const float x = std::fabs(p.x);
            const float curve =
                0.045f * std::sqrt(clamp01((p.y - (body.hips.y - 0.14f)) / (top - body.hips.y + 0.14f)));
            sewn += seam(x - curve, p.y, fp, 0.0025f);
        }
        s.albedo = grey(clamp01(lum * sewn.shade), alpha);
        s.height = height + sewn.height;
        return s;
    };
}

} // namespace assetgen::paint
