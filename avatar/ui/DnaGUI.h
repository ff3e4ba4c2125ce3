#pragma once

#include "avatar/core/DnaSetter.h"
#include "engine/core/Behaviour.h"

#include <optional>
#include <string>

namespace engine {
class Slider;
}

namespace avatar {

class DynamicCharacterAvatar;
class ZELData;

/// A slider on its own object bound to one named DNA value of an avatar, found again at every
/// character creation.
class DnaGUI : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> avatar;
    std::string dnaName;
    std::optional<DnaSetter> DNA;
    engine::Handle<engine::Slider> slider;

    void Initialize(ZELData& zelData);
    void ValueChanged(float val);

    void onFirstFrame() override;
};

} // namespace avatar
