/*
 * Holds the values of a DNA set whose names live in a shared asset, with position i in Names
 * belonging to values_[i]. Access by index throws when out of range, while access by name goes
 * through IndexOf. The constructor fixes the number of values, so names added to the asset later
 * get none in this set.
 */
#include "avatar/core/DynamicZELDna.h"

#include "avatar/core/ZELUtils.h"

#include <stdexcept>

namespace avatar {

namespace {
// The set made here has no asset, so its count is 0 and name lookups find nothing.
std::unique_ptr<ZELDnaBase> createDynamic() {
    return std::make_unique<DynamicZELDna>();
}
} // namespace

DynamicZELDna::DynamicZELDna(DynamicZELDnaAssetPtr asset) : dnaAsset(std::move(asset)) {
    if (dnaAsset) values_.assign(dnaAsset->Names.size(), 0.5f);
}

const DnaType& DynamicZELDna::Type() {
    static const DnaType type{"DynamicZELDna", &createDynamic};
    return type;
}

std::vector<std::string> DynamicZELDna::Names() const {
    return dnaAsset ? dnaAsset->Names : std::vector<std::string>{};
}

void DynamicZELDna::SetValues(const std::vector<float>& values) {
    for (size_t i = 0; i < values_.size() && i < values.size(); ++i)
        values_[i] = values[i];
}

float DynamicZELDna::GetValue(int idx) const {
    if (idx < 0 || idx >= Count())
        throw std::out_of_range("DynamicZELDna: index " + std::to_string(idx) + " out of range");
    return values_[static_cast<size_t>(idx)];
}

void DynamicZELDna::SetValue(int idx, float value) {
    if (idx < 0 || idx >= Count())
        throw std::out_of_range("DynamicZELDna: index " + std::to_string(idx) + " out of range");
    values_[static_cast<size_t>(idx)] = value;
}

std::int32_t DynamicZELDna::DNATypeHash() const {
    // The asset's own hash wins over the hash of its name, and the result is cached, so later
    // changes to the asset are not seen. Without an asset the base class answers and nothing is
    // cached.
    if (dnaTypeHash_ == 0 && dnaAsset)
        dnaTypeHash_ =
            dnaAsset->dnaTypeHash != 0 ? dnaAsset->dnaTypeHash : ZELUtils::StringToHash(dnaAsset->name);
    return dnaTypeHash_ != 0 ? dnaTypeHash_ : ZELDnaBase::DNATypeHash();
}

int DynamicZELDna::IndexOf(const std::string& dnaName) const {
    if (!dnaAsset) return -1;
    // Stopping at the shorter list keeps the returned index valid for values_; of duplicate names
    // the first wins.
    for (size_t i = 0; i < dnaAsset->Names.size() && i < values_.size(); ++i)
        if (dnaAsset->Names[i] == dnaName) return static_cast<int>(i);
    return -1;
}

bool DynamicZELDna::SetValue(const std::string& name, float value) {
    const int i = IndexOf(name);
    if (i < 0) return false;
    values_[static_cast<size_t>(i)] = value;
    return true;
}

float DynamicZELDna::GetValue(const std::string& dnaName, bool failSilently) const {
    const int i = IndexOf(dnaName);
    if (i >= 0) return values_[static_cast<size_t>(i)];
    if (failSilently) return 0.0f;
    throw std::invalid_argument("DynamicZELDna: no DNA named " + dnaName);
}

} // namespace avatar
