#pragma once

#include "engine/anim/AnimatorController.h"

#include <memory>
#include <string>

namespace avatar {

/// An animation controller an avatar can be given: the state machine its Animator runs and the
/// file (relative to the assets folder) of the clips its states play on the skeleton.
struct AnimatorControllerAsset {
    std::string name;
    std::string clipFile;
    engine::AnimatorController controller;
};

using AnimatorControllerAssetPtr = std::shared_ptr<AnimatorControllerAsset>;

} // namespace avatar
