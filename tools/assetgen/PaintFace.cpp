#include "tools/assetgen/PaintFaceShape.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {
Vector3 ones(float v) {
    return {v, v, v};
}

/// The lids and the skin around one eye: a dark lash line on the upper margin, a lid crease above
/// it, and faint shadow below.
void paintEye(const Face& face, const PaintPoint& pt, bool female, SurfaceSample& s) {
    const EyeCoords e = face.eyeCoords(pt.position);
    if (e.rho > 2.6f || e.weight <= 0) return;
    const SurfaceSample bare = s;
    const float fp = pt.footprint;
    const float rhoFp = fp / (face.eyeRadius * 0.4f);
    if (e.rho < 1.0f) {
        // Inside the opening, mostly behind the eyeball: dark, as the lids shade it.
        s.albedo =
            mix(s.albedo, tint(s.albedo, Vector3{0.6f, 0.45f, 0.45f} * mix(0.5f, 1.0f, e.rho)), e.weight);
        return;
    }
    const float upper = smooth(-0.002f, 0.002f, e.up);
    const float lashLine = upper * smooth(1.16f + rhoFp, 1.0f, e.rho) *
                           smooth(-0.5f * face.eyeRadius, 0.7f * face.eyeRadius, e.x + face.eyeRadius * 0.6f);
    s.albedo = tint(s.albedo, ones(1.0f - (female ? 0.6f : 0.4f) * lashLine));
    s.albedo = tint(s.albedo, ones(1.0f - 0.15f * (1.0f - upper) * smooth(1.12f + rhoFp, 1.0f, e.rho)));
    // The upper lid, a little pinker, and its crease.
    const float lid = upper * smooth(1.9f, 1.3f, e.rho);
    s.albedo = tint(s.albedo, {1.0f - 0.02f * lid, 1.0f - 0.06f * lid, 1.0f - 0.05f * lid});
    const float crease = upper * bump(e.rho - 1.75f, 0.12f + rhoFp) * resolvable(0.004f, fp);
    s.albedo = tint(s.albedo, ones(1.0f - 0.1f * crease));
    s.height -= 0.0006f * crease;
    // Below: a faint bluish shadow and the lower lid's fold.
    const float below = (1.0f - upper) * smooth(2.5f, 1.2f, e.rho);
    s.albedo = tint(s.albedo, {1.0f - 0.05f * below, 1.0f - 0.06f * below, 1.0f - 0.03f * below});
    s.height -= 0.0003f * (1.0f - upper) * bump(e.rho - 1.45f, 0.1f + rhoFp);
    s.albedo = mix(bare.albedo, s.albedo, e.weight);
    s.height = mix(bare.height, s.height, e.weight);
}

void paintNose(const Face& face, const PaintPoint& pt, SurfaceSample& s) {
    const Vector3 p = pt.position, n = pt.normal;
    for (const Vector3& c : face.nostril) {
        // The nostril opens on the underside of the nose.
        const Vector3 d = p - c;
        const float r = std::hypot(d.x / 0.0055f, d.y / 0.0045f, d.z / 0.0065f);
        const float hole = smooth(1.0f, 0.6f, r) * smooth(-0.4f, -0.7f, n.y);
        s.albedo = tint(s.albedo, {1.0f - 0.6f * hole, 1.0f - 0.68f * hole, 1.0f - 0.68f * hole});
        s.height -= 0.002f * hole;
        // The wing's groove, curving round its outer side where it meets the cheek.
        const float out = (p.x - c.x) * (c.x < face.noseTip.x ? -1.0f : 1.0f);
        const float wing = std::hypot(p.x - c.x, (p.y - c.y - 0.002f) * 1.2f);
        const float groove = smooth(0.2f, 0.5f, n.z) * bump(wing - 0.01f, 0.0025f) *
                             smooth(0.0f, 0.006f, out) * smooth(c.y + 0.012f, c.y + 0.002f, p.y);
        s.albedo = tint(s.albedo, ones(1.0f - 0.05f * groove));
        s.height -= 0.0005f * groove;
    }
    const float tip = bump((p - face.noseTip).magnitude(), 0.014f);
    s.albedo = tint(s.albedo, {1.0f, 1.0f - 0.05f * tip, 1.0f - 0.05f * tip});
}

/// The fold from each nose wing down past the corner of the mouth.
void paintFolds(const Face& face, const PaintPoint& pt, float depth, SurfaceSample& s) {
    for (int i = 0; i < 2; ++i) {
        const float out = face.nostril[i].x < face.mouth.x ? -1.0f : 1.0f;
        const Vector3 a = face.nostril[i] + Vector3{out * 0.016f, 0.003f, -0.006f};
        const Vector3 b{face.mouth.x + out * (face.mouthHalfWidth + 0.008f), face.mouth.y - 0.01f,
                        face.mouth.z - 0.015f};
        float t = 0;
        const float d = segmentDistance({pt.position.x, pt.position.y, 0}, {a.x, a.y, 0}, {b.x, b.y, 0}, &t);
        const float fold = face.front(pt.position, pt.normal) * bump(d, 0.004f + pt.footprint) *
                           smooth(0.0f, 0.3f, t) * smooth(1.0f, 0.6f, t);
        s.albedo = tint(s.albedo, ones(1.0f - 0.025f * depth * fold));
        s.height -= 0.0003f * depth * fold;
    }
}
} // namespace

Painter facePainter(const PaintContext& context, SkinStyle style, float stubble) {
    const Face face(context);
    return [face, style, stubble](const PaintPoint& pt) {
        SurfaceSample s = skinAt(pt, style);
        const Vector3 p = pt.position, n = pt.normal;
        const float fp = pt.footprint;

        // Flush over the cheeks, the ears and the chin.
        float flush = 0;
        for (int i = 0; i < 2; ++i) {
            flush =
                std::max(flush, (style.female ? 0.9f : 0.6f) * bump((p - face.cheek[i]).magnitude(), 0.028f));
            flush = std::max(flush, 0.7f * bump((p - face.ear[i]).magnitude(), 0.028f));
        }
        s.albedo = tint(s.albedo, {1.0f, 1.0f - 0.07f * flush, 1.0f - 0.07f * flush});

        if (stubble > 0) {
            const float area = face.beardArea(p, n, BeardStyle::Full);
            const float dots = 0.5f + 0.5f * noise(p, 900.0f, style.seed + 40);
            const float shade = area * stubble * mix(0.7f, 0.7f + 0.6f * dots, resolvable(1 / 900.0f, fp));
            s.albedo = tint(s.albedo, {1.0f - 0.1f * shade, 1.0f - 0.1f * shade, 1.0f - 0.07f * shade});
        }

        paintNose(face, pt, s);
        paintFolds(face, pt, style.female ? 0.5f : 1.0f, s);
        paintEye(face, pt, style.female, s);

        // The lips: redder and smoother, with fine vertical lines, and a dark parting.
        const LipCoords l = face.lips(p, n, fp);
        if (l.mask > 0 || l.line > 0) {
            const Vector3 lipTone = style.female ? Vector3{0.94f, 0.64f, 0.66f} : Vector3{0.92f, 0.7f, 0.69f};
            const Vector3 lipTint = l.upper > 0 ? lipTone * 0.96f : lipTone;
            s.albedo = mix(s.albedo, tint(s.albedo, lipTint), l.mask);
            const float lines = ridge(
                std::fabs(std::fmod(std::fabs(p.x - face.mouth.x) + 0.0004f * noise(p, 400.0f, 9), 0.0016f) -
                          0.0008f),
                0.0004f, fp);
            s.height = mix(s.height, 0.00008f * (1.0f - lines), l.mask);
            s.albedo = tint(s.albedo, ones(1.0f - 0.55f * l.line));
            s.height -= 0.0008f * l.line;
        }
        return s;
    };
}

} // namespace assetgen::paint
