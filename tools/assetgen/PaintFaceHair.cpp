#include "tools/assetgen/PaintFaceShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::paint {

namespace {

/// The closest point of a 2D polyline (x, y of the points): its share of the length from the
/// first point, and the signed distance (positive above the line).
struct OnLine {
    float share = 0, distance = 1e9f;
    Vector3 direction{1, 0, 0};
};
OnLine closest(Vector3 p, const std::vector<Vector3>& pts) {
    const size_t N = pts.size();
    float total = 0;
    for (size_t i = 1; i < N; ++i)
        total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    OnLine best;
    float start = 0;
    for (size_t i = 1; i < N; ++i) {
        const Vector3 a{pts[i - 1].x, pts[i - 1].y, 0}, b{pts[i].x, pts[i].y, 0};
        float t = 0;
        const float d = segmentDistance({p.x, p.y, 0}, a, b, &t);
        const float len = (b - a).magnitude();
        if (d < std::fabs(best.distance)) {
            const Vector3 dir = (b - a).normalized();
            const Vector3 off = Vector3{p.x, p.y, 0} - (a + (b - a) * t);
            // Above the line: the side that the direction's left normal points to, made upwards.
            const Vector3 normal = Vector3{-dir.y, dir.x, 0} * (dir.x >= 0 ? 1.0f : -1.0f);
            best = {(start + t * len) / total, Vector3::dot(off, normal) >= 0 ? d : -d, dir};
        }
        start += len;
    }
    return best;
}

/// A smooth curve through the points (Catmull-Rom), as a polyline of `steps` pieces per span.
std::vector<Vector3> smoothed(const std::vector<Vector3>& k, int steps) {
    std::vector<Vector3> out;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        const Vector3 p0 = k[i == 0 ? 0 : i - 1], p1 = k[i], p2 = k[i + 1],
                      p3 = k[std::min(i + 2, k.size() - 1)];
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps), t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    out.push_back(k.back());
    return out;
}

struct BrowShape {
    float raiseMiddle, thickness[3];
};

BrowShape shapeOf(BrowStyle s) {
    switch (s) {
    case BrowStyle::FemaleArched:
        return {0.002f, {0.0055f, 0.0045f, 0.0018f}};
    case BrowStyle::MaleFull:
        return {0.0f, {0.008f, 0.007f, 0.0042f}};
    case BrowStyle::MaleStraight:
        return {-0.002f, {0.0062f, 0.0052f, 0.0032f}};
    }
    return {0, {0.006f, 0.005f, 0.003f}};
}

} // namespace

Painter browPainter(const PaintContext& context, BrowStyle style) {
    const Face face(context);
    const BrowShape shape = shapeOf(style);
    // Each brow's centre line, from the nose outwards to its tail.
    std::vector<Vector3> lines[2];
    for (int i = 0; i < 2; ++i) {
        const float out = face.brow[i][2].x < face.brow[i][0].x ? -1.0f : 1.0f;
        lines[i] = smoothed({face.brow[i][0] + Vector3{-out * 0.004f, -0.001f, 0},
                             face.brow[i][1] + Vector3{0, shape.raiseMiddle, 0}, face.brow[i][2],
                             face.brow[i][2] + Vector3{out * 0.009f, -0.004f, 0}},
                            6);
    }
    return [face, shape, lines](const PaintPoint& pt) {
        const Vector3 p = pt.position;
        SurfaceSample s{grey(0.85f, 0.0f), 0.0f};
        const int i = p.x < face.headCentre.x ? 0 : 1;
        const float out = face.brow[i][2].x < face.brow[i][0].x ? -1.0f : 1.0f;
        const OnLine l = closest(p, lines[i]);
        const float u = l.share;
        const float th = u < 0.45f ? mix(shape.thickness[0], shape.thickness[1], u / 0.45f)
                                   : mix(shape.thickness[1], shape.thickness[2], (u - 0.45f) / 0.55f);
        const float ragged = 0.0007f * noise(p, 700.0f, 31);
        const float soft = std::max(0.0006f, pt.footprint);
        const float mask = face.front(p, pt.normal) *
                           smooth(th * 0.5f + soft, th * 0.5f - soft, std::fabs(l.distance) + ragged) *
                           smooth(-0.02f, 0.06f, u) * smooth(1.0f, 0.85f, u);
        if (mask <= 0) return s;
        // Hairs rise at the inner end and lie along the brow further out, those above and below
        // the middle leaning towards it.
        const Vector3 along = l.direction * (l.direction.x * out >= 0 ? 1.0f : -1.0f);
        const Vector3 rise = Vector3{out * 0.3f, 1.0f, 0}.normalized();
        const float lean = std::clamp(l.distance / std::max(1e-4f, th * 0.5f), -1.0f, 1.0f);
        const Vector3 dir =
            (Vector3::lerp(rise, along, smooth(0.1f, 0.4f, u)) + Vector3{0, -0.35f * lean, 0.1f})
                .normalized();
        const Strands hair = strands(p, dir, 0.00022f, 0.005f, pt.footprint, 33);
        s.albedo = grey(0.88f * hair.shade, clamp01(mask * mix(0.45f, 1.0f, hair.coverage) * 1.15f));
        s.height = hair.height + 0.0002f * mask;
        return s;
    };
}

Painter eyelashPainter(const PaintContext& context) {
    const Face face(context);
    return [face](const PaintPoint& pt) {
        const Vector3 p = pt.position;
        const int i = (p - face.eye[0]).sqrMagnitude() < (p - face.eye[1]).sqrMagnitude() ? 0 : 1;
        const Vector3 c = face.eye[i];
        // Lashes fan out from the lid margin, curling forwards.
        const Vector3 root = c - Vector3{0, face.eyeRadius * 0.8f, 0};
        const Vector3 d = p - root;
        const Vector3 dir = Vector3{d.x, d.y, std::hypot(d.x, d.y) * 0.5f}.normalized();
        const Strands lash = strands(p, dir, 0.00018f, 0.01f, pt.footprint, 41);
        const float margin = c.y + face.eyeRadius * 0.45f;
        const float across = std::fabs(p.x - c.x) / face.eyeRadius;
        const float length = smooth(margin + 0.011f, margin + 0.002f, p.y) * smooth(1.25f, 0.9f, across);
        // Longer and denser towards the outer corner.
        const float outer = (p.x - c.x) * (c.x < face.headCentre.x ? -1.0f : 1.0f) > 0 ? 1.0f : 0.8f;
        return SurfaceSample{
            grey(0.7f * lash.shade, clamp01(length * outer * mix(0.3f, 1.1f, lash.coverage))), lash.height};
    };
}

Painter beardPainter(const PaintContext& context, BeardStyle style) {
    const Face face(context);
    const float length = style == BeardStyle::ChinStrap ? 0.004f : 0.008f;
    const float density = style == BeardStyle::ChinStrap ? 0.85f : 1.0f;
    return [face, style, length, density](const PaintPoint& pt) {
        const Vector3 p = pt.position, n = pt.normal;
        const float area = face.beardArea(p, n, style);
        SurfaceSample s{grey(0.8f, 0.0f), 0.0f};
        if (area <= 0) return s;
        // A beard thins out at its borders rather than ending on a line.
        const float ragged = smooth(0.25f, 0.75f, area + 0.3f * noise(p, 260.0f, 51));
        // Hair grows downhill over the face, and outwards from the middle over the upper lip.
        const float side = p.x < face.mouth.x ? -1.0f : 1.0f;
        const float onLip =
            smooth(face.mouth.y, face.mouth.y + 0.004f, p.y) *
            smooth(face.mouthHalfWidth * 1.5f, face.mouthHalfWidth, std::fabs(p.x - face.mouth.x));
        Vector3 dir = Vector3::projectOnPlane(Vector3{side * 0.8f * onLip, -1.0f, 0.15f}, n);
        if (dir.magnitude() < 0.2f) dir = Vector3::projectOnPlane(Vector3::back(), n);
        const Strands hair = strands(p, dir.normalized(), 0.0003f, length, pt.footprint, 53);
        s.albedo = grey(0.85f * hair.shade, clamp01(ragged * density * mix(0.5f, 1.15f, hair.coverage)));
        s.height = hair.height + 0.0006f * ragged;
        return s;
    };
}

} // namespace assetgen::paint
