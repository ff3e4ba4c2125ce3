#pragma once

#include "avatar/core/DNARangeAsset.h"
#include "avatar/core/ZELDnaBase.h"
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace avatar {

class DynamicCharacterAvatar;

/// One DNA slider row: the slider writes its value into one DNA value and has the avatar
/// rebuilt, unless the value lies outside the race's range for it.
class DNAEditor : public engine::Behaviour {
public:
    engine::Handle<engine::Slider> ValueSlider;
    engine::Handle<engine::Text> Label;

    void Initialize(const std::string& name, int index, ZELDnaBase* owner, DynamicCharacterAvatar* avatar,
                    float currentval);
    void ChangeValue(float value);

    const std::string& DNAName() const { return _DNAName; }
    /// The range asset that limits this row, or null.
    const DNARangeAssetPtr& Range() const { return _dnr; }

    void onFirstFrame() override;

private:
    std::string _DNAName;
    int _Index = 0;
    /// Empties when a rebuild replaces the recipe's DNA records.
    engine::Handle<ZELDnaBase> _Owner;
    engine::Handle<DynamicCharacterAvatar> _Avatar;
    float _InitialValue = 0.0f;
    DNARangeAssetPtr _dnr;
};

} // namespace avatar
