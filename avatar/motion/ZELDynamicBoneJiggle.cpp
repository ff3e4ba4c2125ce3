/*
 * Sets up the sway of a wardrobe item's extra bones on a built avatar. AddJiggle finds the named
 * bone, makes it a SwayRootBone whose own setup covers the bones below it, and on request
 * registers the bone with the avatar's ZELBoneCleaner.
 */
#include "avatar/motion/ZELDynamicBoneJiggle.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/motion/SwayBone.h"
#include "avatar/motion/TransformDeepChildExtension.h"
#include "avatar/motion/ZELBoneCleaner.h"
#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZELDynamicBoneJiggle>("ZELDynamicBoneJiggle")
                     .field("jiggleBoneName", &ZELDynamicBoneJiggle::jiggleBoneName)
                     .field("exceptions", &ZELDynamicBoneJiggle::exceptions)
                     .field("reduceEffect", &ZELDynamicBoneJiggle::reduceEffect)
                     .field("deleteBoneWithSlot", &ZELDynamicBoneJiggle::deleteBoneWithSlot)
                     .field("slotToWatch", &ZELDynamicBoneJiggle::slotToWatch);
}

void ZELDynamicBoneJiggle::AddJiggle(ZELData& zelData) {
    engine::SceneObject& avatarObject = zelData.sceneObject();
    engine::Transform* top =
        TransformDeepChildExtension::FindDeepChild(avatarObject.transform(), jiggleBoneName);
    ZELBoneCleaner* cleaner = avatarObject.getComponent<ZELBoneCleaner>();
    if (top) {
        SwayRootBone* root = top->sceneObject().getComponent<SwayRootBone>();
        // A root left from an earlier call is reused, so the bone is not stepped by two roots.
        if (!root) root = top->sceneObject().addComponent<SwayRootBone>();
        std::vector<engine::Handle<engine::Transform>> excluded;
        // A name that is not found gives an empty handle, which matches no bone in the scan.
        for (const std::string& name : exceptions)
            excluded.emplace_back(TransformDeepChildExtension::FindDeepChild(avatarObject.transform(), name));
        root->Exclusions = std::move(excluded);
        root->inertia = reduceEffect;
        // Must follow the two assignments above, because the scan skips the exclusions and copies
        // the inertia to each bone as it goes.
        root->SetupBoneChains();
    }
    if (deleteBoneWithSlot) {
        if (!cleaner) cleaner = avatarObject.addComponent<ZELBoneCleaner>();
        ZELJiggleBoneListing listing{jiggleBoneName, slotToWatch, ""};
        auto* avatar = avatarObject.getComponent<DynamicCharacterAvatar>();
        // The recipe worn at this moment is the reference: the cleaner removes the bone once the
        // slot reports another.
        linkedRecipe = avatar ? avatar->GetWardrobeItemName(slotToWatch) : "";
        listing.recipe = linkedRecipe;
        cleaner->RegisterJiggleBone(listing);
    }
}

} // namespace avatar
