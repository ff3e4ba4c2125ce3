#include "engine/render/GltfLoader.h"

#include "engine/core/Object.h"

#include <tiny_gltf.h>

#include <cstring>

namespace engine::GltfLoader {

namespace {
/// Reads element `i` of an accessor as `n` floats (normalised integers are scaled to 0..1).
void readFloats(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, int n, float* out) {
    const tinygltf::BufferView& view = model.bufferViews.at(static_cast<size_t>(acc.bufferView));
    const auto& data = model.buffers.at(static_cast<size_t>(view.buffer)).data;
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    const int count = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
    size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(compSize * count);
    const unsigned char* p = data.data() + view.byteOffset + acc.byteOffset + stride * i;
    if (p + compSize * count > data.data() + data.size()) throw EngineError("accessor reads past its buffer");
    for (int k = 0; k < n && k < count; ++k) {
        const unsigned char* c = p + compSize * k;
        switch (acc.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            std::memcpy(&out[k], c, 4);
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out[k] = acc.normalized ? *c / 255.0f : static_cast<float>(*c);
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, c, 2);
            out[k] = acc.normalized ? v / 65535.0f : static_cast<float>(v);
            break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, c, 4);
            out[k] = static_cast<float>(v);
            break;
        }
        default:
            throw EngineError("unsupported accessor component type");
        }
    }
}

const tinygltf::Accessor* attribute(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                                    const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? nullptr : &model.accessors.at(static_cast<size_t>(it->second));
}
} // namespace

std::shared_ptr<Mesh> load(const std::string& file) {
    tinygltf::TinyGLTF reader;
    tinygltf::Model model;
    std::string err, warn;
    bool binary = file.size() > 4 && file.substr(file.size() - 4) == ".glb";
    bool ok = binary ? reader.LoadBinaryFromFile(&model, &err, &warn, file)
                     : reader.LoadASCIIFromFile(&model, &err, &warn, file);
    if (!ok) throw EngineError("cannot read glTF '" + file + "': " + err);
    if (model.meshes.empty()) throw EngineError("glTF '" + file + "' has no mesh");
    auto mesh = std::make_shared<Mesh>();
    try {
        for (const tinygltf::Primitive& prim : model.meshes[0].primitives) {
            if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
            const tinygltf::Accessor* pos = attribute(model, prim, "POSITION");
            if (!pos) throw EngineError("a primitive has no positions");
            const tinygltf::Accessor* nrm = attribute(model, prim, "NORMAL");
            const tinygltf::Accessor* tex = attribute(model, prim, "TEXCOORD_0");
            const tinygltf::Accessor* col = attribute(model, prim, "COLOR_0");
            const tinygltf::Accessor* joints = attribute(model, prim, "JOINTS_0");
            const tinygltf::Accessor* weights = attribute(model, prim, "WEIGHTS_0");
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (size_t i = 0; i < pos->count; ++i) {
                float v[4] = {0, 0, 0, 1};
                // glTF is right-handed; mirroring x gives the left-handed world.
                readFloats(model, *pos, i, 3, v);
                mesh->vertices.push_back({-v[0], v[1], v[2]});
                if (nrm) {
                    readFloats(model, *nrm, i, 3, v);
                    mesh->normals.push_back({-v[0], v[1], v[2]});
                }
                if (tex) {
                    readFloats(model, *tex, i, 2, v);
                    mesh->uv.push_back({v[0], 1.0f - v[1]});
                }
                if (col) {
                    float c[4] = {1, 1, 1, 1};
                    readFloats(model, *col, i, 4, c);
                    mesh->colors.push_back({c[0], c[1], c[2], c[3]});
                }
                if (joints && weights) {
                    float j[4] = {0, 0, 0, 0}, w[4] = {0, 0, 0, 0};
                    readFloats(model, *joints, i, 4, j);
                    readFloats(model, *weights, i, 4, w);
                    BoneWeight bw;
                    for (int k = 0; k < 4; ++k) {
                        bw.boneIndex[static_cast<size_t>(k)] = static_cast<int>(j[k]);
                        bw.weight[static_cast<size_t>(k)] = w[k];
                    }
                    mesh->boneWeights.push_back(bw);
                }
            }
            if (prim.indices >= 0) {
                const tinygltf::Accessor& idx = model.accessors.at(static_cast<size_t>(prim.indices));
                for (size_t i = 0; i < idx.count; ++i) {
                    float f = 0;
                    readFloats(model, idx, i, 1, &f);
                    mesh->triangles.push_back(base + static_cast<std::uint32_t>(f));
                }
            } else {
                for (size_t i = 0; i < pos->count; ++i)
                    mesh->triangles.push_back(base + static_cast<std::uint32_t>(i));
            }
        }
        if (!model.skins.empty() && model.skins[0].inverseBindMatrices >= 0) {
            const tinygltf::Accessor& acc =
                model.accessors.at(static_cast<size_t>(model.skins[0].inverseBindMatrices));
            // Mirroring x on both sides: M' = S M S with S = diag(-1, 1, 1, 1).
            for (size_t i = 0; i < acc.count; ++i) {
                float f[16];
                readFloats(model, acc, i, 16, f);
                Matrix4x4 m;
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) {
                        float sign = ((r == 0) != (c == 0)) ? -1.0f : 1.0f;
                        m.m[c][r] = f[c * 4 + r] * sign;
                    }
                mesh->bindposes.push_back(m);
            }
        }
    } catch (const std::exception& e) {
        throw EngineError("glTF '" + file + "': " + e.what());
    }
    if (mesh->normals.empty()) mesh->recalculateNormals();
    mesh->validate();
    mesh->markModified();
    return mesh;
}

} // namespace engine::GltfLoader
