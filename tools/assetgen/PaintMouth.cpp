#include "tools/assetgen/PaintFaceShape.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

Painter lipstickPainter(const PaintContext& context) {
    const Face face(context);
    return [face](const PaintPoint& pt) {
        const LipCoords l = face.lips(pt.position, pt.normal, pt.footprint);
        // Light, so that the lip colour tints it; the lips' fine lines show through a little.
        const float dx = std::fabs(pt.position.x - face.mouth.x);
        const float lines = ridge(std::fabs(std::fmod(dx, 0.0016f) - 0.0008f), 0.0004f, pt.footprint);
        const float sheen = 0.5f + 0.5f * noise(pt.position, 500.0f, 61);
        const float lum = (0.86f + 0.08f * sheen) * (1.0f - 0.08f * lines) * (1.0f - 0.5f * l.line);
        return SurfaceSample{grey(lum, clamp01(l.mask * 0.92f)), 0.00005f * (1.0f - lines) * l.mask};
    };
}

Painter innerMouthPainter(const PaintContext& context) {
    const Face face(context);
    return [face](const PaintPoint& pt) {
        const Vector3 p = pt.position, n = pt.normal;
        const float dy = p.y - face.mouth.y, depth = face.mouth.z - p.z;
        const float dx = std::fabs(p.x - face.mouth.x);
        // Pink flesh, darker the deeper into the mouth.
        const float papillae = 0.5f + 0.5f * noise(p, 1200.0f, 71) * resolvable(1 / 1200.0f, pt.footprint);
        Color c{0.78f, 0.42f, 0.42f, 1.0f};
        c = tint(c, Vector3{1, 1, 1} * (0.9f + 0.1f * papillae));
        float height = 0.00005f * papillae;
        // The tongue fills the floor of the mouth, redder, with a groove down its middle.
        const float tongue = smooth(-0.002f, -0.006f, dy) * smooth(0.2f, 0.5f, n.y);
        c = mix(c, Color{0.82f, 0.4f, 0.42f, 1.0f}, tongue);
        height -= 0.0004f * tongue * bump(dx, 0.002f);
        // Teeth: a row above and below the parting just behind the lips, split at each tooth.
        const float row = smooth(0.0005f, 0.0015f, std::fabs(dy)) * smooth(0.0095f, 0.008f, std::fabs(dy)) *
                          smooth(0.0f, 0.004f, depth) * smooth(0.03f, 0.022f, depth) *
                          smooth(face.mouthHalfWidth * 0.9f, face.mouthHalfWidth * 0.7f, dx) *
                          smooth(0.0f, 0.3f, n.z);
        // Where neighbouring teeth meet, from the middle outwards: incisors, canine, premolars.
        float gap = 0;
        for (float edge : {0.0f, 0.0085f, 0.015f, 0.0225f, 0.0295f})
            gap = std::max(gap, ridge(dx - edge, 0.0006f, pt.footprint));
        // The teeth further round the arch sit deeper in the shade.
        const float back = smooth(0.01f, 0.028f, dx);
        const Color tooth{0.93f, 0.91f, 0.85f, 1.0f};
        c = mix(c, tint(tooth, Vector3{1, 1, 1} * (1.0f - 0.4f * gap) * (1.0f - 0.2f * back)), row);
        height += row * (0.0003f - 0.0005f * gap);
        c = tint(c, Vector3{1, 1, 1} * mix(1.0f, 0.25f, smooth(0.015f, 0.045f, depth)));
        return SurfaceSample{c, height};
    };
}

} // namespace assetgen::paint
