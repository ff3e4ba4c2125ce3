#pragma once

#include "tools/assetgen/SlotMeshes.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

/// An overlay: the slot whose texture layout it is painted in, and how it blends.
struct OverlaySpec {
    std::string name;
    std::string slot;
    std::string type;
    std::string sharedColor;
};

std::vector<OverlaySpec> overlaySpecs();

/// Writes every overlay's record, its albedo and its normal map, baked by the overlay's painter
/// through the level 0 meshes of its slot's texture group; returns the overlays by name.
std::map<std::string, OverlaySpec> writeOverlays(const std::filesystem::path& folder,
                                                 const std::map<std::string, SlotSpec>& slots);

} // namespace assetgen
