/*
 * Copies the three slider values into the external acceleration of the avatar's cloth, which it
 * looks up on first need and then keeps.
 */
#include "avatar/motion/ClothAccelerationPanelScript.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Cloth.h"
#include "engine/ui/Slider.h"

namespace avatar {

namespace {
const auto reg =
    engine::ComponentType<ClothAccelerationPanelScript>("ClothAccelerationPanelScript")
        .field("avatar", &ClothAccelerationPanelScript::avatar)
        .field("xSlider", &ClothAccelerationPanelScript::xSlider)
        .field("ySlider", &ClothAccelerationPanelScript::ySlider)
        .field("zSlider", &ClothAccelerationPanelScript::zSlider)
        .field("m_Cloth", &ClothAccelerationPanelScript::m_Cloth)
        .operation("UpdateClothAcceleration", &ClothAccelerationPanelScript::UpdateClothAcceleration);
}

void ClothAccelerationPanelScript::UpdateClothAcceleration() {
    // Nothing is written until the avatar and the three sliders are set, so the vector is never
    // partly filled.
    if (!avatar || !xSlider || !ySlider || !zSlider) return;
    if (!m_Cloth) {
        m_Cloth = avatar->sceneObject().getComponentInChildren<engine::Cloth>();
        // Without a cloth yet, the search is repeated on the next call.
        if (!m_Cloth) return;
    }
    acceleration_ = {xSlider->value(), ySlider->value(), zSlider->value()};
    m_Cloth->externalAcceleration = acceleration_;
}

} // namespace avatar
