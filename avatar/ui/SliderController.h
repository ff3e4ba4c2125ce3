#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace avatar {

class DynamicCharacterAvatar;

/// A slider handler that finds its avatar under a search root and sets one DNA value.
class SliderController : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> SearchMe;
    engine::Handle<DynamicCharacterAvatar> Avatar;
    std::string DnaName = "headSize";

    void SetDNA(float Value);
    /// The first avatar on SearchMe or below it, or null.
    DynamicCharacterAvatar* FindAvatar() const;
};

} // namespace avatar
