#include "avatar/core/RecipeUnpacker.h"

#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELUtils.h"
#include "avatar/registry/ZELContextBase.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace avatar {

namespace {

OverlayColorDataPtr readColor(const nlohmann::json& j) {
    const auto values = j.value("colors", std::vector<int>{});
    const int channels = static_cast<int>(values.size() / 8);
    auto c = std::make_shared<OverlayColorData>(channels);
    c->name = j.value("name", std::string());
    auto at = [&](int ch, int k) { return static_cast<float>(values[static_cast<size_t>(ch * 8 + k)]) / 255.0f; };
    for (int ch = 0; ch < channels; ++ch) {
        c->channelMask[static_cast<size_t>(ch)] = {at(ch, 0), at(ch, 1), at(ch, 2), at(ch, 3)};
        c->channelAdditiveMask[static_cast<size_t>(ch)] = {at(ch, 4), at(ch, 5), at(ch, 6), at(ch, 7)};
    }
    return c;
}

void readHumanoid(ZELRecipe& recipe, const std::string& packedDna) {
    const auto j = nlohmann::json::parse(packedDna);
    auto& dna = recipe.EnsureDna<ZELDnaHumanoid>();
    const auto& names = ZELDnaHumanoid::GetNames();
    for (int i = 0; i < ZELDnaHumanoid::ValueCount; ++i) {
        const std::string name(names[static_cast<size_t>(i)]);
        if (j.contains(name)) dna.SetValue(i, static_cast<float>(j[name].get<int>() & 0xFF) / 255.0f);
    }
}

} // namespace

ZELRecipe RecipeUnpacker::Unpack(const std::string& packed, ZELContextBase& context, const std::string& what) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(packed);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument("recipe " + what + " is not readable packed recipe text: " + e.what());
    }
    if (!j.is_object()) throw std::invalid_argument("recipe " + what + " is not a packed recipe record");
    const int version = j.value("version", 1);
    if (version != 3 || !j.contains("slotsV3"))
        throw std::invalid_argument("recipe " + what + " uses slot packing version " + std::to_string(version) +
                                    "; only version 3 can be read");

    ZELRecipe recipe;
    if (j.contains("race") && j["race"].is_string()) recipe.SetRace(context.GetRace(j["race"].get<std::string>()));

    std::vector<OverlayColorDataPtr> table;
    for (const auto& c : j.value("fColors", nlohmann::json::array())) table.push_back(readColor(c));
    const int shared = std::min<int>(j.value("sharedColorCount", 0), static_cast<int>(table.size()));
    for (int i = 0; i < shared; ++i) recipe.sharedColors.push_back(table[static_cast<size_t>(i)]);

    for (const auto& s : j["slotsV3"]) {
        if (s.is_null()) {
            recipe.slotDataList.push_back(nullptr);
            continue;
        }
        const auto id = s.at("id").get<std::string>();
        const int copyIdx = s.value("copyIdx", -1);
        SlotDataPtr slot;
        if (copyIdx >= 0 && copyIdx < static_cast<int>(recipe.slotDataList.size()) &&
            recipe.slotDataList[static_cast<size_t>(copyIdx)]) {
            slot = context.InstantiateSlot(id, recipe.slotDataList[static_cast<size_t>(copyIdx)]->overlayList);
        } else {
            slot = context.InstantiateSlot(id);
            for (const auto& o : s.value("overlays", nlohmann::json::array())) {
                OverlayDataPtr overlay = context.InstantiateOverlay(o.at("id").get<std::string>());
                const int idx = o.value("colorIdx", -1);
                if (idx >= 0 && idx < static_cast<int>(table.size()))
                    overlay->colorData = idx < shared ? table[static_cast<size_t>(idx)]
                                                      : std::make_shared<OverlayColorData>(*table[static_cast<size_t>(idx)]);
                if (auto r = o.value("rect", std::vector<float>{}); r.size() == 4) overlay->rect = {r[0], r[1], r[2], r[3]};
                slot->AddOverlay(overlay);
            }
        }
        recipe.slotDataList.push_back(slot);
    }

    for (const auto& d : j.value("packedDna", nlohmann::json::array()))
        if (d.value("dnaType", std::string()) == "ZELDnaHumanoid") readHumanoid(recipe, d.value("packedDna", std::string("{}")));
    return recipe;
}

} // namespace avatar
