#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace showcase {

/// The sky viewer: a column of buttons that pick one of eleven sky materials, a slider that
/// turns the sky about the vertical axis, and mouse look on the main camera.
class examplescene : public engine::Behaviour {
public:
    /// Number of sky materials, "Skybox2_1/Skybox2_1" to "Skybox2_11/Skybox2_11".
    static constexpr int SkyCount = 11;
    static constexpr const char* MainCameraName = "Main Camera";

    /// The resource name of sky n (1-based).
    static std::string skyName(int n);

    void onFirstFrame() override;
    void onFrame() override;
    void onGuiPass() override;

    /// Loads the named material, stores it as the current sky (null when the name yields no
    /// resource) and makes it the scene's sky material.
    void selectSky(const std::string& resourceName);
    const std::shared_ptr<engine::Material>& currentMaterial() const { return current; }
    float rotationDegrees() const { return rotation; }

private:
    std::shared_ptr<engine::Material> current;
    float rotation = 0.0f;
};

} // namespace showcase
