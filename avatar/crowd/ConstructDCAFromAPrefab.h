#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace avatar {

/// Makes an avatar from a template holding an avatar component at its first frame, set up from a
/// race, a DNA preset, a preload wardrobe and a hair colour, or from packed recipe text.
class ConstructDCAFromAPrefab : public engine::Behaviour {
public:
    std::string raceName = "HumanFemale";
    /// Not used by this variant.
    std::string raceController;
    /// Wardrobe recipe names.
    std::vector<std::string> wardrobeItems;
    engine::Color hairColor{1, 0, 0, 1};
    /// The template's name; stored inactive, so that the avatar's first build follows the set-up.
    std::string DCAPrefab;
    /// Packed recipe text; when given it replaces the preset.
    std::string CharacterString;

    void onFirstFrame() override;
};

} // namespace avatar
