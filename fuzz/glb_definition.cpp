// The avatar definition a binary glTF file carries, as `avatar convert --from glb` reads it.

#include "avatar/export/AvatarGlb.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::readOrRefuse([&] { avatar::AvatarDefinitionFromGlb(fuzz::text(data, size), "input.glb"); });
    return 0;
}
