/*
 * Writes the avatar's recipe, race and DNA range assets as JSON files. For each sex it writes a
 * base recipe per race, one DNA range and the race files that refer to both by name, then it goes
 * through a table of garments for the wardrobe recipes. The files are tied together only by these
 * names, so a rename has to be made wherever the name is spelled out. Both kinds of recipe get
 * their inner text from packedRecipe, which looks up each overlay's shared colour in the caller's
 * map.
 */
#include "tools/assetgen/Recipes.h"

#include "tools/assetgen/AssetFiles.h"

#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELUtils.h"

#include <string_view>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

/// One slot of a recipe's packed text: its overlays, or the index of the slot whose list it shares.
struct RecipeSlot {
    std::string slot;
    std::vector<std::string> overlays;
    // -1 means the slot brings its own overlays. Otherwise this is a position in the same recipe's
    // slot list, and this slot's `overlays` are not written.
    int copyIdx = -1;
};

/// Packed recipe text, slot packing version 3: slots, a colour table of the shared colours used,
/// the race and, for base recipes, neutral humanoid DNA.
std::string packedRecipe(const std::string& race, const std::vector<RecipeSlot>& slots,
                         const std::map<std::string, OverlaySpec>& overlays, bool withDna,
                         const std::string& type) {
    // Filled by colorOf while the slots are packed, so the recipe object below must be built after
    // that loop or the table and its count would be empty.
    Json colors = Json::array();
    std::map<std::string, int> colorIndex;
    // Gives the overlay's position in the colour table, adding the colour on first use, or -1 when
    // it has no shared colour. Two overlays with the same colour name get the same index. An
    // overlay name absent from the map makes at() throw.
    auto colorOf = [&](const std::string& overlay) {
        const std::string name = overlays.at(overlay).sharedColor;
        if (name.empty()) return -1;
        if (!colorIndex.count(name)) {
            colorIndex[name] = static_cast<int>(colors.size());
            // Brows and lashes start dark; an avatar that never sets them should not show white bands.
            const bool dark = name == "Eyebrow" || name == "Eyelash";
            // Each colour is one flat run of 24 numbers, eight per channel. For the dark ones only
            // the first eight differ.
            Json c = Json::array();
            for (int ch = 0; ch < 3; ++ch)
                if (ch == 0 && dark)
                    c.insert(c.end(), {70, 48, 36, 255, 0, 0, 0, 0});
                else
                    c.insert(c.end(), {255, 255, 255, 255, 0, 0, 0, 0});
            colors.push_back({{"name", name}, {"colors", c}});
        }
        return colorIndex[name];
    };
    Json packed = Json::array();
    for (const RecipeSlot& s : slots) {
        Json entry = {{"id", s.slot}, {"scale", 100}, {"copyIdx", s.copyIdx}};
        // A slot that shares a list is written without the "overlays" key, while one with its own
        // empty list still gets an empty array.
        if (s.copyIdx < 0) {
            Json list = Json::array();
            for (const auto& o : s.overlays)
                list.push_back({{"id", o}, {"colorIdx", colorOf(o)}, {"rect", {0, 0, 0, 0}}});
            entry["overlays"] = list;
        }
        packed.push_back(entry);
    }
    Json dna = Json::array();
    if (withDna) {
        // The values are dumped to text here and the whole recipe is dumped again at the end, so
        // the DNA is a JSON string within a JSON string. A reader has to parse it separately.
        Json bytes = Json::object();
        for (std::string_view n : avatar::ZELDnaHumanoid::GetNames())
            bytes[std::string(n)] = 128;
        // The type name and its hash come from the same literal written twice; change both
        // together.
        dna.push_back({{"dnaType", "ZELDnaHumanoid"},
                       {"dnaTypeHash", avatar::ZELUtils::StringToHash("ZELDnaHumanoid")},
                       {"packedDna", bytes.dump()}});
    }
    Json recipe = {
        {"version", 3}, {"slotsV3", packed}, {"fColors", colors},       {"sharedColorCount", colors.size()},
        {"race", race}, {"packedDna", dna},  {"packedRecipeType", type}};
    return recipe.dump();
}

// These names become file names, the base recipes' names and the lists of compatible races, so
// adding a race here produces its files and makes the garments of that sex list it.
const std::vector<std::string> MaleRaces{"HumanMale", "HumanMaleDCS", "HumanMaleHighPoly"};
const std::vector<std::string> FemaleRaces{"HumanFemale", "HumanFemaleDCS", "HumanFemaleHighPoly"};

} // namespace

// Every overlay named in the base lists or in the wardrobe table must be a key of `overlays`. A
// missing one throws while its recipe is being packed, after the files before it have been
// written.
void writeRecipes(const fs::path& folder, const std::map<std::string, OverlaySpec>& overlays) {
    // Base recipes, DNA ranges and races.
    for (bool female : {false, true}) {
        const std::string sex = female ? "Female" : "Male";
        // The order matters: Hands, Legs and Feet point at index 2, the Torso's place in this
        // list. Putting a slot ahead of the Torso means raising those three numbers too.
        const std::vector<RecipeSlot> base = {
            {sex + "Eyes", {"EyeOverlay", "EyeOverlayAdjust"}},
            {sex + "Face", {sex + "Head01", female ? "FemaleEyebrow01" : "MaleEyebrow01"}},
            {sex + "Torso", {sex + "Body01", sex + "Underwear01"}},
            {sex + "Hands", {}, 2},
            {sex + "InnerMouth", {"InnerMouth"}},
            {sex + "Legs", {}, 2},
            {sex + "Feet", {}, 2},
        };
        for (const auto& race : female ? FemaleRaces : MaleRaces) {
            writeJson(folder / "recipes/base" / (race + "Base.json"),
                      {{"type", "ZELTextRecipe"},
                       {"name", race + "Base"},
                       {"recipeType", "Standard"},
                       {"recipeString", packedRecipe(race, base, overlays, true, "Standard")}});
        }
        // Four parallel arrays: entry i of each belongs to the same DNA name, which is why one
        // loop fills them all.
        Json names = Json::array(), means = Json::array(), devs = Json::array(), spreads = Json::array();
        for (const char* n :
             {"height", "headSize", "upperMuscle", "upperWeight", "lowerWeight", "belly", "breastSize"}) {
            names.push_back(n);
            means.push_back(0.5f);
            devs.push_back(0.1f);
            spreads.push_back(0.3f);
        }
        // One file per sex, shared by its three races. Its name has to match "dnaRanges" in the
        // race files below, and the converter's name has to match the one in their
        // "dnaConverterList".
        writeJson(folder / "dnaranges" / ("Human" + sex + "DNARange.json"),
                  {{"type", "DNARangeAsset"},
                   {"name", "Human" + sex + "DNARange"},
                   {"dnaConverterName", "Human" + sex + "DNAConverter"},
                   {"names", names},
                   {"means", means},
                   {"deviations", devs},
                   {"spreads", spreads}});
        const auto& races = female ? FemaleRaces : MaleRaces;
        for (const auto& race : races) {
            // The other races of the same sex, without the race itself: HumanMale lists
            // HumanMaleDCS and HumanMaleHighPoly.
            Json cross = Json::array();
            for (const auto& other : races)
                if (other != race) cross.push_back(other);
            // "baseRaceRecipe" repeats the name given to the base recipe above. The default
            // garments are names from the wardrobe table below, and the four wardrobe slots are
            // the ones that table uses.
            writeJson(folder / "races" / (race + ".json"),
                      {{"type", "RaceData"},
                       {"raceName", race},
                       {"baseRaceRecipe", race + "Base"},
                       {"wardrobeSlots", {"Hair", "Chest", "Legs", "Feet"}},
                       {"TPose", "HumanRig"},
                       {"zelTarget", "Humanoid"},
                       {"dnaRanges", {"Human" + sex + "DNARange"}},
                       {"raceHeight", 2.0},
                       {"raceRadius", 0.25},
                       {"raceMass", 50.0},
                       {"dnaConverterList",
                        {{{"type", "Human" + sex + "DNAConverterBehaviour"},
                          {"name", "Human" + sex + "DNAConverter"},
                          {"DisplayValue", "Human " + sex}}}},
                       {"crossCompatibleRaces", cross},
                       {"defaultWardrobe",
                        female ? Json{"FemaleHairLong", "FemaleTshirt1", "FemaleJeans1", "FemaleShoes1"}
                               : Json{"MaleHairShort", "MaleTshirt1", "MaleJeans1", "MaleShoes1"}}});
        }
    }

    // Wardrobe recipes: several per slot for each sex. A garment painted on the body names the
    // body slot whose overlay list the torso, hands, legs and feet share (the torso): the avatar
    // lays its overlays over that list, so it covers every part its overlay paints. Closed shoes
    // and boots hide the feet inside them; sandals show them.
    struct Wardrobe {
        const char* name;
        const char* slot;
        const char* display;
        bool female;
        std::vector<RecipeSlot> slots;
        bool hidesFeet = false;
    };
    // Painted garments list the body overlay first and the garment after it, on the torso slot;
    // the others bring a slot of their own. Boots and sandals reuse the shoes' slot with a
    // different overlay. The same garment may differ by sex: the male jeans have their own slot,
    // the female ones are painted.
    const Wardrobe wardrobe[] = {
        {"MaleHairShort", "Hair", "Short hair", false, {{"MaleShortHair01", {"MaleShortHair01"}}}},
        {"MaleHairLong", "Hair", "Long hair", false, {{"MaleLongHair01", {"MaleLongHair01"}}}},
        {"MaleShirt1", "Chest", "Shirt", false, {{"MaleTorso", {"MaleBody01", "MaleShirt01"}}}},
        {"MaleTshirt1", "Chest", "T-shirt", false, {{"MaleTshirt01", {"MaleTshirt01"}}}},
        {"MaleJeans1", "Legs", "Jeans", false, {{"MaleJeans01", {"MaleJeans01"}}}},
        {"MaleUnderwear1", "Legs", "Shorts", false, {{"MaleTorso", {"MaleBody01", "MaleUnderwear01"}}}},
        {"MaleShoes1", "Feet", "Shoes", false, {{"MaleShoes01", {"MaleShoes01"}}}, true},
        {"MaleBoots1", "Feet", "Boots", false, {{"MaleShoes01", {"MaleBoots01"}}}, true},
        {"FemaleHairShort", "Hair", "Short hair", true, {{"FemaleShortHair01", {"FemaleShortHair01"}}}},
        {"FemaleHairLong",
         "Hair",
         "Long hair",
         true,
         {{"FemaleLongHair01", {"FemaleLongHair01"}},
          {"FemaleLongHair01_Module", {"FemaleLongHair01_Module"}}}},
        {"FemaleShirt1", "Chest", "Shirt", true, {{"FemaleTorso", {"FemaleBody01", "FemaleShirt01"}}}},
        {"FemaleShirt2", "Chest", "Blouse", true, {{"FemaleTorso", {"FemaleBody01", "FemaleShirt02"}}}},
        {"FemaleTshirt1", "Chest", "T-shirt", true, {{"FemaleTshirt01", {"FemaleTshirt01"}}}},
        {"FemaleJeans1", "Legs", "Jeans", true, {{"FemaleTorso", {"FemaleBody01", "FemaleJeans01"}}}},
        {"FemaleUnderwear1",
         "Legs",
         "Shorts",
         true,
         {{"FemaleTorso", {"FemaleBody01", "FemaleUnderwear01"}}}},
        {"FemaleShoes1", "Feet", "Shoes", true, {{"FemaleShoes01", {"FemaleShoes01"}}}, true},
        {"FemaleSandals1", "Feet", "Sandals", true, {{"FemaleShoes01", {"FemaleSandals01"}}}},
    };
    for (const Wardrobe& w : wardrobe) {
        const auto& races = w.female ? FemaleRaces : MaleRaces;
        Json hides = Json::array();
        // This has to be the name of the feet slot in the base recipe, which is put together there
        // from the sex and "Feet".
        if (w.hidesFeet) hides.push_back(w.female ? "FemaleFeet" : "MaleFeet");
        // The race is left empty and no DNA is packed, as a garment fits several races; they are
        // listed beside the packed text in "compatibleRaces".
        writeJson(folder / "recipes/wardrobe" / (std::string(w.name) + ".json"),
                  {{"type", "ZELWardrobeRecipe"},
                   {"name", w.name},
                   {"recipeType", "WardrobeItem"},
                   {"wardrobeSlot", w.slot},
                   {"DisplayValue", w.display},
                   {"compatibleRaces", races},
                   {"Hides", hides},
                   {"recipeString", packedRecipe("", w.slots, overlays, false, "WardrobeItem")}});
    }
}

} // namespace assetgen
