/*
 * Converts a colour ramp to and from JSON and loads one from a file. load parses the file and
 * reaches from_json through the JSON library's get; to_json writes the same keys that from_json
 * looks up. A missing top-level key keeps its default, but an incomplete gradient key throws.
 */
#include "effects/RampAsset.h"

#include "engine/core/Numbers.h"
#include "engine/core/Object.h"

#include <fstream>

namespace showcase {

void to_json(engine::Json& j, const RampAsset& r) {
    engine::Json colors = engine::Json::array(), alphas = engine::Json::array();
    for (const auto& k : r.gradient.colorKeys)
        colors.push_back({{"color", k.color}, {"time", k.time}});
    for (const auto& k : r.gradient.alphaKeys)
        alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
    j = {{"gradient", {{"colorKeys", colors}, {"alphaKeys", alphas}}},
         {"size", r.size},
         {"up", r.up},
         {"overwriteExisting", r.overwriteExisting}};
}

void from_json(const engine::Json& j, RampAsset& r) {
    // Clears what a reused object held, so absent keys mean defaults and not old values.
    r = RampAsset();
    if (auto g = j.find("gradient"); g != j.end()) {
        if (auto c = g->find("colorKeys"); c != g->end()) {
            // Cleared only when the key is present, so the file's list replaces the default one;
            // an empty list leaves no keys.
            r.gradient.colorKeys.clear();
            for (const auto& k : *c)
                r.gradient.colorKeys.push_back(
                    {k.at("color").get<engine::Color>(), engine::jsonFloat(k.at("time"), "colorKeys.time")});
        }
        if (auto a = g->find("alphaKeys"); a != g->end()) {
            r.gradient.alphaKeys.clear();
            for (const auto& k : *a)
                r.gradient.alphaKeys.push_back({engine::jsonFloat(k.at("alpha"), "alphaKeys.alpha"),
                                                engine::jsonFloat(k.at("time"), "alphaKeys.time")});
        }
    }
    // The ramp becomes a texture of `size` pixels: keep it to what a texture can be.
    if (auto s = j.find("size"); s != j.end())
        r.size = static_cast<int>(engine::jsonInteger(*s, "size", 1, 4096));
    r.up = j.value("up", r.up);
    r.overwriteExisting = j.value("overwriteExisting", r.overwriteExisting);
}

RampAsset RampAsset::load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw engine::EngineError("cannot read ramp '" + file + "'");
    try {
        return engine::Json::parse(in).get<RampAsset>();
    } catch (const std::exception& e) {
        // Parse and conversion errors alike leave as EngineError with the file's name added.
        throw engine::EngineError("ramp '" + file + "': " + e.what());
    }
}

} // namespace showcase
