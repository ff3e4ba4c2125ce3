#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/SkyPictureKey.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Mesh;
class SkyLight;
struct SkinPalette;
class Texture;

/// Draws frames with OpenGL ES 3.0 into an offscreen "screen" image, which a window then
/// presents and screenshots read. Needs a current GL context (a window's or a headless one)
/// for its whole life.
class GlBackend : public RenderBackend {
public:
    /// Its own shaders (shadows, text, blits, overlays) come from `assets`.
    explicit GlBackend(std::filesystem::path assets);
    ~GlBackend() override;

    void beginFrame(int width, int height, const RenderFeatures& features) override;
    void drawCamera(const Camera& camera, const FrameScene& scene, RenderImage* target) override;
    std::unique_ptr<RenderImage> acquireImage(int width, int height, bool clear = true) override;
    std::unique_ptr<RenderImage> acquireScreenImage(Rect viewport, bool clear = true) override;
    void releaseImage(RenderImage& image) override;
    void blit(RenderImage& source, RenderImage* destination, Material* material, Rect viewport) override;
    std::vector<Color32> readPixels(const RenderImage& image) override;
    std::vector<Color32> readScreen(int& width, int& height) override;
    void drawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* texture,
                     bool alphaOnly) override;

    /// Waits until the GPU has finished every command so far (for timing).
    void finish();
    /// Copies the screen image into the bound window framebuffer of the given size.
    void presentToWindow(int windowWidth, int windowHeight);
    /// "llvmpipe (LLVM …) | OpenGL ES 3.2 Mesa …".
    static std::string rendererName();

private:
    std::filesystem::path assets_;
    struct Program;
    struct MeshBuffers;
    struct GpuTexture;
    struct PaletteBuffer;
    struct Target {
        std::uint32_t framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        /// Where the image starts in its framebuffer: non-zero for a region of the screen.
        int x = 0, y = 0;
        /// False for a region of the screen, whose buffers belong to the screen.
        bool owned = true;
        std::uint64_t lastUsed = 0;
        /// With multisampling: where drawing goes, resolved into `color` before it is read.
        std::uint32_t msaaFramebuffer = 0, msaaColor = 0, msaaDepth = 0;
        int samples = 0;
        bool unresolved = false;
    };

    /// The shader compiled with the keywords of `variant` that it tests, once per combination.
    Program& program(const Shader& shader, ShaderVariant variant = {});
    Program& builtin(const std::string& name, ShaderVariant variant = {});
    MeshBuffers& buffers(const Mesh& mesh);
    std::uint32_t texture(const Texture& t);
    /// What `r` draws this frame: its mesh, with its bone palette when it skins in the vertex
    /// shader (and this frame skins there).
    std::pair<const Mesh*, const SkinPalette*> drawnMesh(Renderer& r);
    /// Sends `palette` to the GPU when it changed and binds it for the next draws of `r`.
    void bindPalette(const Renderer& r, const SkinPalette& palette);
    Target makeTarget(int width, int height, int samples);
    void freeTarget(Target& t);
    /// The buffers behind an image: its own, or the screen's for a region of the screen.
    Target& storage(Target& t) { return t.owned ? t : screen_; }
    /// Binds the framebuffer that drawing into `t` goes to.
    void bindForDrawing(Target& t);
    /// Brings the multisampled pixels of `t` into its texture.
    void resolve(Target& t);
    /// Clears the whole screen if nothing has used it yet this frame; called before anything
    /// draws into or reads the screen.
    void clearScreenIfPending();
    Target& image(const RenderImage& image);
    std::unique_ptr<RenderImage> registerImage(const Target& t, bool clear);
    void waitForPreviousFrame();
    /// Where a camera draws: an image, or its viewport of the screen.
    struct Region {
        Target* target = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// Binds the framebuffer, viewport and scissor of where `camera` draws.
    Region bindTarget(RenderImage* target, const Camera& camera);
    /// The view ray of each corner of the camera's sky: only its rotation and projection count.
    static Matrix4x4 skyInvViewProj(const Camera& camera);
    /// Draws the sky over the bound viewport; `behindGeometry` leaves every pixel that
    /// something nearer already covers.
    void drawSky(const Camera& camera, const Material& sky, bool behindGeometry);
    /// Copies the sky into `region` from a picture of it when the camera has seen the same sky
    /// the same way since the frame before (drawing that picture once); false where the sky is
    /// to be drawn. Leaves the region's bindings to be made again.
    bool copyStillSky(const Camera& camera, const Material& sky, const Region& region);
    /// Draws the shadow map of `sun` for this camera; returns the world-to-map matrix.
    Matrix4x4 drawShadowMap(const Camera& camera, const Light& sun, const FrameScene& scene);
    /// Sets the material's parameters; `linear` decodes its colours from sRGB.
    void applyMaterial(Program& p, const Material& m, int& textureUnit, bool linear = false);
    /// The light of the scene's sky, worked out again when the sky's cube changes; null
    /// without a sky cube.
    const SkyLight* skyLight(const FrameScene& scene);
    /// One triangle over the target: every pixel shaded once.
    void fullScreenPass();
    void collectGarbage();

    /// Drawn for renderers without a material.
    std::unique_ptr<Material> fallback_;
    Target screen_;
    /// The frame's screen is still to be cleared: done lazily, so that a camera that covers and
    /// clears the whole screen itself saves the frame a full-screen clear.
    bool screenClearPending_ = false;
    /// Images handed out, by handle, and released ones waiting to be handed out again.
    std::map<std::uint32_t, Target> images_;
    std::vector<Target> spareImages_;
    /// A picture of the sky per camera, kept while the camera sees it the same way.
    struct SkyPicture {
        const Camera* camera = nullptr;
        SkyPictureKey key;
        Target picture;
        bool drawn = false;
        std::uint64_t lastUsed = 0;
    };
    std::vector<SkyPicture> skyPictures_;
    std::uint32_t nextImageHandle_ = 1;
    /// Marks the end of the previous frame's commands: a frame waits for it before it starts,
    /// so the driver never holds more than one finished frame that it has not drawn yet.
    void* previousFrameDone_ = nullptr;
    std::map<std::string, std::unique_ptr<Program>> programs_;
    std::map<std::uint64_t, std::unique_ptr<MeshBuffers>> meshes_;
    std::map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    /// Bone palettes, one uniform buffer per renderer that skins in the vertex shader.
    std::map<std::uint64_t, std::unique_ptr<PaletteBuffer>> palettes_;
    /// The keywords each shader's sources test, by shader name.
    std::map<std::string, std::uint32_t> supportedKeywords_;
    std::uint32_t emptyVao_ = 0, overlayVao_ = 0, overlayVbo_ = 0;
    std::uint32_t whiteTexture_ = 0, blackCube_ = 0;
    std::uint32_t shadowMap_ = 0, shadowFramebuffer_ = 0;
    int shadowSize_ = 0;
    /// World size of one texel of this frame's shadow map.
    float shadowTexelWorld_ = 0.0f;
    std::uint64_t frame_ = 0;
    float driverMaxAnisotropy_ = 1.0f;
    int driverMaxSamples_ = 0;
    /// This frame's anisotropy for mipmapped textures, from the features within the driver's.
    float anisotropy_ = 1.0f;
    /// This frame's samples per pixel, within the driver's (0: none).
    int samples_ = 0;
    RenderFeatures features_;
    std::unique_ptr<SkyLight> skyLight_;
    /// What skyLight_ was worked out from.
    const Texture* skyLightCube_ = nullptr;
    std::uint64_t skyLightVersion_ = 0;
    bool skyLightLinear_ = false;
};

} // namespace engine
