#pragma once

#include <filesystem>

namespace engine {

/// The folder the app's data lives in (scenes, templates, materials, avatar assets, settings).
/// The app sets it once at start; until then it is $SHOWCASE_ASSETS, else "assets".
const std::filesystem::path& assetsFolder();
void setAssetsFolder(std::filesystem::path folder);

} // namespace engine
