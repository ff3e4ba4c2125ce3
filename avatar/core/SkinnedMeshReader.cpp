/*
 * Loads a glTF model from a file or from memory and flattens the triangle primitives of its first
 * mesh into one skinned mesh. Both entry points hand the parsed model to meshOf, which first
 * collects the bones of the first skin and then adds the primitives one by one, since their joint
 * numbers are checked against that bone list. Each accessor passes through elements(), which
 * proves its byte range before any value is read. Positions, normals and bone offsets are mirrored
 * in x on the way, and failures surface as std::runtime_error naming the model.
 */
#include "avatar/core/SkinnedMeshReader.h"

#include <map>
#include <tiny_gltf.h>

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

namespace avatar {

namespace {

/// One accessor whose every element has been checked to lie inside its buffer view and buffer.
struct Elements {
    const char* what;
    // Points into the model's buffer, so the model must outlive this view. Stays null for an
    // accessor with no elements.
    const unsigned char* data = nullptr;
    // Bytes from the start of one element to the next, which is more than the element's size when
    // attributes are interleaved.
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int componentSize = 0;
    int components = 0;
    bool normalized = false;

    // Does no range check: callers keep i below `count` and k below `components`. With a stride of
    // 32 and 4-byte floats, component 1 of element 2 lies at byte 2 * 32 + 4 = 68.
    const unsigned char* at(size_t i, int k) const {
        return data + i * stride + static_cast<size_t>(k * componentSize);
    }
    /// Component k of element i as a float (normalized integers scaled to 0..1).
    float real(size_t i, int k) const {
        const unsigned char* p = at(i, k);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            // Copied bytewise, because a buffer offset need not be aligned for a float.
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            // A normalized byte of 51 gives 0.2 and 255 gives 1; without the flag, 51 stays 51.
            return normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : v;
        }
        default:
            // Only unsigned ints get here, as elements() refuses the remaining component types.
            return static_cast<float>(whole(i, k));
        }
    }
    /// Component k of element i of an unsigned integer accessor (see requireUnsigned).
    std::uint32_t whole(size_t i, int k) const {
        const unsigned char* p = at(i, k);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        default: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        }
    }
    /// Indices and joints are whole numbers: reading them through float would lose those above 2^24.
    void requireUnsigned(bool allowInt) const {
        const bool ok = componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                        componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                        (allowInt && componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
        // Normalized values stand for fractions, so they cannot serve as indices or joint numbers.
        if (!ok || normalized)
            throw std::runtime_error(std::string(what) + " must hold unsigned " +
                                     (allowInt ? "bytes, shorts or ints" : "bytes or shorts"));
    }
    void requireAtLeast(size_t vertices) const {
        // Surplus elements are accepted and simply not read.
        if (count < vertices)
            throw std::runtime_error(std::string(what) + " has " + std::to_string(count) + " elements for " +
                                     std::to_string(vertices) + " vertices");
    }
};

// Resolves accessor, buffer view and buffer in turn and throws with `what` in the message when a
// link is missing or the range does not fit. After it returns, at() is valid for every i below
// `count`.
Elements elements(const tinygltf::Model& model, int accessor, const char* what) {
    if (accessor < 0 || static_cast<size_t>(accessor) >= model.accessors.size())
        throw std::runtime_error(std::string(what) + " names no accessor");
    const tinygltf::Accessor& acc = model.accessors[static_cast<size_t>(accessor)];
    Elements e{what};
    e.count = acc.count;
    e.componentType = acc.componentType;
    e.normalized = acc.normalized;
    e.componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
    e.components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type));
    if (e.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw std::runtime_error(std::string(what) + " has the unsupported component type " +
                                 std::to_string(acc.componentType));
    if (e.components <= 0) throw std::runtime_error(std::string(what) + " has an unknown element type");
    // Must come before the range checks: `count - 1` would wrap for zero, and an empty accessor
    // needs no buffer view.
    if (e.count == 0) return e;
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size())
        throw std::runtime_error(std::string(what) + " has no buffer view");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
        throw std::runtime_error(std::string(what) + " has no buffer");
    const auto& buffer = model.buffers[static_cast<size_t>(view.buffer)].data;

    // Every comparison subtracts from a size already known to be larger, so none can wrap.
    const auto elementSize = static_cast<size_t>(e.componentSize * e.components);
    // A byteStride of 0 means tightly packed elements.
    e.stride = view.byteStride ? view.byteStride : elementSize;
    auto outside = [&] { return std::runtime_error(std::string(what) + " reaches past its buffer"); };
    if (e.stride < elementSize) throw outside();
    // The view must fit in the buffer before the accessor is measured against the view.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) throw outside();
    if (acc.byteOffset > view.byteLength || elementSize > view.byteLength - acc.byteOffset) throw outside();
    // Only the last element's start is multiplied by the stride, so the view may end right after
    // that element. With a view of 100 bytes, offset 4, and size and stride 12, (100 - 4 - 12) /
    // 12 = 7, so 8 elements fit and the last ends at byte 100.
    if ((e.count - 1) > (view.byteLength - acc.byteOffset - elementSize) / e.stride) throw outside();
    e.data = buffer.data() + view.byteOffset + acc.byteOffset;
    return e;
}

// Gives null for an absent attribute, and otherwise a pointer into the primitive's own map.
const int* attribute(const tinygltf::Primitive& prim, const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? nullptr : &it->second;
}

/// Appends one triangle primitive to `mesh`, checking all of it before anything is added.
void addPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, SkinnedMeshData& mesh) {
    const int* posIndex = attribute(prim, "POSITION");
    if (!posIndex) throw std::runtime_error("a primitive has no positions");
    const Elements pos = elements(model, *posIndex, "POSITION");
    const size_t vertices = pos.count;
    // An absent attribute is fine, but one that is present must cover every vertex.
    auto optional = [&](const char* name) -> std::optional<Elements> {
        const int* a = attribute(prim, name);
        if (!a) return std::nullopt;
        Elements e = elements(model, *a, name);
        e.requireAtLeast(vertices);
        return e;
    };
    const auto nrm = optional("NORMAL");
    const auto tex = optional("TEXCOORD_0");
    auto joints = optional("JOINTS_0");
    const auto weights = optional("WEIGHTS_0");
    // Ints are refused here because joints are stored in 16 bits below.
    if (joints) joints->requireUnsigned(false);

    std::vector<std::uint32_t> indices;
    if (prim.indices >= 0) {
        const Elements idx = elements(model, prim.indices, "indices");
        idx.requireUnsigned(true);
        indices.reserve(idx.count);
        for (size_t i = 0; i < idx.count; ++i) {
            const std::uint32_t v = idx.whole(i, 0);
            // Checked against this primitive's own count, before the base is added. Afterwards a
            // stray index could land on a vertex of another primitive unnoticed.
            if (v >= vertices)
                throw std::runtime_error("index " + std::to_string(v) + " points past the " +
                                         std::to_string(vertices) + " vertices");
            indices.push_back(v);
        }
    } else {
        // Without an index list the vertices form triangles in the order they are stored: 0, 1, 2,
        // then 3, 4, 5.
        for (size_t i = 0; i < vertices; ++i)
            indices.push_back(static_cast<std::uint32_t>(i));
    }
    if (indices.size() % 3 != 0)
        throw std::runtime_error(std::to_string(indices.size()) + " indices are not a multiple of 3");
    // Keeps the narrowing of `base` and the sum `base + i` further down within 32 bits.
    if (mesh.positions.size() + vertices > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("more vertices than 32-bit indices can address");

    // Joints and weights only mean something together, so one without the other is ignored.
    const bool skinned = joints && weights;
    std::vector<std::array<std::uint16_t, 4>> jointList;
    std::vector<std::array<float, 4>> weightList;
    if (skinned) {
        jointList.resize(vertices);
        weightList.resize(vertices);
        for (size_t i = 0; i < vertices; ++i)
            for (int k = 0; k < 4; ++k) {
                // Accessors with fewer than four components are filled up with joint 0 and weight
                // 0.
                const std::uint32_t j = k < joints->components ? joints->whole(i, k) : 0;
                const float w = k < weights->components ? weights->real(i, k) : 0.0f;
                // Joint numbers matter only where the weight is positive, so unused influences may
                // hold any number. In a model without a skin the bone list is empty, and any
                // positive weight is refused.
                if (w > 0 && j >= mesh.boneNames.size())
                    throw std::runtime_error("vertex " + std::to_string(i) + " is weighted to joint " +
                                             std::to_string(j) + ", which the skin does not have");
                jointList[i][static_cast<size_t>(k)] = static_cast<std::uint16_t>(j); // bytes or shorts
                weightList[i][static_cast<size_t>(k)] = w;
            }
    }

    // Taken before this primitive's vertices are appended. If the mesh already holds 24 vertices,
    // index 0 of the new primitive becomes 24.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    auto read = [](const Elements& e, size_t i, int n, float* out) {
        for (int k = 0; k < n; ++k)
            out[k] = k < e.components ? e.real(i, k) : 0.0f;
    };
    for (size_t i = 0; i < vertices; ++i) {
        float v[3];
        read(pos, i, 3, v);
        // Negating x turns glTF's right-handed axes into left-handed ones. The index order is
        // kept, so triangles wound counter-clockwise in the file are clockwise in the mirrored
        // space.
        mesh.positions.push_back({-v[0], v[1], v[2]});
        if (nrm) {
            read(*nrm, i, 3, v);
            mesh.normals.push_back({-v[0], v[1], v[2]});
        }
        if (tex) {
            read(*tex, i, 2, v);
            // Flips v, as glTF counts it from the top of the image: 0.25 becomes 0.75.
            mesh.uvs.push_back({v[0], 1.0f - v[1]});
        }
    }
    // Both lists are empty for an unskinned primitive, so nothing is added.
    mesh.joints.insert(mesh.joints.end(), jointList.begin(), jointList.end());
    mesh.weights.insert(mesh.weights.end(), weightList.begin(), weightList.end());
    for (std::uint32_t i : indices)
        mesh.indices.push_back(base + i);
}

// Reads the first mesh and the first skin; further ones are ignored. Bones have to be in place
// before the first addPrimitive call, which checks joints against them.
SkinnedMeshData meshOf(const tinygltf::Model& model, const std::string& name) {
    if (model.meshes.empty()) throw std::runtime_error("glTF '" + name + "' has no mesh");
    SkinnedMeshData mesh;
    try {
        if (!model.skins.empty()) {
            // glTF nodes list their children but not their parent, so the links are inverted once
            // here.
            std::map<int, int> parentOf;
            for (size_t n = 0; n < model.nodes.size(); ++n)
                for (int child : model.nodes[n].children)
                    parentOf[child] = static_cast<int>(n);
            for (int node : model.skins[0].joints) {
                // at() also catches a negative node number, which turns into a huge index when
                // cast. The exception is rethrown below with the model's name.
                const tinygltf::Node& joint = model.nodes.at(static_cast<size_t>(node));
                // Pushed in the skin's joint order, since the vertices' joint numbers are
                // positions in that list. The parent and position lists grow in step with it.
                mesh.boneNames.push_back(joint.name);
                auto parent = parentOf.find(node);
                mesh.boneParents.push_back(
                    parent == parentOf.end() ? "" : model.nodes.at(static_cast<size_t>(parent->second)).name);
                // glTF's right-handed axes mirrored in x, as the vertices are.
                const auto& t = joint.translation;
                // A joint without a translation gets the zero vector, which puts it at its
                // parent's origin.
                mesh.boneLocalPositions.push_back(t.size() == 3 ? engine::Vector3{-static_cast<float>(t[0]),
                                                                                  static_cast<float>(t[1]),
                                                                                  static_cast<float>(t[2])}
                                                                : engine::Vector3{});
            }
        }
        // Points, lines, strips and fans are skipped without an error, so a mesh made up of those
        // comes back with no vertices.
        for (const auto& prim : model.meshes[0].primitives)
            if (prim.mode == TINYGLTF_MODE_TRIANGLES) addPrimitive(model, prim, mesh);
    } catch (const std::exception& e) {
        throw std::runtime_error("glTF '" + name + "': " + e.what());
    }
    return mesh;
}

} // namespace

SkinnedMeshData SkinnedMeshReader::read(const std::string& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    // Goes by the exact lower-case ending; every other name is read as the JSON form.
    const bool binary = file.size() > 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, file);
    if (!ok) throw std::runtime_error("cannot read glTF '" + file + "': " + err);
    return meshOf(model, file);
}

// Recognises the binary form by its content, not by `name`, which serves only the error messages.
SkinnedMeshData SkinnedMeshReader::parse(std::string_view content, const std::string& name) {
    tinygltf::TinyGLTF loader;
    // Content from memory stands alone: its buffers are embedded, and it may open no file.
    tinygltf::FsCallbacks noFiles{};
    noFiles.FileExists = [](const std::string&, void*) { return false; };
    noFiles.ExpandFilePath = [](const std::string& path, void*) { return path; };
    noFiles.ReadWholeFile = [](std::vector<unsigned char>*, std::string* err, const std::string& path,
                               void*) {
        // Adds the refused path to the loader's error text, which ends up in the exception thrown
        // below.
        if (err) *err += "no file may be read: " + path + "\n";
        return false;
    };
    noFiles.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    };
    // Has to be set before loading, as the loader consults the callbacks while it resolves buffers
    // and images.
    loader.SetFsCallbacks(noFiles);
    // The loader takes the length as an unsigned int, so a longer text would be cut short by the
    // cast below.
    if (content.size() > std::numeric_limits<unsigned int>::max())
        throw std::runtime_error("glTF '" + name + "' is too large");
    tinygltf::Model model;
    std::string err, warn;
    const auto size = static_cast<unsigned int>(content.size());
    // Binary glTF starts with these four bytes. Content shorter than that gives a shorter view
    // instead of throwing, and goes to the JSON reader.
    const bool binary = content.substr(0, 4) == "glTF";
    const bool ok =
        binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                             reinterpret_cast<const unsigned char*>(content.data()), size)
               : loader.LoadASCIIFromString(&model, &err, &warn, content.data(), size, "");
    if (!ok) throw std::runtime_error("cannot read glTF '" + name + "': " + err);
    return meshOf(model, name);
}

} // namespace avatar
