/*
 * Searches the pose's lists from the front, so the first match wins; a pointer from FindBone holds
 * only while boneInfo stays unchanged.
 */
#include "avatar/core/ZelTPose.h"

namespace avatar {

std::string ZelTPose::BoneNameFromHumanName(const std::string& humanName) const {
    for (const auto& h : humanInfo)
        if (h.humanName == humanName) return h.boneName;
    return {};
}

const ZelTPose::BoneInfo* ZelTPose::FindBone(const std::string& boneName) const {
    for (const auto& b : boneInfo)
        if (b.name == boneName) return &b;
    return nullptr;
}

} // namespace avatar
