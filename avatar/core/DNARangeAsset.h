#pragma once

#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// The usual range of each value of one converter's DNA: per index a mean, a deviation and a
/// spread, and the DNA names of that converter's DNA type.
struct DNARangeAsset {
    std::string name;
    /// The converter whose DNA this describes.
    std::string dnaConverterName;
    std::vector<std::string> names;
    std::vector<float> means;
    std::vector<float> deviations;
    std::vector<float> spreads;

    /// True when `index` is within the names and the name there equals `name` exactly.
    bool ContainsDNARange(int index, const std::string& name) const;
    /// True when mean - spread <= value <= mean + spread at `index`; false outside the arrays.
    bool ValueInRange(int index, float value) const;
};

using DNARangeAssetPtr = std::shared_ptr<DNARangeAsset>;

} // namespace avatar
