#include "scenes/camera/examplescene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Resources.h"
#include "engine/ui/Gui.h"
#include "scenes/camera/SmoothMouseLook.h"

namespace showcase {

namespace {
const auto reg = engine::ComponentType<examplescene>("examplescene");
}

std::string examplescene::skyName(int n) {
    // The number appears twice: 3 gives "Skybox2_3/Skybox2_3".
    return "Skybox2_" + std::to_string(n) + "/Skybox2_" + std::to_string(n);
}

void examplescene::selectSky(const std::string& resourceName) {
    // Another kind of resource under the name throws: the engine reports it.
    current = engine::Resources::loadMaterial(engine().folders().assets, resourceName);
    engine::RenderSettings::of(engine()).skybox = current;
}

void examplescene::onFirstFrame() {
    selectSky(skyName(1));
    engine::SceneObject* cam = engine().find(MainCameraName);
    if (!cam) throw engine::EngineError(std::string("no scene object named '") + MainCameraName + "'");
    cam->addComponent<SmoothMouseLook>();
}

void examplescene::onFrame() {
    // Written every frame, so a newly picked sky takes on the slider's angle; skipped while no
    // material is loaded.
    if (current) current->setFloat("_Rotation", rotation);
}

void examplescene::onGuiPass() {
    engine::Gui& gui = engine::Gui::of(engine());
    const float h = engine::screenSize(engine()).y;
    // Buttons are 30 high and 40 apart: the first is at y 50, the eleventh at 450.
    for (int n = 1; n <= SkyCount; ++n)
        if (gui.button({50, 50 + 40.0f * static_cast<float>(n - 1), 300, 30}, "Skybox " + std::to_string(n)))
            selectSky(skyName(n));
    gui.label({50, h - 50, 300, 30}, "Double-click and drag to rotate view");
    gui.label({50, h - 130, 150, 40}, "Rotation:");
    rotation = gui.horizontalSlider({200, h - 130, 600, 40}, rotation, 0, 360);
}

} // namespace showcase
