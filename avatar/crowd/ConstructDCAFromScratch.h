#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace avatar {

class ZELData;

/// Makes an avatar from code at its first frame: a bare object with an avatar component, set up
/// from a race, a DNA preset, a preload wardrobe and a hair colour, or from a definition.
class ConstructDCAFromScratch : public engine::Behaviour {
public:
    std::string raceName = "HumanFemale";
    std::string raceController;
    /// Wardrobe recipe names.
    std::vector<std::string> wardrobeItems;
    engine::Color hairColor{1, 0, 0, 1};
    bool LoadFromAvatarDef = false;
    /// Compressed ("AA*", line-feed separated) or JSON definition.
    std::string AvatarDef;

    void onFirstFrame() override;
    void IsCreated(ZELData& u);
};

} // namespace avatar
