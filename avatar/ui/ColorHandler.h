#pragma once

#include "avatar/core/OverlayColorData.h"
#include "engine/core/Behaviour.h"

#include <string>

namespace avatar {

class DynamicCharacterAvatar;

/// A button of the colour panel: puts its colour on the avatar under a shared colour name,
/// or, as the remover, takes the avatar's own colour of that name away so the default shows.
class ColorHandler : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> Avatar;
    std::string ColorName;
    OverlayColorDataPtr ColorValue;
    bool IsRemover = false;

    void SetupRemover(DynamicCharacterAvatar* avatar, const std::string& colorName);
    void OnClick();
};

} // namespace avatar
