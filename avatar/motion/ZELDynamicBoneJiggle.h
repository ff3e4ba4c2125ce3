#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace avatar {

class ZELData;

/// Makes the named top bone of a wardrobe item's extra bones a sway root on the built avatar,
/// and (when asked) has the avatar's bone cleaner remove it once the item comes off.
class ZELDynamicBoneJiggle : public engine::Behaviour {
public:
    std::string jiggleBoneName;
    std::vector<std::string> exceptions;
    /// The inertia given to the sway root.
    float reduceEffect = 0.0f;
    bool deleteBoneWithSlot = false;
    std::string slotToWatch;

    void AddJiggle(ZELData& zelData);

private:
    std::string linkedRecipe;
};

} // namespace avatar
