/*
 * Edits an assembled recipe in place: its DNA sets, shared colours and slots. Adding DNA goes
 * through removal by type hash, which keeps at most one set per hash, and the fill-in from the
 * race's converters relies on that lookup. Merging works through shared pointers, so slots,
 * overlays and colours taken from another recipe stay the same objects in both. Slot entries may
 * be null, and the loops here skip them.
 */
#include "avatar/core/ZELRecipe.h"

#include <algorithm>
#include <map>

namespace avatar {

ZELDnaBase* ZELRecipe::GetDna(std::int32_t dnaTypeHash) const {
    for (const auto& d : dna_)
        if (d->DNATypeHash() == dnaTypeHash) return d.get();
    return nullptr;
}

// `dna` must not be null, as its hash is read first. A replaced set loses its place: the new one
// goes to the end of the order.
ZELDnaBase& ZELRecipe::AddDna(ZELDnaPtr dna) {
    RemoveDna(dna->DNATypeHash());
    dna_.push_back(std::move(dna));
    return *dna_.back();
}

std::vector<ZELDnaBase*> ZELRecipe::GetAllDna() const {
    std::vector<ZELDnaBase*> out;
    for (const auto& d : dna_)
        out.push_back(d.get());
    return out;
}

void ZELRecipe::RemoveDna(std::int32_t dnaTypeHash) {
    std::erase_if(dna_, [&](const ZELDnaPtr& d) { return d->DNATypeHash() == dnaTypeHash; });
}

} // namespace avatar

namespace avatar {

OverlayColorDataPtr ZELRecipe::GetSharedColor(const std::string& name) const {
    for (const auto& c : sharedColors)
        if (c && c->name == name) return c;
    return nullptr;
}

void ZELRecipe::Merge(const ZELRecipe& other, bool mergeMatchingOverlays) {
    // The other recipe's overlays point at its own shared colours; point them at ours.
    std::map<const OverlayColorData*, OverlayColorDataPtr> redirect;
    // Keyed by the address of the colour object, not its name, so an overlay whose own colour
    // merely has the same name is left alone.
    for (const auto& c : other.sharedColors) {
        if (!c) continue;
        if (auto mine = GetSharedColor(c->name)) {
            redirect[c.get()] = mine;
        } else {
            sharedColors.push_back(c);
        }
    }
    for (const auto& slot : other.slotDataList) {
        if (!slot) continue;
        for (auto& overlay : *slot->overlayList)
            if (auto it = redirect.find(overlay->colorData.get()); it != redirect.end())
                overlay->colorData = it->second;
        SlotDataPtr present;
        // Without a break, the last slot of that name wins. Slots appended earlier in this loop
        // count too, so two equal names within `other` also fold into one.
        if (mergeMatchingOverlays)
            for (const auto& mine : slotDataList)
                if (mine && mine->slotName() == slot->slotName()) present = mine;
        if (!present) {
            slotDataList.push_back(slot);
            continue;
        }
        for (const auto& overlay : *slot->overlayList) {
            // The asset alone decides here; MergeMatchingOverlays also compares the rectangle.
            const bool has = std::any_of(present->overlayList->begin(), present->overlayList->end(),
                                         [&](const OverlayDataPtr& o) { return o->asset == overlay->asset; });
            if (!has) present->AddOverlay(overlay);
        }
    }
}

// The first of equal overlays stays, in order: A, B, A with one rectangle becomes A, B, while a
// second A with another rectangle is kept. The result is written into the existing list, so slots
// that share the list see it too.
void ZELRecipe::MergeMatchingOverlays() {
    for (const auto& slot : slotDataList) {
        if (!slot) continue;
        OverlayList kept;
        for (const auto& o : *slot->overlayList) {
            const bool seen = std::any_of(kept.begin(), kept.end(), [&](const OverlayDataPtr& k) {
                return k->asset == o->asset && k->rect == o->rect;
            });
            if (!seen) kept.push_back(o);
        }
        *slot->overlayList = std::move(kept);
    }
}

void ZELRecipe::RemoveSlot(const std::string& slotName) {
    std::erase_if(slotDataList, [&](const SlotDataPtr& s) { return s && s->slotName() == slotName; });
}

void ZELRecipe::EnsureAllDNAPresent() {
    if (!raceData) return;
    for (const auto& converter : raceData->dnaConverterList) {
        if (!converter || GetDna(converter->DNATypeHash())) continue;
        const DnaType& type = converter->DNAType();
        if (!type.create) continue;
        ZELDnaPtr dna = type.create();
        // The hash must be set before AddDna, which files the set under it; a later converter with
        // the same hash then finds this set and adds none.
        dna->SetDNATypeHash(converter->DNATypeHash());
        AddDna(std::move(dna));
    }
}

bool ZELRecipe::IsValid() const {
    return raceData && std::any_of(slotDataList.begin(), slotDataList.end(),
                                   [](const SlotDataPtr& s) { return s != nullptr; });
}

} // namespace avatar
