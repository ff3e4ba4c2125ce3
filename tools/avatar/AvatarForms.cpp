/*
 * Converts avatar definitions between their stored forms and checks the names they use. Each
 * reader ends in an AvatarDefinition and each writer starts from one, so a conversion is a read
 * followed by a write. Packed recipe text is the form that needs the context in both directions,
 * to unpack DNA sets when reading and to look up wardrobe slots when writing. The problem check
 * reuses the same readers and collects messages in a list instead of throwing.
 */
#include "tools/avatar/AvatarForms.h"

#include "avatar/core/PackedJson.h"
#include "avatar/core/PackedRecipeText.h"
#include "avatar/core/ZELContextBase.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELPackedRecipeBase.h"
#include "avatar/definition/BinaryDefinition.h"
#include "avatar/export/AvatarGlb.h"

#include <set>
#include <stdexcept>

namespace avatar {

namespace {

// Flattens a packed recipe into a definition. The wardrobe is set even when the recipe wears
// nothing, so it ends up present but empty, and entries with a blank recipe name are dropped.
AvatarDefinition fromRecipe(const std::string& text, ZELContextBase& context) {
    const DCSUniversalPackRecipe pack = PackedRecipeText::PackedLoadDCS(&context, text);
    AvatarDefinition adf;
    adf.RaceName = pack.race.value_or(std::string());
    adf.Wardrobe.emplace();
    for (const auto& w : pack.wardrobeSet)
        if (!w.recipe.empty()) adf.Wardrobe->push_back(w.recipe);
    // Only the first sharedColorCount entries of fColors are taken, and the size test guards
    // against a count larger than the list: a count of 3 with 5 entries reads indices 0 to 2, with
    // 2 entries it reads 0 and 1.
    std::vector<OverlayColorData> colors;
    if (pack.fColors)
        for (std::int32_t i = 0;
             i < pack.sharedColorCount && i < static_cast<std::int32_t>(pack.fColors->size()); ++i)
            (*pack.fColors)[static_cast<std::size_t>(i)].SetOverlayColorData(colors.emplace_back());
    adf.SetColors(colors);
    // The DNA sets become one list of name and value pairs in set order. Which set a value came
    // from is not kept, and a name found in two sets appears twice.
    std::vector<DnaDef> dna;
    for (const auto& set : ZELPackedRecipeBase::UnPackDNA(pack.packedDna, context)) {
        const auto names = set->Names();
        for (int i = 0; i < set->Count(); ++i)
            dna.emplace_back(names[static_cast<std::size_t>(i)], set->GetValue(i));
    }
    adf.Dna = std::move(dna);
    return adf;
}

// The reverse of fromRecipe, but stricter: an unknown wardrobe recipe or a DNA name that is not
// humanoid throws instead of being left out. Sections missing from the definition are treated as
// empty.
std::string toRecipe(const AvatarDefinition& adf, ZELContextBase& context) {
    DCSPackRecipe r;
    r.race = adf.RaceName;
    for (const auto& name : adf.Wardrobe.value_or(std::vector<std::string>{})) {
        const ZELTextRecipePtr recipe = context.GetRecipe(name, false);
        if (!recipe) throw std::invalid_argument("unknown wardrobe recipe '" + name + "'");
        // A collection is filed under a fixed slot name; any other recipe goes under its own
        // wardrobeSlot.
        const bool collection = dynamic_cast<const ZELWardrobeCollection*>(recipe.get()) != nullptr;
        r.wardrobeSet.push_back({collection ? "WardrobeCollection" : recipe->wardrobeSlot, name});
    }
    for (const auto& c : adf.Colors.value_or(std::vector<SharedColorDef>{})) {
        OverlayColorData colour(c.count);
        colour.name = c.name;
        for (const auto& ch : c.channels) {
            // chan is a zero-based index, so channel 2 needs at least 3 channels. Growing first
            // keeps both mask writes below in range even when the definition's count is smaller
            // than its highest channel.
            colour.EnsureChannels(ch.chan + 1);
            colour.channelMask[static_cast<std::size_t>(ch.chan)] =
                engine::toColor(ColorDef::ToColor(ch.mCol));
            colour.channelAdditiveMask[static_cast<std::size_t>(ch.chan)] =
                engine::toColor(ColorDef::ToColor(ch.aCol));
        }
        r.characterColors.emplace_back(colour);
    }
    // Without any DNA in the definition no DNA record is written at all. Otherwise a whole
    // humanoid set is saved, and names the definition leaves out keep the values a new
    // ZELDnaHumanoid starts with.
    if (adf.Dna && !adf.Dna->empty()) {
        ZELDnaHumanoid humanoid;
        for (const auto& d : *adf.Dna) {
            const int idx = ZELDnaHumanoid::IndexOf(d.Name);
            if (idx < 0)
                throw std::invalid_argument("DNA '" + d.Name +
                                            "' is not a humanoid DNA name; packed recipe text "
                                            "made from a definition holds the humanoid DNA only");
            humanoid.SetValue(idx, d.Value());
        }
        r.dna.push_back(
            {humanoid.TypeName(), humanoid.DNATypeHash(), *ZELPackedRecipeBase::SaveInstance(humanoid)});
    }
    return PackedRecipeText::ToText(r);
}

/// The DNA names an avatar of the race can have: those of its converters' DNA types, or the
/// humanoid names when the race is unknown.
std::set<std::string> dnaNames(const RaceDataPtr& race) {
    std::set<std::string> names;
    if (race)
        for (const auto& converter : race->dnaConverterList)
            if (converter && converter->DNAType().create)
                for (const auto& n : converter->DNAType().create()->Names())
                    names.insert(n);
    // This is also reached for a known race whose converters give no names, so the result is never
    // empty for lack of converters.
    if (names.empty())
        for (auto n : ZELDnaHumanoid::GetNames())
            names.emplace(n);
    return names;
}

// Appends to out and never clears it, so callers can chain checks. An empty race name is not
// reported; like an unknown one it leaves race null, and the DNA names are then checked against
// the humanoid list.
void definitionProblems(const AvatarDefinition& adf, ZELContextBase& context, std::vector<std::string>& out) {
    RaceDataPtr race;
    if (!adf.RaceName.empty() && !(race = context.GetRace(adf.RaceName)))
        out.push_back("unknown race '" + adf.RaceName + "'");
    for (const auto& w : adf.Wardrobe.value_or(std::vector<std::string>{}))
        if (!context.GetRecipe(w, false)) out.push_back("unknown wardrobe recipe '" + w + "'");
    const auto names = dnaNames(race);
    for (const auto& d : adf.Dna.value_or(std::vector<DnaDef>{}))
        if (!names.count(d.Name)) out.push_back("unknown DNA name '" + d.Name + "'");
}

void recipeProblems(const std::string& text, ZELContextBase& context, std::vector<std::string>& out) {
    // Race, wardrobe and DNA names are checked on the definition the text reads as.
    const DCSUniversalPackRecipe pack = PackedRecipeText::PackedLoadDCS(&context, text);
    // A slot with an empty id is passed over, while overlay ids are looked up whatever they hold.
    auto slot = [&](const std::string& id) {
        if (!id.empty() && !context.HasSlot(id)) out.push_back("unknown slot '" + id + "'");
    };
    auto overlay = [&](const std::string& id) {
        if (!context.HasOverlay(id)) out.push_back("unknown overlay '" + id + "'");
    };
    // A recipe may carry its slots in any of three layouts, each an optional list whose entries
    // may themselves be null. All three are walked, so it does not matter which one the text uses.
    for (const auto& s : pack.slotsV3.value_or(std::vector<std::optional<PackedSlotDataV3>>{}))
        if (s) {
            slot(s->id);
            for (const auto& o : s->overlays.value_or(std::vector<PackedOverlayDataV3>{}))
                overlay(o.id);
        }
    for (const auto& s : pack.slotsV2.value_or(std::vector<std::optional<PackedSlotDataV2>>{}))
        if (s) {
            slot(s->id);
            for (const auto& o : s->overlays.value_or(std::vector<PackedOverlayDataV2>{}))
                overlay(o.id);
        }
    for (const auto& s : pack.packedSlotDataList.value_or(std::vector<std::optional<packedSlotData>>{}))
        if (s) {
            slot(s->slotID);
            for (const auto& o : s->OverlayDataList.value_or(std::vector<packedOverlayData>{}))
                overlay(o.overlayID);
        }
    for (const auto& d : pack.packedDna) {
        if (d.dnaType == "DynamicZELDna" && !d.packedDna.empty()) {
            // The DNA payload is itself JSON held in a string, so it needs its own parse before
            // the asset name can be read. A malformed payload throws, which avatarFormProblems
            // turns into a message.
            const auto b =
                packed_json::readRecord<DynamicZELDna_Byte>(packed_json::parse(d.packedDna), "packedDna");
            if (!context.GetDNA(b.bDnaAssetName))
                out.push_back("unknown DNA asset '" + b.bDnaAssetName + "'");
        } else if (d.dnaType != "ZELDnaHumanoid" && d.dnaType != "ZELDnaTutorial") {
            out.push_back("unknown DNA type '" + d.dnaType + "'");
        }
    }
}

} // namespace

// The match is exact and case-sensitive; the caller decides how to report a name that gives no
// value.
std::optional<AvatarForm> avatarFormByName(std::string_view name) {
    if (name == "text") return AvatarForm::Text;
    if (name == "ascii") return AvatarForm::Ascii;
    if (name == "json") return AvatarForm::Json;
    if (name == "recipe") return AvatarForm::Recipe;
    if (name == "binary") return AvatarForm::Binary;
    if (name == "glb") return AvatarForm::Glb;
    return std::nullopt;
}

const char* describe(AvatarForm form) {
    switch (form) {
    case AvatarForm::Text:
        return "compressed text";
    case AvatarForm::Ascii:
        return "ASCII definition";
    case AvatarForm::Json:
        return "JSON definition";
    case AvatarForm::Recipe:
        return "packed recipe text";
    case AvatarForm::Glb:
        return "binary glTF";
    case AvatarForm::Binary:
        break;
    }
    return "binary definition";
}

// The order of the tests matters. "AA*" also matches everything that starts with "AA*\n", so the
// ASCII test has to come first. The JSON keys are searched for in the whole text, and one is
// enough. Empty input matches nothing and comes out as Recipe.
AvatarForm detectAvatarForm(const std::string& bytes) {
    if (!bytes.empty() && bytes[0] == '\0') return AvatarForm::Binary; // the stream header record
    if (bytes.rfind("glTF", 0) == 0) return AvatarForm::Glb;
    if (bytes.rfind("AA*\n", 0) == 0) return AvatarForm::Ascii;
    if (bytes.rfind("AA*", 0) == 0) return AvatarForm::Text;
    // JSON: a definition has its four sections; anything else is taken as packed recipe text.
    for (const char* key : {"\"RaceName\"", "\"Wardrobe\"", "\"Colors\"", "\"Dna\""})
        if (bytes.find(key) != std::string::npos) return AvatarForm::Json;
    return AvatarForm::Recipe;
}

namespace {

/// The definition the bytes hold; only the glTF reader names the file in its messages.
AvatarDefinition readForm(AvatarForm form, const std::string& bytes, char sep, ZELContextBase& context,
                          const std::string& name) {
    switch (form) {
    case AvatarForm::Json:
        return AvatarDefinition::FromJSONString(bytes);
    case AvatarForm::Ascii:
        return AvatarDefinition::FromASCIIString({bytes.begin(), bytes.end()});
    case AvatarForm::Recipe:
        return fromRecipe(bytes, context);
    case AvatarForm::Binary:
        return BinaryDefinition().FromBinary(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            engine::NrbfFormatter());
    case AvatarForm::Glb:
        return AvatarDefinitionFromGlb(bytes, name);
    case AvatarForm::Text:
        break;
    }
    // Without a separator the text names its own: the character right after "AA*".
    const char readSep = sep ? sep : (bytes.rfind("AA*", 0) == 0 && bytes.size() > 3 ? bytes[3] : '|');
    // One or more line ends may follow the text, since writeAvatarForm adds one. They are stripped
    // before parsing, except when the separator is itself a newline, because then they are part of
    // the data.
    std::string text = bytes;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r') && readSep != '\n')
        text.pop_back();
    return AvatarDefinition::FromCompressedString(text, readSep);
}

} // namespace

AvatarDefinition readAvatarForm(AvatarForm form, const std::string& bytes, char sep, ZELContextBase& context,
                                const std::string& name) {
    // The glTF reader is given the name and puts it in its own messages, so wrapping it as well
    // would print the name twice. Errors of the other forms are rethrown as std::invalid_argument
    // whatever their type was.
    if (form == AvatarForm::Glb) return readForm(form, bytes, sep, context, name);
    try {
        return readForm(form, bytes, sep, context, name);
    } catch (const std::exception& e) {
        throw std::invalid_argument(name + ": " + e.what());
    }
}

// The textual forms end with a newline, but the ASCII and binary forms are returned byte for byte,
// with nothing added.
std::string writeAvatarForm(AvatarForm form, const AvatarDefinition& adf, char sep, ZELContextBase& context) {
    switch (form) {
    case AvatarForm::Json:
        return adf.ToJSONString(2) + "\n";
    case AvatarForm::Ascii: {
        const auto bytes = adf.ToASCIIString();
        return {bytes.begin(), bytes.end()};
    }
    case AvatarForm::Recipe:
        return toRecipe(adf, context) + "\n";
    case AvatarForm::Binary: {
        const auto bytes = BinaryDefinition::ToBinary(engine::NrbfFormatter(), adf);
        return {bytes.begin(), bytes.end()};
    }
    case AvatarForm::Glb:
        throw std::invalid_argument("a glTF file is made from a built avatar: use avatar export");
    case AvatarForm::Text:
        break;
    }
    // With no separator given, writing uses '|', whereas reading takes it from the text.
    return adf.ToCompressedString(std::string(1, sep ? sep : '|')) + "\n";
}

std::vector<std::string> avatarFormProblems(AvatarForm form, const std::string& bytes,
                                            ZELContextBase& context, const std::string& name) {
    // One try covers both checks, so problems found before an exception stay in the list and the
    // exception's message is added after them. A recipe is parsed twice: once into a definition
    // for the shared checks, once for its slots, overlays and DNA types.
    std::vector<std::string> out;
    try {
        definitionProblems(readForm(form, bytes, 0, context, name), context, out);
        if (form == AvatarForm::Recipe) recipeProblems(bytes, context, out);
    } catch (const std::exception& e) {
        out.push_back(std::string("cannot be read: ") + e.what());
    }
    return out;
}

} // namespace avatar
