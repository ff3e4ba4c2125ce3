/*
 * Dresses one avatar from a crowd set: it walks the set's slot elements in order, picks a
 * candidate slot for each, then one overlay per overlay element, and colours that overlay by its
 * rule. FromJson builds the set and Apply only reads it. Within one Apply call an element can
 * depend on earlier ones, through the names already used and through shared overlay lists, so the
 * order of elements in the record matters. The caller passes skin, hair and shine colours already
 * drawn, which keeps the parts of one avatar matching.
 */
#include "avatar/crowd/ZELCrowdRandomSet.h"

#include "avatar/core/ZELContextBase.h"
#include "avatar/core/ZELData.h"
#include "engine/core/Engine.h"

#include <cmath>
#include <stdexcept>

namespace avatar {

// Works out the type from the other fields when a record gives none. Skin wins over hair, and both
// win over the colour range; a range with equal ends is a fixed colour, and one with different
// ends is random. A type once set is left alone.
void CrowdOverlayData::UpdateVersion() {
    if (overlayType != OverlayType::Unknown) return;
    if (useSkinColor) {
        overlayType = OverlayType::Skin;
    } else if (useHairColor) {
        overlayType = OverlayType::Hair;
    } else if (minRGB == maxRGB) {
        // A fixed white tints nothing, so it counts as showing the plain texture.
        overlayType = minRGB == engine::Color::white() ? OverlayType::Texture : OverlayType::Color;
    } else {
        overlayType = OverlayType::Random;
    }
}

namespace {

// With the single keyword winter, the condition winter holds, !winter fails and !summer holds. An
// empty condition places no demand.
bool conditionHolds(const std::string& condition, const std::set<std::string>& keywords) {
    if (condition.empty()) return true;
    if (condition[0] == '!') return !keywords.contains(condition.substr(1));
    return keywords.contains(condition);
}

/// The colour an overlay gets from its rule (C); sets the overlay's mask colour and shine.
engine::Color colourOverlay(OverlayData& overlay, const CrowdOverlayData& o, engine::Color skin,
                            engine::Color hair, engine::Color shine, engine::Log& log, ZELRandom& random) {
    OverlayColorData& colour = *overlay.colorData;
    // Shine is written to index 2 of the additive colours, so at least three channels are needed.
    const bool hasShine = colour.channelCount() >= 3;
    engine::Color c;
    switch (o.overlayType) {
    case OverlayType::Random: {
        // Both shine values are drawn even if the overlay has no place for them, so the draws that
        // follow do not depend on its channel count.
        const float s = random.Range(0.05f, 0.25f);
        const float m = random.Range(0.1f, 0.3f);
        c.r = random.Range(o.minRGB.r, o.maxRGB.r);
        c.g = random.Range(o.minRGB.g, o.maxRGB.g);
        c.b = random.Range(o.minRGB.b, o.maxRGB.b);
        // Each channel is drawn separately, so the result can lie anywhere in the box between the
        // two colours, not just on the line joining them.
        c.a = random.Range(o.minRGB.a, o.maxRGB.a);
        colour.setColor(c);
        if (hasShine) colour.channelAdditiveMask[2] = {m, m, m, s};
        return c;
    }
    case OverlayType::Texture:
        c = engine::Color::white();
        break;
    case OverlayType::Skin:
        c = skin;
        if (hasShine) colour.channelAdditiveMask[2] = shine;
        break;
    case OverlayType::Hair:
        // Alpha is put back to 1 after the multiplication, so the multiplier changes only the
        // hair's brightness.
        c = hair * o.hairColorMultiplier;
        c.a = 1.0f;
        break;
    case OverlayType::Color:
        c = o.minRGB;
        break;
    // UpdateVersion has already replaced Unknown, so this is reached when a record gives the type
    // as a number that matches no case. The overlay still gets a usable colour.
    default:
        log.error("Unknown RandomSet overlayType: " +
                  std::to_string(static_cast<std::int32_t>(o.overlayType)));
        c = o.minRGB;
        break;
    }
    colour.setColor(c);
    return c;
}

/// Writes C into the overlay's colour channel, straight or inverted.
void writeChannel(OverlayData& overlay, const CrowdOverlayData& o, engine::Color c) {
    if (o.colorChannelUse == ChannelUse::None) return;
    // The rule's minimum alpha scales the strength of the written colour, whichever type produced
    // it.
    c.a *= o.minRGB.a;
    if (o.colorChannelUse == ChannelUse::InverseColor) {
        // The inverse points from the colour towards white and takes the colour's length, but at
        // least 1. Pure red leaves differences of 0.001, 1.001 and 1.001, which come out as about
        // 0, 0.71 and 0.71.
        const float len = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
        const float k = std::max(len, 1.0f);
        // Using 1.001 instead of 1 keeps the length dl above zero for pure white, where the
        // division would otherwise fail.
        const float dr = 1.001f - c.r, dg = 1.001f - c.g, db = 1.001f - c.b;
        const float dl = std::sqrt(dr * dr + dg * dg + db * db);
        c.r = dr / dl * k;
        c.g = dg / dl * k;
        c.b = db / dl * k;
    }
    overlay.SetColor(o.colorChannel, engine::toColor32(c));
}

} // namespace

void ZELCrowdRandomSet::Apply(ZELData& zelData, const CrowdRaceData& race, engine::Color skinColor,
                              engine::Color HairColor, engine::Color Shine,
                              const std::set<std::string>& Keywords, ZELContextBase& context,
                              ZELRandom& random) {
    // One context serves as both slot and overlay library.
    Apply(zelData, race, skinColor, HairColor, Shine, Keywords, context, context, random);
}

void ZELCrowdRandomSet::Apply(ZELData& zelData, const CrowdRaceData& race, engine::Color skinColor,
                              engine::Color HairColor, engine::Color Shine,
                              const std::set<std::string>& Keywords, ZELContextBase& slotLibrary,
                              ZELContextBase& overlayLibrary, ZELRandom& random) {
    engine::Log& log = zelData.engine().log();
    // Holds the slot and overlay names chosen so far, so a requirement can be met only by
    // something picked earlier in this call.
    std::set<std::string> used;
    std::vector<SlotDataPtr>& slots = zelData.zelRecipe.slotDataList;
    // One entry per element, null when skipped, so that overlayListSource can name an element by
    // its index.
    slots.assign(race.slotElements.size(), nullptr);
    for (size_t i = 0; i < race.slotElements.size(); ++i) {
        const CrowdSlotElement& element = race.slotElements[i];
        // These checks come before the draw, so a skipped element uses up no random numbers.
        if (!element.requirement.empty() && !used.contains(element.requirement)) continue;
        if (!conditionHolds(element.condition, Keywords)) continue;
        if (element.possibleSlots.empty()) continue;
        const CrowdSlotData& slot =
            element.possibleSlots[random.Range(0, static_cast<int>(element.possibleSlots.size()))];
        // An empty name among the candidates is a way to choose nothing. The draw has been made,
        // but the slot stays null.
        if (slot.slotID.empty()) continue;
        used.insert(slot.slotID);

        // Only an earlier element can be a source, as later entries are not filled yet: element 3
        // may name 0 to 2. The sign is tested first because a negative number would turn huge in
        // the cast.
        const bool sourceValid =
            slot.overlayListSource >= 0 && static_cast<size_t>(slot.overlayListSource) < i;
        SlotDataPtr instance;
        // A source in range may still have been skipped, so its slot is tested too. Otherwise the
        // error is logged and the slot starts with a list of its own.
        if (slot.useSharedOverlayList && sourceValid && slots[slot.overlayListSource]) {
            instance = slotLibrary.InstantiateSlot(slot.slotID, slots[slot.overlayListSource]->overlayList);
        } else {
            if (slot.useSharedOverlayList)
                log.error("ZEL Crowd: Invalid overlayListSource for " + slot.slotID);
            instance = slotLibrary.InstantiateSlot(slot.slotID);
        }
        slots[i] = instance;

        for (const CrowdOverlayElement& overlayElement : slot.overlayElements) {
            if (overlayElement.possibleOverlays.empty()) continue;
            // Taken as a copy because UpdateVersion may change the type, and the set is shared by
            // later avatars.
            CrowdOverlayData o = overlayElement.possibleOverlays[random.Range(
                0, static_cast<int>(overlayElement.possibleOverlays.size()))];
            if (o.overlayID.empty()) continue;
            o.UpdateVersion();
            // Overlay names count as used as well, so a later element can require an overlay and
            // not just a slot.
            used.insert(o.overlayID);
            // Black is only a starting value; colourOverlay replaces it in each of its cases.
            OverlayDataPtr overlay = overlayLibrary.InstantiateOverlay(o.overlayID, engine::Color::black());
            const engine::Color c = colourOverlay(*overlay, o, skinColor, HairColor, Shine, log, random);
            instance->AddOverlay(overlay);
            writeChannel(*overlay, o, c);
        }
    }
}

namespace {

// The fallback covers a missing key only; a value that is present must convert to T.
template <class T> T get(const engine::Json& j, const char* key, T fallback) {
    return j.contains(key) ? j.at(key).get<T>() : fallback;
}

// Accepts a number or a name. A name's position in the list becomes the value, so the names must
// follow the enum's order from 0: InverseColor is third and gives 2. Numbers are cast without a
// range check, while an unknown name throws.
template <class E>
E enumValue(const engine::Json& j, const char* key, E fallback, std::initializer_list<const char*> names) {
    if (!j.contains(key)) return fallback;
    const engine::Json& v = j.at(key);
    if (v.is_number_integer()) return static_cast<E>(v.get<std::int32_t>());
    const auto text = v.get<std::string>();
    std::int32_t index = 0;
    for (const char* n : names) {
        if (text == n) return static_cast<E>(index);
        ++index;
    }
    throw std::invalid_argument(std::string("unknown ") + key + " '" + text + "'");
}

// Keeps the record's order, on which overlayListSource and requirements depend. A missing key
// gives an empty list.
template <class T, class F> std::vector<T> list(const engine::Json& j, const char* key, F read) {
    std::vector<T> out;
    if (j.contains(key))
        for (const engine::Json& e : j.at(key))
            out.push_back(read(e));
    return out;
}

CrowdOverlayData readOverlay(const engine::Json& j) {
    CrowdOverlayData o;
    o.overlayID = get<std::string>(j, "overlayID", "");
    // The fallback is the struct's own default, so a record need list only the colours it changes.
    o.maxRGB = get(j, "maxRGB", o.maxRGB);
    o.minRGB = get(j, "minRGB", o.minRGB);
    o.useSkinColor = get(j, "useSkinColor", false);
    o.useHairColor = get(j, "useHairColor", false);
    o.hairColorMultiplier = get(j, "hairColorMultiplier", 1.0f);
    o.colorChannelUse = enumValue(j, "colorChannelUse", ChannelUse::None, {"None", "Color", "InverseColor"});
    o.colorChannel = get(j, "colorChannel", 0);
    // Without this key the type stays Unknown until Apply has UpdateVersion work it out from the
    // fields above.
    o.overlayType = enumValue(j, "overlayType", OverlayType::Unknown,
                              {"Unknown", "Random", "Texture", "Color", "Skin", "Hair"});
    return o;
}

CrowdSlotData readSlot(const engine::Json& j) {
    CrowdSlotData s;
    s.slotID = get<std::string>(j, "slotID", "");
    s.useSharedOverlayList = get(j, "useSharedOverlayList", false);
    s.overlayListSource = get(j, "overlayListSource", 0);
    // Nested lists mirror the choices Apply makes: each overlay element offers candidates, and one
    // of them is picked.
    s.overlayElements = list<CrowdOverlayElement>(j, "overlayElements", [](const engine::Json& e) {
        return CrowdOverlayElement{list<CrowdOverlayData>(e, "possibleOverlays", readOverlay)};
    });
    return s;
}

} // namespace

// Type, name, data and raceID must be present, and a wrong or missing type throws before anything
// is built. The slot elements and the fields inside them are optional and fall back to empty or
// default values.
std::shared_ptr<ZELCrowdRandomSet> ZELCrowdRandomSet::FromJson(const engine::Json& j) {
    if (get<std::string>(j, "type", "") != "ZELCrowdRandomSet")
        throw std::invalid_argument("not a ZELCrowdRandomSet record");
    auto set = std::make_shared<ZELCrowdRandomSet>();
    set->name = j.at("name").get<std::string>();
    const engine::Json& d = j.at("data");
    set->data.raceID = d.at("raceID").get<std::string>();
    set->data.slotElements = list<CrowdSlotElement>(d, "slotElements", [](const engine::Json& e) {
        return CrowdSlotElement{get<std::string>(e, "Info", ""),
                                list<CrowdSlotData>(e, "possibleSlots", readSlot),
                                get<std::string>(e, "requirement", ""), get<std::string>(e, "condition", "")};
    });
    return set;
}

} // namespace avatar
