#pragma once

#include "tools/assetgen/SlotMeshes.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

/// What an overlay paints: which parts of its slot it covers, and how.
struct OverlaySpec {
    std::string name;
    std::string slot;
    std::string type;
    /// Bones whose parts it covers; empty for every part.
    std::set<std::string> bones;
    /// Latitude band on those parts (0 bottom, 1 top) and the longitude around the front
    /// (lon 0 faces +z): only |lon| <= frontHalfWidth is painted.
    float latLo = 0, latHi = 1, frontHalfWidth = 1;
    /// "skin", "cloth", "hair", "eye", "plain".
    std::string look;
    std::string sharedColor;
    /// Hair that leaves the face below the fringe uncovered.
    bool faceOpen = false;
};

std::vector<OverlaySpec> overlaySpecs();

/// Writes every overlay's record and texture, painted over the parts of its slot; returns the
/// overlays by name.
std::map<std::string, OverlaySpec> writeOverlays(const std::filesystem::path& folder,
                                                 const std::map<std::string, SlotSpec>& slots);

} // namespace assetgen
