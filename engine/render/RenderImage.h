#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

class Material;
class RenderBackend;

/// A picture that cameras draw into and image filters read and write: a colour image on the
/// GPU (`handle` belongs to the backend that made it).
class RenderImage {
public:
    RenderImage(RenderBackend& backend, int width, int height, std::uint32_t handle)
        : backend_(&backend), width_(width), height_(height), handle_(handle) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t handle() const { return handle_; }
    RenderBackend& backend() const { return *backend_; }
    /// The pixels, rows from the bottom (reads back from the GPU).
    std::vector<Color32> readPixels() const;

private:
    RenderBackend* backend_;
    int width_;
    int height_;
    std::uint32_t handle_;
};

/// Draws `source` into `destination` as one full-screen pass through `material`, whose shader
/// reads the source as "_MainTex"; without a material, copies.
void blit(RenderImage& source, RenderImage& destination, Material* material = nullptr);

} // namespace engine
