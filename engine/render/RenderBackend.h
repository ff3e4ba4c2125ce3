#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderImage.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class Light;
class Material;
class Renderer;
class Texture;
struct RenderFeatures;
struct RenderSettings;

/// What one frame draws: the renderers and lights that are on, and the scene's sky and ambient.
struct FrameScene {
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    const RenderSettings* settings = nullptr;
};

/// A corner of a screen-space quad of the 2D overlay: pixels from the top-left corner.
struct OverlayVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

/// The drawing side of the renderer. The render system decides what is drawn and in which
/// order; a backend (GL, or a test double) turns that into pixels.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Starts a frame of the given screen size in pixels, drawn with the given features.
    virtual void beginFrame(int width, int height, const RenderFeatures& features) = 0;
    /// Draws the camera's view of the scene into `target`, or into the camera's viewport of the
    /// screen when target is null.
    virtual void drawCamera(const Camera& camera, const FrameScene& scene, RenderImage* target) = 0;
    /// A colour image for filters, cleared to transparent black unless `clear` is false (for
    /// one that is drawn over whole: what it held before is then left in it). Released images
    /// are kept and handed out again, so a filter chain allocates nothing frame after frame.
    virtual std::unique_ptr<RenderImage> acquireImage(int width, int height, bool clear = true) = 0;
    /// `viewport` of the screen as an image, cleared to transparent black unless `clear` is
    /// false (then it holds the screen as drawn so far): the last filter of a camera writes its
    /// result there directly instead of into an image that is then copied.
    virtual std::unique_ptr<RenderImage> acquireScreenImage(Rect viewport, bool clear = true) = 0;
    virtual void releaseImage(RenderImage& image) = 0;
    /// One full-screen pass from `source` into `destination` (or into `viewport` of the screen
    /// when destination is null) through `material`, or a copy when it is null.
    virtual void blit(RenderImage& source, RenderImage* destination, Material* material, Rect viewport) = 0;
    /// The pixels of an image (rows from the bottom).
    virtual std::vector<Color32> readPixels(const RenderImage& image) = 0;
    /// The pixels of the screen as drawn so far (rows from the bottom).
    virtual std::vector<Color32> readScreen(int& width, int& height) = 0;
    /// Triangles over everything drawn so far; texture null means plain colour, `alphaOnly`
    /// textures (font atlases) tint their coverage with the vertex colour.
    virtual void drawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* texture,
                             bool alphaOnly) = 0;
};

} // namespace engine
