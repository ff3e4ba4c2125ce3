#pragma once

#include "avatar/core/DnaSetter.h"
#include "avatar/core/ZELData.h"
#include "avatar/core/ZELDataEvent.h"
#include "avatar/motion/JiggleSpring.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

#include <map>
#include <optional>
#include <string>

namespace engine {
class SkinnedMeshRenderer;
}

namespace avatar {

class DynamicCharacterAvatar;

/// The skeleton family and gender a race name stands for.
struct JiggleRace {
    std::string skeleton = "other";
    /// Empty for races outside the table.
    std::string gender;
};
/// The race table shared by the region behaviours (exact, case-sensitive names).
JiggleRace JiggleRaceOf(const std::string& raceName);

/// What the belly, breast and buttock behaviours share: finding the avatar, recognising its race,
/// listening for rebuilds and stepping after the animation has posed the skeleton.
class ZELJiggleRegion : public engine::Behaviour {
public:
    void onCreated() override { Init(); }
    void onActivated() override;
    void onDeactivated() override;
    void onAfterFrame() override;

    /// Full set-up for a new race, a refresh of DNA and settings for the same race.
    void Init();
    void AvatarUpdated(ZELData& data);
    /// The race table; the buttocks also remember the gender.
    virtual std::string GetSkeleton(const std::string& name) { return JiggleRaceOf(name).skeleton; }

    bool initialized() const { return _initialized; }
    float anatomyScaleFactor() const { return _anatomyScaleFactor; }
    const std::string& skeletonName() const { return _skeleton; }

protected:
    /// Looks for the region's bones in the renderer (new race); false when there are none.
    virtual bool FindBones(engine::SkinnedMeshRenderer& renderer) = 0;
    /// The same race again: refresh the size and settings; false when the DNA lacks the size.
    virtual bool Refresh() = 0;
    virtual void Step() = 0;
    /// Twice the DNA value of `name`, or none when the avatar's DNA lacks it.
    std::optional<float> SizeFactor(const std::string& name) const;

    bool _initialized = false;
    DynamicCharacterAvatar* _avatar = nullptr;
    std::map<std::string, DnaSetter> _dna;
    engine::SkinnedMeshRenderer* _renderer = nullptr;
    std::string _skeleton = "other";
    std::string _currentAvatar;
    float _anatomyScaleFactor = 1.0f;
    float _targetDistance = 2.0f;
    engine::Vector3 _targetPos;

private:
    std::optional<ZELDataEvent::Id> listener_;
};

/// Copies `from`'s settings into the region behaviour of the same class on the scene object of
/// `zelData`, adding one first when there is none.
/// (Adding runs its set-up at once, with the default settings.)
template <class T> void PutRegionOn(ZELData& zelData, const T& from) {
    T* target = zelData.sceneObject().template getComponent<T>();
    if (!target) target = zelData.sceneObject().template addComponent<T>();
    target->CopySettings(from);
}

} // namespace avatar
