#include "avatar/motion/ZELJiggleRegion.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace avatar {

JiggleRace JiggleRaceOf(const std::string& raceName) {
    static const std::map<std::string, JiggleRace> table = {
        {"HumanMaleDCS", {"Standard", "male"}},     {"HumanMaleHighPoly", {"Standard", "male"}},
        {"HumanMale", {"Standard", "male"}},        {"HumanFemaleHighPoly", {"Standard", "female"}},
        {"HumanFemale2", {"Standard", "female"}},   {"HumanFemale", {"Standard", "female"}},
        {"HumanFemaleDCS", {"Standard", "female"}}, {"q4z Male", {"q4z", "male"}},
        {"q4z Female", {"q4z", "female"}},
    };
    auto it = table.find(raceName);
    return it == table.end() ? JiggleRace{} : it->second;
}

void ZELJiggleRegion::Init() {
    _avatar = sceneObject().getComponent<DynamicCharacterAvatar>();
    if (!_avatar) return;
    // An avatar that has not been built yet has no DNA.
    _dna = _avatar->zelData ? _avatar->GetDNA() : std::map<std::string, DnaSetter>{};
    _initialized = false;
    const std::string race = _avatar->activeRace.name;
    _skeleton = GetSkeleton(race);
    if (_skeleton == "other") return;
    if (race != _currentAvatar) {
        // The race is taken as set up only once its bones are found, so that a set-up before
        // the first build (no renderer yet) is done in full at the build.
        _renderer = sceneObject().getComponentInChildren<engine::SkinnedMeshRenderer>();
        if (!_renderer || !FindBones(*_renderer)) return;
        _currentAvatar = race;
    } else if (!Refresh()) {
        return;
    }
    _initialized = true;
}

void ZELJiggleRegion::AvatarUpdated(ZELData&) {
    Init();
}

void ZELJiggleRegion::onActivated() {
    if (_avatar && !listener_)
        listener_ = _avatar->CharacterUpdated->AddListener([this](ZELData& d) { AvatarUpdated(d); });
}

void ZELJiggleRegion::onDeactivated() {
    if (_avatar && listener_) _avatar->CharacterUpdated->RemoveListener(*listener_);
    listener_.reset();
}

void ZELJiggleRegion::onAfterFrame() {
    if (_initialized) Step();
}

std::optional<float> ZELJiggleRegion::SizeFactor(const std::string& name) const {
    auto it = _dna.find(name);
    if (it == _dna.end()) return std::nullopt;
    return 2.0f * it->second.Get();
}

} // namespace avatar
