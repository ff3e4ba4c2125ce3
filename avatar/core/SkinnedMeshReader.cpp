/*
 * Turns a glTF file, or glTF content in memory, into the skinned mesh of one slot. Both entry
 * points parse inside load and pass the model to meshOf, which takes the bones from the first skin
 * and then fills one level of detail per mesh through addPrimitive. The bones must come first,
 * since addPrimitive checks joint numbers against their count. Geometry and bone positions are
 * mirrored in x on the way, and failures are rethrown with the name of the source in front.
 */
#include "avatar/core/SkinnedMeshReader.h"

#include "engine/render/GltfAccessor.h"
#include "engine/render/GltfFile.h"

#include <array>
#include <limits>
#include <map>
#include <stdexcept>

namespace avatar {

namespace {

using engine::GltfAccessor;

/// Appends one triangle primitive to `mesh`, whose skin has `boneCount` bones, checking all of
/// it before anything is added.
void addPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, size_t boneCount,
                  SkinnedMeshGeometry& mesh) {
    auto posIndex = prim.attributes.find("POSITION");
    if (posIndex == prim.attributes.end()) throw std::runtime_error("a primitive has no positions");
    const GltfAccessor pos(model, posIndex->second, "POSITION");
    const size_t vertices = pos.count();
    const auto nrm = GltfAccessor::attribute(model, prim, "NORMAL", vertices);
    const auto tan = GltfAccessor::attribute(model, prim, "TANGENT", vertices);
    const auto tex = GltfAccessor::attribute(model, prim, "TEXCOORD_0", vertices);
    const auto joints = GltfAccessor::attribute(model, prim, "JOINTS_0", vertices);
    const auto weights = GltfAccessor::attribute(model, prim, "WEIGHTS_0", vertices);
    const std::vector<std::uint32_t> indices = GltfAccessor::triangleIndices(model, prim, vertices);
    // The largest index stored below is base + vertices - 1, so the sum of old and new vertices
    // must fit 32 bits.
    if (mesh.positions.size() + vertices > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("more vertices than 32-bit indices can address");

    std::vector<std::array<std::uint16_t, 4>> jointList;
    std::vector<std::array<float, 4>> weightList;
    // Joints without weights, or weights without joints, are ignored and leave both lists empty.
    if (joints && weights) {
        // Bytes or shorts, so every joint fits the 16 bits it is kept in.
        const auto j = joints->integers<4>(GltfAccessor::Widest::Short);
        weightList = weights->floats<4>();
        jointList.resize(vertices);
        for (size_t i = 0; i < vertices; ++i)
            for (size_t k = 0; k < 4; ++k) {
                // Only influences with weight are checked: with 20 bones, joint 25 at weight 0.1
                // throws, while joint 25 at weight 0 passes and is stored as 25. A model without a
                // skin has 0 bones, so any positive weight throws.
                if (weightList[i][k] > 0 && j[i][k] >= boneCount)
                    throw std::runtime_error("vertex " + std::to_string(i) + " is weighted to joint " +
                                             std::to_string(j[i][k]) + ", which the skin does not have");
                jointList[i][k] = static_cast<std::uint16_t>(j[i][k]);
            }
    }
    std::vector<std::array<float, 3>> normals;
    if (nrm) normals = nrm->floats<3>();
    std::vector<std::array<float, 2>> texcoords;
    if (tex) texcoords = tex->floats<2>();
    std::vector<std::array<float, 4>> tangents;
    if (tan) tangents = tan->floats<4>({0, 0, 0, 1});

    // Taken before the positions are appended, because indices count from the primitive's own
    // first vertex: with 100 vertices already in the mesh, index 3 becomes 103.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const auto& v : pos.floats<3>())
        mesh.positions.push_back({-v[0], v[1], v[2]});
    for (const auto& v : normals)
        mesh.normals.push_back({-v[0], v[1], v[2]});
    // glTF's w * cross(normal, tangent) points up the image; mirrored into our axes that cross
    // product turns round, so the same w makes w * cross(tangent, normal) point up: w stays.
    for (const auto& t : tangents)
        mesh.tangents.push_back({-t[0], t[1], t[2], t[3]});
    // glTF measures v from the top of the image; flipped here, 0.25 becomes 0.75.
    for (const auto& v : texcoords)
        mesh.uvs.push_back({v[0], 1.0f - v[1]});
    mesh.joints.insert(mesh.joints.end(), jointList.begin(), jointList.end());
    mesh.weights.insert(mesh.weights.end(), weightList.begin(), weightList.end());
    for (std::uint32_t i : indices)
        mesh.indices.push_back(base + i);
}

/// Per-vertex values that only some primitives bring would be read against the wrong vertices.
void requireEveryVertex(const SkinnedMeshGeometry& mesh) {
    // An array may be empty or complete. A primitive of 100 vertices with normals joined to one of
    // 50 without leaves 100 normals for 150 vertices, which throws. Weights are appended only
    // together with joints, so the joint count covers both.
    const size_t n = mesh.vertexCount();
    const std::pair<const char*, size_t> arrays[] = {{"NORMAL", mesh.normals.size()},
                                                     {"TANGENT", mesh.tangents.size()},
                                                     {"TEXCOORD_0", mesh.uvs.size()},
                                                     {"JOINTS_0 and WEIGHTS_0", mesh.joints.size()}};
    for (const auto& [what, count] : arrays)
        if (count != 0 && count != n)
            throw std::runtime_error(std::string(what) + " for some primitives only");
}

/// The parsed model, a parse failure named after `name`.
template <class Parse> tinygltf::Model load(const std::string& name, Parse parse) {
    try {
        return parse();
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read glTF '" + name + "': " + e.what());
    }
}

SkinnedMeshData meshOf(const tinygltf::Model& model, const std::string& name) {
    // Thrown outside the try below, which would put the name in front a second time.
    if (model.meshes.empty()) throw std::runtime_error("glTF '" + name + "' has no mesh");
    SkinnedMeshData mesh;
    try {
        if (!model.skins.empty()) {
            // glTF nodes list their children but not their parent, so the links are inverted
            // first.
            std::map<int, int> parentOf;
            for (size_t n = 0; n < model.nodes.size(); ++n)
                for (int child : model.nodes[n].children)
                    parentOf[child] = static_cast<int>(n);
            // The skin's joint order is kept because JOINTS_0 values are positions in this list,
            // and so index boneNames directly.
            for (int node : model.skins[0].joints) {
                const tinygltf::Node& joint = model.nodes.at(static_cast<size_t>(node));
                mesh.boneNames.push_back(joint.name);
                auto parent = parentOf.find(node);
                // The parent is looked up among all nodes, so the name recorded may be that of a
                // node outside the skin.
                mesh.boneParents.push_back(
                    parent == parentOf.end() ? "" : model.nodes.at(static_cast<size_t>(parent->second)).name);
                // glTF's right-handed axes mirrored in x, as the vertices are.
                const auto& t = joint.translation;
                mesh.boneLocalPositions.push_back(t.size() == 3 ? engine::Vector3{-static_cast<float>(t[0]),
                                                                                  static_cast<float>(t[1]),
                                                                                  static_cast<float>(t[2])}
                                                                : engine::Vector3{});
            }
        }
        // Each mesh of the file is one level of detail, the finest first, all on the one skin.
        for (size_t level = 0; level < model.meshes.size(); ++level) {
            // Level 0 fills the base part of mesh itself, and mesh n goes to coarserLevels[n - 1].
            // The reference holds for this round only, as the next emplace_back may move the
            // elements.
            SkinnedMeshGeometry& geometry = level == 0 ? mesh : mesh.coarserLevels.emplace_back();
            try {
                for (const auto& prim : model.meshes[level].primitives)
                    if (prim.mode == TINYGLTF_MODE_TRIANGLES)
                        addPrimitive(model, prim, mesh.boneNames.size(), geometry);
                // An empty coarser level would make the slot vanish at a distance.
                if (level > 0 && geometry.triangleCount() == 0) throw std::runtime_error("no triangles");
                // Checked once all primitives of the level are joined, since the counts only have
                // to agree then.
                requireEveryVertex(geometry);
            } catch (const std::exception& e) {
                // Level 0 errors pass on unlabelled; a coarser one ends up as "glTF 'name': level
                // 2: no triangles".
                if (level == 0) throw;
                throw std::runtime_error("level " + std::to_string(level) + ": " + e.what());
            }
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("glTF '" + name + "': " + e.what());
    }
    return mesh;
}

} // namespace

// The lambda delays the reading until load runs it inside its try, so a failure there is reported
// with the file name.
SkinnedMeshData SkinnedMeshReader::read(const std::string& file) {
    return meshOf(load(file, [&] { return engine::GltfFile::read(file); }), file);
}

// The name is used only in error messages.
SkinnedMeshData SkinnedMeshReader::parse(std::string_view content, const std::string& name) {
    return meshOf(load(name, [&] { return engine::GltfFile::parse(content); }), name);
}

} // namespace avatar
