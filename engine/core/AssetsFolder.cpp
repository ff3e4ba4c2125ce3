/*
 * Holds one process-wide path, set up on first use; an environment variable that is set but empty
 * counts as unset.
 */
#include "engine/core/AssetsFolder.h"

#include <cstdlib>

namespace engine {

namespace {
std::filesystem::path& folder() {
    static std::filesystem::path f = [] {
        const char* env = std::getenv("SHOWCASE_ASSETS");
        return std::filesystem::path(env && *env ? env : "assets");
    }();
    return f;
}
} // namespace

const std::filesystem::path& assetsFolder() {
    return folder();
}

void setAssetsFolder(std::filesystem::path f) {
    folder() = std::move(f);
}

} // namespace engine
