#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// The names of a dynamic DNA set, defined as data instead of by a class.
struct DynamicZELDnaAsset {
    std::string name;
    std::vector<std::string> Names;
    /// The hash of sets made from this asset; the asset name's hash when left 0.
    std::int32_t dnaTypeHash = 0;
};

using DynamicZELDnaAssetPtr = std::shared_ptr<DynamicZELDnaAsset>;

} // namespace avatar
