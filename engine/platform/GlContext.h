#pragma once

#include <memory>
#include <string>

namespace engine {

/// A current OpenGL ES 3 context: a window's, or a headless one for rendering offscreen.
class GlContext {
public:
    virtual ~GlContext() = default;
    /// Makes the context current on the calling thread.
    virtual void makeCurrent() = 0;
};

/// An EGL context without any surface (Mesa's surfaceless platform, software rasteriser where no
/// GPU exists). Throws EngineError saying why when none can be made.
std::unique_ptr<GlContext> createHeadlessGlContext();

} // namespace engine
