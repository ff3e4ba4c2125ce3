#include "engine/render/GltfLoader.h"

#include "engine/core/Object.h"

#include <tiny_gltf.h>

#include <cstring>
#include <limits>
#include <optional>

namespace engine::GltfLoader {

namespace {

/// One accessor's elements, checked once to lie inside their buffer, so that reading any
/// element below `count` stays in bounds.
class Elements {
public:
    Elements(const tinygltf::Model& model, int index, const std::string& what) : what_(what) {
        if (index < 0 || static_cast<size_t>(index) >= model.accessors.size())
            throw EngineError(what + ": no accessor " + std::to_string(index));
        const tinygltf::Accessor& acc = model.accessors[static_cast<size_t>(index)];
        if (acc.sparse.isSparse) throw EngineError(what + ": sparse accessors are not supported");
        if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size())
            throw EngineError(what + ": accessor " + std::to_string(index) + " has no buffer view");
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
            throw EngineError(what + ": buffer view " + std::to_string(acc.bufferView) + " has no buffer");
        const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
        const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
        const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
        if (compSize <= 0 || components <= 0) throw EngineError(what + ": unsupported accessor type");
        componentType_ = acc.componentType;
        components_ = components;
        compSize_ = static_cast<size_t>(compSize);
        normalized_ = acc.normalized;
        count_ = acc.count;
        const size_t elementSize = compSize_ * static_cast<size_t>(components);
        stride_ = view.byteStride ? view.byteStride : elementSize;
        // Every sum and product below is checked against the buffer before it can wrap.
        const size_t size = data.size();
        const size_t start = view.byteOffset + acc.byteOffset;
        const bool fits = view.byteOffset <= size && acc.byteOffset <= size - view.byteOffset &&
                          (count_ == 0 || ((count_ - 1) <= (size - start) / stride_ &&
                                           elementSize <= size - start - (count_ - 1) * stride_));
        if (!fits)
            throw EngineError(what + ": accessor " + std::to_string(index) +
                              " reads past the end of its buffer");
        first_ = data.data() + start;
    }

    size_t count() const { return count_; }

    /// Element `i` as `n` floats (normalised integers scaled to 0..1); missing components stay.
    void floats(size_t i, int n, float* out) const {
        const unsigned char* p = at(i);
        for (int k = 0; k < n && k < components_; ++k) {
            const unsigned char* c = p + compSize_ * static_cast<size_t>(k);
            switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                std::memcpy(&out[k], c, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[k] = normalized_ ? *c / 255.0f : static_cast<float>(*c);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                out[k] = normalized_ ? integer(c) / 65535.0f : static_cast<float>(integer(c));
                break;
            default:
                throw EngineError(what_ + ": unsupported component type " + std::to_string(componentType_));
            }
        }
    }

    /// Element `i` as `n` whole numbers (indices, joints): unsigned integer components only, so
    /// that no index passes through a float and loses its low bits.
    void integers(size_t i, int n, std::uint32_t* out) const {
        if (componentType_ != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            componentType_ != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            componentType_ != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            throw EngineError(what_ + ": must be unsigned integers, got component type " +
                              std::to_string(componentType_));
        const unsigned char* p = at(i);
        for (int k = 0; k < n && k < components_; ++k)
            out[k] = integer(p + compSize_ * static_cast<size_t>(k));
    }

private:
    const unsigned char* at(size_t i) const {
        if (i >= count_)
            throw EngineError(what_ + ": element " + std::to_string(i) + " past the accessor's end");
        return first_ + stride_ * i;
    }
    std::uint32_t integer(const unsigned char* c) const {
        switch (compSize_) {
        case 1:
            return *c;
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, c, 2);
            return v;
        }
        default: {
            std::uint32_t v;
            std::memcpy(&v, c, 4);
            return v;
        }
        }
    }

    std::string what_;
    const unsigned char* first_ = nullptr;
    size_t count_ = 0, stride_ = 0, compSize_ = 0;
    int componentType_ = 0, components_ = 0;
    bool normalized_ = false;
};

/// The attribute's elements, one per vertex, or nothing when the primitive lacks it.
std::optional<Elements> attribute(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                                  const char* name, size_t vertexCount) {
    auto it = prim.attributes.find(name);
    if (it == prim.attributes.end()) return std::nullopt;
    Elements e(model, it->second, name);
    if (e.count() != vertexCount)
        throw EngineError(std::string(name) + ": " + std::to_string(e.count()) + " values for " +
                          std::to_string(vertexCount) + " vertices");
    return e;
}

/// The first mesh of a parsed model, validated whole before anything is computed from it.
std::shared_ptr<Mesh> meshOf(const tinygltf::Model& model) {
    if (model.meshes.empty()) throw EngineError("the file has no mesh");
    auto mesh = std::make_shared<Mesh>();
    for (const tinygltf::Primitive& prim : model.meshes[0].primitives) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
        if (!prim.attributes.count("POSITION")) throw EngineError("a primitive has no positions");
        const Elements pos(model, prim.attributes.at("POSITION"), "POSITION");
        const size_t n = pos.count();
        const auto nrm = attribute(model, prim, "NORMAL", n);
        const auto tex = attribute(model, prim, "TEXCOORD_0", n);
        const auto col = attribute(model, prim, "COLOR_0", n);
        const auto tan = attribute(model, prim, "TANGENT", n);
        const auto joints = attribute(model, prim, "JOINTS_0", n);
        const auto weights = attribute(model, prim, "WEIGHTS_0", n);
        const size_t base = mesh->vertices.size();
        if (n > std::numeric_limits<std::uint32_t>::max() - base)
            throw EngineError("more vertices than 32-bit indices can reach");
        for (size_t i = 0; i < n; ++i) {
            float v[4] = {0, 0, 0, 1};
            // glTF is right-handed; mirroring x gives the left-handed world.
            pos.floats(i, 3, v);
            mesh->vertices.push_back({-v[0], v[1], v[2]});
            if (nrm) {
                nrm->floats(i, 3, v);
                mesh->normals.push_back({-v[0], v[1], v[2]});
            }
            if (tan) {
                // Mirrored like the normals; w carries over, as the engine's bitangent is
                // cross(tangent, normal) * w, the mirror image of glTF's cross(normal, tangent) * w.
                float t[4] = {0, 0, 0, 1};
                tan->floats(i, 4, t);
                mesh->tangents.push_back({-t[0], t[1], t[2], t[3] < 0.0f ? -1.0f : 1.0f});
            }
            if (tex) {
                tex->floats(i, 2, v);
                mesh->uv.push_back({v[0], 1.0f - v[1]});
            }
            if (col) {
                float c[4] = {1, 1, 1, 1};
                col->floats(i, 4, c);
                mesh->colors.push_back({c[0], c[1], c[2], c[3]});
            }
            if (joints && weights) {
                std::uint32_t j[4] = {0, 0, 0, 0};
                float w[4] = {0, 0, 0, 0};
                joints->integers(i, 4, j);
                weights->floats(i, 4, w);
                BoneWeight bw;
                for (size_t k = 0; k < 4; ++k) {
                    // Joints are 8 or 16 bits wide (or 32, refused past int's range).
                    if (j[k] > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
                        throw EngineError("JOINTS_0: joint " + std::to_string(j[k]) + " out of range");
                    bw.boneIndex[k] = static_cast<int>(j[k]);
                    bw.weight[k] = w[k];
                }
                mesh->boneWeights.push_back(bw);
            }
        }
        if (prim.indices >= 0) {
            const Elements idx(model, prim.indices, "indices");
            for (size_t i = 0; i < idx.count(); ++i) {
                std::uint32_t index = 0;
                idx.integers(i, 1, &index);
                if (index >= n)
                    throw EngineError("indices: index " + std::to_string(index) + " past the primitive's " +
                                      std::to_string(n) + " vertices");
                mesh->triangles.push_back(static_cast<std::uint32_t>(base) + index);
            }
        } else {
            for (size_t i = 0; i < n; ++i)
                mesh->triangles.push_back(static_cast<std::uint32_t>(base + i));
        }
    }
    if (!model.skins.empty() && model.skins[0].inverseBindMatrices >= 0) {
        const Elements acc(model, model.skins[0].inverseBindMatrices, "inverseBindMatrices");
        // Mirroring x on both sides: M' = S M S with S = diag(-1, 1, 1, 1).
        for (size_t i = 0; i < acc.count(); ++i) {
            float f[16] = {};
            acc.floats(i, 16, f);
            Matrix4x4 m;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) {
                    float sign = ((r == 0) != (c == 0)) ? -1.0f : 1.0f;
                    m.m[c][r] = f[c * 4 + r] * sign;
                }
            mesh->bindposes.push_back(m);
        }
    }
    // Normals are computed from the triangles, so the triangles are checked first.
    mesh->validate();
    if (mesh->normals.empty()) mesh->recalculateNormals();
    mesh->markModified();
    return mesh;
}

/// Parses and converts, every failure named after `name`.
template <class Parse> std::shared_ptr<Mesh> read(const std::string& name, Parse parse) {
    tinygltf::TinyGLTF reader;
    tinygltf::Model model;
    std::string err, warn;
    try {
        if (!parse(reader, model, err, warn)) throw EngineError(err.empty() ? "not a glTF file" : err);
        return meshOf(model);
    } catch (const std::exception& e) {
        throw EngineError("glTF '" + name + "': " + e.what());
    }
}

bool isBinary(const std::string& bytes) {
    return bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
}

} // namespace

std::shared_ptr<Mesh> load(const std::string& file) {
    const bool binary = file.size() > 4 && file.substr(file.size() - 4) == ".glb";
    return read(file,
                [&](tinygltf::TinyGLTF& reader, tinygltf::Model& model, std::string& err, std::string& warn) {
                    return binary ? reader.LoadBinaryFromFile(&model, &err, &warn, file)
                                  : reader.LoadASCIIFromFile(&model, &err, &warn, file);
                });
}

std::shared_ptr<Mesh> loadFromMemory(const std::string& bytes, const std::string& name) {
    return read(
        name, [&](tinygltf::TinyGLTF& reader, tinygltf::Model& model, std::string& err, std::string& warn) {
            // Bytes in memory have no folder: buffers must be embedded, no file is ever opened.
            tinygltf::FsCallbacks noFiles{};
            noFiles.FileExists = [](const std::string&, void*) { return false; };
            noFiles.ExpandFilePath = [](const std::string& path, void*) { return path; };
            noFiles.ReadWholeFile = [](std::vector<unsigned char>*, std::string* e, const std::string& path,
                                       void*) {
                if (e) *e += "external file '" + path + "' is not read for a glTF in memory\n";
                return false;
            };
            noFiles.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&,
                                        void*) { return false; };
            reader.SetFsCallbacks(noFiles);
            const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
            if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
                err = "larger than 4 GB";
                return false;
            }
            const auto size = static_cast<unsigned int>(bytes.size());
            return isBinary(bytes) ? reader.LoadBinaryFromMemory(&model, &err, &warn, data, size)
                                   : reader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, "");
        });
}

} // namespace engine::GltfLoader
