#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace avatar {

class DynamicCharacterAvatar;
class ZELRandomAvatar;

/// Shows the ways to save an avatar side by side: packed recipe text, the JSON definition, the
/// compressed definition text and the ASCII and binary forms, keeps the texts in memory,
/// reports their sizes, and loads the avatar back from the form its two flags choose.
class SaveAndLoadSample : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> Avatar;
    engine::Handle<ZELRandomAvatar> Randomizer;
    /// Not interactable until the first save.
    engine::Handle<engine::Button> LoadButton;
    /// Where the sizes are shown after a save (optional).
    engine::Handle<engine::Text> SizesText;
    bool useAvatarDefinition = false;
    /// Wins over useAvatarDefinition.
    bool useCompressedString = false;

    std::string saveString;
    std::string avatarString;
    std::string compressedString;
    std::int32_t saveStringSize = 0;
    std::int32_t avatarStringSize = 0;
    std::int32_t compressedStringSize = 0;
    std::int32_t asciiStringSize = 0;
    std::int32_t binarySize = 0;

    void onFirstFrame() override;

    /// A random avatar, built.
    void GenerateANewZEL();
    /// Saves the avatar in every form, counts the bytes and enables loading.
    void SaveZEL();
    /// Loads the avatar back from the form the flags choose; nothing before the first save.
    void LoadZEL();
};

} // namespace avatar
