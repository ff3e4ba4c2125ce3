// The definition as JSON text, loaded into an avatar the way the avatar's "loadString" is.

#include "fuzz/AvatarStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::text(data, size);
    // Text starting with the header is the compressed form, which has a target of its own.
    if (input.rfind("AA*", 0) == 0) return -1;
    fuzz::AvatarStage::get().load(
        [&](avatar::DynamicCharacterAvatar& avatar) { avatar.LoadAvatarDefinition(input); });
    return 0;
}
