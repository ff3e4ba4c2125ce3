#pragma once

#include "avatar/core/SharedColorTable.h"
#include "engine/core/Behaviour.h"

#include <string>

namespace avatar {

class DynamicCharacterAvatar;

/// The button of one shared colour: fills the shared colour panel with a title, a
/// "<default>" button and one button per colour of its table.
class AvailableColorsHandler : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> Avatar;
    SharedColorTablePtr Colors;
    engine::Handle<engine::SceneObject> ColorPanel;
    /// Template of a button carrying a ColorHandler, an image and a text.
    std::string ColorButtonPrefab;
    std::string ColorName;
    std::string LabelPrefab;

    void Setup(DynamicCharacterAvatar* avatar, const std::string& colorName, engine::SceneObject* colorPanel,
               SharedColorTablePtr colorTable);
    void OnClick();

    /// The table by asset name, as scene data gives it.
    std::string ColorsName() const;
    void SetColorsName(std::string name);
};

} // namespace avatar
