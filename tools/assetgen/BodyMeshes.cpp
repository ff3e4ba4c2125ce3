#include "tools/assetgen/BodyShape.h"
#include "tools/assetgen/Polygonise.h"
#include "tools/assetgen/SlotBuild.h"
#include "tools/assetgen/SlotMeshes.h"

#include <cmath>
#include <set>
#include <tuple>

namespace assetgen {

using engine::Vector3;

namespace {

/// Triangles per part at level 0.
const std::map<int, size_t> PartBudget = {{Torso, 2200}, {Hands, 1600}, {Legs, 1200},
                                          {Feet, 600},   {Head, 1500},  {EyeLids, 300},
                                          {Mouth, 200},  {Nose, 220},   {Ears, 300}};

/// Moves a copy of a head part's vertices by `shape`, more the deeper inside its region they
/// lie: the seam, where the region ends, stays exactly where it was.
SlotMesh reshaped(const std::vector<SlotLevel>& levels, BodyPart part,
                  const std::function<Vector3(Vector3, float)>& shape) {
    const Region region = headPartRegion(part);
    SlotMesh out;
    for (SlotLevel level : levels) {
        // The seam: edges with a triangle on one side only, found by position since a vertex on
        // two charts has two copies.
        using Key = std::tuple<float, float, float>;
        auto key = [&](std::uint32_t v) {
            return Key{level.positions[v].x, level.positions[v].y, level.positions[v].z};
        };
        std::map<std::pair<Key, Key>, int> edgeUse;
        for (size_t i = 0; i < level.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                ++edgeUse[std::minmax(key(level.indices[i + k]), key(level.indices[i + (k + 1) % 3]))];
        std::set<Key> seam;
        for (const auto& [edge, n] : edgeUse)
            if (n == 1) {
                seam.insert(edge.first);
                seam.insert(edge.second);
            }
        std::vector<bool> moved(level.positions.size());
        for (size_t v = 0; v < level.positions.size(); ++v) {
            if (seam.count(key(static_cast<std::uint32_t>(v)))) continue;
            const float depth = -region(level.positions[v]);
            const float t = std::clamp(depth / 0.012f, 0.0f, 1.0f);
            const float w = t * t * (3 - 2 * t);
            if (w <= 0) continue;
            level.positions[v] = shape(level.positions[v], w);
            moved[v] = true;
        }
        // Moved vertices take the normals of their new faces.
        std::vector<Vector3> n(level.positions.size());
        for (size_t i = 0; i < level.indices.size(); i += 3) {
            const auto a = level.indices[i], b = level.indices[i + 1], c = level.indices[i + 2];
            const Vector3 f = Vector3::cross(level.positions[b] - level.positions[a],
                                             level.positions[c] - level.positions[a]);
            for (auto v : {a, b, c})
                n[v] += f;
        }
        // Copies of one position on two charts must keep one normal.
        std::map<std::tuple<float, float, float>, Vector3> byPosition;
        for (size_t v = 0; v < n.size(); ++v)
            byPosition[{level.positions[v].x, level.positions[v].y, level.positions[v].z}] += n[v];
        for (size_t v = 0; v < n.size(); ++v)
            if (moved[v])
                level.normals[v] =
                    byPosition[{level.positions[v].x, level.positions[v].y, level.positions[v].z}]
                        .normalized();
        level.computeTangents();
        out.levels.push_back(level);
    }
    return out;
}

} // namespace

std::vector<SlotSpec> bodySlots(bool female, const RigPose& rig) {
    const std::string sex = female ? "Female" : "Male";
    const Shape shape = bodyShape(female);
    TriMesh mesh = polygonise(shape, shape.bounds(), 0.004f);
    relax(mesh, shape, 2);
    cutBodyParts(mesh);
    const auto levels = decimateLevels(std::move(mesh), PartBudget);

    const SkinModel skinModel = SkinModel::human(female, rig);
    const NormalAt normal = [&shape](Vector3 p) { return shape.normal(p); };
    const SkinAt skin = [&skinModel](Vector3 p) { return skinModel.at(p); };
    const std::set<int> bodyParts{Torso, Hands, Legs, Feet};
    const std::set<int> headParts{Head, EyeLids, Mouth, Nose, Ears};
    const TexturedSurface body(levels, bodyParts, 512);
    const TexturedSurface head(levels, headParts, 512);

    std::vector<SlotSpec> out;
    for (int part = 0; part < PartCount; ++part) {
        const bool ofHead = headParts.count(part) > 0;
        SlotSpec s;
        s.name = sex + partSlotName(static_cast<BodyPart>(part));
        s.mesh.levels = slotLevels(levels, {part}, ofHead ? head : body, normal, skin);
        s.textureGroup = sex + (ofHead ? "Head" : "Body");
        s.paintsGroup = !ofHead;
        s.textureSize = 512;
        out.push_back(s);
    }
    SlotSpec face;
    face.name = sex + "Face";
    face.mesh.levels = slotLevels(levels, headParts, head, normal, skin);
    face.textureGroup = sex + "Head";
    face.textureSize = 512;
    out.push_back(face);

    // The elven ears have a small texture of their own.
    const TexturedSurface earsAlone(levels, {Ears}, 64);
    const auto ears = slotLevels(levels, {Ears}, earsAlone, normal, skin);
    SlotSpec elven;
    elven.name = sex + "Head_ElvenEars";
    // Drawn up and back into a point above the ear's middle.
    elven.mesh = reshaped(ears, Ears, [](Vector3 p, float w) {
        const float up = std::max(0.0f, p.y - 1.795f);
        return p + Vector3{(p.x < 0 ? -1.0f : 1.0f) * up * 0.5f, up * 1.4f, -up * 0.6f} * w;
    });
    elven.textureGroup = sex + "ElvenEars";
    elven.textureSize = 64;
    out.push_back(elven);

    if (!female) {
        const auto nose = slotLevels(levels, {Nose}, head, normal, skin);
        SlotSpec pig;
        pig.name = "MaleHead_PigNose";
        // A wide, flat snout: the tip pushed forward and flattened, the sides spread.
        pig.mesh = reshaped(nose, Nose, [](Vector3 p, float w) {
            const Vector3 centre{0, 1.785f, 0.11f};
            Vector3 q = centre + Vector3::scale(p - centre, {1.6f, 1.3f, 0.7f}) + Vector3{0, 0, 0.012f};
            return p + (q - p) * w;
        });
        pig.textureGroup = "MaleHead";
        pig.paintsGroup = false;
        pig.textureSize = 512;
        out.push_back(pig);
    }
    return out;
}

} // namespace assetgen
