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
    /// too) and received by lit surfaces, with an edge softened by the map's linear filter.
    bool shadows = true;
    /// Texels per side of the shadow map.
    int shadowMapSize = 1024;
    /// How far from the camera shadows reach (world units): the map is fitted to that part of
    /// the view.
    float shadowDistance = 40.0f;
    /// Highest anisotropy for mipmapped textures where the driver has the extension; 1 is off.
    /// Off by default: 4x makes a textured floor several times dearer on the software rasteriser.
    float maxAnisotropy = 1.0f;
    /// Ambient light from the scene's sky: the irradiance of its cube map (spherical harmonics,
    /// worked out again when the sky changes) on every lit surface, and a blurred copy of the sky
    /// reflected by glossy ones. Off: the scene's flat ambient colour and no reflections.
    bool skyLighting = true;
    /// Texture coordinates of procedural boxes (floors, walls, slopes) from their size in the
    /// world, `_TileSize` units per repeat of the texture, so thin faces are not stretched.
    bool boxUVs = true;
    /// Lit surfaces and the sky are shaded in linear light: textures and colours decoded from
    /// sRGB, the result encoded again.
    bool srgb = true;
    /// Bright light rolled off smoothly below white instead of clipped.
    bool toneMapping = true;
    /// Skinned meshes move with their bones in the vertex shader (a palette of up to 256 bones
    /// per renderer) instead of being skinned on the CPU and sent again every frame. Renderers
    /// with `gpuSkinning` off and meshes with more bones skin on the CPU either way.
    bool gpuSkinning = true;
    /// Surfaces whose material has a "_BumpMap" and whose mesh has tangents are lit per pixel
    /// with the normal from that map. Off: the mesh's normals, lit per vertex.
    bool normalMaps = true;
    /// Matte surfaces (no gloss) and those that reflect no sky are drawn by shaders compiled
    /// without highlights or reflections. Off: one shader that decides per pixel, same picture.
    bool lightingVariants = true;
};

} // namespace engine
