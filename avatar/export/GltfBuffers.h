#pragma once

#include "engine/core/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace avatar {

/// A glTF document being written with its one binary buffer: views and accessors over the
/// buffer, pictures embedded as PNG, items appended to the document's arrays.
class GltfBuffers {
public:
    /// The bufferView targets.
    static constexpr int NoTarget = 0, ArrayBuffer = 34962, ElementArrayBuffer = 34963;

    engine::Json& doc() { return doc_; }
    /// Appends `item` to the document's array `array`; its index.
    int add(const char* array, engine::Json item);
    /// An accessor of `count` elements of `type` ("SCALAR", "VEC3", "MAT4", ...) over `values`,
    /// with `min` and `max` when given.
    int accessor(const std::vector<float>& values, size_t count, const char* type, int target,
                 engine::Json min = nullptr, engine::Json max = nullptr);
    int accessor(const std::vector<std::uint16_t>& values, size_t count, const char* type, int target);
    int accessor(const std::vector<std::uint32_t>& values, size_t count, const char* type, int target);
    /// An image of RGBA pixels (rows from the top) stored as PNG; its index.
    int image(const std::vector<std::uint8_t>& rgba, int width, int height, const std::string& name);
    /// Records the buffer's length in the document and hands over its bytes.
    std::vector<std::uint8_t> finish();

private:
    int view(const void* data, size_t bytes, int target);
    int accessorOf(const void* data, size_t bytes, int componentType, size_t count, const char* type,
                   int target, engine::Json min, engine::Json max);

    engine::Json doc_ = engine::Json::object();
    std::vector<std::uint8_t> bin_;
};

} // namespace avatar
