/*
 * Drives a demo that randomises an avatar, saves it in several formats and loads it back. SaveZEL
 * fills the three strings and the sizes from the avatar, and LoadZEL picks one string according to
 * the two flags. Avatar has to be set before any of these calls, and Randomizer before
 * GenerateANewZEL, while the button and the size text are optional.
 */
#include "avatar/definition/SaveAndLoadSample.h"

#include "avatar/definition/BinaryDefinition.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/definition/ZELRandomAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace avatar {

namespace {
/// The size of a text held as 16-bit characters.
std::int32_t utf16Bytes(const std::string& s) {
    // Counts two bytes for each char, which is exact for ASCII text: "AA*" gives 6.
    return static_cast<std::int32_t>(s.size() * 2);
}
} // namespace

void SaveAndLoadSample::onFirstFrame() {
    // Stays disabled until SaveZEL has produced something to load.
    if (LoadButton) LoadButton->interactable = false;
}

void SaveAndLoadSample::GenerateANewZEL() {
    Randomizer->Randomize(*Avatar);
    // RestoreDNA is false because true would write the old DNA over new presets.
    Avatar->BuildCharacter(false, false);
}

void SaveAndLoadSample::SaveZEL() {
    // Passing true leaves out DNA equal to the race's base values.
    avatarString = Avatar->GetAvatarDefinitionString(true);
    saveString = Avatar->GetCurrentRecipe(false);
    // LoadZEL must split at the same separator.
    compressedString = Avatar->GetAvatarDefinition(true).ToCompressedString("|");
    asciiStringSize = static_cast<std::int32_t>(Avatar->GetAvatarDefinition(true).ToASCIIString().size());
    // The binary form is made just to measure it and is not kept.
    binarySize = static_cast<std::int32_t>(
        BinaryDefinition::ToBinary(engine::NrbfFormatter(), Avatar->GetAvatarDefinition(true)).size());
    saveStringSize = utf16Bytes(saveString);
    avatarStringSize = utf16Bytes(avatarString);
    compressedStringSize = utf16Bytes(compressedString);
    if (LoadButton) LoadButton->interactable = true;
    if (SizesText)
        SizesText->text = "Packed recipe: " + std::to_string(saveStringSize) + " bytes\n" +
                          "JSON definition: " + std::to_string(avatarStringSize) + " bytes\n" +
                          "Compressed text: " + std::to_string(compressedStringSize) + " bytes\n" +
                          "ASCII: " + std::to_string(asciiStringSize) + " bytes\n" +
                          "Binary: " + std::to_string(binarySize) + " bytes";
}

void SaveAndLoadSample::LoadZEL() {
    // SaveZEL sets all three strings together, so this one tells whether anything was saved.
    if (saveString.empty()) return;
    if (useCompressedString) {
        // Parsed here because the text overload expects line feeds between the parts. This flag
        // wins when both are set.
        Avatar->LoadAvatarDefinition(AvatarDefinition::FromCompressedString(compressedString, '|'), false,
                                     true);
    } else if (useAvatarDefinition) {
        Avatar->LoadAvatarDefinition(avatarString, false, true);
    } else {
        // This call rebuilds an avatar whose building has begun, hence the return before the build
        // below.
        Avatar->LoadFromRecipeString(saveString, LoadOptions::useDefaults, false);
        return;
    }
    // Loading a definition changes settings without building; false lets its DNA win over the
    // current values.
    Avatar->BuildCharacter(false, false);
}

// Registers the three actions as operations next to the fields, each under a text name.
static const auto reg = engine::ComponentType<SaveAndLoadSample>("SaveAndLoadSample")
                            .field("Avatar", &SaveAndLoadSample::Avatar)
                            .field("Randomizer", &SaveAndLoadSample::Randomizer)
                            .field("LoadButton", &SaveAndLoadSample::LoadButton)
                            .field("SizesText", &SaveAndLoadSample::SizesText)
                            .field("useAvatarDefinition", &SaveAndLoadSample::useAvatarDefinition)
                            .field("useCompressedString", &SaveAndLoadSample::useCompressedString)
                            .field("saveString", &SaveAndLoadSample::saveString)
                            .field("avatarString", &SaveAndLoadSample::avatarString)
                            .field("compressedString", &SaveAndLoadSample::compressedString)
                            .field("saveStringSize", &SaveAndLoadSample::saveStringSize)
                            .field("avatarStringSize", &SaveAndLoadSample::avatarStringSize)
                            .field("compressedStringSize", &SaveAndLoadSample::compressedStringSize)
                            .field("asciiStringSize", &SaveAndLoadSample::asciiStringSize)
                            .field("binarySize", &SaveAndLoadSample::binarySize)
                            .operation("GenerateANewZEL", &SaveAndLoadSample::GenerateANewZEL)
                            .operation("SaveZEL", &SaveAndLoadSample::SaveZEL)
                            .operation("LoadZEL", &SaveAndLoadSample::LoadZEL);

} // namespace avatar
