#pragma once

namespace engine {

/// Switches of the renderer's optional features, kept by the render system across scenes.
/// The defaults are what the software rasteriser (CI, headless runs) affords in a 60 Hz frame;
/// a device with a GPU turns on what it likes.
struct RenderFeatures {
    /// Samples per pixel of the screen and of filter images: 0 or 1 for none, else 2, 4 ...
    /// (clamped to what the driver offers). Off by default: 4x costs the software rasteriser
    /// about a third more per frame.
    int msaaSamples = 0;
    /// Shadows of the main (first) directional light, cast by opaque lit meshes (skinned ones
    /// too) and received by lit surfaces, with a soft four-sample edge.
    bool shadows = true;
    /// Texels per side of the shadow map.
    int shadowMapSize = 1024;
    /// How far from the camera shadows reach (world units): the map is fitted to that part of
    /// the view.
    float shadowDistance = 40.0f;
    /// Highest anisotropy for mipmapped textures where the driver has the extension; 1 is off.
    /// Off by default: 4x makes a textured floor several times dearer on the software rasteriser.
    float maxAnisotropy = 1.0f;
};

} // namespace engine
