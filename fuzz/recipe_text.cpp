// Packed recipe text: unpacked into a recipe through the real asset context, as recipe assets
// are, and loaded into an avatar, as a saved avatar's text is.

#include "avatar/core/RecipeUnpacker.h"
#include "fuzz/AvatarStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::text(data, size);
    fuzz::AvatarStage::get().load([&](avatar::DynamicCharacterAvatar& avatar) {
        fuzz::readOrRefuse([&] { avatar::RecipeUnpacker::Unpack(input, avatar.Context(), "fuzz input"); });
        avatar.LoadFromRecipeString(input);
    });
    return 0;
}
