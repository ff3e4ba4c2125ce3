/*
 * Takes the bones of removed wardrobe items out of the avatar, both as scene objects and as
 * skeleton entries. Each recipe update runs CleanBones, which compares the registered listings
 * with what their slots hold now, moves the mismatches to KillBones and walks the hierarchy below
 * this object to remove them.
 */
#include "avatar/motion/ZELBoneCleaner.h"

#include "avatar/core/ZELUtils.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace avatar {

namespace {
const auto reg =
    engine::ComponentType<ZELBoneCleaner>("ZELBoneCleaner").field("KillBones", &ZELBoneCleaner::KillBones);
}

void ZELBoneCleaner::onCreated() {
    avatar_ = sceneObject().getComponentInChildren<DynamicCharacterAvatar>(true);
    if (avatar_) listener_ = avatar_->RecipeUpdated->AddListener([this](ZELData& d) { CleanBones(d); });
}

void ZELBoneCleaner::onDeactivated() {
    // Not subscribed again on activation: a cleaner switched off once stops cleaning.
    if (avatar_ && listener_) avatar_->RecipeUpdated->RemoveListener(*listener_);
    listener_.reset();
}

void ZELBoneCleaner::CleanBones(ZELData&) {
    zelData_ = sceneObject().getComponentInChildren<ZELData>(true);
    std::vector<ZELJiggleBoneListing> kept;
    for (const ZELJiggleBoneListing& listing : removalRegister) {
        // A listing made for recipe A leaves the register as soon as its slot reports B. The event
        // reaches this code only if onCreated found avatar_.
        if (avatar_->GetWardrobeItemName(listing.carrierSlot) != listing.recipe)
            KillBones.push_back(listing.boneName);
        else
            kept.push_back(listing);
    }
    removalRegister = std::move(kept);
    ProcessBones(transform());
}

void ZELBoneCleaner::ProcessBones(engine::Transform& t) {
    // A copy: destroying takes effect at the end of the frame, but the list is walked safely anyway.
    const std::vector<engine::Transform*> children = t.children();
    for (engine::Transform* child : children) {
        if (std::find(KillBones.begin(), KillBones.end(), child->sceneObject().name) != KillBones.end()) {
            // The skeleton entries of the whole subtree go first, while its transforms can still
            // be walked; the object is destroyed after that.
            RecursivelyRemoveChildBones(*child);
            engine().destroy(&child->sceneObject());
        } else {
            ProcessBones(*child);
        }
    }
}

void ZELBoneCleaner::RecursivelyRemoveChildBones(engine::Transform& t) {
    // The skeleton is keyed by name hash; without avatar data only the scene objects go.
    if (zelData_ && zelData_->skeleton) zelData_->skeleton->RemoveBone(ZELUtils::StringToHash(t.name()));
    for (engine::Transform* child : t.children())
        RecursivelyRemoveChildBones(*child);
}

} // namespace avatar
