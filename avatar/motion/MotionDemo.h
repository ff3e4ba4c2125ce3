#pragma once

#include "avatar/core/ZELDataEvent.h"
#include "engine/core/Behaviour.h"

#include <optional>
#include <string>

namespace engine {
class Animator;
}

namespace avatar {

class DynamicCharacterAvatar;
class ZELData;
class ZELDynamicBoneJiggle;

/// The motion scene's set-up and switches: once the avatar is built it swings the ponytail,
/// hangs a cape from the chest bone with capsules on the body for it to lie against, and starts
/// the walk; toggles switch the jiggle, the sway, the cloth and the walk on and off.
class MotionDemo : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> Avatar;
    engine::Handle<ZELDynamicBoneJiggle> Ponytail;
    /// Turns the avatar around the circle it walks.
    engine::Handle<engine::Behaviour> Walker;
    std::string CapeMaterial = "MotionCape";

    void onCreated() override;
    void onDeactivated() override;

    void ToggleJiggle();
    void ToggleSway();
    void ToggleCloth();
    void ToggleWalk();

    bool jiggleOn() const { return jiggle_; }
    bool walking() const { return walking_; }

private:
    void Built(ZELData& data);
    void MakeCape(ZELData& data);

    std::optional<ZELDataEvent::Id> listener_;
    bool jiggle_ = true;
    bool sway_ = true;
    bool cloth_ = true;
    bool walking_ = true;
};

} // namespace avatar
