#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderBackend.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAlignment;

/// Collects 2D shapes and text in screen pixels from the top-left, then hands them to the
/// render backend in as few draws as the textures allow.
class OverlayPainter {
public:
    /// Pixels between left- or right-aligned text and its rectangle's side.
    static constexpr float TextInset = 2.0f;

    void rect(const Rect& r, Color c);
    /// A frame of `width` pixels inside r.
    void outline(const Rect& r, Color c, float width = 1.0f);
    /// The texture stretched over r (v from the top of the image).
    void image(const Rect& r, const std::shared_ptr<Texture>& texture, Color tint = Color::white());
    /// Text inside r: aligned left, centred or right, vertically centred when `middle`.
    void text(const Rect& r, const std::string& s, int pixelSize, Color c, TextAlignment align,
              bool middle = true);
    /// Sends everything to the backend (nothing without one) and starts over.
    void flush(RenderBackend* backend);
    bool empty() const { return batches_.empty(); }

private:
    struct Batch {
        std::shared_ptr<Texture> texture;
        bool alphaOnly = false;
        std::vector<OverlayVertex> vertices;
    };
    Batch& batch(const std::shared_ptr<Texture>& texture, bool alphaOnly);
    static void quad(Batch& b, const Rect& r, float u0, float v0, float u1, float v1, Color c);
    std::vector<Batch> batches_;
};

} // namespace engine
