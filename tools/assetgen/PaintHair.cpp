#include "tools/assetgen/PaintFaceShape.h"

#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {
constexpr float Pi = engine::Mathf::PI;

/// Strands in a polar frame: `across` around the axis they spread from (radians), `along` the
/// distance from where they grow. Noise on a circle in `across`, so that it closes seamlessly.
Strands polarStrands(float across, float along, float radius, float width, float length, float fp,
                     std::uint32_t seed) {
    const float turns = radius / width;
    auto fibre = [&](float scale, std::uint32_t s) {
        return engine::noise::value(
            {std::cos(across) * turns * scale, std::sin(across) * turns * scale, along / length * scale}, s);
    };
    Strands h;
    const float fine = fibre(1.0f, seed), finer = fibre(2.1f, seed + 1);
    const float pattern = std::max(smooth(0.35f, 0.6f, fine), 0.8f * smooth(0.45f, 0.7f, finer));
    const float seen = resolvable(width * 2.0f, fp);
    h.coverage = mix(0.75f, pattern, seen);
    const float clump = engine::noise::value(
        {std::cos(across) * turns * 0.12f, std::sin(across) * turns * 0.12f, along / length * 0.2f},
        seed + 2);
    h.shade = 0.72f + 0.28f * mix(clump, 0.5f * (fine + clump), seen);
    h.clump = clump * 2.0f - 1.0f;
    h.height = (pattern - 0.5f) * width * 0.8f * seen + 0.0015f * (clump - 0.5f);
    return h;
}

/// The scalp's hairline: its height at an angle around the head (0 the forehead, pi the nape),
/// dipping into a sideburn in front of the ear.
float hairline(const Face& face, float azimuth, float forehead, float nape) {
    const float ear = face.ear[0].y;
    float line = mix(forehead, ear + 0.03f, smooth(0.35f, 1.0f, azimuth));
    line -= 0.045f * bump(azimuth - 1.3f, 0.15f);
    return mix(line, nape, smooth(1.9f, 2.6f, azimuth));
}
} // namespace

Painter hairPainter(const PaintContext& context, HairStyle style) {
    const Face face(context);
    const Vector3 crown = face.headCentre + Vector3{0, 0.095f, -0.035f};
    const float browY = 0.5f * (face.brow[0][1].y + face.brow[1][1].y);
    const bool scalp = style == HairStyle::ScalpShort || style == HairStyle::ScalpLong;
    const float forehead =
        browY + (style == HairStyle::ScalpLong || style == HairStyle::Long ? 0.03f : 0.042f);
    const float nape = face.ear[0].y - (style == HairStyle::ScalpShort ? 0.05f : 0.075f);
    const float tips = style == HairStyle::Long ? context.bone("Neck").y - 0.08f : nape;
    const float strandLength = scalp || style == HairStyle::Short ? 0.012f : 0.06f;
    // The ponytail hangs from a chain of its own bones, and runs on past the last one.
    std::vector<Vector3> tail;
    if (style == HairStyle::Ponytail) {
        for (const char* name : {"Ponytail01", "Ponytail02", "Ponytail03"})
            tail.push_back(context.bone(name));
        tail.push_back(tail.back() + Vector3{0, -0.12f, -0.01f});
    }

    return [=](const PaintPoint& pt) {
        const Vector3 p = pt.position;
        const float fp = pt.footprint;
        Strands h;
        float alpha = 1.0f, lum = 0.85f;
        if (style == HairStyle::Ponytail) {
            // Along the chain from the tie, around it from the back.
            float bestD = 1e9f, along = 0, start = 0;
            Vector3 axis{0, -1, 0}, offset;
            for (size_t k = 1; k < tail.size(); ++k) {
                float t = 0;
                const float d = segmentDistance(p, tail[k - 1], tail[k], &t);
                const float len = (tail[k] - tail[k - 1]).magnitude();
                if (d < bestD) {
                    bestD = d, along = start + t * len, axis = (tail[k] - tail[k - 1]).normalized();
                    offset = p - (tail[k - 1] + (tail[k] - tail[k - 1]) * t);
                }
                start += len;
            }
            const Vector3 ref = Vector3::projectOnPlane(Vector3::back(), axis).normalized();
            const float across =
                std::atan2(Vector3::dot(offset, Vector3::cross(axis, ref)), Vector3::dot(offset, ref));
            h = polarStrands(across, along, 0.03f, 0.0004f, 0.08f, fp, 121);
            // The tie at the top, and tips thinning out at the end.
            const float tie = smooth(0.012f, 0.008f, std::fabs(along - 0.01f));
            lum = mix(0.85f * h.shade, 0.25f, tie);
            alpha = smooth(start, start - 0.05f, along + 0.04f * (1.0f - h.coverage));
            return SurfaceSample{grey(clamp01(lum), alpha), mix(h.height, 0.001f, tie)};
        }

        // Strands spread from the crown over the scalp and fall from there.
        const Vector3 d = p - crown;
        const float across = std::atan2(d.x, d.z);
        const float along = d.magnitude();
        h = polarStrands(across, along, 0.08f, 0.00035f, strandLength, fp, 131);
        const float az = face.azimuth(p);
        const float line = hairline(face, az, forehead, nape);
        // A ragged band at every edge; no gaps anywhere inside it.
        const float band = scalp ? 0.006f : 0.012f;
        auto edge = [&](float inside) {
            const float reach = inside + band * 0.8f * h.clump;
            return clamp01(reach / band * 1.4f - (1.0f - h.coverage) * 0.9f);
        };
        const float earGap = std::min((p - face.ear[0]).magnitude(), (p - face.ear[1]).magnitude()) - 0.028f;
        if (scalp || style == HairStyle::Short) {
            alpha = edge(std::min(p.y - line, earGap));
        } else {
            // The face stays open in front, below the fringe.
            const float face01 = smooth(1.25f, 0.95f, az);
            const float overFace = p.y - (forehead - 0.01f) + (1.0f - face01);
            const float open = face01 > 0 ? overFace : 1.0f;
            const float ends = p.y - tips;
            alpha = edge(std::min(open, ends));
        }
        // Darker near the roots, lighter towards the tips.
        const float toTips = smooth(0.05f, 0.25f, along);
        lum = (0.8f + 0.12f * toTips) * h.shade;
        return SurfaceSample{grey(clamp01(lum), alpha), h.height};
    };
}

} // namespace assetgen::paint
