#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Cloth;
class Slider;
} // namespace engine

namespace avatar {

class DynamicCharacterAvatar;

/// Three sliders set the external acceleration of the avatar's cloth.
class ClothAccelerationPanelScript : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> avatar;
    engine::Handle<engine::Slider> xSlider;
    engine::Handle<engine::Slider> ySlider;
    engine::Handle<engine::Slider> zSlider;
    engine::Handle<engine::Cloth> m_Cloth;

    /// Bound to the sliders' value changes.
    void UpdateClothAcceleration();
    engine::Vector3 acceleration() const { return acceleration_; }

private:
    engine::Vector3 acceleration_;
};

} // namespace avatar
