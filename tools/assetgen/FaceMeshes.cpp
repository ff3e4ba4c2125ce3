/*
 * Generates the separate face pieces: eyeballs, the inside of the mouth and, for the female,
 * lashes. Each slot gets three levels of detail, finest first, and each level is filled with
 * vertices and indices before its tangents are computed. Eyes and mouth are pairs of ellipsoids
 * fixed to bones, whereas the lashes are laid on the body's surface and take their skin weights
 * from it.
 */
#include "tools/assetgen/BodyShape.h"
#include "tools/assetgen/SlotMeshes.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace assetgen {

using engine::Vector2;
using engine::Vector3;

namespace {

/// Appends a latitude-longitude ellipsoid to `level`, its texture in the cell u in [u0, u0 + du]
/// (front, +z, in the cell's middle), rigidly on `bone`.
void addEllipsoid(SlotLevel& level, Vector3 centre, Vector3 radii, int rings, int segments, float u0,
                  float du, std::uint16_t bone) {
    // The level may already hold the other ellipsoid of the pair, so indices start after its
    // vertices.
    const auto base = static_cast<std::uint32_t>(level.positions.size());
    for (int r = 0; r <= rings; ++r) {
        const float lat = static_cast<float>(r) / rings;
        const float theta = (lat - 0.5f) * engine::Mathf::PI;
        // One column more than there are segments: the last repeats the first position with
        // another u, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float lon = static_cast<float>(s) / segments;
            const float phi = (lon - 0.5f) * 2.0f * engine::Mathf::PI;
            const Vector3 n{std::cos(theta) * std::sin(phi), std::sin(theta),
                            std::cos(theta) * std::cos(phi)};
            level.positions.push_back(centre + Vector3::scale(n, radii));
            // Dividing by the radii gives the true normal of a stretched sphere, so no radius may
            // be zero.
            level.normals.push_back(Vector3{n.x / radii.x, n.y / radii.y, n.z / radii.z}.normalized());
            // Keeps 2% of the cell free at each side. With u0 = 0.5 and du = 0.5, u runs from 0.51
            // to 0.99 and the front, lon = 0.5, lands on 0.75.
            level.uvs.push_back({u0 + du * (0.02f + 0.96f * lon), 0.02f + 0.96f * lat});
            Influence skin;
            skin.bones[0] = bone;
            skin.weights[0] = 1;
            level.skin.push_back(skin);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r * (segments + 1) + s);
            const std::uint32_t b = a + static_cast<std::uint32_t>(segments + 1);
            // At either pole a whole row falls on one point, so the triangle with two corners
            // there is omitted. 8 rings of 12 segments give 12 * 14 = 168 triangles.
            if (r > 0) level.indices.insert(level.indices.end(), {a, a + 1, b});
            if (r < rings - 1) level.indices.insert(level.indices.end(), {a + 1, b + 1, b});
        }
}

// The left one uses the left half of the texture and the right one, mirrored in x, the other half.
SlotSpec pairOfEllipsoids(const std::string& name, const RigPose& rig, Vector3 leftCentre, Vector3 radii,
                          const std::string& leftBone, const std::string& rightBone) {
    SlotSpec s;
    s.name = name;
    s.textureGroup = name;
    s.textureSize = 64;
    const int detail[3][2] = {{8, 12}, {6, 10}, {4, 8}};
    for (const auto& d : detail) {
        SlotLevel level;
        addEllipsoid(level, leftCentre, radii, d[0], d[1], 0, 0.5f,
                     static_cast<std::uint16_t>(rig.boneIndex(leftBone)));
        addEllipsoid(level, {-leftCentre.x, leftCentre.y, leftCentre.z}, radii, d[0], d[1], 0.5f, 0.5f,
                     static_cast<std::uint16_t>(rig.boneIndex(rightBone)));
        level.computeTangents();
        s.mesh.levels.push_back(level);
    }
    return s;
}

/// Lashes: a thin double-sided fringe along each upper lid, standing off the skin.
SlotSpec eyelashes(const RigPose& rig) {
    // The same solid the female body is made from, so the roots land on its lids.
    const Shape head = bodyShape(true);
    const SkinModel skinModel = SkinModel::human(true, rig);
    const FaceLayout face = faceLayout();
    SlotSpec s;
    s.name = "FemaleEyelash";
    s.textureGroup = s.name;
    for (int segments : {10, 6, 4}) {
        SlotLevel level;
        for (int side = 0; side < 2; ++side) {
            const float sx = side == 0 ? 1.0f : -1.0f;
            const Vector3 eye{face.leftEye.x * sx, face.leftEye.y, face.leftEye.z};
            for (int i = 0; i <= segments; ++i) {
                const float t = static_cast<float>(i) / segments;
                // Runs from -1.1 to 1.1 radians, which puts the outermost roots about 0.012 to
                // each side of the eye's centre.
                const float a = (t - 0.5f) * 2.2f;
                // On the lid's front, just above the eye's middle line.
                Vector3 root = eye + Vector3{std::sin(a) * 0.0135f, 0.004f + 0.002f * std::cos(a), 0.02f};
                root = head.project(root);
                const Vector3 out = head.normal(root);
                root += out * 0.0008f;
                const Vector3 tip = root + (out * 0.6f + Vector3::up()).normalized() * 0.005f;
                for (const Vector3& p : {root, tip}) {
                    level.positions.push_back(p);
                    level.normals.push_back(out);
                    level.uvs.push_back({0.02f + 0.46f * t + 0.5f * side, p == root ? 0.1f : 0.9f});
                    // Root and tip both take the weights of the skin point under the root, with
                    // the small lift undone, so a lash moves with its lid without bending.
                    level.skin.push_back(skinModel.at(root - out * 0.0008f));
                }
            }
            // This side's vertices are the last ones added. With 10 segments a side has 22, so the
            // second starts at 44 - 22 = 22; even offsets are roots, odd ones tips.
            const auto base = static_cast<std::uint32_t>(level.positions.size() - 2 * (segments + 1));
            for (int i = 0; i < segments; ++i) {
                const std::uint32_t a = base + static_cast<std::uint32_t>(2 * i);
                // Both faces, so the fringe shows from above and below.
                level.indices.insert(level.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
                level.indices.insert(level.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
            }
        }
        level.computeTangents();
        s.mesh.levels.push_back(level);
    }
    return s;
}

} // namespace

// The two mouth ellipsoids sit at x = -0.012 and 0.012 with a half width of 0.016, so they overlap
// in the middle and form one pocket. Both hang on the same bone.
std::vector<SlotSpec> faceSlots(bool female, const RigPose& rig) {
    const std::string sex = female ? "Female" : "Male";
    const FaceLayout face = faceLayout();
    const float r = face.eyeRadius;
    std::vector<SlotSpec> out;
    out.push_back(pairOfEllipsoids(sex + "Eyes", rig, face.leftEye, {r, r, r}, "LeftEye", "RightEye"));
    // The inside of the mouth: a small dark pocket behind the lips, on the jaw.
    out.push_back(pairOfEllipsoids(sex + "InnerMouth", rig, {-0.012f, 1.739f, 0.07f}, {0.016f, 0.009f, 0.02f},
                                   "Mandible", "Mandible"));
    if (female) out.push_back(eyelashes(rig));
    return out;
}

} // namespace assetgen
