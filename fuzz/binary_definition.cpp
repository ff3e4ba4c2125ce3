// Bytes of the binary definition, read and loaded into an avatar the way the save/load sample
// restores a saved avatar.

#include "avatar/definition/BinaryDefinition.h"
#include "engine/serial/NrbfFormatter.h"
#include "fuzz/AvatarStage.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::AvatarStage::get().load([&](avatar::DynamicCharacterAvatar& avatar) {
        const avatar::AvatarDefinition adf =
            avatar::BinaryDefinition().FromBinary(std::span(data, size), engine::NrbfFormatter());
        avatar.LoadAvatarDefinition(adf);
    });
    return 0;
}
