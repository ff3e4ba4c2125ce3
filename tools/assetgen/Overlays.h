#pragma once

#include "tools/assetgen/SlotMeshes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

/// Where on the body an overlay paints: true at the points it covers.
using PaintRegion = std::function<bool(engine::Vector3)>;

/// What an overlay paints: where on its slot's surface, and how.
struct OverlaySpec {
    std::string name;
    std::string slot;
    std::string type;
    PaintRegion region;
    /// "skin", "cloth", "hair", "eye", "plain".
    std::string look;
    std::string sharedColor;
};

std::vector<OverlaySpec> overlaySpecs();

/// Writes every overlay's record and texture, painted through the level 0 meshes of its slot's
/// texture group; returns the overlays by name.
std::map<std::string, OverlaySpec> writeOverlays(const std::filesystem::path& folder,
                                                 const std::map<std::string, SlotSpec>& slots);

} // namespace assetgen
