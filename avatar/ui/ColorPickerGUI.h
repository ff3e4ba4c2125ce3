#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
class Button;
}

namespace avatar {

class DynamicCharacterAvatar;

/// A button on its own object that puts the colour of its image on the avatar under a shared
/// colour name.
class ColorPickerGUI : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> avatar;
    std::string sharedColorName;
    engine::Handle<engine::Button> button;

    void SetColor();
    void onFirstFrame() override;
};

} // namespace avatar
