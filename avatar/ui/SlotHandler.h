#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace avatar {

class DynamicCharacterAvatar;

/// The button of one wardrobe slot: fills the shared wardrobe panel with a title and one
/// button per recipe the avatar's race can wear there, plus "Remove".
class SlotHandler : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> Avatar;
    engine::Handle<engine::SceneObject> WardrobePanel;
    /// Template of a button carrying a WardrobeHandler and a text.
    std::string WardrobeButtonPrefab;
    /// Template of a title carrying a text.
    std::string LabelPrefab;
    std::string SlotName;

    void Setup(DynamicCharacterAvatar* avatar, const std::string& slotName,
               engine::SceneObject* wardrobePanel);
    void OnClick();

private:
    void addButton(engine::SceneObject& panel, const std::string& text,
                   const std::shared_ptr<struct ZELTextRecipe>& recipe);
};

} // namespace avatar
