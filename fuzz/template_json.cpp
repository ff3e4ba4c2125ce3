// A template file, instantiated by name from an assets folder whose other templates are the
// real ones, so that the input can instantiate them and itself.

#include "engine/core/Folders.h"
#include "engine/serial/JsonContent.h"
#include "fuzz/ContentStage.h"

namespace fs = std::filesystem;

namespace {

const char* const InputName = "Fuzzed";

/// A scratch assets folder: templates/ holds a link to every real template.
const fs::path& assetsRoot() {
    static const fs::path root = [] {
        const fs::path r = fuzz::scratchFolder() / "assets";
        fs::create_directories(r / "templates");
        for (const auto& entry :
             fs::directory_iterator(engine::Folders::processDefaults().assets / "templates"))
            fs::create_symlink(fs::absolute(entry.path()), r / "templates" / entry.path().filename());
        return r;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = assetsRoot();
    fuzz::writeScratch("assets/templates/" + std::string(InputName) + ".json", data, size);
    engine::JsonContent content(root); // a fresh template cache per input
    fuzz::buildRefusingWhole([&](engine::Scene& scene) { content.instantiate(InputName, scene, nullptr); });
    return 0;
}
