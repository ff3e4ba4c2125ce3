// The definition as ASCII bytes, read and loaded into an avatar.

#include "avatar/definition/AvatarDefinition.h"
#include "fuzz/AvatarStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    fuzz::AvatarStage::get().load([&](avatar::DynamicCharacterAvatar& avatar) {
        avatar.LoadAvatarDefinition(avatar::AvatarDefinition::FromASCIIString(bytes));
    });
    return 0;
}
