/*
 * Writes a slider's value into one named DNA value and then calls ForceUpdate on the avatar. The
 * avatar is looked for under SearchMe only when the Avatar handle is empty.
 */
#include "avatar/ui/SliderController.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<SliderController>("SliderController")
                     .field("SearchMe", &SliderController::SearchMe)
                     .field("Avatar", &SliderController::Avatar)
                     .field("DnaName", &SliderController::DnaName);
}

DynamicCharacterAvatar* SliderController::FindAvatar() const {
    engine::SceneObject* root = SearchMe.get();
    return root ? root->getComponentInChildren<DynamicCharacterAvatar>() : nullptr;
}

void SliderController::SetDNA(float Value) {
    // The found avatar is kept in the handle for later calls; if the search finds none, the next
    // call searches again.
    if (!Avatar) Avatar = engine::Handle<DynamicCharacterAvatar>(FindAvatar());
    DynamicCharacterAvatar* a = Avatar.get();
    if (!a) return;
    auto dna = a->GetDNA();
    // An unknown DnaName changes nothing and asks for no update.
    if (auto it = dna.find(DnaName); it != dna.end()) {
        it->second.Set(Value);
        a->ForceUpdate(true, false, false);
    }
}

} // namespace avatar
