#pragma once

#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace avatar {

class DynamicCharacterAvatar;

/// The set-up the build-from-code samples give an avatar before its first build: the race, a
/// DNA preset of "headSize" 0.9, the named wardrobe recipes to preload and the hair colour.
/// Throws engine::EngineError naming a wardrobe recipe that does not exist.
void ApplyAvatarPreset(DynamicCharacterAvatar& avatar, const std::string& raceName,
                       const std::vector<std::string>& wardrobeItems, engine::Color hairColor);

} // namespace avatar
