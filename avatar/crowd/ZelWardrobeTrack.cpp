/*
 * Applies a wardrobe change to an avatar when a timeline clip plays. ReadClip turns the option,
 * recipe names and slot names into a template behaviour, resolving recipes through the asset index
 * while loading. ProcessFrame then applies that option in a single pass, guarded by isAdded, and
 * may build the character afterwards.
 */
#include "avatar/crowd/ZelWardrobeTrack.h"

#include "avatar/crowd/ZelTrackBinding.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/Engine.h"

#include <stdexcept>

namespace avatar {

namespace {
const bool registered = (engine::TimelineAsset::RegisterTrackType(
                             "ZelWardrobeTrack", [] { return std::make_unique<ZelWardrobeTrack>(); }),
                         true);
} // namespace

void ZelWardrobeBehaviour::ProcessFrame(const engine::FrameInfo&, engine::SceneObject* bound) {
    auto* avatar = BoundAvatar(bound);
    if (!avatar || isAdded) return;
    // Set only once an avatar is found, so a clip that starts without one still acts on a later
    // frame.
    isAdded = true;
    switch (wardrobeOption) {
    case WardrobeOptions::AddRecipes:
        if (recipesToAdd) {
            for (const auto& r : *recipesToAdd)
                avatar->SetSlot(r);
        } else {
            avatar->engine().log().devWarning("Wardrobe recipes not set!");
        }
        break;
    case WardrobeOptions::ClearSlots:
        avatar->ClearSlots(slotsToClear);
        break;
    case WardrobeOptions::ClearAllSlots:
        avatar->ClearSlots();
        break;
    }
    // One build after the whole switch covers all recipes set above; it also runs when the recipe
    // list was absent.
    if (rebuildImmediately) avatar->BuildCharacter(true, false);
}

std::shared_ptr<engine::TimelineClipAsset> ZelWardrobeTrack::ReadClip(const engine::Json& j) const {
    auto clip = std::make_shared<ZelWardrobeClip>();
    ZelWardrobeBehaviour& b = clip->templateBehaviour;
    const engine::Json t = j.value("template", engine::Json::object());
    const std::string option = t.value("wardrobeOption", "AddRecipes");
    if (option == "AddRecipes") {
        b.wardrobeOption = WardrobeOptions::AddRecipes;
    } else if (option == "ClearSlots") {
        b.wardrobeOption = WardrobeOptions::ClearSlots;
    } else if (option == "ClearAllSlots") {
        b.wardrobeOption = WardrobeOptions::ClearAllSlots;
    } else {
        throw std::invalid_argument("unknown wardrobeOption '" + option + "'");
    }
    if (!t.contains("recipesToAdd")) {
        // The member starts as an empty list, so absence has to be set here, and the other branch
        // can push without creating the list. ProcessFrame warns only for the absent form.
        b.recipesToAdd.reset();
    } else {
        for (const engine::Json& n : t.at("recipesToAdd")) {
            const auto name = n.get<std::string>();
            auto recipe = ZELAssetIndexer::Instance().GetAsset<ZELWardrobeRecipe>(name);
            if (!recipe) throw std::invalid_argument("no wardrobe recipe named '" + name + "'");
            b.recipesToAdd->push_back(recipe);
        }
    }
    b.slotsToClear = t.value("slotsToClear", std::vector<std::string>{});
    b.rebuildImmediately = t.value("rebuildImmediately", true);
    return clip;
}

} // namespace avatar
