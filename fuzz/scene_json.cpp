// A scene file, read and built the way `--validate` checks the build order's scenes; templates
// it names come from the real assets folder.

#include "engine/core/Folders.h"
#include "engine/serial/JsonContent.h"
#include "fuzz/ContentStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::writeScratch("scene.json", data, size);
    engine::JsonContent content(engine::Folders::processDefaults().assets);
    fuzz::buildRefusingWhole([&](engine::Scene& scene) {
        content.buildScene(engine::readJsonFile(file), file.string(), scene, false);
    });
    return 0;
}
