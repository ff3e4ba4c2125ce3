/*
 * Validates a glTF accessor's description once, then reads its elements straight from the raw
 * buffer bytes. The constructor follows accessor, buffer view and buffer, and keeps only a
 * pointer, a stride and sizes; the model must therefore outlive this object with its buffers
 * unchanged. The floats and integers templates first call requireReals or requireUnsigned and then
 * fetch each component through real or whole, whose switches rely on that gate.
 */
#include "engine/render/GltfAccessor.h"

#include "engine/core/Object.h"

#include <cstring>

namespace engine {

GltfAccessor::GltfAccessor(const tinygltf::Model& model, int index, std::string what)
    : what_(std::move(what)) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        throw EngineError(what_ + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& acc = model.accessors[static_cast<std::size_t>(index)];
    const std::string name = what_ + ": accessor " + std::to_string(index);
    if (acc.sparse.isSparse) throw EngineError(what_ + ": sparse accessors are not supported");
    componentType_ = acc.componentType;
    // Signed component types stop here, so later code has just these four to tell apart.
    if (componentType_ != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        componentType_ != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        componentType_ != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        componentType_ != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw EngineError(what_ + ": unsupported component type " + std::to_string(componentType_));
    components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type));
    if (components_ <= 0) throw EngineError(what_ + ": unknown element type");
    componentSize_ = static_cast<std::size_t>(
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType_)));
    normalized_ = acc.normalized;
    count_ = acc.count;
    // first_ stays null and stride_ 0 in this case; the read loops run count_ times, so they never
    // touch either.
    if (count_ == 0) return; // nothing to read, so nothing to check

    if (acc.bufferView < 0 || static_cast<std::size_t>(acc.bufferView) >= model.bufferViews.size())
        throw EngineError(name + " has no buffer view");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
        throw EngineError(what_ + ": buffer view " + std::to_string(acc.bufferView) + " has no buffer");
    const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;

    // Every comparison subtracts from a size already known to be larger, so none can wrap.
    const std::size_t elementSize = componentSize_ * static_cast<std::size_t>(components_);
    // A byteStride of 0 means tightly packed elements: three floats give a stride of 12.
    stride_ = view.byteStride ? view.byteStride : elementSize;
    // The order matters, as each test makes the subtraction in a later one valid. The last needs
    // room for count_ - 1 strides plus one element, so the final element needs no padding after
    // it. With 28 bytes, 12-byte elements and a stride of 16, (28 - 12) / 16 = 1, so two elements
    // fit and three are refused.
    const bool fits = stride_ >= elementSize && view.byteOffset <= buffer.size() &&
                      view.byteLength <= buffer.size() - view.byteOffset &&
                      acc.byteOffset <= view.byteLength && elementSize <= view.byteLength - acc.byteOffset &&
                      count_ - 1 <= (view.byteLength - acc.byteOffset - elementSize) / stride_;
    if (!fits) throw EngineError(name + " reaches past its buffer");
    first_ = buffer.data() + view.byteOffset + acc.byteOffset;
}

std::optional<GltfAccessor> GltfAccessor::attribute(const tinygltf::Model& model,
                                                    const tinygltf::Primitive& prim, const char* name,
                                                    std::size_t vertexCount) {
    // A missing attribute is normal and gives nullopt; one that is present but malformed throws.
    auto it = prim.attributes.find(name);
    if (it == prim.attributes.end()) return std::nullopt;
    GltfAccessor a(model, it->second, name);
    // Callers use one vertex number for positions and attributes alike, so a shorter attribute
    // would be read past its end.
    if (a.count() != vertexCount)
        throw EngineError(std::string(name) + ": " + std::to_string(a.count()) + " values for " +
                          std::to_string(vertexCount) + " vertices");
    return a;
}

std::vector<std::uint32_t> GltfAccessor::triangleIndices(const tinygltf::Model& model,
                                                         const tinygltf::Primitive& prim,
                                                         std::size_t vertexCount) {
    std::vector<std::uint32_t> out;
    // A negative index means the primitive has no index accessor, and its vertices form triangles
    // in the order they are stored.
    if (prim.indices < 0) {
        // Keeps the cast in the loop from cutting off high bits.
        if (vertexCount > UINT32_MAX) throw EngineError("more vertices than 32-bit indices can address");
        out.reserve(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i)
            out.push_back(static_cast<std::uint32_t>(i));
    } else {
        const GltfAccessor idx(model, prim.indices, "indices");
        // integers() throws for float or normalized indices before the loop starts.
        for (const auto& [i] : idx.integers<1>()) {
            // Indices count from the primitive's own first vertex: with 4 vertices, 3 is the last
            // one accepted. A caller that merges primitives adds its offset afterwards.
            if (i >= vertexCount)
                throw EngineError("indices: index " + std::to_string(i) + " points past the " +
                                  std::to_string(vertexCount) + " vertices");
            out.push_back(i);
        }
    }
    // Checked for both branches, since unindexed vertices can also leave a partial triangle: 4
    // corners are refused, while 0 pass.
    if (out.size() % 3 != 0)
        throw EngineError("indices: " + std::to_string(out.size()) +
                          " corners are not a whole number of triangles");
    return out;
}

// Needs to refuse just one type, because the constructor has already limited the choice to four.
void GltfAccessor::requireReals() const {
    if (componentType_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw EngineError(what_ + ": must hold floats, or unsigned bytes or shorts");
}

void GltfAccessor::requireUnsigned(Widest widest) const {
    const bool ok = componentType_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                    componentType_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                    (widest == Widest::Int && componentType_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    // A normalized integer stands for a fraction, so reading it as an index or joint number would
    // be meaningless.
    if (!ok || normalized_)
        throw EngineError(what_ + ": must hold unsigned " +
                          (widest == Widest::Int ? "bytes, shorts or ints" : "bytes or shorts"));
}

float GltfAccessor::real(std::size_t i, std::size_t k) const {
    const unsigned char* p = at(i, k);
    switch (componentType_) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied rather than read through a float pointer, because nothing guarantees that offset
        // and stride leave the bytes aligned for a float.
        std::memcpy(&f, p, 4);
        return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        // Normalized 255 becomes 1 and 51 becomes 0.2; without the flag 51 stays 51.
        return normalized_ ? *p / 255.0f : static_cast<float>(*p);
    default: { // unsigned short: requireReals refused the rest
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized_ ? v / 65535.0f : static_cast<float>(v);
    }
    }
}

std::uint32_t GltfAccessor::whole(std::size_t i, std::size_t k) const {
    const unsigned char* p = at(i, k);
    switch (componentType_) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *p;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    default: { // unsigned int: requireUnsigned refused the rest
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

} // namespace engine
