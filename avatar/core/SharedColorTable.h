#pragma once

#include "avatar/core/OverlayColorData.h"

#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// A palette of colours for one shared colour name (skin tones, hair colours).
struct SharedColorTable {
    /// The asset name.
    std::string name;
    int channelCount = 3;
    std::string sharedColorName;
    std::vector<OverlayColorData> colors;
};

using SharedColorTablePtr = std::shared_ptr<SharedColorTable>;

} // namespace avatar
