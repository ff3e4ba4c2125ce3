/*
 * Fills a DynamicCharacterAvatar with random choices in a fixed order: race, wardrobe, colours,
 * then DNA. The race comes first because the recipes on offer and the DNA converters depend on it.
 * Every draw uses the engine's one random source, so adding or reordering draws changes the later
 * results.
 */
#include "avatar/definition/ZELRandomAvatar.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace avatar {

void ZELRandomAvatar::Randomize(DynamicCharacterAvatar& avatar) {
    if (races.empty()) return;
    engine::Random& random = engine().random();
    // The integer range must leave out its upper bound, since size() is not a valid index.
    avatar.RacePreset(races[static_cast<std::size_t>(random.range(0, static_cast<int>(races.size())))]);
    RaceDataPtr race = avatar.activeRace.data();
    // The avatar already carries the new race name here, while its slots, colours and DNA are
    // still the old ones.
    if (!race) {
        engine().log().warning("ZELRandomAvatar: no race named \"" + avatar.activeRace.name + "\"");
        return;
    }

    avatar.ClearSlots();
    for (const auto& [slot, recipes] : avatar.AvailableRecipes()) {
        // With the default 0.15, a draw of 0.1 leaves the slot empty and 0.4 fills it. ClearSlots
        // has run, so a skipped slot keeps nothing from before.
        if (recipes.empty() || random.value() < emptySlotChance) continue;
        avatar.SetSlot(recipes[static_cast<std::size_t>(random.range(0, static_cast<int>(recipes.size())))]);
    }

    // Colours with a table (skin, hair) come from it; the built recipe's other shared colours
    // (clothes) get a random albedo.
    std::vector<std::string> fromTables;
    for (const auto& table : ZELAssetIndexer::Instance().GetAllAssets<SharedColorTable>()) {
        if (!table || table->colors.empty()) continue;
        auto colour = std::make_shared<OverlayColorData>(
            table->colors[static_cast<std::size_t>(random.range(0, static_cast<int>(table->colors.size())))]);
        avatar.SetColor(table->sharedColorName, colour, false);
        fromTables.push_back(table->sharedColorName);
    }
    // Before the first build there is no data, so only the table colours are set.
    if (avatar.zelData)
        for (const auto& shared : avatar.zelData->zelRecipe.sharedColors)
            if (shared && !shared->name.empty() &&
                std::find(fromTables.begin(), fromTables.end(), shared->name) == fromTables.end())
                avatar.SetColor(shared->name,
                                engine::Color{random.range(0.1f, 0.9f), random.range(0.1f, 0.9f),
                                              random.range(0.1f, 0.9f), 1.0f});

    // Old values are dropped first, so DNA of a previous race does not linger. A dnaSpread of 0.25
    // draws from 0.25 to 0.75; with 0.7 the range is -0.2 to 1.2 and is clamped to 0 to 1.
    avatar.predefinedDNA.PreloadValues.clear();
    for (const auto& converter : race->dnaConverterList) {
        if (!converter || !converter->DNAType().create) continue;
        for (const auto& name : converter->DNAType().create()->Names())
            avatar.predefinedDNA.AddDNA(
                name, std::clamp(random.range(0.5f - dnaSpread, 0.5f + dnaSpread), 0.0f, 1.0f));
    }
}

static const auto reg = engine::ComponentType<ZELRandomAvatar>("ZELRandomAvatar")
                            .field("races", &ZELRandomAvatar::races)
                            .field("dnaSpread", &ZELRandomAvatar::dnaSpread)
                            .field("emptySlotChance", &ZELRandomAvatar::emptySlotChance);

} // namespace avatar
