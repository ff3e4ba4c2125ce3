#include "tools/assetgen/PaintKit.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {

struct ShoeShape {
    float sole, soleLum, collar;
    float laceSpacing;
    /// 3 when the lacing runs on up a shaft, 2 when it ends at the throat.
    int lacePoints;
};

ShoeShape shapeOf(ShoeStyle s) {
    switch (s) {
    case ShoeStyle::Laced:
        return {0.022f, 0.5f, 0.078f, 0.011f, 2};
    case ShoeStyle::Boot:
        return {0.032f, 0.3f, 0.2f, 0.013f, 3};
    case ShoeStyle::Sandal:
        return {0.02f, 0.72f, 0.0f, 0.0f, 0};
    }
    return {0.02f, 0.5f, 0.08f, 0.011f, 2};
}

/// Where a point is on one foot: across it (positive to the outside), height above the ground
/// and ahead of the ankle, in metres.
struct FootPoint {
    float x, y, z;
    float toe; // the toe bone's distance ahead of the ankle
};

/// Laces crossing between two rows of eyelets: how much of a lace covers the point, and the
/// eyelet rings.
struct Lacing {
    float lace = 0, eyelet = 0, tongue = 0, laceHeight = 0;
};

Lacing lacing(const FootPoint& f, Vector3 n, const ShoeShape& shape, float fp, ShoeStyle style) {
    Lacing l;
    // The lacing runs back along the top of the foot from behind the toes to the throat, and on
    // a boot up the front of the shaft: `s` measures along it from the front row.
    const float front = f.toe - 0.035f, throat = 0.03f, shaftFoot = 0.09f;
    const float top = smooth(0.4f, 0.7f, n.y),
                shaft = smooth(0.4f, 0.7f, n.z) * smooth(shaftFoot - 0.01f, shaftFoot + 0.01f, f.y);
    float s = front - f.z, length = front - throat, onTop = top * smooth(throat - 0.01f, throat, f.z);
    if (shape.lacePoints > 2) {
        length += shape.collar - 0.015f - shaftFoot;
        if (shaft > top)
            s = front - throat + (f.y - shaftFoot),
            onTop = shaft * smooth(throat + 0.04f, throat + 0.02f, f.z);
    }
    if (onTop <= 0 || s <= 0.002f || s >= length - 0.002f) return l;
    const float start = length;
    const float sp = shape.laceSpacing, half = 0.012f;
    const float x = f.x;
    l.tongue = onTop * smooth(half + 0.002f, half - 0.002f, std::fabs(x));
    const int k0 = static_cast<int>(std::floor(s / sp));
    float lace = 1e9f, ring = 1e9f;
    for (int k = k0 - 1; k <= k0 + 1; ++k) {
        const float sa = (static_cast<float>(k) + 0.5f) * sp, sb = sa + sp;
        if (sa < 0 || sb > start) continue;
        lace = std::min(lace, segmentDistance({x, s, 0}, {-half, sa, 0}, {half, sb, 0}));
        lace = std::min(lace, segmentDistance({x, s, 0}, {half, sa, 0}, {-half, sb, 0}));
        ring = std::min(ring, std::hypot(std::fabs(x) - half - 0.001f, s - sa));
    }
    const float width = std::max(0.0018f, fp);
    l.lace = onTop * smooth(width + fp * 0.5f, width - fp * 0.5f, lace);
    l.laceHeight = 0.0012f * l.lace * (1.0f - lace / (width + fp));
    // Boots carry hooks instead of eyelets above the ankle; both read as metal rings here.
    const float r = style == ShoeStyle::Boot && f.y > 0.1f ? 0.0028f : 0.0022f;
    l.eyelet =
        onTop * smooth(r + 0.0012f + fp * 0.5f, r + 0.0008f, ring) * smooth(r - 0.0012f, r - 0.0006f, ring);
    return l;
}

float sandalStraps(const FootPoint& f) {
    const float toeStrap = 0.012f - std::fabs(f.z - (f.toe - 0.01f));
    const float ankleStrap = std::min(0.007f - std::fabs(f.y - 0.075f), 0.03f - f.z);
    const float heelStrap = std::min(0.008f - std::fabs(f.x), -0.03f - f.z);
    return std::max({toeStrap, ankleStrap, heelStrap});
}

} // namespace

Painter shoePainter(const PaintContext& context, ShoeStyle style) {
    const Vector3 ankles[2] = {context.bone("LeftFoot"), context.bone("RightFoot")};
    const Vector3 toes[2] = {context.bone("LeftToeBase"), context.bone("RightToeBase")};
    const ShoeShape shape = shapeOf(style);
    return [=](const PaintPoint& pt) {
        const Vector3 p = pt.position, n = pt.normal;
        const float fp = pt.footprint;
        const int i = std::fabs(p.x - ankles[0].x) < std::fabs(p.x - ankles[1].x) ? 0 : 1;
        const float out = ankles[i].x < 0 ? -1.0f : 1.0f;
        const float ground = std::min(0.0f, toes[i].y - 0.02f);
        const FootPoint f{(p.x - ankles[i].x) * out, p.y - ground, p.z - ankles[i].z,
                          toes[i].z - ankles[i].z};

        float alpha = 1.0f;
        if (style == ShoeStyle::Sandal)
            alpha = std::max(smooth(shape.sole + fp, shape.sole - fp, f.y), smooth(-fp, fp, sandalStraps(f)));
        SurfaceSample s{grey(0.8f, alpha), 0.0f};
        if (alpha <= 0) return s;

        Stitched sewn;
        float lum, height;
        if (f.y < shape.sole) {
            // The sole: rubber or leather, treaded underneath, with a welt stitched round its top.
            lum = shape.soleLum + 0.03f * fractal(p, 200.0f, 111, fp, 2);
            const float under = smooth(-0.4f, -0.7f, n.y);
            const float pitch = style == ShoeStyle::Boot ? 0.012f : 0.008f;
            const float tread =
                ridge(std::fabs(f.z / pitch - std::floor(f.z / pitch) - 0.5f) * pitch, pitch * 0.3f, fp);
            height = -0.0008f * tread * under * (style == ShoeStyle::Boot ? 2.0f : 1.0f);
            lum *= 1.0f - 0.25f * tread * under;
            sewn += seam(f.y - shape.sole, f.z + f.x, fp, 0.0f);
            if (style != ShoeStyle::Sandal) sewn += topStitch(f.y - (shape.sole - 0.006f), f.z + f.x, fp);
        } else {
            // The upper: grained leather, creased where the toes flex.
            const float grain = fractal(p, 1100.0f, 112, fp, 2);
            lum = 0.82f + 0.03f * fractal(p, 70.0f, 113, fp, 3) + 0.02f * grain;
            height = 0.00005f * grain;
            const float flex = bump(f.z - (f.toe - 0.03f), 0.015f) * smooth(0.3f, 0.7f, n.y);
            height -= 0.0004f * flex * (0.5f + 0.5f * std::sin(f.z * 700.0f + 3.0f * noise(p, 80.0f, 114))) *
                      resolvable(0.009f, fp);
            if (style == ShoeStyle::Boot) {
                // Scuffed paler at the toe.
                const float scuff =
                    smooth(f.toe + 0.02f, f.toe + 0.06f, f.z) * smooth(0.0f, 0.6f, noise(p, 150.0f, 115));
                lum += 0.08f * scuff;
            }
            if (style == ShoeStyle::Sandal) {
                sewn += topStitch(sandalStraps(f) - 0.0025f, f.x + f.z + f.y, fp);
                const float buckle =
                    smooth(0.009f, 0.007f, std::max(std::fabs(f.y - 0.075f), std::fabs(f.z))) *
                    (f.x > 0 ? 1.0f : 0.0f);
                lum = mix(lum, 0.97f, buckle);
                height += 0.001f * buckle;
            } else {
                // The toe cap's seam, the heel's back seam, and the padded collar at the opening.
                sewn += seam(f.z - (f.toe - 0.005f - std::min(8.0f * f.x * f.x, 0.02f)), f.x, fp);
                if (f.z < -0.04f) sewn += seam(f.x, f.y, fp);
                const float collar =
                    shape.collar + (style == ShoeStyle::Laced ? -0.012f * smooth(-0.02f, 0.03f, f.z) : 0.0f);
                // Above the collar, behind the lacing: the opening, its lining in shadow.
                const float toCollar = f.z < 0.035f ? collar - f.y : 1.0f;
                if (toCollar < 0) lum *= 0.45f;
                const float pad = smooth(0.014f, 0.01f, toCollar) * smooth(-fp, fp, toCollar);
                lum *= 1.0f - 0.08f * pad;
                height += 0.0006f * pad;
                sewn += topStitch(toCollar - 0.012f, f.z + f.x, fp);
                const Lacing l = lacing(f, n, shape, fp, style);
                lum = mix(lum, 0.74f, l.tongue);
                // The edges of the facings that carry the eyelets.
                if (f.z > 0.025f && f.z < f.toe - 0.025f)
                    sewn += seam(std::fabs(f.x) - 0.02f, f.z + f.y, fp, 0.0025f);
                lum = mix(lum, 0.3f, l.eyelet);
                const float twist = 0.5f + 0.5f * std::sin((f.x + f.z + f.y) * 2500.0f);
                lum = mix(lum, 0.93f + 0.05f * twist * resolvable(0.0025f, fp), l.lace);
                height = mix(height, l.laceHeight + 0.0008f, l.lace) + 0.0004f * l.eyelet;
            }
        }
        s.albedo = grey(clamp01(lum * sewn.shade), alpha);
        s.height = height + sewn.height;
        return s;
    };
}

} // namespace assetgen::paint
