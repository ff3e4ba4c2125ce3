#pragma once

#include "tools/assetgen/Overlays.h"

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

/// Writes the base recipes, DNA ranges and races of both sexes and the wardrobe recipes.
void writeRecipes(const std::filesystem::path& folder, const std::map<std::string, OverlaySpec>& overlays);

} // namespace assetgen
