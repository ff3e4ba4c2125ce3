#include "avatar/core/SkinnedMeshReader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace avatar {

namespace {

float component(const unsigned char* p, int type, bool normalized) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? *p / 255.0f : *p;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
    }
    default:
        throw std::runtime_error("unsupported accessor component type " + std::to_string(type));
    }
}

/// Element `i` of an accessor as up to `n` floats.
void readAccessor(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, int n, float* out) {
    if (i >= acc.count) throw std::runtime_error("accessor read past its end");
    const auto& view = model.bufferViews.at(static_cast<size_t>(acc.bufferView));
    const auto& buffer = model.buffers.at(static_cast<size_t>(view.buffer));
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
    const int count = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type));
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(compSize * count);
    const size_t offset = view.byteOffset + acc.byteOffset + i * stride;
    if (offset + static_cast<size_t>(compSize * count) > buffer.data.size())
        throw std::runtime_error("accessor reaches past its buffer");
    for (int k = 0; k < n && k < count; ++k)
        out[k] = component(buffer.data.data() + offset + static_cast<size_t>(k * compSize), acc.componentType,
                           acc.normalized);
}

const tinygltf::Accessor* attribute(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                                    const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? nullptr : &model.accessors.at(static_cast<size_t>(it->second));
}

} // namespace

SkinnedMeshData SkinnedMeshReader::read(const std::string& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    const bool binary = file.size() > 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, file);
    if (!ok) throw std::runtime_error("cannot read glTF '" + file + "': " + err);
    if (model.meshes.empty()) throw std::runtime_error("glTF '" + file + "' has no mesh");

    SkinnedMeshData mesh;
    try {
        if (!model.skins.empty())
            for (int node : model.skins[0].joints)
                mesh.boneNames.push_back(model.nodes.at(static_cast<size_t>(node)).name);
        for (const auto& prim : model.meshes[0].primitives) {
            if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
            const auto* pos = attribute(model, prim, "POSITION");
            if (!pos) throw std::runtime_error("a primitive has no positions");
            const auto* nrm = attribute(model, prim, "NORMAL");
            const auto* tex = attribute(model, prim, "TEXCOORD_0");
            const auto* joints = attribute(model, prim, "JOINTS_0");
            const auto* weights = attribute(model, prim, "WEIGHTS_0");
            const auto base = static_cast<std::uint32_t>(mesh.positions.size());
            for (size_t i = 0; i < pos->count; ++i) {
                float v[4] = {0, 0, 0, 0};
                readAccessor(model, *pos, i, 3, v);
                mesh.positions.push_back({-v[0], v[1], v[2]});
                if (nrm) {
                    readAccessor(model, *nrm, i, 3, v);
                    mesh.normals.push_back({-v[0], v[1], v[2]});
                }
                if (tex) {
                    readAccessor(model, *tex, i, 2, v);
                    mesh.uvs.push_back({v[0], 1.0f - v[1]});
                }
                if (joints && weights) {
                    float j[4] = {0, 0, 0, 0}, w[4] = {0, 0, 0, 0};
                    readAccessor(model, *joints, i, 4, j);
                    readAccessor(model, *weights, i, 4, w);
                    std::array<std::uint16_t, 4> ji{};
                    std::array<float, 4> wi{};
                    for (size_t k = 0; k < 4; ++k) {
                        if (w[k] > 0 && j[k] >= static_cast<float>(mesh.boneNames.size()))
                            throw std::runtime_error(
                                "a vertex is weighted to a joint the skin does not have");
                        ji[k] = static_cast<std::uint16_t>(j[k]);
                        wi[k] = w[k];
                    }
                    mesh.joints.push_back(ji);
                    mesh.weights.push_back(wi);
                }
            }
            if (prim.indices >= 0) {
                const auto& idx = model.accessors.at(static_cast<size_t>(prim.indices));
                for (size_t i = 0; i < idx.count; ++i) {
                    float f = 0;
                    readAccessor(model, idx, i, 1, &f);
                    if (f >= static_cast<float>(pos->count))
                        throw std::runtime_error("an index points past the vertices");
                    mesh.indices.push_back(base + static_cast<std::uint32_t>(f));
                }
            } else {
                for (size_t i = 0; i < pos->count; ++i)
                    mesh.indices.push_back(base + static_cast<std::uint32_t>(i));
            }
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("glTF '" + file + "': " + e.what());
    }
    return mesh;
}

} // namespace avatar
