/*
 * Makes an OpenGL ES 3.0 context on Mesa's surfaceless EGL display and leaves it current on the
 * constructing thread. The constructor's steps build on each other: extension check, display,
 * initialisation, API binding, context. A failing step throws, and those that ask EGL for a reason
 * add its error code.
 */
#include "engine/core/Object.h"
#include "engine/platform/GlContext.h"

#include <epoxy/egl.h>

namespace engine {

namespace {
class HeadlessGlContext : public GlContext {
public:
    HeadlessGlContext() {
        // Without a display this queries EGL's client extensions, which can be read before any
        // display exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            throw EngineError(
                "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); is Mesa's EGL installed?");
        display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor))
            throw EngineError("cannot initialise the surfaceless EGL display (error " + hex(eglGetError()) +
                              ")");
        // The bound API decides what kind of context eglCreateContext makes, so this must come
        // first.
        if (!eglBindAPI(EGL_OPENGL_ES_API)) throw EngineError("EGL cannot bind the OpenGL ES API");
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context_ == EGL_NO_CONTEXT)
            throw EngineError("cannot create a headless OpenGL ES 3.0 context (EGL error " +
                              hex(eglGetError()) + ")");
        makeCurrent();
    }
    ~HeadlessGlContext() override {
        // Released first, because EGL puts off destroying a context that is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    void makeCurrent() override {
        // With no surface there is no default framebuffer to draw to; rendering needs a
        // framebuffer object.
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            throw EngineError("cannot make the headless context current (EGL error " + hex(eglGetError()) +
                              ")");
    }

private:
    static std::string hex(EGLint e) {
        char b[16];
        // Pads to at least four digits: 12291 becomes "0x3003".
        std::snprintf(b, sizeof b, "0x%04x", static_cast<unsigned>(e));
        return b;
    }
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};
} // namespace

std::unique_ptr<GlContext> createHeadlessGlContext() {
    return std::make_unique<HeadlessGlContext>();
}

} // namespace engine
