#include "avatar/ui/DNAEditor.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<DNAEditor>("DNAEditor")
                     .field("ValueSlider", &DNAEditor::ValueSlider)
                     .field("Label", &DNAEditor::Label);
}

void DNAEditor::Initialize(const std::string& name, int index, ZELDnaBase* owner,
                           DynamicCharacterAvatar* avatar, float currentval) {
    _DNAName = name;
    _Index = index;
    _Owner = engine::Handle<ZELDnaBase>(owner);
    _Avatar = engine::Handle<DynamicCharacterAvatar>(avatar);
    _InitialValue = currentval;
    _dnr.reset();
    if (!avatar || !owner) return;
    const RaceDataPtr race = avatar->activeRace.data();
    if (!race) return;
    // The range is looked up under the DNA value's own name ("headSize"); the display label
    // ("Head Size") would never match a range entry.
    const std::vector<std::string> names = owner->Names();
    const std::string valueName = index >= 0 && index < static_cast<int>(names.size()) ? names[index] : name;
    for (const DNARangeAssetPtr& r : race->dnaRanges)
        if (r && r->ContainsDNARange(_Index, valueName)) {
            _dnr = r;
            break;
        }
}

void DNAEditor::onFirstFrame() {
    if (engine::Slider* s = ValueSlider.get()) {
        s->setValueWithoutNotify(_InitialValue);
        s->onValueChanged.add([h = engine::Handle<DNAEditor>(this)](float v) {
            if (DNAEditor* self = h.get()) self->ChangeValue(v);
        });
    }
    if (engine::Text* t = Label.get()) t->text = _DNAName;
}

void DNAEditor::ChangeValue(float value) {
    if (_dnr && !_dnr->ValueInRange(_Index, value)) return;
    DynamicCharacterAvatar* avatar = _Avatar.get();
    // A rebuild of the recipe replaces its DNA records; a row made for an old one waits for
    // its panel to be filled again.
    ZELDnaBase* owner = _Owner.get();
    if (!avatar || !owner) return;
    owner->SetValue(_Index, value);
    avatar->ForceUpdate(true, false, false);
}

} // namespace avatar
