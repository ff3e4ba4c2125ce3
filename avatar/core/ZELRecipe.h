#pragma once

#include "avatar/core/OverlayColorData.h"
#include "avatar/core/RaceData.h"
#include "avatar/core/SlotData.h"
#include "avatar/core/ZELDnaBase.h"

#include <cstdint>
#include <map>
#include <memory>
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

private:
    std::vector<ZELDnaPtr> dna_;
};

} // namespace avatar
