/*
 * Draws scenes with OpenGL into a picture of its own and keeps GPU copies of what it draws.
 * beginFrame readies that picture, drawCamera renders the shadow map and then the meshes with the
 * sky behind them, blit runs filters, drawOverlay adds 2D triangles and presentToWindow copies the
 * result to the window. Meshes, textures and bone palettes are cached by address and uploaded
 * again when their version changes; collectGarbage frees copies left unused. Multisampled targets
 * are drawn in one framebuffer and read from another, so reading goes through resolve. Calls need
 * a current GL context and rely on the GL state earlier ones leave.
 */
#include "engine/render/gl/GlBackend.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/SkinPalette.h"
#include "engine/render/SkyLight.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
/// Frames a GPU copy may go unused before it is freed.
constexpr std::uint64_t UnusedFramesBeforeFree = 300;
// Shared with the variant choice, so the light arrays filled in drawCamera and the light count
// handed to ShaderVariant::choose keep to one limit.
constexpr int MaxLights = DrawConditions::MaxLights;
// Material textures take units from 0 upwards, so a shader drawn by drawCamera has units 0 to 5
// for its own samplers. A seventh would land on the reflection's unit and an eighth on the shadow
// map's.
constexpr int ShadowUnit = 7;
constexpr int ReflectionUnit = 6;
/// Uniform buffer binding of the bone palette ("Bones" block of Skinning.glsl).
constexpr GLuint BonesBinding = 0;
// program() binds the shader's attribute names to these places before linking, and buffers()
// records the same places in the mesh's vertex array. The two must change together, since one
// vertex array serves whatever program draws the mesh.
constexpr GLuint JointsAttribute = 4, WeightsAttribute = 5, TangentAttribute = 6;
/// Buffers of a mesh: positions, normals, texture coordinates, colours, indices, joints,
/// weights, tangents.
constexpr int MeshBufferCount = 8;
/// The buffer of an attribute: attributes 0-3 first, then the indices, then the rest.
int bufferOf(int attribute) {
    // Slot 4 holds the indices, so the later attributes move up by one: normals (1) stay in slot
    // 1, joints (4) go to slot 5 and tangents (6) to slot 7, the last of the eight.
    return attribute < 4 ? attribute : attribute + 1;
}
/// What the sky shader multiplies its cube by: twice its tint (a tint of 0.5 shows the cube as
/// it is) times its exposure. In linear light the doubling is 2 decoded from sRGB.
Vector3 skyScale(const Material& sky, bool linear) {
    // With a tint of 0.5 and an exposure of 1 the stored-light result is 0.5 × 2 = 1, which leaves
    // the cube as it is. In linear light 0.5 decodes to about 0.214, and 0.214 × 4.59479 is about
    // 0.98. A material without an exposure counts as 1, because a plain 0 would turn the sky's
    // light off.
    const Color t = sky.getColor("_Tint");
    const float exposure = sky.hasFloat("_Exposure") ? sky.getFloat("_Exposure") : 1.0f;
    if (!linear) return Vector3(t.r, t.g, t.b) * (2.0f * exposure);
    return Vector3(srgbToLinear(t.r), srgbToLinear(t.g), srgbToLinear(t.b)) * (4.59479f * exposure);
}

// Alpha is coverage and not light, so it passes through undecoded.
Color decoded(Color c) {
    return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b), c.a};
}

// Returns a shader object that the caller must delete. On failure it reads the log first, then
// deletes the object and throws, so nothing is left behind; a log longer than the buffer is cut.
GLuint compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw EngineError("shader '" + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          ") does not compile: " + log);
    }
    return s;
}

// Gives nine floats in the column order glUniformMatrix3fv expects. For a scale of (2, 1, 1), a
// slope's normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched slope (2,
// -1, 0): 0.5 × 2 - 1 × 1 = 0. The model matrix itself would give (2, 1, 0), which is not.
std::array<float, 9> normalMatrix(const Matrix4x4& m) {
    // Inverse transpose of the upper 3x3, so that normals stay perpendicular under scaling.
    Matrix4x4 it = m.inverse().transpose();
    return {it.m[0][0], it.m[0][1], it.m[0][2], it.m[1][0], it.m[1][1],
            it.m[1][2], it.m[2][0], it.m[2][1], it.m[2][2]};
}
} // namespace

// A linked program with its uniforms listed by name. applyMaterial walks `types` to learn what the
// shader wants from a material, and `loc` finds where to put it.
struct GlBackend::Program {
    GLuint id = 0;
    /// The keywords it was compiled with.
    ShaderVariant variant;
    std::map<std::string, GLint> locations;
    std::map<std::string, GLenum> types;

    // A uniform the shader lacks, or that the driver dropped as unused, gives -1. The glUniform
    // calls ignore that location, so some callers pass the result on unchecked.
    GLint loc(const std::string& n) const {
        auto it = locations.find(n);
        return it == locations.end() ? -1 : it->second;
    }
};

// The GPU copy of one mesh. The vertex array remembers which attributes are on, where they are
// read from and the index buffer, so a draw needs just `vao` and `indexCount`. Version 0 stands
// for nothing uploaded yet, so a mesh must carry another number for its first upload to happen.
struct GlBackend::MeshBuffers {
    GLuint vao = 0, buffers[MeshBufferCount] = {};
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
};

// The bone matrices of one renderer, kept apart from the mesh because two renderers may share a
// mesh in different poses.
struct GlBackend::PaletteBuffer {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
};

// The GPU copy of one texture. `target` is fixed once the name has been bound; `mipmapped` and
// `anisotropy` mirror what was last set on it, so texture() can tell whether the driver must be
// told again.
struct GlBackend::GpuTexture {
    GLuint id = 0;
    GLenum target = 0;
    std::uint64_t version = 0;
    bool mipmapped = false;
    float anisotropy = 1.0f;
    std::uint64_t lastUsed = 0;
};

// Makes the objects that live as long as the backend; the screen and shadow map wait until their
// sizes are known. It makes GL calls straight away, so a context must already be current.
GlBackend::GlBackend(std::filesystem::path assets) : assets_(std::move(assets)) {
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // The overlay has a layout of its own, interleaved in one buffer: position at 0, texture
    // coordinates at 1 and colour at 2, where mesh vertex arrays have normals at 1 and texture
    // coordinates at 2. The vertex array records it once, so drawOverlay just refills the buffer.
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);

    // One-pixel textures for samplers that have nothing to read. White leaves a colour it is
    // multiplied with unchanged, and a black cube adds no reflected light.
    const std::uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glGenTextures(1, &blackCube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, blackCube_);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, black);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    // Asking for this limit without the extension is a GL error, so the member then keeps its
    // initial value.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &driverMaxAnisotropy_);
    glGetIntegerv(GL_MAX_SAMPLES, &driverMaxSamples_);
}

// Frees the GL objects by hand, as they are plain numbers with no destructors. The same context
// must still be current.
GlBackend::~GlBackend() {
    if (previousFrameDone_) glDeleteSync(static_cast<GLsync>(previousFrameDone_));
    freeTarget(screen_);
    // An image that stands for part of the screen carries the same GL names as screen_, which has
    // just been freed, so it is passed over here.
    for (auto& [id, t] : images_)
        if (t.owned) freeTarget(t);
    for (Target& t : spareImages_)
        freeTarget(t);
    for (SkyPicture& s : skyPictures_)
        freeTarget(s.picture);
    for (auto& [k, p] : programs_)
        glDeleteProgram(p->id);
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(MeshBufferCount, m->buffers);
    }
    for (auto& [k, b] : palettes_)
        glDeleteBuffers(1, &b->id);
    for (auto& [k, t] : textures_)
        glDeleteTextures(1, &t->id);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &blackCube_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
}

std::string GlBackend::rendererName() {
    // glGetString returns null when it fails, for instance without a context, and a std::string
    // must not be built from null.
    auto s = [](GLenum e) {
        const GLubyte* v = glGetString(e);
        return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
    };
    return s(GL_RENDERER) + " | " + s(GL_VERSION);
}

// Makes a colour texture with depth and stencil and, for more than one sample, a second
// multisampled framebuffer beside it. Drawing goes to the second and resolve copies it into the
// first, whose colour can be sampled as an ordinary texture. The pixels start undefined, and the
// new framebuffer, texture and renderbuffer stay bound, so callers bind their own afterwards.
GlBackend::Target GlBackend::makeTarget(int width, int height, int samples) {
    Target t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // `samples` is recorded just for counts above 1; elsewhere a non-zero value means that the
    // multisampled framebuffer exists.
    if (samples > 1) {
        t.samples = samples;
        glGenRenderbuffers(1, &t.msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &t.msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &t.msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Both framebuffers must be complete. The parts made so far are freed before the throw,
    // because the caller never receives this target.
    if (!complete) {
        freeTarget(t);
        throw EngineError("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                          " render image");
    }
    return t;
}

// Resetting the target to an empty one makes a second call harmless. It also clears the recorded
// size, so the size checks in beginFrame and copyStillSky see that a new one is needed.
void GlBackend::freeTarget(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.msaaFramebuffer) glDeleteFramebuffers(1, &t.msaaFramebuffer);
    if (t.msaaColor) glDeleteRenderbuffers(1, &t.msaaColor);
    if (t.msaaDepth) glDeleteRenderbuffers(1, &t.msaaDepth);
    t = Target();
}

// Binds the framebuffer that drawing goes to and marks a multisampled one as unresolved, so that
// the next read copies it first. A screen clear still owed is paid here, before the first drawing
// lands. Viewport and scissor are left to the caller.
void GlBackend::bindForDrawing(Target& t) {
    Target& s = storage(t);
    if (&s == &screen_) clearScreenIfPending();
    if (s.samples) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFramebuffer);
        s.unresolved = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    }
}

// Brings the readable picture up to date with the multisampled one; without new drawing since the
// last call it returns early. The owed screen clear comes first, so a frame in which nothing was
// drawn reads as black and not as the last frame. Rebinds the framebuffer when it copies, so it
// belongs before binding a target for drawing.
void GlBackend::resolve(Target& t) {
    Target& s = storage(t);
    if (&s == &screen_) clearScreenIfPending();
    if (!s.unresolved) return;
    s.unresolved = false;
    // glBlitFramebuffer obeys the scissor box, so a box left over from a camera would keep the
    // pixels outside it from being resolved.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.framebuffer);
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
}

void GlBackend::waitForPreviousFrame() {
    // Without a swap to throttle it (headless, or a window without vsync), a fast CPU would
    // queue frames the rasteriser has not drawn yet, each holding its own copies of the data.
    GLsync older = static_cast<GLsync>(previousFrameDone_);
    // The fence set here follows the commands of the frame before, while `older` was set one frame
    // earlier still. At the start of frame 3 the new fence marks the end of frame 2, and the wait
    // is for the end of frame 1. So at most one finished recording is still being drawn while the
    // next is made.
    previousFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush(); // the previous frame starts drawing while this one is recorded
    if (!older) return;
    constexpr GLuint64 oneSecond = 1000000000;
    // A timeout means the GPU is still busy, so it waits again. Success or a failed wait ends the
    // loop, so an error cannot hang the frame here.
    while (glClientWaitSync(older, GL_SYNC_FLUSH_COMMANDS_BIT, oneSecond) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(older);
}

// Must come before drawing: it sets the frame number that cached copies are stamped with, the
// features that later calls read from features_, and the screen's size and sample count.
void GlBackend::beginFrame(int width, int height, const RenderFeatures& features) {
    ++frame_;
    waitForPreviousFrame();
    // A value of 1 equals what texture() records after an upload, so at 1 a newly uploaded texture
    // needs no call for anisotropy.
    anisotropy_ = std::clamp(features.maxAnisotropy, 1.0f, driverMaxAnisotropy_);
    // Both "off" and "one sample" end as 0, the value the other methods test for. A request for 8
    // on a driver that allows 4 gives 4; a request for 1, or a driver limit of 1, gives 0.
    samples_ = features.msaaSamples > 1 ? std::min(features.msaaSamples, driverMaxSamples_) : 0;
    if (samples_ < 2) samples_ = 0;
    features_ = features;
    if (screen_.width != width || screen_.height != height || screen_.samples != samples_) {
        // The old picture is freed before the new one is made, so the two never take up memory
        // together. If makeTarget throws, screen_ stays empty.
        freeTarget(screen_);
        screen_ = makeTarget(width, height, samples_);
    }
    // The clear is put off because a camera that covers the whole picture clears it anyway;
    // bindTarget then drops this one.
    screenClearPending_ = true;
    if (frame_ % 60 == 0) collectGarbage();
}

void GlBackend::clearScreenIfPending() {
    if (!screenClearPending_) return;
    // Lowered before the clear, since bindForDrawing calls back into this method and would
    // otherwise recurse without end. That call also marks a multisampled screen unresolved, so the
    // cleared pixels reach the readable copy.
    screenClearPending_ = false;
    bindForDrawing(screen_);
    glViewport(0, 0, screen_.width, screen_.height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Runs every 60th frame and frees what has been idle for more than 300. A mesh last drawn in frame
// 100 is 260 frames old at frame 360 and stays; at frame 420 it is 320 old and goes. If it is
// drawn again later, it is simply uploaded anew.
void GlBackend::collectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second->lastUsed > UnusedFramesBeforeFree) {
            glDeleteVertexArrays(1, &it->second->vao);
            glDeleteBuffers(MeshBufferCount, it->second->buffers);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = palettes_.begin(); it != palettes_.end();) {
        if (frame_ - it->second->lastUsed > UnusedFramesBeforeFree) {
            glDeleteBuffers(1, &it->second->id);
            it = palettes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second->lastUsed > UnusedFramesBeforeFree) {
            glDeleteTextures(1, &it->second->id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // Sky pictures of cameras that no longer draw.
    std::erase_if(skyPictures_, [&](SkyPicture& s) {
        if (frame_ - s.lastUsed <= UnusedFramesBeforeFree) return false;
        freeTarget(s.picture);
        return true;
    });
    // Filter images of a size no longer asked for (a resized window, a camera gone).
    std::erase_if(spareImages_, [&](Target& t) {
        if (frame_ - t.lastUsed <= UnusedFramesBeforeFree) return false;
        freeTarget(t);
        return true;
    });
}

// Finds or builds the program for a shader and the keywords it supports. Programs are cached by
// shader name and variant label and not by source, so two shaders with different sources must not
// share a name. A compile or link error throws before anything is stored in programs_, so a later
// call tries again.
GlBackend::Program& GlBackend::program(const Shader& shader, ShaderVariant wanted) {
    // Keywords the shader does not test would only compile copies of the same program.
    auto supported = supportedKeywords_.find(shader.name);
    if (supported == supportedKeywords_.end())
        supported = supportedKeywords_.emplace(shader.name, ShaderVariant::supportedBy(shader)).first;
    const ShaderVariant variant{wanted.keywords & supported->second};
    const std::string key = shader.name + "#" + variant.label();
    auto it = programs_.find(key);
    if (it != programs_.end()) return *it->second;
    auto p = std::make_unique<Program>();
    // The reduced keywords are stored, not the wanted ones: drawCamera asks this variant whether
    // the program really shades in linear light before it decodes the material's colours.
    p->variant = variant;
    const std::string name = variant.keywords ? key : shader.name;
    GLuint vs = compile(GL_VERTEX_SHADER, variant.apply(shader.vertexSource), name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, variant.apply(shader.fragmentSource), name);
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    // Attribute places take effect at the next link, so these calls must stay above glLinkProgram.
    // A name the shader does not have is ignored.
    glBindAttribLocation(p->id, 0, "a_position");
    glBindAttribLocation(p->id, 1, "a_normal");
    glBindAttribLocation(p->id, 2, "a_uv");
    glBindAttribLocation(p->id, 3, "a_color");
    glBindAttribLocation(p->id, JointsAttribute, "a_joints");
    glBindAttribLocation(p->id, WeightsAttribute, "a_weights");
    glBindAttribLocation(p->id, TangentAttribute, "a_tangent");
    glLinkProgram(p->id);
    // Still attached, so GL just marks them here and frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
        throw EngineError("shader '" + name + "' does not link: " + log);
    }
    // Programs without skinning have no such block. For the others this ties the block to the
    // binding point where bindPalette puts the matrices.
    if (const GLuint bones = glGetUniformBlockIndex(p->id, "Bones"); bones != GL_INVALID_INDEX)
        glUniformBlockBinding(p->id, bones, BonesBinding);
    GLint count = 0;
    glGetProgramiv(p->id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size;
        GLenum type;
        glGetActiveUniform(p->id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string n(name);
        // GL reports an array by its first element, so "u_sh[0]" is stored as "u_sh", the name
        // drawCamera asks for. The location of the bare name is that of element 0, which is where
        // an array upload starts.
        if (auto b = n.find("[0]"); b != std::string::npos) n = n.substr(0, b);
        p->locations[n] = glGetUniformLocation(p->id, n.c_str());
        p->types[n] = type;
    }
    // Moving the pointer into the map does not move the Program itself, so the reference stays
    // good as the map grows.
    Program& ref = *p;
    programs_[key] = std::move(p);
    return ref;
}

// For shaders the renderer itself needs. A missing one cannot be replaced by anything, so it
// throws with the name.
GlBackend::Program& GlBackend::builtin(const std::string& name, ShaderVariant variant) {
    auto s = Shader::find(assets_, name);
    if (!s) throw EngineError("built-in shader '" + name + "' is missing from the assets");
    return program(*s, variant);
}

// Returns the GPU copy of a mesh, uploading it when its version differs from the last one seen.
// The address is only the key: after a mesh is freed another may live there, and its different
// version number is what forces the new upload. Changed vertices without a new version keep
// drawing the old ones.
GlBackend::MeshBuffers& GlBackend::buffers(const Mesh& mesh) {
    auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&mesh));
    auto& slot = meshes_[key];
    if (!slot) {
        slot = std::make_unique<MeshBuffers>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(MeshBufferCount, slot->buffers);
    }
    MeshBuffers& b = *slot;
    b.lastUsed = frame_;
    if (b.version == mesh.version()) return b;
    b.version = mesh.version();
    glBindVertexArray(b.vao);
    auto upload = [&](int index, GLint components, const void* data, size_t count, size_t elementSize) {
        // An attribute switched off in the vertex array reads one constant value instead;
        // drawCamera sets that value for normals, texture coordinates and colours just before the
        // draw.
        if (count == 0) {
            glDisableVertexAttribArray(static_cast<GLuint>(index));
            return;
        }
        glBindBuffer(GL_ARRAY_BUFFER, b.buffers[bufferOf(index)]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * elementSize), data, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(static_cast<GLuint>(index));
        // A stride of 0 means tightly packed floats, so Vector3 must be exactly three floats, and
        // Vector2, Vector4 and Color two, four and four, with no padding.
        glVertexAttribPointer(static_cast<GLuint>(index), components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    const size_t n = mesh.vertices.size();
    upload(0, 3, mesh.vertices.data(), n, sizeof(Vector3));
    // A stream whose length differs from the vertex count counts as absent, because the GPU would
    // read past its end or pair values with the wrong vertices. With 100 vertices and 60 normals,
    // no normals are uploaded.
    upload(1, 3, mesh.normals.data(), mesh.normals.size() == n ? n : 0, sizeof(Vector3));
    upload(2, 2, mesh.uv.data(), mesh.uv.size() == n ? n : 0, sizeof(Vector2));
    upload(3, 4, mesh.colors.data(), mesh.colors.size() == n ? n : 0, sizeof(Color));
    upload(TangentAttribute, 4, mesh.tangents.data(), mesh.tangents.size() == n ? n : 0, sizeof(Vector4));
    // Bone indices as bytes, which is all a palette needs; weights as they are. A mesh with
    // bones past the palette skins on the CPU, and leaves these out.
    const bool paletteFits =
        mesh.boneWeights.size() == n &&
        std::all_of(mesh.boneWeights.begin(), mesh.boneWeights.end(), [](const BoneWeight& w) {
            return std::all_of(w.boneIndex.begin(), w.boneIndex.end(),
                               [](int i) { return i < static_cast<int>(SkinPalette::MaxBones); });
        });
    // The test above also guards the narrowing to a byte below, which holds as long as
    // SkinPalette::MaxBones is at most 256. Negative indices pass it and are dropped in the loop.
    if (paletteFits) {
        std::vector<std::uint8_t> joints(n * 4);
        std::vector<float> weights(n * 4);
        for (size_t i = 0; i < n; ++i) {
            // The bones that count first (what the CPU path skips, no weight or no bone, weighs
            // nothing), so a shader that blends only the first one or two misses none.
            size_t used = 0;
            // Bones {5, -1, 9, 0} with weights {0.7, 0, 0.3, 0} become joints {5, 9, 0, 0} and
            // weights {0.7, 0.3, 0, 0}. The slots left over keep bone 0 at weight 0, which adds
            // nothing.
            for (size_t k = 0; k < 4; ++k) {
                const int bone = mesh.boneWeights[i].boneIndex[k];
                const float w = mesh.boneWeights[i].weight[k];
                if (bone < 0 || w <= 0.0f) continue;
                joints[i * 4 + used] = static_cast<std::uint8_t>(bone);
                weights[i * 4 + used] = w;
                ++used;
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, b.buffers[bufferOf(JointsAttribute)]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(joints.size()), joints.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(JointsAttribute);
        // The "I" form hands the shader whole numbers. The plain form would convert them to
        // floats, which an integer attribute cannot take.
        glVertexAttribIPointer(JointsAttribute, 4, GL_UNSIGNED_BYTE, 0, nullptr);
        upload(WeightsAttribute, 4, weights.data(), n, 4 * sizeof(float));
    } else {
        glDisableVertexAttribArray(JointsAttribute);
        glDisableVertexAttribArray(WeightsAttribute);
    }
    // The index buffer binding belongs to the bound vertex array, so it must be made before that
    // array is unbound below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.buffers[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_DYNAMIC_DRAW);
    b.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    glBindVertexArray(0);
    return b;
}

// Decides who does the skinning. With a palette the mesh is drawn as stored and the vertex shader
// bends it, so the caller must bind the palette and choose a skinned variant; without one the
// renderer supplies a mesh ready to draw. The mesh may be null, which both callers check.
std::pair<const Mesh*, const SkinPalette*> GlBackend::drawnMesh(Renderer& r) {
    const SkinPalette* skin = features_.gpuSkinning ? r.gpuSkin() : nullptr;
    return {skin ? skin->mesh : r.drawMesh(), skin};
}

// Uploads a renderer's bone matrices if their version changed and puts them at the shared binding
// point. It is called for each skinned draw, as the point still holds the palette of the renderer
// drawn before. More than MaxBones matrices would not fit the storage made here.
void GlBackend::bindPalette(const Renderer& r, const SkinPalette& palette) {
    auto& slot = palettes_[static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&r))];
    if (!slot) {
        slot = std::make_unique<PaletteBuffer>();
        glGenBuffers(1, &slot->id);
    }
    slot->lastUsed = frame_;
    glBindBuffer(GL_UNIFORM_BUFFER, slot->id);
    if (slot->version != palette.version) {
        slot->version = palette.version;
        // New storage each time (the previous frame may still be drawing from the old one, and
        // writing into that would wait for it), the size of the whole block whatever the bones:
        // a buffer smaller than the block it backs is not bound correctly on every driver.
        // Three rows per bone: the fourth of an affine matrix is always 0 0 0 1, and a quarter
        // fewer values to fetch per vertex is what a software rasteriser feels.
        std::vector<float> rows(palette.matrices.size() * 12);
        // The matrices are indexed by column and then row, so this turns them into rows. Bone 2,
        // row 1, column 3 lands at 2 × 12 + 1 × 4 + 3 = 31 and is m[3][1], the bone's y
        // translation.
        for (size_t b = 0; b < palette.matrices.size(); ++b)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    rows[b * 12 + static_cast<size_t>(r * 4 + c)] = palette.matrices[b].m[c][r];
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(SkinPalette::MaxBones * 12 * sizeof(float)),
                     nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(rows.size() * sizeof(float)),
                        rows.data());
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, BonesBinding, slot->id);
}

// Returns the GL name of a texture's GPU copy, bringing it up to date first. An upload binds the
// texture on whichever unit is active, so callers choose their unit before calling.
std::uint32_t GlBackend::texture(const Texture& t) {
    auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&t));
    auto& slot = textures_[key];
    const GLenum target = t.kind() == Texture::Kind::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // A texture made where a freed one of the other kind lived cannot reuse its name: a GL
    // texture keeps the target it was first bound to.
    if (slot && slot->target != target) {
        glDeleteTextures(1, &slot->id);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->id);
        slot->target = target;
    }
    slot->lastUsed = frame_;
    // Wrap, filter and mipmap settings are read in this branch alone, so a change to them shows
    // after the texture's apply(), as a change of pixels does.
    if (slot->version != t.version()) {
        slot->version = t.version();
        glBindTexture(target, slot->id);
        for (int f = 0; f < t.faceCount(); ++f) {
            const GLenum faceTarget = target == GL_TEXTURE_CUBE_MAP
                                          ? static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f)
                                          : GL_TEXTURE_2D;
            glTexImage2D(faceTarget, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.face(f).data());
        }
        // Cube maps are clamped whatever the texture asks for, because repeating would bring in
        // texels from the opposite edge of a face along its seams.
        const GLint wrap =
            t.wrap == Texture::Wrap::Repeat && target == GL_TEXTURE_2D ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, t.linearFilter ? GL_LINEAR : GL_NEAREST);
        slot->mipmapped = t.linearFilter && t.mipmaps;
        // Surfaces sample one mip level (half the texel reads of blending two, which the
        // software rasteriser pays per pixel); the sky's reflection blends levels, as its level
        // follows a surface's gloss.
        const GLint mipFilter = target == GL_TEXTURE_2D ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        slot->mipmapped  ? mipFilter
                        : t.linearFilter ? GL_LINEAR
                                         : GL_NEAREST);
        // The smaller levels are made from the pixels just uploaded, so this has to follow the
        // upload of the faces.
        if (slot->mipmapped) glGenerateMipmap(target);
        // Forgets the recorded value, so the check below sets the anisotropy again after an
        // upload.
        slot->anisotropy = 1.0f;
    }
    // Sharper mipmapped surfaces seen at a grazing angle (floors, walls), where the driver can.
    if (slot->mipmapped && target == GL_TEXTURE_2D && slot->anisotropy != anisotropy_) {
        glBindTexture(target, slot->id);
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
        slot->anisotropy = anisotropy_;
    }
    return slot->id;
}

// Sets a program's material uniforms, which by convention start with an underscore, from the
// material. The program must already be in use. `unit` is the first free texture unit on entry and
// moves past the ones taken, so that a caller such as blit can put its own texture after them.
void GlBackend::applyMaterial(Program& p, const Material& m, int& unit, bool linear) {
    // Programs keep uniform values between draws, so every material parameter the shader has is
    // set each time: unset floats read 0, unset colours white (emission black).
    for (const auto& [name, type] : p.types) {
        if (name.empty() || name[0] != '_') continue;
        if (type == GL_FLOAT) {
            glUniform1f(p.loc(name), m.getFloat(name));
        } else if (type == GL_FLOAT_VEC4 && name.size() > 3 && name.compare(name.size() - 3, 3, "_ST") != 0) {
            Color c = m.hasColor(name)           ? m.getColor(name)
                      : name == "_EmissionColor" ? Color::clear()
                                                 : Color::white();
            if (linear) c = decoded(c);
            glUniform4f(p.loc(name), c.r, c.g, c.b, c.a);
        }
    }
    // Every sampler gets something: the material's texture, else white (2D) or black (cube).
    for (const auto& [name, type] : p.types) {
        // Samplers named u_… are the renderer's own (shadow map, sky reflection).
        if ((type != GL_SAMPLER_2D && type != GL_SAMPLER_CUBE) || name.rfind("u_", 0) == 0) continue;
        auto t = m.getTexture(name);
        // Selected before texture() runs, because an upload in there binds to the active unit and
        // would otherwise replace the texture of the sampler before.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        if (type == GL_SAMPLER_CUBE)
            glBindTexture(GL_TEXTURE_CUBE_MAP,
                          t && t->kind() == Texture::Kind::Cube ? texture(*t) : blackCube_);
        else
            glBindTexture(GL_TEXTURE_2D,
                          t && t->kind() == Texture::Kind::Texture2D ? texture(*t) : whiteTexture_);
        glUniform1i(p.loc(name), unit);
        ++unit;
        if (GLint l = p.loc(name + "_ST"); l >= 0) {
            Vector2 s = m.getTextureScale(name), o = m.getTextureOffset(name);
            glUniform4f(l, s.x, s.y, o.x, o.y);
        }
    }
}

// Points drawing at an image or, for a null target, at the camera's part of the screen. It returns
// that rectangle, and leaves viewport and scissor set to it.
GlBackend::Region GlBackend::bindTarget(RenderImage* target, const Camera& camera) {
    Region region;
    if (target) {
        Target& t = image(*target);
        region = {&t, t.x, t.y, t.width, t.height};
    } else {
        const Rect r = camera.pixelRect();
        region = {&screen_, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                  static_cast<int>(r.height)};
        // The camera's own clear (or its copied sky) then covers every pixel of the screen.
        const bool clearsAll =
            camera.clearFlags == ClearFlags::Skybox || camera.clearFlags == ClearFlags::SolidColor;
        // On an 800 × 600 screen a camera at (0, 0, 800, 600) drops the owed clear. One at (0, 0,
        // 400, 600) leaves it, and bindForDrawing below then clears the whole screen first, so the
        // other half does not keep the last frame. The flag has to be lowered before that call.
        if (clearsAll && region.x <= 0 && region.y <= 0 && region.x + region.width >= screen_.width &&
            region.y + region.height >= screen_.height)
            screenClearPending_ = false;
    }
    bindForDrawing(*region.target);
    glViewport(region.x, region.y, region.width, region.height);
    // glClear ignores the viewport and obeys the scissor box, so without it a camera's clear would
    // wipe its neighbours on the screen.
    glEnable(GL_SCISSOR_TEST);
    glScissor(region.x, region.y, region.width, region.height);
    return region;
}

// Draws one triangle with no vertex data. The vertex shader has to work out the three corners from
// the vertex number, but core GL still wants a vertex array bound, hence the empty one.
void GlBackend::fullScreenPass() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Both the sky shader and the sky picture's key take their matrix from here, so the key changes
// exactly when the drawn rays do. Walking without turning leaves it the same, and the picture
// stays usable.
Matrix4x4 GlBackend::skyInvViewProj(const Camera& camera) {
    // The sky sits at infinity: only the camera's rotation matters.
    const Matrix4x4 view = Matrix4x4::rotate(camera.transform().rotation()).inverse();
    return (camera.projectionMatrix() * view).inverse();
}

// Fills the current viewport with the sky in the framebuffer that is bound. It changes the program
// in use, the texture units and the depth test, so drawCamera calls it before it sets up the next
// object.
void GlBackend::drawSky(const Camera& camera, const Material& sky, bool behindGeometry) {
    Program& p = program(*sky.shader());
    glUseProgram(p.id);
    if (GLint l = p.loc("u_invViewProj"); l >= 0)
        glUniformMatrix4fv(l, 1, GL_FALSE, skyInvViewProj(camera).data());
    int unit = 0;
    applyMaterial(p, sky, unit);
    // Behind geometry it is drawn at the far plane after the opaque objects, so the depth test
    // skips every pixel they already cover.
    if (behindGeometry) {
        glEnable(GL_DEPTH_TEST);
        // The cleared depth is 1 and so is the far plane's. "Less or equal" lets the sky pass
        // there; a strict "less" would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // The sky leaves the depth buffer alone, and culling is off so that the triangle's winding
    // does not matter. Both are switched back below: transparent objects may follow, and a later
    // depth clear has no effect while depth writes are off.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    fullScreenPass();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Puts a kept picture of the sky into the region if nothing it depends on has changed, and says
// whether it did. In the first frame the key is noted and false returned; in the second an equal
// key gets the picture drawn and copied; from the third on it is just copied. On true the
// framebuffer, viewport and scissor are no longer the caller's, so drawCamera binds its target
// again.
bool GlBackend::copyStillSky(const Camera& camera, const Material& sky, const Region& region) {
    // A copy cannot go into a multisampled image.
    if (storage(*region.target).samples) return false;
    SkyPictureKey key = SkyPictureKey::of(skyInvViewProj(camera), region.width, region.height, sky);
    // Entries go by camera, and the size is part of the key. A camera drawn at two sizes in one
    // frame therefore swaps its key each time and gets no copy.
    auto it = std::find_if(skyPictures_.begin(), skyPictures_.end(),
                           [&](const SkyPicture& s) { return s.camera == &camera; });
    if (it == skyPictures_.end()) {
        skyPictures_.push_back({&camera, std::move(key), Target(), false, frame_});
        return false;
    }
    it->lastUsed = frame_;
    // A camera that keeps turning, or a sky that keeps changing, never pays for a picture.
    if (!(it->key == key)) {
        // The old picture's storage is kept; it is drawn over once the new key has held for two
        // calls running, or replaced then if the size differs.
        it->key = std::move(key);
        it->drawn = false;
        return false;
    }
    const int w = region.width, h = region.height;
    if (!it->drawn) {
        if (it->picture.width != w || it->picture.height != h) {
            freeTarget(it->picture);
            it->picture = makeTarget(w, h, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, it->picture.framebuffer);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        // No clear is needed before this: the sky covers the picture entirely, and with
        // `behindGeometry` false the undefined depth is not tested.
        drawSky(camera, sky, false);
        it->drawn = true;
    }
    // Without a scissor the driver can copy the pixels as they are instead of drawing them.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, it->picture.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, storage(*region.target).framebuffer);
    glBlitFramebuffer(0, 0, w, h, region.x, region.y, region.x + w, region.y + h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    return true;
}

// Works out the light a sky cube gives off, and keeps the last result. Returns null without a
// skybox or without a cube in its "_Tex". The pointer belongs to the backend and holds until
// another sky, or a change to this one, replaces it.
const SkyLight* GlBackend::skyLight(const FrameScene& scene) {
    const Material* sky = scene.settings ? scene.settings->skybox.get() : nullptr;
    const auto cube = sky ? sky->getTexture("_Tex") : nullptr;
    if (!cube || cube->kind() != Texture::Kind::Cube) return nullptr;
    // A new sky, new pixels or a switch between linear and stored light: worked out again.
    if (!skyLight_ || skyLightCube_ != cube.get() || skyLightVersion_ != cube->version() ||
        skyLightLinear_ != features_.srgb) {
        skyLight_ = std::make_unique<SkyLight>(*cube, features_.srgb);
        skyLightCube_ = cube.get();
        skyLightVersion_ = cube->version();
        skyLightLinear_ = features_.srgb;
    }
    return skyLight_.get();
}

// Draws the depth of the shadow casters as the light sees them and returns the matrix from world
// space into that map. It changes framebuffer, viewport, scissor and culling, so drawCamera calls
// it before binding its own target.
Matrix4x4 GlBackend::drawShadowMap(const Camera& camera, const Light& sun, const FrameScene& scene) {
    // One map over the near part of the view: a sphere around that slice of the frustum, seen
    // along the light, so the map's coverage does not change as the camera turns.
    const float depth = std::min(camera.farClipPlane, features_.shadowDistance);
    const float halfHeight = camera.orthographic
                                 ? camera.orthographicSize
                                 : depth * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * camera.aspect();
    // The distance from the middle of the slice to a corner of its far end, the farthest point
    // from there. With a depth of 40, a field of view of 60° and an aspect of 1.5, the half height
    // is 23.1 and the half width 34.6, so the radius is √(400 + 533 + 1200) ≈ 46.2.
    const float radius = std::sqrt(depth * depth * 0.25f + halfHeight * halfHeight + halfWidth * halfWidth);
    const Transform& eye = camera.transform();
    Vector3 centre = eye.position() + eye.forward() * (depth * 0.5f);
    // Whole texels in the light's view, so that edges stay put while the camera moves.
    const Quaternion lightRotation = sun.transform().rotation();
    const int size = std::max(64, features_.shadowMapSize);
    const float texel = 2.0f * radius / static_cast<float>(size);
    // Snapped in the light's own axes, where x and y run along the map. With texels of 0.05 an x
    // of 10.03 becomes 200 × 0.05 = 10.0, so the map moves in whole-texel steps. The third axis is
    // depth and needs no snapping.
    Vector3 local = Quaternion::inverse(lightRotation) * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = lightRotation * local;
    // Casters up to this far behind the slice, towards the light, still throw their shadows in.
    constexpr float CasterReach = 60.0f;
    const Matrix4x4 lightView = Matrix4x4::trs(centre, lightRotation, Vector3::one()).inverse();
    // The box is 2 × radius wide and high. In depth it reaches from the casters' limit on the
    // light's side to the far side of the sphere: for a radius of 46.2 that is from -106.2 to
    // 46.2.
    const Matrix4x4 lightViewProj =
        Matrix4x4::orthographic(radius, 1.0f, -radius - CasterReach, radius) * lightView;

    if (shadowSize_ != size) {
        if (shadowMap_) glDeleteTextures(1, &shadowMap_);
        if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a lookup returns how far the point passes the depth test and not the
        // depth itself. Together with linear filtering this blends neighbouring results, which
        // softens the edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // The framebuffer has no colour attachment, so it is told to neither write nor read one.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw EngineError("cannot make a " + std::to_string(size) + " texel shadow map");
        // Recorded last, after the check, so that a size that failed is tried again on the next
        // call.
        shadowSize_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, size, size);
    // The clear has to reach the border texels too, so the scissor goes off first and comes back
    // smaller afterwards.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Casters leave the outermost texels at the far plane: a lookup outside the map clamps to
    // them and finds the light, with no test of its own.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, size - 2, size - 2);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The far sides of closed meshes, pushed back a little: lit faces do not shadow themselves.
    glEnable(GL_CULL_FACE);
    // Front faces wind clockwise here, and it is the front ones that are culled. An open surface
    // such as a single plane therefore casts a shadow just when its back is turned to the light.
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    auto depthShader = Shader::find(assets_, "ShadowDepth");
    if (!depthShader) throw EngineError("built-in shader 'ShadowDepth' is missing from the assets");
    const Frustum lightFrustum = Frustum::fromMatrix(lightViewProj);
    // Casters are tested against the light's box and not the camera's view, because something out
    // of sight can still throw its shadow into it. Text, see-through materials and shaders other
    // than "Standard" cast none; a renderer without a material does.
    for (Renderer* r : scene.renderers) {
        if (dynamic_cast<TextMesh*>(r)) continue;
        const Material* m = r->sharedMaterial().get();
        if (m && (m->blendMode() != BlendMode::Opaque || m->shader()->name != "Standard")) continue;
        if (!lightFrustum.intersects(r->bounds())) continue;
        auto [mesh, skin] = drawnMesh(*r);
        ShaderVariant variant = ShaderVariant::skinning(skin);
        // The coarse mesh is drawn with the same palette, so its bone numbers must mean the same
        // matrices as those of the full mesh.
        if (const Mesh* coarse = skin ? r->gpuShadowMesh() : nullptr) {
            // Its vertices may blend more bones than the palette's mesh does.
            mesh = coarse;
            variant.set(ShaderKeyword::SkinnedOneBone, false).set(ShaderKeyword::SkinnedTwoBones, false);
        }
        if (!mesh || mesh->triangles.empty()) continue;
        Program& p = program(*depthShader, variant);
        glUseProgram(p.id);
        glUniformMatrix4fv(p.loc("u_lightViewProj"), 1, GL_FALSE, lightViewProj.data());
        if (skin) bindPalette(*r, *skin);
        glUniformMatrix4fv(p.loc("u_model"), 1, GL_FALSE, r->drawMatrix().data());
        MeshBuffers& b = buffers(*mesh);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
    // drawCamera uses this to shift shadow lookups along the normal by one and a half texels,
    // whatever the map's size.
    shadowTexelWorld_ = texel;
    // From world space to the map's texture coordinates and depth, all 0..1.
    const Matrix4x4 toTexture =
        Matrix4x4::trs({0.5f, 0.5f, 0.5f}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    return toTexture * lightViewProj;
}

// Draws one camera's view: shadow map, clear or sky copy, opaque objects near to far, the sky
// behind them, then the transparent ones. A null target means the screen. beginFrame must have
// run, as the features and the screen come from it.
void GlBackend::drawCamera(const Camera& camera, const FrameScene& scene, RenderImage* target) {
    // The main light is the first directional one; it goes first in the light array.
    std::vector<Light*> lights = scene.lights;
    auto mainLight = std::find_if(lights.begin(), lights.end(),
                                  [](Light* l) { return l->type == LightType::Directional; });
    // Moves the one light to the front and keeps the others in order: [A, B, sun, C] becomes [sun,
    // A, B, C]. In front it also escapes the cut at MaxLights. The iterator no longer points at it
    // afterwards, hence lights.front() below.
    if (mainLight != lights.end()) std::rotate(lights.begin(), mainLight, mainLight + 1);
    const bool shadows = features_.shadows && mainLight != lights.end();
    Matrix4x4 shadowMatrix;
    if (shadows) shadowMatrix = drawShadowMap(camera, *lights.front(), scene);

    const Region region = bindTarget(target, camera);
    const Color bg = camera.backgroundColor;
    const Material* sky = camera.clearFlags == ClearFlags::Skybox && scene.settings && scene.settings->skybox
                              ? scene.settings->skybox.get()
                              : nullptr;
    // A still sky comes as a copy in place of the clear colour, and is not drawn again.
    const bool skyCopied = sky && copyStillSky(camera, *sky, region);
    // The copy left other framebuffers bound and the scissor off. Without binding again, the depth
    // clear below would not be limited to this camera's rectangle.
    if (skyCopied) bindTarget(target, camera);
    switch (camera.clearFlags) {
    case ClearFlags::Skybox:
    case ClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        // Clearing the colour after a copy would wipe the sky just put there, so then only depth
        // and stencil are cleared.
        glClear((skyCopied ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case ClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case ClearFlags::Nothing:
        break;
    }

    const Matrix4x4 view = camera.viewMatrix(), proj = camera.projectionMatrix();
    const Frustum frustum = Frustum::fromMatrix(proj * view);
    const Vector3 camPos = camera.transform().position();

    // Lights in a fixed small array, in the form Lights.glsl reads: directional w = 0 (the way
    // towards the light) and no fall-off, point w = 1 (its position) and one over its range.
    float lightPos[MaxLights * 4] = {}, lightColor[MaxLights * 4] = {};
    int lightCount = 0;
    // Lights past the limit are left out, in scene order after the main one. The slots not filled
    // stay zero, which is a black light.
    for (Light* l : lights) {
        if (lightCount == MaxLights) break;
        const bool dir = l->type == LightType::Directional;
        Vector3 v = dir ? -l->transform().forward().normalized() : l->transform().position();
        float* p = &lightPos[lightCount * 4];
        p[0] = v.x, p[1] = v.y, p[2] = v.z, p[3] = dir ? 0.0f : 1.0f;
        float* c = &lightColor[lightCount * 4];
        c[0] = l->color.r * l->intensity, c[1] = l->color.g * l->intensity, c[2] = l->color.b * l->intensity;
        // A point light of no range lights nothing but its own position.
        c[3] = dir ? 0.0f : l->range > 0.0f ? 1.0f / l->range : 1e30f;
        ++lightCount;
    }
    Color ambient =
        scene.settings ? scene.settings->ambientLight * scene.settings->ambientIntensity : Color::grey();
    const bool linear = features_.srgb;
    // Overwrites the colours from the loop above and leaves the fall-off in the fourth value. For
    // a colour of 0.5 at intensity 2 this gives about 0.214 × 2 = 0.43, where decoding the product
    // would give 1. Slot i still belongs to lights[i], because the loop above skips none.
    if (linear) {
        ambient = decoded(ambient);
        for (int i = 0; i < lightCount; ++i) {
            // A light's colour is sRGB, its intensity a factor on linear light.
            const Light& l = *lights[static_cast<size_t>(i)];
            const Color c = decoded(l.color);
            lightColor[i * 4] = c.r * l.intensity, lightColor[i * 4 + 1] = c.g * l.intensity;
            lightColor[i * 4 + 2] = c.b * l.intensity;
        }
    }
    // Written with `this->` because the local variable of the same name hides the method.
    const SkyLight* skyLight = features_.skyLighting ? this->skyLight(scene) : nullptr;
    float sh[27] = {};
    Vector3 skyTint;
    float turn[2] = {1, 0};
    if (skyLight) {
        // Nine coefficients of three floats each: number 4 fills sh[12] to sh[14].
        for (size_t k = 0; k < 9; ++k) {
            const Vector3 c = skyLight->coefficients()[k];
            sh[k * 3] = c.x, sh[k * 3 + 1] = c.y, sh[k * 3 + 2] = c.z;
        }
        const Material& sky = *scene.settings->skybox;
        // The cube's light was worked out without the material's tint, exposure and rotation, so
        // these go to the shader apart and can change without working it out again. Without a sky
        // light the turn stays (1, 0), which is no rotation.
        skyTint = skyScale(sky, linear);
        const float a = sky.getFloat("_Rotation") * 3.14159265f / 180.0f;
        turn[0] = std::cos(a), turn[1] = std::sin(a);
    }
    const float ambientScale = scene.settings ? scene.settings->ambientIntensity : 1.0f;

    struct Item {
        Renderer* renderer;
        const Mesh* mesh;
        const SkinPalette* skin;
        const Material* material;
        BlendMode blend;
        bool transparent;
        float distance;
    };
    if (!fallback_) fallback_ = std::make_unique<Material>(Shader::find(assets_, "Standard"));
    const Material* fallback = fallback_.get();
    std::vector<Item> items;
    for (Renderer* r : scene.renderers) {
        // Objects outside the view are dropped before drawnMesh, so no mesh is asked for that
        // would not be seen.
        if (!frustum.intersects(r->bounds())) continue;
        const auto [mesh, skin] = drawnMesh(*r);
        if (!mesh || mesh->triangles.empty()) continue;
        const bool isText = dynamic_cast<TextMesh*>(r) != nullptr;
        const Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : fallback;
        // Text counts as transparent whatever its material says, since the edges of its letters
        // are partly covered pixels.
        const BlendMode blend = isText ? BlendMode::Alpha : m->blendMode();
        items.push_back({r, mesh, skin, m, blend, blend != BlendMode::Opaque,
                         (r->bounds().center - camPos).sqrMagnitude()});
    }
    // Opaque things near to far, so that the depth test spares the pixels they hide (the
    // rasteriser tests depth before shading); transparent ones far to near over them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        return a.transparent ? a.distance > b.distance : a.distance < b.distance;
    });

    DrawConditions conditions;
    conditions.normalMaps = features_.normalMaps;
    conditions.lightingVariants = features_.lightingVariants;
    conditions.skyReflects = skyLight != nullptr;
    conditions.shadows = shadows;
    conditions.linear = linear;
    conditions.toneMap = features_.toneMapping;
    conditions.lights = lightCount;

    // Set afresh here because the shadow pass, the sky picture and the end of the previous camera
    // each leave some of it different.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    bool skyDrawn = !sky || skyCopied;
    for (const Item& it : items) {
        // Drawn just before the first transparent object, which has to blend over the sky. If
        // there is none, the call after the loop draws it.
        if (it.transparent && !skyDrawn) {
            drawSky(camera, *sky, true);
            skyDrawn = true;
        }
        auto* text = dynamic_cast<TextMesh*>(it.renderer);
        // Transparent surfaces are drawn without culling, so their backs may show.
        conditions.twoSided = it.transparent;
        // The program differs from item to item, and which uniforms it has depends on the shader
        // and variant; hence the location checks that follow.
        Program& p = text ? builtin("Text")
                          : program(*it.material->shader(),
                                    ShaderVariant::choose(*it.material, *it.mesh, it.skin, conditions));
        glUseProgram(p.id);
        if (it.skin) bindPalette(*it.renderer, *it.skin);
        const Matrix4x4 model = it.renderer->drawMatrix();
        if (GLint l = p.loc("u_model"); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, model.data());
        if (GLint l = p.loc("u_view"); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, view.data());
        if (GLint l = p.loc("u_projection"); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, proj.data());
        if (GLint l = p.loc("u_normalMatrix"); l >= 0)
            glUniformMatrix3fv(l, 1, GL_FALSE, normalMatrix(model).data());
        if (GLint l = p.loc("u_cameraPos"); l >= 0) glUniform3f(l, camPos.x, camPos.y, camPos.z);
        if (GLint l = p.loc("u_ambient"); l >= 0) glUniform3f(l, ambient.r, ambient.g, ambient.b);
        if (GLint l = p.loc("u_lightPos"); l >= 0) glUniform4fv(l, MaxLights, lightPos);
        if (GLint l = p.loc("u_lightColor"); l >= 0) glUniform4fv(l, MaxLights, lightColor);
        if (GLint l = p.loc("u_shadowMatrix"); l >= 0)
            glUniformMatrix4fv(l, 1, GL_FALSE, shadowMatrix.data());
        if (GLint l = p.loc("u_shadowNormalOffset"); l >= 0) glUniform1f(l, 1.5f * shadowTexelWorld_);
        if (GLint l = p.loc("u_skyOn"); l >= 0) glUniform1f(l, skyLight ? 1.0f : 0.0f);
        if (GLint l = p.loc("u_sh"); l >= 0) glUniform3fv(l, 9, sh);
        if (GLint l = p.loc("u_skyTurn"); l >= 0) glUniform2fv(l, 1, turn);
        if (GLint l = p.loc("u_skyScale"); l >= 0) glUniform3f(l, skyTint.x, skyTint.y, skyTint.z);
        if (GLint l = p.loc("u_ambientScale"); l >= 0) glUniform1f(l, ambientScale);
        // A sampler left alone would point at unit 0, beside a 2D texture's sampler, and GL
        // refuses to draw with two kinds of sampler on one unit. So it gets its own unit and a
        // cube, black when there is no sky light.
        if (GLint l = p.loc("u_reflection"); l >= 0) {
            glActiveTexture(GL_TEXTURE0 + ReflectionUnit);
            glBindTexture(GL_TEXTURE_CUBE_MAP, skyLight ? texture(*skyLight->reflection()) : blackCube_);
            glUniform1i(l, ReflectionUnit);
        }
        // The number of the smallest mip level: a cube of 64 texels a side, for example, would
        // have levels 0 to 6.
        if (GLint l = p.loc("u_reflectionLod"); l >= 0)
            glUniform1f(l, std::log2(static_cast<float>(SkyLight::ReflectionSize)));
        if (GLint l = p.loc("u_boxUV"); l >= 0)
            glUniform1f(l, features_.boxUVs && it.mesh->boxMapped ? 1.0f : 0.0f);
        if (GLint l = p.loc("u_shadowMap"); l >= 0) {
            // A unit of its own, past any the material uses. Only the SHADOWS variant reads it,
            // which is drawn only in frames with a shadow map.
            glActiveTexture(GL_TEXTURE0 + ShadowUnit);
            glBindTexture(GL_TEXTURE_2D, shadowMap_);
            glUniform1i(l, ShadowUnit);
        }
        int unit = 0;
        if (text) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture(*text->atlasTexture()));
            glUniform1i(p.loc("_MainTex"), 0);
        } else {
            // Colours are decoded for shaders that shade in linear light.
            applyMaterial(p, *it.material, unit, p.variant.has(ShaderKeyword::Linear));
        }
        if (it.transparent) {
            glEnable(GL_BLEND);
            // Alpha of the target follows "over" in every mode, so filters see coverage.
            switch (it.blend) {
            case BlendMode::Additive:
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            default:
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            // Transparent objects are still hidden by opaque ones but write no depth themselves,
            // so one does not cut away another that it overlaps.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
        }
        MeshBuffers& b = buffers(*it.mesh);
        glBindVertexArray(b.vao);
        // Values for the attributes that buffers() switched off: a normal pointing up, texture
        // coordinates 0 and white. They belong to the context and not to the vertex array, so they
        // are set before each draw that needs them. The tests must match those in buffers().
        if (it.mesh->normals.size() != it.mesh->vertices.size()) glVertexAttrib3f(1, 0, 1, 0);
        if (it.mesh->uv.size() != it.mesh->vertices.size()) glVertexAttrib2f(2, 0, 0);
        if (it.mesh->colors.size() != it.mesh->vertices.size()) glVertexAttrib4f(3, 1, 1, 1, 1);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        if (it.transparent) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        }
    }
    if (!skyDrawn) drawSky(camera, *sky, true);
    // blit sets neither scissor nor culling itself, so leaving them on here would clip a filter
    // pass to this camera's rectangle or drop its triangle.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

// Finds the target behind a handle. A released handle, or one never given out, throws.
GlBackend::Target& GlBackend::image(const RenderImage& image) {
    auto it = images_.find(image.handle());
    if (it == images_.end()) throw EngineError("render image does not belong to this backend");
    return it->second;
}

// Files the target under a new handle and wraps that for the caller. A target holds just GL names,
// so the copy in the map is the same image, and for an owned one the map entry is now its owner.
std::unique_ptr<RenderImage> GlBackend::registerImage(const Target& t, bool clear) {
    const std::uint32_t handle = nextImageHandle_++;
    images_[handle] = t;
    if (!clear) return std::make_unique<RenderImage>(*this, t.width, t.height, handle);
    // Uses the stored entry, as binding may mark it unresolved and a mark on the parameter would
    // be lost.
    bindForDrawing(images_[handle]);
    glEnable(GL_SCISSOR_TEST);
    glScissor(t.x, t.y, t.width, t.height);
    glClearColor(0, 0, 0, 0);
    // Cleared to transparent black. For part of the screen, depth and stencil stay, since they
    // belong to what is already drawn there.
    glClear(t.owned ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                    : GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return std::make_unique<RenderImage>(*this, t.width, t.height, handle);
}

// Hands out a spare image of the same size and sample count, or makes a new one. With `clear`
// false a spare still shows what its last user drew, so the caller must cover it completely.
std::unique_ptr<RenderImage> GlBackend::acquireImage(int width, int height, bool clear) {
    auto spare = std::find_if(spareImages_.begin(), spareImages_.end(), [&](const Target& t) {
        return t.width == width && t.height == height && t.samples == samples_;
    });
    // A new image's pixels are undefined until something is drawn: it is cleared either way.
    if (spare == spareImages_.end()) return registerImage(makeTarget(width, height, samples_), true);
    // Copied out before the erase, which would leave the iterator pointing at nothing.
    Target t = *spare;
    spareImages_.erase(spare);
    return registerImage(t, clear);
}

// An image that stands for a rectangle of the screen and shares its GL objects, so it is marked as
// not owned. beginFrame deletes those objects when the size or sample count changes. An empty
// rectangle is widened to one pixel.
std::unique_ptr<RenderImage> GlBackend::acquireScreenImage(Rect viewport, bool clear) {
    if (!screen_.framebuffer) throw EngineError("no frame has been started to draw into");
    Target t = screen_;
    t.x = static_cast<int>(viewport.x);
    t.y = static_cast<int>(viewport.y);
    t.width = std::max(1, static_cast<int>(viewport.width));
    t.height = std::max(1, static_cast<int>(viewport.height));
    t.owned = false;
    return registerImage(t, clear);
}

// An owned image goes to the spares, stamped with the frame so that collectGarbage can judge its
// age; a piece of the screen is just forgotten. Releasing twice does nothing, as the handle is
// gone the second time.
void GlBackend::releaseImage(RenderImage& image) {
    auto it = images_.find(image.handle());
    if (it == images_.end()) return;
    if (it->second.owned) {
        it->second.lastUsed = frame_;
        spareImages_.push_back(it->second);
    }
    images_.erase(it);
}

// Runs a filter: draws the source over a rectangle of the destination through the material, or as
// a plain copy without one. A null destination means the screen. The rectangle counts from the
// destination's own corner.
void GlBackend::blit(RenderImage& source, RenderImage* destination, Material* material, Rect viewport) {
    Target& src = image(source);
    if (!src.owned) throw EngineError("the screen cannot be read as a filter's source");
    // Before binding the destination, because resolving changes the bound framebuffer.
    resolve(src);
    Target& dst = destination ? image(*destination) : screen_;
    bindForDrawing(dst);
    glViewport(dst.x + static_cast<GLint>(viewport.x), dst.y + static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    Program& p = material ? program(*material->shader()) : builtin("Blit");
    glUseProgram(p.id);
    int unit = 0;
    if (material) applyMaterial(p, *material, unit);
    // The source always arrives as "_MainTex", after the material's own textures.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, src.color);
    if (GLint l = p.loc("_MainTex"); l >= 0) glUniform1i(l, unit);
    if (GLint l = p.loc("_MainTex_ST"); l >= 0) glUniform4f(l, 1, 1, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    fullScreenPass();
}

// Waits until the GPU has drawn the image, then returns its pixels, the bottom row first as GL
// stores them.
std::vector<Color32> GlBackend::readPixels(const RenderImage& image) {
    Target& t = this->image(image);
    resolve(t);
    std::vector<Color32> out(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(t.x, t.y, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// Reads the screen as it stands, the bottom row first. The size comes back through the parameters;
// before the first frame it is 0 × 0 and the result empty.
std::vector<Color32> GlBackend::readScreen(int& width, int& height) {
    width = screen_.width;
    height = screen_.height;
    std::vector<Color32> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (out.empty()) return out;
    resolve(screen_);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

void GlBackend::drawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* tex, bool alphaOnly) {
    if (triangles.empty() || !screen_.framebuffer) return;
    // The 2D overlay has no edges to smooth: it goes over the resolved picture.
    resolve(screen_);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glViewport(0, 0, screen_.width, screen_.height);
    ShaderVariant variant;
    // Without a texture `alphaOnly` has no meaning, so the two keywords are not set together.
    variant.set(ShaderKeyword::Untextured, !tex).set(ShaderKeyword::AlphaOnly, tex && alphaOnly);
    Program& p = builtin("Overlay", variant);
    glUseProgram(p.id);
    glUniform2f(p.loc("u_screen"), static_cast<float>(screen_.width), static_cast<float>(screen_.height));
    if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture(*tex));
        glUniform1i(p.loc("_MainTex"), 0);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up by coverage: 0.5 over an opaque 1 gives 0.5 + 1 × 0.5 = 1, so the screen stays
    // opaque under half-transparent triangles.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // New storage for each call, so the driver need not wait for an earlier overlay still being
    // drawn from the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(OverlayVertex)),
                 triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlBackend::finish() {
    glFinish();
}

// Copies the finished picture to the window's own framebuffer, stretching it smoothly if the sizes
// differ. It does not swap the window's buffers.
void GlBackend::presentToWindow(int windowWidth, int windowHeight) {
    resolve(screen_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, windowWidth, windowHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
