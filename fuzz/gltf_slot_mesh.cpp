// A glTF slot mesh of the avatar assets (.gltf or .glb), read into skinned mesh data.

#include "avatar/core/SkinnedMeshReader.h"
#include "fuzz/GltfInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz::writeGltf(data, size);
    fuzz::readOrRefuse([&] { avatar::SkinnedMeshReader::read(file); });
    return 0;
}
