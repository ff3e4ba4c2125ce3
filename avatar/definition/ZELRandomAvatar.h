#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace avatar {

class DynamicCharacterAvatar;

/// Makes random avatars from what the asset context has: one of `races` (the random sets), a
/// random recipe for each wardrobe slot the race can dress, a random colour from each shared
/// colour table, and random DNA around the neutral value.
class ZELRandomAvatar : public engine::Behaviour {
public:
    /// The random sets: race names, one picked per avatar.
    std::vector<std::string> races{"HumanFemale", "HumanMale"};
    /// DNA values lie in 0.5 +- this.
    float dnaSpread = 0.25f;
    /// Chance that a wardrobe slot is left empty.
    float emptySlotChance = 0.15f;

    /// Gives the avatar a random race, wardrobe, colours and DNA; does not build it.
    void Randomize(DynamicCharacterAvatar& avatar);
};

} // namespace avatar
