/*
 * Keeps a table of 32 layer names per assets folder and translates between names, layer indices
 * and bit masks. Lookups go through tableOf, which reads the settings file the first time a folder
 * is asked about. loadNames checks the whole file before handing the result to setNames, which
 * replaces the table; names set by code before the first lookup therefore keep the settings file
 * from being read.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/PerFolder.h"

#include <cstdlib>
#include <fstream>

namespace engine {

namespace {

/// The names of one assets folder; the settings file is read on first use, and a missing file
/// leaves the built-in name.
struct LayerTable {
    explicit LayerTable(const std::filesystem::path& assets) : file(assets / "settings" / "layers.json") {}
    std::filesystem::path file;
    std::array<std::string, LayerMask::LayerCount> names{"Default"};
    bool known = false;
};

LayerTable& tableOf(const std::filesystem::path& assets) {
    LayerTable& t = perFolder<LayerTable>(assets);
    if (!t.known) {
        // Set before loading, so a malformed file throws on the first lookup only; later lookups
        // carry on with the names already in the table.
        t.known = true;
        if (std::filesystem::exists(t.file)) LayerMask::loadNames(assets, t.file);
    }
    return t;
}

} // namespace

void LayerMask::loadNames(const std::filesystem::path& assets, const std::filesystem::path& file) {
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
    // Starts all empty, so a list shorter than 32 leaves the remaining layers unnamed.
    std::array<std::string, LayerCount> read{};
    for (size_t i = 0; i < list->size(); ++i) {
        if (!(*list)[i].is_string())
            throw EngineError("the layers file " + file.string() + ": layer " + std::to_string(i) +
                              " must be a name (a string)");
        read[i] = (*list)[i].get<std::string>();
    }
    setNames(assets, read);
}

void LayerMask::setNames(const std::filesystem::path& assets, const std::array<std::string, LayerCount>& n) {
    LayerTable& t = perFolder<LayerTable>(assets);
    t.names = n;
    t.known = true;
}

int LayerMask::nameToLayer(const std::filesystem::path& assets, const std::string& name) {
    // Unnamed layers are stored as empty strings, so an empty name would otherwise match the first
    // of them.
    if (name.empty()) return -1;
    const auto& t = tableOf(assets).names;
    for (int i = 0; i < LayerCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(const std::filesystem::path& assets, int layer) {
    if (layer < 0 || layer >= LayerCount) return "";
    return tableOf(assets).names[layer];
}

int LayerMask::getMask(const std::filesystem::path& assets, std::initializer_list<std::string> list) {
    std::uint32_t mask = 0;
    // With "Default" at 0 and "Water" at 4 the mask is 1 | 16 = 17. The unsigned shift keeps layer
    // 31 well defined.
    for (const auto& n : list)
        if (int layer = nameToLayer(assets, n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

} // namespace engine
