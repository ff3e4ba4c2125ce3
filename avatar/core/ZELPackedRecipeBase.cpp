/*
 * Converts between a live recipe and its packed records, with DNA kept as JSON text inside the
 * record. Packing writes version 3: slots by position, overlays pointing into one colour table
 * that begins with the shared colours, and repeated overlay lists replaced by a reference to an
 * earlier slot. Unpacking chooses a reader by version; versions 2 and 3 share one template, while
 * version 1 has its own reader and a merge of matching overlays afterwards. The readers fill a
 * separate recipe and move it into the caller's at the end, so malformed input, reported by an
 * exception, leaves the caller's recipe as it was.
 */
#include "avatar/core/ZELPackedRecipeBase.h"

#include "avatar/core/DynamicZELDna.h"
#include "avatar/core/PackedJson.h"
#include "avatar/core/ZELContextBase.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELDnaTutorial.h"
#include "engine/core/Engine.h"

#include <cmath>
#include <stdexcept>

namespace avatar {

namespace {

using packed_json::Json;

constexpr float Inv255 = 1.0f / 255.0f;

// Marked as never returning, which lets parseDna end in a call to it without a return value.
// Malformed input found here is thus reported with a single exception type.
[[noreturn]] void refuse(const std::string& what) {
    throw std::invalid_argument("packed recipe text: " + what);
}

// Names a list entry for error messages, such as "slotsV3[4]".
std::string at(const char* list, std::size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

/// A colour component x 255 rounded down, kept in 16 bits.
std::int16_t packComponent(float c) {
    // Example: 0.5 gives 127.5 and is stored as 127. Negative components are rounded down too, so
    // -0.5 becomes -128.
    const double v = std::floor(static_cast<double>(c) * 255.0);
    if (!std::isfinite(v)) return 0;
    // Clamped to the 32-bit range first, because converting a floating value the integer type
    // cannot hold is undefined in C++. Infinities and NaN have already become 0.
    const auto whole = static_cast<std::int64_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF));
}

/// A DNA value as a byte: x 255 + 0.5 truncated toward zero, kept in 8 bits.
std::uint8_t dnaByte(float v) {
    // Adding 0.5 rounds values of 0 and above to the nearest byte: 0.5 gives 128.0 and is stored
    // as 128, and 1.0 gives 255.5 and is stored as 255.
    const double x = static_cast<double>(v) * 255.0 + 0.5;
    if (!std::isfinite(x)) return 0;
    // The wide clamp only keeps the conversion to 64 bits defined; the mask then keeps the low
    // byte.
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(std::clamp(x, -1e18, 1e18)) & 0xFF);
}

engine::Color fromBytes(const std::vector<std::uint8_t>& b, const std::string& where) {
    // The count is checked before indexing, and the message carries the field's path and the
    // number found.
    if (b.size() != 4) refuse(where + " holds " + std::to_string(b.size()) + " bytes, not 4");
    return {b[0] * Inv255, b[1] * Inv255, b[2] * Inv255, b[3] * Inv255};
}

std::array<std::int32_t, 4> four(const std::vector<std::int32_t>& v, const std::string& where) {
    if (v.size() != 4) refuse(where + " holds " + std::to_string(v.size()) + " numbers, not 4");
    return {v[0], v[1], v[2], v[3]};
}

engine::Rect rectOf(const std::vector<float>& r, const std::string& where) {
    if (r.size() != 4) refuse(where + " holds " + std::to_string(r.size()) + " numbers, not 4");
    return {r[0], r[1], r[2], r[3]};
}

engine::Rect rectOf(const std::vector<std::int32_t>& r, const std::string& where) {
    const auto v = four(r, where);
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
            static_cast<float>(v[3])};
}

/// Packed DNA text of a set with fixed names: one byte member per name.
std::string packFixed(const ZELDnaBase& dna) {
    Json j = Json::object();
    const auto names = dna.Names();
    const auto values = dna.Values();
    // Names and values are matched by index; if the lists differ in length, the surplus of the
    // longer one is left out.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        j[names[i]] = dnaByte(values[i]);
    return j.dump();
}

Json parseDna(const ZELPackedDna& p, std::size_t index) {
    try {
        return packed_json::parse(p.packedDna);
    } catch (const std::invalid_argument& e) {
        // Parser errors are thrown again with the entry's position and type, since the parser sees
        // only the inner text and cannot tell which DNA set it came from.
        refuse("packedDna[" + std::to_string(index) + "] of " + p.dnaType + ": " + e.what());
    }
}

/// Values of a set with fixed names from its byte members; a missing member is a fresh byte, 0.
void unpackFixed(ZELDnaBase& dna, const Json& j, std::size_t index) {
    if (!j.is_object()) refuse("packedDna[" + std::to_string(index) + "] is not a record");
    const packed_json::Path root{nullptr, "packedDna", index};
    const auto names = dna.Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each name is written, found or not, so a missing or null member sets the value to 0
        // instead of leaving what the new set started with.
        std::uint8_t b = 0;
        if (auto it = j.find(names[i]); it != j.end() && !it->is_null())
            packed_json::read(*it, packed_json::Path{&root, names[i].c_str(), 0}, b);
        dna.SetValue(static_cast<int>(i), b * Inv255);
    }
}

/// The colour table of a pack: version 3 colours, else version 2 ones.
std::vector<OverlayColorDataPtr> colourTable(const ZELPackRecipe& pack) {
    std::vector<OverlayColorDataPtr> table;
    // An empty version 3 list counts as absent, so the version 2 colours are still tried. With
    // neither, the table is empty and every overlay index except -1 is refused.
    if (pack.fColors && !pack.fColors->empty()) {
        for (const auto& c : *pack.fColors) {
            table.push_back(std::make_shared<OverlayColorData>());
            c.SetOverlayColorData(*table.back());
        }
    } else if (pack.colors && !pack.colors->empty()) {
        for (const auto& c : *pack.colors) {
            table.push_back(std::make_shared<OverlayColorData>());
            c.SetOverlayColorData(*table.back());
        }
    }
    return table;
}

/// The slot an entry shares its overlay list with: an earlier, filled position.
const SlotDataPtr& copySource(const ZELRecipe& work, std::int32_t copyIdx, std::size_t i, const char* list) {
    // Slots are filled in ascending order, so a position at or after `i` cannot hold a finished
    // slot yet. This also rejects a slot naming itself, and negative numbers other than the -1 the
    // callers handle.
    if (copyIdx < 0 || static_cast<std::size_t>(copyIdx) >= i ||
        !work.slotDataList[static_cast<std::size_t>(copyIdx)])
        refuse(at(list, i) + " shares the overlays of position " + std::to_string(copyIdx) +
               ", which holds no earlier slot");
    return work.slotDataList[static_cast<std::size_t>(copyIdx)];
}

/// Versions 2 and 3: the same steps, slots of either record kind.
template <class Slot>
void unpackIndexed(ZELRecipe& recipe, const std::optional<std::vector<std::optional<Slot>>>& slots,
                   const ZELPackRecipe& pack, ZELContextBase& context, const char* list) {
    // Everything is built here and reaches `recipe` only in the last statement, so a refusal
    // midway changes nothing for the caller.
    ZELRecipe work;
    const std::size_t count = slots ? slots->size() : 0;
    // Sized up front so each slot keeps its recorded position, with empty entries left null;
    // copyIdx refers to these positions.
    work.slotDataList.resize(count);
    work.SetRace(pack.race ? context.GetRace(*pack.race) : nullptr);
    for (auto& dna : ZELPackedRecipeBase::UnPackDNA(pack.packedDna, context))
        work.AddDna(std::move(dna));

    const std::vector<OverlayColorDataPtr> table = colourTable(pack);
    // Checked before the count is used as an iterator offset below. Equality is allowed: it means
    // every colour in the table is shared.
    if (pack.sharedColorCount < 0 || static_cast<std::size_t>(pack.sharedColorCount) > table.size())
        refuse("sharedColorCount " + std::to_string(pack.sharedColorCount) +
               " is outside the colour table of " + std::to_string(table.size()));
    const auto shared = static_cast<std::size_t>(pack.sharedColorCount);
    work.sharedColors.assign(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(shared));

    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = (*slots)[i];
        // Absent entries and entries without an id both mean an empty position.
        if (!entry || entry->id.empty()) continue;
        SlotDataPtr slot = context.InstantiateSlot(entry->id);
        // Undoes the x 100 of packing: 75 becomes 0.75.
        slot->overlayScale = static_cast<float>(entry->scale) * 0.01f;
        if (entry->copyIdx != -1) {
            // The entry takes the earlier slot's list, and overlays recorded on the entry itself
            // are ignored.
            slot->SetOverlayList(copySource(work, entry->copyIdx, i, list)->overlayList);
            work.slotDataList[i] = std::move(slot);
            continue;
        }
        // Stored without a move, because `slot` is still needed below to receive its overlays.
        work.slotDataList[i] = slot;
        if (!entry->overlays) continue;
        for (std::size_t k = 0; k < entry->overlays->size(); ++k) {
            const auto& o = (*entry->overlays)[k];
            const std::string where = at(list, i) + "." + at("overlays", k);
            OverlayDataPtr overlay = context.InstantiateOverlay(o.id);
            if (o.rect) overlay->rect = rectOf(*o.rect, where + ".rect");
            if (o.colorIdx != -1) { // -1 keeps the asset's own colour
                if (o.colorIdx < 0 || static_cast<std::size_t>(o.colorIdx) >= table.size())
                    refuse(where + ".colorIdx " + std::to_string(o.colorIdx) +
                           " is outside the colour table of " + std::to_string(table.size()));
                const auto idx = static_cast<std::size_t>(o.colorIdx);
                // Indices below the shared count hand out the table's own object, so overlays with
                // the same index and the recipe's sharedColors refer to one colour, and a change
                // to it reaches them all.
                if (idx < shared) {
                    overlay->colorData = table[idx];
                } else {
                    // Other colours are copied for each overlay, so that two overlays with the
                    // same index can be changed independently.
                    overlay->colorData = std::make_shared<OverlayColorData>(*table[idx]);
                    overlay->colorData->name = "-"; // not shared
                }
            }
            // Done after the colour is chosen, because a packed colour may bring fewer channels
            // than the overlay has textures.
            if (!overlay->asset->textureList.empty())
                overlay->colorData->EnsureChannels(static_cast<int>(overlay->asset->textureList.size()));
            slot->AddOverlay(std::move(overlay));
        }
    }
    recipe = std::move(work);
}

} // namespace

PackedOverlayColorDataV3::PackedOverlayColorDataV3(const OverlayColorData& colorData) : name(colorData.name) {
    // A colour without channels leaves `colors` absent, and SetOverlayColorData then sets only the
    // name.
    if (colorData.channelCount() == 0) return;
    colors.emplace();
    colors->reserve(static_cast<std::size_t>(colorData.channelCount()) * 8);
    for (int ch = 0; ch < colorData.channelCount(); ++ch) {
        const engine::Color m = colorData.channelMask[static_cast<std::size_t>(ch)];
        const engine::Color a = colorData.channelAdditiveMask[static_cast<std::size_t>(ch)];
        // This order is the stored layout, and SetOverlayColorData reads it back by the same
        // offsets: mask at 0 to 3, additive at 4 to 7. Two channels make 16 numbers.
        for (float c : {m.r, m.g, m.b, m.a, a.r, a.g, a.b, a.a})
            colors->push_back(packComponent(c));
    }
}

void PackedOverlayColorDataV3::SetOverlayColorData(OverlayColorData& colorData) const {
    colorData.name = name;
    if (!colors || colors->empty()) return;
    // Whole groups of eight count; a remainder is dropped, so 20 numbers give two channels and the
    // last four are ignored.
    const std::size_t channels = colors->size() / 8;
    colorData.channelMask.assign(channels, engine::Color::white());
    colorData.channelAdditiveMask.assign(channels, OverlayColorData::EmptyAdditive);
    for (std::size_t ch = 0; ch < channels; ++ch) {
        auto v = [&](std::size_t k) { return (*colors)[ch * 8 + k] * Inv255; };
        colorData.channelMask[ch] = {v(0), v(1), v(2), v(3)};
        colorData.channelAdditiveMask[ch] = {v(4), v(5), v(6), v(7)};
    }
}

void PackedOverlayColorDataV2::SetOverlayColorData(OverlayColorData& colorData) const {
    colorData.name = name;
    // Masks take precedence: when there are some, `color` is not read.
    if (masks && !masks->empty()) {
        colorData.channelMask.assign(masks->size(), engine::Color::white());
        colorData.channelAdditiveMask.assign(masks->size(), OverlayColorData::EmptyAdditive);
        for (std::size_t ch = 0; ch < masks->size(); ++ch) {
            colorData.channelMask[ch] = fromBytes((*masks)[ch], at("masks", ch));
            // The additive list may be shorter than the mask list; channels beyond its end keep
            // the empty additive value.
            if (addMasks && ch < addMasks->size())
                colorData.channelAdditiveMask[ch] = fromBytes((*addMasks)[ch], at("addMasks", ch));
        }
        return;
    }
    colorData.channelMask.assign(1, color ? fromBytes(*color, "color") : engine::Color::white());
    colorData.channelAdditiveMask.assign(1, OverlayColorData::EmptyAdditive);
}

std::optional<std::string> ZELPackedRecipeBase::SaveInstance(const ZELDnaBase& dna) {
    // Sets with fixed names become a flat object of bytes, whereas a dynamic set, whose names come
    // from its asset, becomes a record naming that asset. For other types there is no text, and
    // the result is empty.
    if (dynamic_cast<const ZELDnaHumanoid*>(&dna) || dynamic_cast<const ZELDnaTutorial*>(&dna))
        return packFixed(dna);
    if (const auto* d = dynamic_cast<const DynamicZELDna*>(&dna)) {
        DynamicZELDna_Byte b;
        if (d->dnaAsset) {
            b.bDnaAsset = AssetReference{d->dnaAsset->name};
            b.bDnaAssetName = d->dnaAsset->name;
        }
        const auto names = d->Names();
        const auto values = d->Values();
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
            b.bDnaSettings.push_back({names[i], dnaByte(values[i])});
        return packed_json::write(b).dump();
    }
    return std::nullopt;
}

std::vector<ZELPackedDna> ZELPackedRecipeBase::GetPackedDNA(const ZELRecipe& recipe) {
    std::vector<ZELPackedDna> out;
    // A set SaveInstance cannot write still gets an entry with its type and hash but empty text,
    // and UnPackDNA skips such entries.
    for (const ZELDnaBase* dna : recipe.GetAllDna())
        out.push_back({dna->TypeName(), dna->DNATypeHash(), SaveInstance(*dna).value_or(std::string())});
    return out;
}

ZELPackRecipe ZELPackedRecipeBase::PackRecipeV3(const ZELRecipe& recipe) {
    ZELPackRecipe pack;
    pack.version = 3;
    // One entry per slot position, absent at first. Skipped slots stay absent instead of closing
    // the gap, so the positions in copyIdx remain valid.
    pack.slotsV3.emplace(recipe.slotDataList.size());
    if (recipe.raceData && !recipe.raceData->raceName.empty()) pack.race = recipe.raceData->raceName;
    pack.packedDna = GetPackedDNA(recipe);

    pack.sharedColorCount = static_cast<std::int32_t>(recipe.sharedColors.size());
    // `table` and `packed` run in parallel, and an index into them is the colorIdx written.
    // `table` points at the live colours so that comparisons use unrounded values; the pointers
    // borrow from the recipe and from `none`, which must outlive the loop.
    std::vector<const OverlayColorData*> table;
    std::vector<PackedOverlayColorDataV3> packed;
    const OverlayColorData none;
    for (const auto& c : recipe.sharedColors) {
        // A null shared colour still takes a place in the table, otherwise later indices and
        // sharedColorCount would no longer agree.
        table.push_back(c ? c.get() : &none);
        packed.emplace_back(*table.back());
    }

    auto& slots = *pack.slotsV3;
    for (std::size_t i = 0; i < recipe.slotDataList.size(); ++i) {
        const SlotDataPtr& slot = recipe.slotDataList[i];
        if (!slot || !slot->asset || slot->slotName().empty() || slot->dontSerialize) continue;
        PackedSlotDataV3 s;
        s.id = slot->slotName();
        s.scale = static_cast<std::int32_t>(std::floor(static_cast<double>(slot->overlayScale) * 100.0));
        // Slots that hold the same list object share it. The lowest match is taken, which is the
        // slot whose overlays were written out: if slots 0, 2 and 5 share a list, both 2 and 5 get
        // copyIdx 0. Slots left out of the pack are not considered, since copySource would refuse
        // them.
        for (std::size_t j = 0; j < i; ++j)
            if (slots[j] && !slots[j]->id.empty() &&
                recipe.slotDataList[j]->overlayList == slot->overlayList) {
                s.copyIdx = static_cast<std::int32_t>(j);
                break;
            }
        if (s.copyIdx == -1) {
            s.overlays.emplace();
            for (const OverlayDataPtr& overlay : *slot->overlayList) {
                PackedOverlayDataV3 o;
                o.id = overlay->overlayName();
                o.rect = std::vector<float>{overlay->rect.x, overlay->rect.y, overlay->rect.width,
                                            overlay->rect.height};
                const OverlayColorData& colour = overlay->colorData ? *overlay->colorData : none;
                std::size_t idx = 0;
                // An existing entry is reused only if its name is not empty and both name and
                // values agree. Unnamed colours therefore get an entry of their own for each
                // overlay. The search starts at the shared colours, so an equal shared colour
                // wins.
                while (idx < table.size() && (table[idx]->name.empty() || table[idx]->name != colour.name ||
                                              !(*table[idx] == colour)))
                    ++idx;
                if (idx == table.size()) {
                    table.push_back(&colour);
                    packed.emplace_back(colour);
                }
                o.colorIdx = static_cast<std::int32_t>(idx);
                s.overlays->push_back(std::move(o));
            }
        }
        slots[i] = std::move(s);
    }
    pack.fColors = std::move(packed);
    return pack;
}

void ZELPackedRecipeBase::UnpackRecipe(ZELRecipe& recipe, const ZELPackRecipe& pack,
                                       ZELContextBase& context) {
    // Any version other than 3 or 2 goes to the version 1 reader. Matching overlays are merged
    // only when that reader reports that it replaced the recipe.
    if (pack.version == 3) return UnpackRecipeVersion3(recipe, pack, context);
    if (pack.version == 2) return UnpackRecipeVersion2(recipe, pack, context);
    if (UnpackRecipeVersion1(recipe, pack, context)) recipe.MergeMatchingOverlays();
}

void ZELPackedRecipeBase::UnpackRecipeVersion3(ZELRecipe& recipe, const ZELPackRecipe& pack,
                                               ZELContextBase& context) {
    unpackIndexed(recipe, pack.slotsV3, pack, context, "slotsV3");
}

void ZELPackedRecipeBase::UnpackRecipeVersion2(ZELRecipe& recipe, const ZELPackRecipe& pack,
                                               ZELContextBase& context) {
    unpackIndexed(recipe, pack.slotsV2, pack, context, "slotsV2");
}

bool ZELPackedRecipeBase::UnpackRecipeVersion1(ZELRecipe& recipe, const ZELPackRecipe& pack,
                                               ZELContextBase& context) {
    // Without slots nothing is unpacked, not even race or DNA; the recipe stays as it was and the
    // result is false.
    if (!pack.packedSlotDataList || pack.packedSlotDataList->empty()) return false;
    const auto& slots = *pack.packedSlotDataList;
    ZELRecipe work;
    // Copied from the caller's recipe, because the final move would otherwise wipe its shared
    // colours.
    work.sharedColors = recipe.sharedColors; // version 1 carries no colour table
    work.slotDataList.resize(slots.size());
    work.SetRace(pack.race ? context.GetRace(*pack.race) : nullptr);
    for (auto& dna : UnPackDNA(pack.packedDna, context))
        work.AddDna(std::move(dna));

    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& entry = slots[i];
        if (!entry || entry->slotID.empty()) continue;
        SlotDataPtr slot = context.InstantiateSlot(entry->slotID);
        slot->overlayScale = static_cast<float>(entry->overlayScale) * 0.01f;
        // Same rule as in the newer versions: -1 means the slot has its own overlays, any other
        // number must name an earlier filled position.
        if (entry->copyOverlayIndex != -1) {
            slot->SetOverlayList(
                copySource(work, entry->copyOverlayIndex, i, "packedSlotDataList")->overlayList);
            work.slotDataList[i] = std::move(slot);
            continue;
        }
        work.slotDataList[i] = slot;
        if (!entry->OverlayDataList) continue;
        for (std::size_t k = 0; k < entry->OverlayDataList->size(); ++k) {
            const auto& o = (*entry->OverlayDataList)[k];
            const std::string where = at("packedSlotDataList", i) + "." + at("OverlayDataList", k);
            // An absent or empty colour list means white, while a list of any length other than
            // four is refused.
            engine::Color c = engine::Color::white();
            if (o.colorList && !o.colorList->empty()) {
                const auto v = four(*o.colorList, where + ".colorList");
                c = {v[0] * Inv255, v[1] * Inv255, v[2] * Inv255, v[3] * Inv255};
            }
            // Without a packed rectangle the overlay gets this all-zero one instead of keeping the
            // asset's own.
            engine::Rect r{0, 0, 0, 0};
            if (o.rectList && !o.rectList->empty()) {
                // The packed rectangle's position scaled to the asset's own size.
                const engine::Rect a = context.InstantiateOverlay(o.overlayID)->rect;
                const auto p = four(*o.rectList, where + ".rectList");
                const float pw = static_cast<float>(p[2]), ph = static_cast<float>(p[3]);
                // Example: x 64 in a packed width of 256, on an asset 512 wide, becomes 64 * 512 /
                // 256 = 128. The size is always the asset's, and a packed width or height of 0
                // puts that coordinate at 0 instead of dividing by it.
                r = {pw != 0 ? static_cast<float>(p[0]) * a.width / pw : 0.0f,
                     ph != 0 ? static_cast<float>(p[1]) * a.height / ph : 0.0f, a.width, a.height};
            }
            OverlayDataPtr overlay = context.InstantiateOverlay(o.overlayID);
            overlay->colorData->setColor(c);
            overlay->rect = r;
            // Needs exactly four numbers per channel and keeps the low 8 bits of each.
            auto color32 = [&](const std::vector<std::int32_t>& e, const std::string& name) {
                const auto v = four(e, name);
                return engine::Color32(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                                       static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]));
            };
            // Channel colours are applied after the plain colour above, with the position in the
            // list as the channel number.
            if (o.channelMaskList)
                for (std::size_t ch = 0; ch < o.channelMaskList->size(); ++ch)
                    overlay->SetColor(static_cast<int>(ch), color32((*o.channelMaskList)[ch],
                                                                    where + "." + at("channelMaskList", ch)));
            if (o.channelAdditiveMaskList)
                for (std::size_t ch = 0; ch < o.channelAdditiveMaskList->size(); ++ch)
                    overlay->SetAdditive(static_cast<int>(ch),
                                         color32((*o.channelAdditiveMaskList)[ch],
                                                 where + "." + at("channelAdditiveMaskList", ch)));
            slot->AddOverlay(std::move(overlay));
        }
    }
    recipe = std::move(work);
    return true;
}

std::vector<ZELDnaPtr> ZELPackedRecipeBase::UnPackDNA(const std::vector<ZELPackedDna>& list,
                                                      ZELContextBase& context) {
    std::vector<ZELDnaPtr> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ZELPackedDna& p = list[i];
        // Empty text is what GetPackedDNA writes for a set it could not save. Entries of an
        // unknown type are passed over without an error too, so the result may be shorter than
        // `list`.
        if (p.packedDna.empty()) continue;
        if (p.dnaType == "ZELDnaHumanoid" || p.dnaType == "ZELDnaTutorial") {
            ZELDnaPtr dna = p.dnaType == "ZELDnaHumanoid" ? ZELDnaHumanoid::Type().create()
                                                          : ZELDnaTutorial::Type().create();
            unpackFixed(*dna, parseDna(p, i), i);
            out.push_back(std::move(dna));
        } else if (p.dnaType == "DynamicZELDna") {
            const auto b = packed_json::readRecord<DynamicZELDna_Byte>(parseDna(p, i), "packedDna");
            DynamicZELDnaAssetPtr asset;
            // The reference is accepted only if the asset found bears the recorded name; otherwise
            // the asset is looked up by that name alone.
            if (b.bDnaAsset)
                if (auto referenced = context.GetDNA(b.bDnaAsset->name);
                    referenced && referenced->name == b.bDnaAssetName)
                    asset = referenced;
            if (!asset) asset = context.GetDNA(b.bDnaAssetName);
            if (!asset) {
                // A missing asset costs only this DNA set: a warning is logged and the rest of the
                // recipe still loads, whereas malformed text throws.
                context.engine().log().devWarning("Deserialized DynamicZELDna with no matching asset!");
                continue;
            }
            auto dna = std::make_unique<DynamicZELDna>(asset);
            // Values are set by name rather than by position, so the order of the settings need
            // not match the asset's. Names without a recorded setting keep what the new set
            // started with.
            for (const auto& s : b.bDnaSettings)
                dna->SetValue(s.name, s.value * Inv255);
            out.push_back(std::move(dna));
        }
    }
    return out;
}

} // namespace avatar
