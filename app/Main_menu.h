#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// Moves the app between the scenes of the build order; bound to the scenes' buttons.
class Main_menu : public engine::Behaviour {
public:
    /// The build index of the web view scene.
    static constexpr int WebViewSceneIndex = 2;

    /// Loads the next scene of the build order.
    void PlayGame();
    /// Loads the previous scene of the build order.
    void GoBack();
    /// Loads the web view scene, afresh even when it is the active one.
    void WebViewScene();
    /// Asks the engine to end the app.
    void QuitGame();
};

} // namespace showcase
