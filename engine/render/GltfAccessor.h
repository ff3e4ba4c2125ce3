#pragma once

#include <tiny_gltf.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One accessor of a parsed glTF model, checked once to lie inside its buffer view and buffer,
/// so that every later read stays in bounds. Sparse accessors are refused. Every failure is an
/// EngineError whose message begins with the accessor's name (`what`).
class GltfAccessor {
public:
    /// The widest unsigned component a whole-number read accepts.
    enum class Widest { Short, Int };

    GltfAccessor(const tinygltf::Model& model, int index, std::string what);

    /// The primitive's attribute `name`, one element per vertex, or nothing when it has none.
    static std::optional<GltfAccessor> attribute(const tinygltf::Model& model,
                                                 const tinygltf::Primitive& prim, const char* name,
                                                 std::size_t vertexCount);
    /// The primitive's triangle corners: its indices (unsigned whole numbers, each naming one of
    /// its `vertexCount` vertices), or 0..vertexCount-1 when it has none; a whole number of
    /// triangles.
    static std::vector<std::uint32_t>
    triangleIndices(const tinygltf::Model& model, const tinygltf::Primitive& prim, std::size_t vertexCount);

    std::size_t count() const { return count_; }
    int components() const { return components_; }

    /// Every element as N reals: floats, or unsigned bytes or shorts (scaled to 0..1 when
    /// normalized). Components the accessor lacks keep the value in `missing`.
    template <std::size_t N>
    std::vector<std::array<float, N>> floats(std::array<float, N> missing = {}) const {
        requireReals();
        std::vector<std::array<float, N>> out(count_, missing);
        for (std::size_t i = 0; i < count_; ++i)
            for (std::size_t k = 0; k < N && k < static_cast<std::size_t>(components_); ++k)
                out[i][k] = real(i, k);
        return out;
    }
    /// Every element as N whole numbers, which never pass through a float (that would lose
    /// those above 2^24): the accessor must hold unsigned integers no wider than `widest`, not
    /// normalized. Components it lacks are 0.
    template <std::size_t N>
    std::vector<std::array<std::uint32_t, N>> integers(Widest widest = Widest::Int) const {
        requireUnsigned(widest);
        std::vector<std::array<std::uint32_t, N>> out(count_, std::array<std::uint32_t, N>{});
        for (std::size_t i = 0; i < count_; ++i)
            for (std::size_t k = 0; k < N && k < static_cast<std::size_t>(components_); ++k)
                out[i][k] = whole(i, k);
        return out;
    }

private:
    void requireReals() const;
    void requireUnsigned(Widest widest) const;
    const unsigned char* at(std::size_t i, std::size_t k) const {
        return first_ + i * stride_ + k * componentSize_;
    }
    float real(std::size_t i, std::size_t k) const;
    std::uint32_t whole(std::size_t i, std::size_t k) const;

    std::string what_;
    const unsigned char* first_ = nullptr;
    std::size_t count_ = 0, stride_ = 0, componentSize_ = 0;
    int componentType_ = 0, components_ = 0;
    bool normalized_ = false;
};

} // namespace engine
