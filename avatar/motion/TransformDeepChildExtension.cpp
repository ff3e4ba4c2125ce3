/*
 * Searches a transform hierarchy depth-first, testing a parent's direct children before
 * descending, so the first subtree with a match wins even if a later one holds it nearer.
 */
#include "avatar/motion/TransformDeepChildExtension.h"

namespace avatar {

engine::Transform* TransformDeepChildExtension::FindDeepChild(const engine::Transform& aParent,
                                                              const std::string& aName) {
    if (engine::Transform* direct = aParent.find(aName)) return direct;
    for (engine::Transform* child : aParent.children())
        if (engine::Transform* found = FindDeepChild(*child, aName)) return found;
    return nullptr;
}

} // namespace avatar
