#pragma once

#include "avatar/core/OverlayColorData.h"
#include "avatar/core/RaceData.h"
#include "avatar/core/SlotData.h"
#include "avatar/core/ZELDnaBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// An assembled avatar description: the race, slots by position, shared colours and DNA sets.
class ZELRecipe {
public:
    RaceDataPtr raceData;
    /// One entry per slot position; entries may be empty.
    std::vector<SlotDataPtr> slotDataList;
    std::vector<OverlayColorDataPtr> sharedColors;

    void SetRace(RaceDataPtr race) { raceData = std::move(race); }
    void SetSlots(std::vector<SlotDataPtr> slots) { slotDataList = std::move(slots); }

    /// The DNA set of that type hash, or nullptr.
    ZELDnaBase* GetDna(std::int32_t dnaTypeHash) const;
    /// Adds a set under its type hash, replacing one of the same hash; returns it.
    ZELDnaBase& AddDna(ZELDnaPtr dna);
    /// The set of type T, made when missing.
    template <class T> T& EnsureDna() {
        T probe;
        if (auto* d = dynamic_cast<T*>(GetDna(probe.DNATypeHash()))) return *d;
        return static_cast<T&>(AddDna(std::make_unique<T>()));
    }
    /// Every DNA set, in the order they were added.
    std::vector<ZELDnaBase*> GetAllDna() const;
    void RemoveDna(std::int32_t dnaTypeHash);
    void ClearDna() { dna_.clear(); }

    /// The shared colour of that name, or nullptr.
    OverlayColorDataPtr GetSharedColor(const std::string& name) const;
    /// Adds the slots of `other`; shared colours of the same name become one colour object, so
    /// the overlays of both recipes show it. With `mergeMatchingOverlays`, a slot already
    /// present takes the other's overlays it does not have instead of a second copy.
    void Merge(const ZELRecipe& other, bool mergeMatchingOverlays);
    /// In every slot, later overlays of the same asset and rectangle as an earlier one go.
    void MergeMatchingOverlays();
    /// Removes every slot of that name.
    void RemoveSlot(const std::string& slotName);
    /// Makes a DNA set for each converter of the race whose type the recipe lacks.
    void EnsureAllDNAPresent();
    /// A recipe with a race and at least one slot.
    bool IsValid() const;

private:
    std::vector<ZELDnaPtr> dna_;
};

} // namespace avatar
