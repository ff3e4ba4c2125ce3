#include "app/Main_menu.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

static const auto reg = engine::ComponentType<Main_menu>("Main_menu")
                            .operation("PlayGame", &Main_menu::PlayGame)
                            .operation("GoBack", &Main_menu::GoBack)
                            .operation("WebViewScene", &Main_menu::WebViewScene)
                            .operation("QuitGame", &Main_menu::QuitGame);

// The index goes to the loader unchecked; the loader refuses one outside the build order and
// keeps the active scene.
void Main_menu::PlayGame() {
    engine().scenes().loadScene(engine().scenes().activeBuildIndex() + 1);
}

void Main_menu::GoBack() {
    engine().scenes().loadScene(engine().scenes().activeBuildIndex() - 1);
}

void Main_menu::WebViewScene() {
    engine().scenes().loadScene(WebViewSceneIndex);
}

void Main_menu::QuitGame() {
    engine().log().info("Quit requested");
    engine().quit();
}

} // namespace showcase
