// A glTF model of the engine's meshes (.gltf or .glb), read into a mesh.

#include "engine/render/GltfLoader.h"
#include "fuzz/GltfInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz::writeGltf(data, size);
    fuzz::readOrRefuse([&] { engine::GltfLoader::load(file); });
    return 0;
}
