#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace engine {

/// A set of physics layers as bits (bit n = layer n), and the project's layer names. The names
/// come from the project settings file settings/layers.json of an assets folder:
///     {"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", ...]}
/// (index = layer, up to 32 entries, "" for unnamed), read on first use, once per folder;
/// without the file only "Default" (layer 0) is named. Behaviours pass their engine's folder.
struct LayerMask {
    static constexpr int LayerCount = 32;

    int value = 0;

    /// The layer of a name, exactly as written; -1 for names no layer has.
    static int nameToLayer(const std::filesystem::path& assets, const std::string& name);
    /// The name of a layer; "" for unnamed or out-of-range layers.
    static std::string layerToName(const std::filesystem::path& assets, int layer);
    /// The mask of the named layers; unknown names are left out.
    static int getMask(const std::filesystem::path& assets, std::initializer_list<std::string> names);

    /// Reads the names of `assets` from a layers file; throws EngineError naming the file when it
    /// cannot be read or is malformed, and keeps the names it had.
    static void loadNames(const std::filesystem::path& assets, const std::filesystem::path& file);
    /// Replaces the names of `assets` (index = layer).
    static void setNames(const std::filesystem::path& assets,
                         const std::array<std::string, LayerCount>& names);
};

} // namespace engine
