/*
 * Logs a notice at the first frame and, when a slider is assigned, shows a message in the text
 * found under it. Nothing is loaded, and a slider without such a text is left as it is.
 */
#include "avatar/crowd/Preloader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<Preloader>("Preloader")
                     .field("Labels", &Preloader::Labels)
                     .field("LoadingSlider", &Preloader::LoadingSlider);
} // namespace

void Preloader::onFirstFrame() {
    engine().log().info("Fetchables is not defined.");
    if (!LoadingSlider) return;
    if (auto* text = LoadingSlider->sceneObject().getComponentInChildren<engine::Text>(true))
        text->text = "Sample requires fetchables to run.";
}

} // namespace avatar
