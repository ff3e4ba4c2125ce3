#pragma once

#include <tiny_gltf.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gltfout {

/// Builds a glTF 2.0 model whose data lives in one buffer, for the project's asset generators:
/// each accessor gets a view of its own, aligned to four bytes.
class GltfBuilder {
public:
    explicit GltfBuilder(std::string generator) {
        model.asset.version = "2.0";
        model.asset.generator = std::move(generator);
    }

    tinygltf::Model model;

    /// Appends `bytes` of `data` as a new view and an accessor over it; returns the accessor.
    int addAccessor(const void* data, std::size_t bytes, int target, int componentType, std::size_t count,
                    int type) {
        while (buffer_.size() % 4)
            buffer_.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buffer_.size();
        v.byteLength = bytes;
        v.target = target;
        buffer_.insert(buffer_.end(), static_cast<const unsigned char*>(data),
                       static_cast<const unsigned char*>(data) + bytes);
        model.bufferViews.push_back(v);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(model.bufferViews.size() - 1);
        a.componentType = componentType;
        a.count = count;
        a.type = type;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    }

    /// A mesh of one triangle primitive; returns the mesh's index.
    int addTriangleMesh(const std::string& name, std::map<std::string, int> attributes, int indices) {
        tinygltf::Primitive prim;
        prim.attributes = std::move(attributes);
        prim.indices = indices;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        tinygltf::Mesh mesh;
        mesh.name = name;
        mesh.primitives.push_back(prim);
        model.meshes.push_back(mesh);
        return static_cast<int>(model.meshes.size() - 1);
    }

    /// Writes the model as a .gltf file (the buffer embedded when `embedBuffers`, else beside
    /// it), making the folder when needed.
    void write(const std::filesystem::path& file, bool embedBuffers) { writeFile(file, embedBuffers, false); }
    /// Writes the model as one binary .glb file, the buffer in its binary chunk, making the
    /// folder when needed.
    void writeBinary(const std::filesystem::path& file) { writeFile(file, false, true); }

private:
    void writeFile(const std::filesystem::path& file, bool prettyPrint, bool binary) {
        model.buffers.resize(1);
        model.buffers[0].data = buffer_;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        tinygltf::TinyGLTF writer;
        if (!writer.WriteGltfSceneToFile(&model, file.string(), false, true, prettyPrint, binary))
            throw std::runtime_error("cannot write " + file.string());
    }

    std::vector<unsigned char> buffer_;
};

} // namespace gltfout
