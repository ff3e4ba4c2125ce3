/*
 * Checks each index against the arrays before reading them, so a bad one gives false.
 */
#include "avatar/core/DNARangeAsset.h"

namespace avatar {

bool DNARangeAsset::ContainsDNARange(int index, const std::string& dnaName) const {
    return index >= 0 && static_cast<size_t>(index) < names.size() &&
           names[static_cast<size_t>(index)] == dnaName;
}

bool DNARangeAsset::ValueInRange(int index, float value) const {
    const auto i = static_cast<size_t>(index);
    if (index < 0 || i >= means.size() || i >= spreads.size()) return false;
    // Both ends count: mean 0.5 with spread 0.25 accepts 0.25 through 0.75.
    return means[i] - spreads[i] <= value && value <= means[i] + spreads[i];
}

} // namespace avatar
