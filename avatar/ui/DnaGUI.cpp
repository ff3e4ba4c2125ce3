/*
 * Ties one slider to one named DNA value. The first frame subscribes to the avatar's
 * CharacterCreated event, whose listener runs Initialize to look the value up and show it on the
 * slider. Slider moves then reach ValueChanged, which writes the value and calls ForceUpdate on
 * the avatar. The stored setter belongs to one build's DNA, so its Owner is tested before each
 * write.
 */
#include "avatar/ui/DnaGUI.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<DnaGUI>("DnaGUI")
                     .field("avatar", &DnaGUI::avatar)
                     .field("dnaName", &DnaGUI::dnaName);
}

void DnaGUI::onFirstFrame() {
    // The listener holds a handle rather than this, so an event raised after this component is
    // gone does nothing.
    if (DynamicCharacterAvatar* a = avatar.get())
        a->CharacterCreated->AddListener([h = engine::Handle<DnaGUI>(this)](ZELData& d) {
            if (DnaGUI* self = h.get()) self->Initialize(d);
        });
}

void DnaGUI::Initialize(ZELData&) {
    DynamicCharacterAvatar* a = avatar.get();
    if (!a) return;
    const auto dna = a->GetDNA();
    if (auto it = dna.find(dnaName); it != dna.end()) {
        DNA = it->second;
    } else {
        DNA.reset(); // a handle into an earlier build's DNA would be of no use
        engine().log().devInfo("dnaName not in dna name list!");
    }
    slider = engine::Handle<engine::Slider>(getComponent<engine::Slider>());
    engine::Slider* s = slider.get();
    if (!s) return;
    s->onValueChanged.add([h = engine::Handle<DnaGUI>(this)](float v) {
        if (DnaGUI* self = h.get()) self->ValueChanged(v);
    });
    // Shows the stored value without notifying, so that displaying it does not come back through
    // ValueChanged as a user's change.
    if (DNA) s->setValueWithoutNotify(DNA->Get());
}

void DnaGUI::ValueChanged(float val) {
    // A wardrobe or race change replaced the DNA the handle was taken from: take it afresh.
    if (DNA && !DNA->Owner)
        if (DynamicCharacterAvatar* a = avatar.get(); a && a->zelData) {
            const auto dna = a->GetDNA();
            const auto it = dna.find(dnaName);
            DNA = it != dna.end() ? std::optional<DnaSetter>(it->second) : std::nullopt;
        }
    // Reached with no setter when dnaName is not in the avatar's DNA, or with an emptied Owner
    // when no fresh one could be taken.
    if (!DNA || !DNA->Owner) {
        engine().log().devInfo("DNA is null!");
        return;
    }
    DNA->Set(val);
    if (DynamicCharacterAvatar* a = avatar.get()) a->ForceUpdate(true, false, false);
}

} // namespace avatar
