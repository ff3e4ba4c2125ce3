#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace engine {

/// A set of physics layers as bits (bit n = layer n), and the project's layer names. The names
/// come from the project settings file settings/layers.json of the assets folder:
///     {"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", ...]}
/// (index = layer, up to 32 entries, "" for unnamed). They are read on first use from
/// $SHOWCASE_ASSETS (or ./assets); without the file only "Default" (layer 0) is named.
struct LayerMask {
    static constexpr int LayerCount = 32;

    int value = 0;

    /// The layer of a name, exactly as written; -1 for names no layer has.
    static int nameToLayer(const std::string& name);
    /// The name of a layer; "" for unnamed or out-of-range layers.
    static std::string layerToName(int layer);
    /// The mask of the named layers; unknown names are left out.
    static int getMask(std::initializer_list<std::string> names);

    /// Reads the names from a layers file; throws EngineError naming the file when it cannot be
    /// read or is malformed, and keeps the names it had.
    static void loadNames(const std::filesystem::path& file);
    /// Replaces the names (index = layer).
    static void setNames(const std::array<std::string, LayerCount>& names);
};

} // namespace engine
