/*
 * Collects the pieces of a glTF document while growing the single binary buffer they point into.
 * Numbers and pictures pass through view(), which copies the bytes and records where they lie; the
 * accessor or image then refers to that view by index. finish() comes last, since it records the
 * final length and moves the bytes out.
 */
#include "avatar/export/GltfBuffers.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <stdexcept>

namespace avatar {

namespace {

constexpr int Float = 5126, UnsignedShort = 5123, UnsignedInt = 5125;

} // namespace

// Indexing creates the array on first use, so the first item gets index 0. glTF items refer to
// each other by these indices, so items are only ever appended.
int GltfBuffers::add(const char* array, engine::Json item) {
    engine::Json& list = doc_[array];
    list.push_back(std::move(item));
    return static_cast<int>(list.size() - 1);
}

int GltfBuffers::view(const void* data, size_t bytes, int target) {
    // Every view starts on a 4-byte boundary, which suits each component type.
    bin_.resize((bin_.size() + 3) & ~size_t{3}, 0);
    // Taken after the padding: with 6 bytes already stored, the buffer grows to 8 and the view
    // starts at 8.
    const size_t offset = bin_.size();
    bin_.resize(offset + bytes);
    // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (bytes) std::memcpy(bin_.data() + offset, data, bytes);
    engine::Json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
    if (target != NoTarget) v["target"] = target;
    return add("bufferViews", std::move(v));
}

// `count` is in elements, not numbers: 30 floats as VEC3 are 10 elements. It is written as given,
// so the caller must keep it in step with the data.
int GltfBuffers::accessorOf(const void* data, size_t bytes, int componentType, size_t count, const char* type,
                            int target, engine::Json min, engine::Json max) {
    engine::Json a = {{"bufferView", view(data, bytes, target)},
                      {"componentType", componentType},
                      {"count", count},
                      {"type", type}};
    if (!min.is_null()) a["min"] = std::move(min);
    if (!max.is_null()) a["max"] = std::move(max);
    return add("accessors", std::move(a));
}

int GltfBuffers::accessor(const std::vector<float>& values, size_t count, const char* type, int target,
                          engine::Json min, engine::Json max) {
    return accessorOf(values.data(), values.size() * sizeof(float), Float, count, type, target,
                      std::move(min), std::move(max));
}

int GltfBuffers::accessor(const std::vector<std::uint16_t>& values, size_t count, const char* type,
                          int target) {
    // The null bounds become null JSON values, which accessorOf leaves out.
    return accessorOf(values.data(), values.size() * sizeof(std::uint16_t), UnsignedShort, count, type,
                      target, nullptr, nullptr);
}

int GltfBuffers::accessor(const std::vector<std::uint32_t>& values, size_t count, const char* type,
                          int target) {
    return accessorOf(values.data(), values.size() * sizeof(std::uint32_t), UnsignedInt, count, type, target,
                      nullptr, nullptr);
}

int GltfBuffers::image(const std::vector<std::uint8_t>& rgba, int width, int height,
                       const std::string& name) {
    // Four bytes per pixel without row padding, so a 2 by 2 picture needs exactly 16. The encoder
    // reads that many whatever the vector holds, hence the check before it.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::runtime_error("the picture '" + name + "' has no pixels of its size");
    std::vector<std::uint8_t> png;
    // The encoder hands its output to this callback, which appends to the vector passed as
    // context, so it also works if the data comes in pieces.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("cannot encode the picture '" + name + "' as PNG");
    return add(
        "images",
        {{"name", name}, {"mimeType", "image/png"}, {"bufferView", view(png.data(), png.size(), NoTarget)}});
}

std::vector<std::uint8_t> GltfBuffers::finish() {
    bin_.resize((bin_.size() + 3) & ~size_t{3}, 0);
    doc_["buffers"] = engine::Json::array({{{"byteLength", bin_.size()}}});
    return std::move(bin_);
}

} // namespace avatar
