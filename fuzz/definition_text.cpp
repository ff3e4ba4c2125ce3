// The compressed definition text, read and loaded into an avatar. The separator is the character
// after the "AA*" header; text without the header is read with line feeds.

#include "avatar/definition/AvatarDefinition.h"
#include "fuzz/AvatarStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::text(data, size);
    const char separator = input.rfind("AA*", 0) == 0 && input.size() > 3 ? input[3] : '\n';
    fuzz::AvatarStage::get().load([&](avatar::DynamicCharacterAvatar& avatar) {
        avatar.LoadAvatarDefinition(avatar::AvatarDefinition::FromCompressedString(input, separator));
    });
    return 0;
}
