#include "engine/render/GltfLoader.h"

#include "engine/core/Object.h"
#include "engine/render/GltfAccessor.h"
#include "engine/render/GltfFile.h"

#include <limits>

namespace engine::GltfLoader {

namespace {

/// The first mesh of a parsed model, validated whole before anything is computed from it.
std::shared_ptr<Mesh> meshOf(const tinygltf::Model& model) {
    if (model.meshes.empty()) throw EngineError("the file has no mesh");
    auto mesh = std::make_shared<Mesh>();
    for (const tinygltf::Primitive& prim : model.meshes[0].primitives) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
        if (!prim.attributes.count("POSITION")) throw EngineError("a primitive has no positions");
        const GltfAccessor pos(model, prim.attributes.at("POSITION"), "POSITION");
        const size_t n = pos.count();
        const auto nrm = GltfAccessor::attribute(model, prim, "NORMAL", n);
        const auto tan = GltfAccessor::attribute(model, prim, "TANGENT", n);
        const auto tex = GltfAccessor::attribute(model, prim, "TEXCOORD_0", n);
        const auto col = GltfAccessor::attribute(model, prim, "COLOR_0", n);
        const auto joints = GltfAccessor::attribute(model, prim, "JOINTS_0", n);
        const auto weights = GltfAccessor::attribute(model, prim, "WEIGHTS_0", n);
        const size_t base = mesh->vertices.size();
        if (n > std::numeric_limits<std::uint32_t>::max() - base)
            throw EngineError("more vertices than 32-bit indices can reach");
        const auto triangles = GltfAccessor::triangleIndices(model, prim, n);

        // glTF is right-handed; mirroring x gives the left-handed world.
        for (const auto& v : pos.floats<3>())
            mesh->vertices.push_back({-v[0], v[1], v[2]});
        if (nrm)
            for (const auto& v : nrm->floats<3>())
                mesh->normals.push_back({-v[0], v[1], v[2]});
        // glTF's w * cross(normal, tangent) points up the image; mirrored into our axes that cross
        // product turns round, so the same w makes w * cross(tangent, normal) point up: w stays.
        if (tan)
            for (const auto& t : tan->floats<4>({0, 0, 0, 1}))
                mesh->tangents.push_back({-t[0], t[1], t[2], t[3]});
        if (tex)
            for (const auto& v : tex->floats<2>())
                mesh->uv.push_back({v[0], 1.0f - v[1]});
        if (col)
            for (const auto& c : col->floats<4>({1, 1, 1, 1}))
                mesh->colors.push_back({c[0], c[1], c[2], c[3]});
        if (joints && weights) {
            const auto j = joints->integers<4>();
            const auto w = weights->floats<4>();
            for (size_t i = 0; i < n; ++i) {
                BoneWeight bw;
                for (size_t k = 0; k < 4; ++k) {
                    // Joints are 8 or 16 bits wide (or 32, refused past int's range).
                    if (j[i][k] > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
                        throw EngineError("JOINTS_0: joint " + std::to_string(j[i][k]) + " out of range");
                    bw.boneIndex[k] = static_cast<int>(j[i][k]);
                    bw.weight[k] = w[i][k];
                }
                mesh->boneWeights.push_back(bw);
            }
        }
        for (std::uint32_t index : triangles)
            mesh->triangles.push_back(static_cast<std::uint32_t>(base) + index);
    }
    if (!model.skins.empty() && model.skins[0].inverseBindMatrices >= 0) {
        const GltfAccessor acc(model, model.skins[0].inverseBindMatrices, "inverseBindMatrices");
        // Mirroring x on both sides: M' = S M S with S = diag(-1, 1, 1, 1).
        for (const auto& f : acc.floats<16>()) {
            Matrix4x4 m;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) {
                    float sign = ((r == 0) != (c == 0)) ? -1.0f : 1.0f;
                    m.m[c][r] = f[static_cast<size_t>(c * 4 + r)] * sign;
                }
            mesh->bindposes.push_back(m);
        }
    }
    // Tangents of some primitives only would be read against the wrong vertices.
    if (!mesh->tangents.empty() && mesh->tangents.size() != mesh->vertices.size())
        throw EngineError("TANGENT for some primitives only");
    // Normals are computed from the triangles, so the triangles are checked first.
    mesh->validate();
    if (mesh->normals.empty()) mesh->recalculateNormals();
    mesh->markModified();
    return mesh;
}

/// Parses and converts, every failure named after `name`.
template <class Parse> std::shared_ptr<Mesh> read(const std::string& name, Parse parse) {
    try {
        return meshOf(parse());
    } catch (const std::exception& e) {
        throw EngineError("glTF '" + name + "': " + e.what());
    }
}

} // namespace

std::shared_ptr<Mesh> load(const std::string& file) {
    return read(file, [&] { return GltfFile::read(file); });
}

std::shared_ptr<Mesh> loadFromMemory(const std::string& bytes, const std::string& name) {
    return read(name, [&] { return GltfFile::parse(bytes); });
}

} // namespace engine::GltfLoader
