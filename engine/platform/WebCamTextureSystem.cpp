#include "engine/platform/WebCamTextureSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/platform/WebCamTexture.h"

namespace engine {

namespace {
// Before the renderer (200), so that the picture drawn is this frame's.
const bool registered = SystemRegistry::instance().add("camera textures", 150, [](Engine& e) {
    return std::unique_ptr<EngineSystem>(std::make_unique<WebCamTextureSystem>(e));
});
} // namespace

void WebCamTextureSystem::render() {
    for (WebCamTexture* t : WebCamTexture::playing())
        if (&t->engine() == engine_) t->update(engine_->time().timeExact());
}

} // namespace engine
