#pragma once

#include "avatar/core/ZELDataEvent.h"
#include "engine/core/Behaviour.h"

#include <optional>
#include <string>
#include <vector>

namespace avatar {

class DynamicCharacterAvatar;
class ZELData;

/// A bone that goes with the item worn in a wardrobe slot.
struct ZELJiggleBoneListing {
    std::string boneName;
    std::string carrierSlot;
    std::string recipe;
};

/// Removes the bones that came with wardrobe items once their slot no longer holds the item, so
/// that no orphaned bones stay in the avatar's skeleton.
class ZELBoneCleaner : public engine::Behaviour {
public:
    /// Names of bones to destroy wherever they turn up; only grows.
    std::vector<std::string> KillBones;
    std::vector<ZELJiggleBoneListing> removalRegister;

    void onCreated() override;
    void onDeactivated() override;

    void RegisterJiggleBone(const ZELJiggleBoneListing& boneListing) {
        removalRegister.push_back(boneListing);
    }
    /// At every recipe update: bones of changed slots join KillBones, then they are removed.
    void CleanBones(ZELData& zelData);
    void ProcessBones(engine::Transform& t);
    void RecursivelyRemoveChildBones(engine::Transform& t);

private:
    DynamicCharacterAvatar* avatar_ = nullptr;
    ZELData* zelData_ = nullptr;
    std::optional<ZELDataEvent::Id> listener_;
};

} // namespace avatar
