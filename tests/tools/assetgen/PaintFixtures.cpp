/*
 * Supplies the two inputs the painter tests share: a UV-mapped ellipsoid to bake onto, and a table
 * of named bone positions for painters to look up. The mesh is built as a latitude and longitude
 * grid, then indexed, and gets its tangents last, once positions, normals, uvs and indices are all
 * in place. The rig is plain data in metres, with +y up, the front at +z and the left side at
 * negative x.
 */
#include "tests/tools/assetgen/PaintFixtures.h"

#include <cmath>

namespace assetgen::testing {

using engine::Vector2;
using engine::Vector3;

BakeMesh ellipsoid(Vector3 centre, Vector3 radii, UvSquare square, int rings, int segments) {
    constexpr float Pi = 3.14159265f;
    BakeMesh m;
    // Both loops include their end value, so the grid has (rings + 1) * (segments + 1) vertices,
    // 25 * 49 = 1225 by default. The seam column is stored twice, with u = 0 and u = 1; sharing it
    // would make the last quads run backwards across the whole texture. Both counts must be at
    // least 1, as they divide.
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float lat = (0.5f - v) * Pi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float lon = (u - 0.5f) * 2.0f * Pi; // 0 faces +z
            const Vector3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            m.positions.push_back(centre + Vector3::scale(n, radii));
            // Normals of a stretched sphere scale by the inverse radii, so a flattened axis gets
            // the steeper normal. No radius may be zero.
            m.normals.push_back(Vector3{n.x / radii.x, n.y / radii.y, n.z / radii.z}.normalized());
            m.uvs.push_back(Vector2{square.u0 + u * square.size, square.v0 + v * square.size});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row is segments + 1 vertices long: with 48 segments, r = 1 and s = 2 give a = 51
            // and b = 100, the vertex one ring below.
            const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
            const auto b = a + static_cast<std::uint32_t>(segments + 1);
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    computeTangents(m);
    return m;
}

PaintContext humanRig() {
    PaintContext c;
    const std::pair<const char*, Vector3> centre[] = {
        {"Global", {0, 0, 0}},
        {"Hips", {0, 1.05f, 0}},
        {"LowerBack", {0, 1.15f, 0}},
        {"BellyAdjust", {0, 1.14f, 0.1f}},
        {"Spine", {0, 1.3f, 0}},
        {"Spine1", {0, 1.45f, 0}},
        {"Neck", {0, 1.62f, 0}},
        {"Head", {0, 1.7f, 0}},
        {"HeadAdjust", {0, 1.8f, 0}},
        {"Mandible", {0, 1.76f, 0}},
        {"MandibleAdjust", {0, 1.71f, 0.05f}},
        {"NoseBaseAdjust", {0, 1.775f, 0.1f}},
        {"NoseMiddleAdjust", {0, 1.8f, 0.1f}},
        {"NoseTopAdjust", {0, 1.83f, 0.095f}},
        {"UpperLipsAdjust", {0, 1.75f, 0.09f}},
        {"LipsSuperiorAdjust", {0, 1.745f, 0.092f}},
        {"LipsInferiorAdjust", {0, 1.728f, 0.09f}},
    };
    for (const auto& [name, p] : centre)
        c.bones[name] = p;
    // Paired bones by their left position; the right one mirrors it across x = 0.
    const std::pair<const char*, Vector3> paired[] = {
        {"Eye", {-0.035f, 1.82f, 0.08f}},
        {"EarAdjust", {-0.09f, 1.8f, 0}},
        {"NoseAdjust", {-0.015f, 1.775f, 0.095f}},
        {"LipsAdjust", {-0.03f, 1.738f, 0.085f}},
        {"CheekAdjust", {-0.05f, 1.78f, 0.07f}},
        {"LowCheekAdjust", {-0.05f, 1.75f, 0.06f}},
        {"EyebrowLowAdjust", {-0.02f, 1.85f, 0.09f}},
        {"EyebrowMiddleAdjust", {-0.04f, 1.855f, 0.088f}},
        {"EyebrowUpAdjust", {-0.06f, 1.85f, 0.08f}},
        {"OuterBreast", {-0.09f, 1.42f, 0.09f}},
        {"Shoulder", {-0.03f, 1.55f, 0}},
        {"Arm", {-0.18f, 1.55f, 0}},
        {"ForeArm", {-0.46f, 1.55f, 0}},
        {"Hand", {-0.72f, 1.55f, 0}},
        {"UpLeg", {-0.1f, 1.0f, 0}},
        {"Leg", {-0.1f, 0.55f, 0}},
        {"Foot", {-0.1f, 0.08f, 0}},
        {"ToeBase", {-0.1f, 0.02f, 0.12f}},
    };
    for (const auto& [name, p] : paired) {
        c.bones[std::string("Left") + name] = p;
        // Only x changes sign: LeftEye at -0.035 gives RightEye at 0.035.
        c.bones[std::string("Right") + name] = {-p.x, p.y, p.z};
    }
    c.bones["Ponytail01"] = {0, 1.69f, -0.135f};
    c.bones["Ponytail02"] = {0, 1.56f, -0.15f};
    c.bones["Ponytail03"] = {0, 1.43f, -0.155f};
    return c;
}

} // namespace assetgen::testing
