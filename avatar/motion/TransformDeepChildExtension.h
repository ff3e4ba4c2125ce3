#pragma once

#include "engine/core/Transform.h"

#include <string>

namespace avatar {

struct TransformDeepChildExtension {
    /// The bone named `aName` below `aParent`: a direct child (or "a/b" path) first, then each
    /// subtree in child order; nullptr when there is none.
    static engine::Transform* FindDeepChild(const engine::Transform& aParent, const std::string& aName);
};

} // namespace avatar
