/*
 * Keeps one run-wide table of 32 layer names and translates between names, layer numbers and bit
 * masks. Lookups go through table(), which loads the settings file on first use unless loadNames
 * or setNames has already supplied names.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/AssetsFolder.h"

#include "engine/core/Json.h"
#include "engine/core/Object.h"

#include <cstdlib>
#include <fstream>

namespace engine {

namespace {

std::array<std::string, LayerMask::LayerCount> names{"Default"};
/// Set once names were read or given, so that the settings file is read at most once.
bool namesKnown = false;

std::filesystem::path defaultLayersFile() { return assetsFolder() / "settings" / "layers.json"; }

/// Names are the project's settings, read once; a missing file leaves the built-in name.
const std::array<std::string, LayerMask::LayerCount>& table() {
    if (!namesKnown) {
        // Set before loading, so a malformed file throws from the first lookup only and later
        // lookups use the names already held.
        namesKnown = true;
        const auto file = defaultLayersFile();
        if (std::filesystem::exists(file)) LayerMask::loadNames(file);
    }
    return names;
}

} // namespace

void LayerMask::loadNames(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw EngineError("cannot read the layers file " + file.string());
    Json data;
    try {
        data = Json::parse(in);
    } catch (const std::exception& e) {
        throw EngineError("the layers file " + file.string() + " is not valid JSON: " + e.what());
    }
    const Json* list = data.is_object() && data.contains("layers") ? &data["layers"] : nullptr;
    if (!list || !list->is_array() || list->size() > LayerCount)
        throw EngineError("the layers file " + file.string() +
                          " needs \"layers\": a list of at most 32 names");
    // Filled separately and copied at the end, so a bad entry throws with the current names
    // untouched. Entries past the end of the list stay unnamed.
    std::array<std::string, LayerCount> read{};
    for (size_t i = 0; i < list->size(); ++i) {
        if (!(*list)[i].is_string())
            throw EngineError("the layers file " + file.string() + ": layer " + std::to_string(i) +
                              " must be a name (a string)");
        read[i] = (*list)[i].get<std::string>();
    }
    names = read;
    namesKnown = true;
}

void LayerMask::setNames(const std::array<std::string, LayerCount>& n) {
    names = n;
    namesKnown = true;
}

int LayerMask::nameToLayer(const std::string& name) {
    // Unnamed layers have empty names, so an empty search would match the first of them. When two
    // layers share a name, the lower one is returned.
    if (name.empty()) return -1;
    const auto& t = table();
    for (int i = 0; i < LayerCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return "";
    return table()[layer];
}

int LayerMask::getMask(std::initializer_list<std::string> list) {
    std::uint32_t mask = 0;
    // Layers 0 and 4 give 1 | 16 = 17. The shift is unsigned because layer 31 uses the sign bit of
    // the resulting int.
    for (const auto& n : list)
        if (int layer = nameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

} // namespace engine
