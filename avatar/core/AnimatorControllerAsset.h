#pragma once

#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// An animation controller an avatar can be given: its name and the states it offers.
struct AnimatorControllerAsset {
    std::string name;
    std::vector<std::string> states;
};

using AnimatorControllerAssetPtr = std::shared_ptr<AnimatorControllerAsset>;

} // namespace avatar
