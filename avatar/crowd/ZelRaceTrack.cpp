/*
 * Changes an avatar's race from a timeline clip. ReadClip stores the race name, CreatePlayable
 * copies it into a new behaviour, and ProcessFrame applies it.
 */
#include "avatar/crowd/ZelRaceTrack.h"

#include "avatar/crowd/ZelTrackBinding.h"

namespace avatar {

namespace {
const bool registered = (engine::TimelineAsset::RegisterTrackType(
                             "ZelRaceTrack", [] { return std::make_unique<ZelRaceTrack>(); }),
                         true);
} // namespace

void ZelRaceBehaviour::ProcessFrame(const engine::FrameInfo&, engine::SceneObject* bound) {
    auto* avatar = BoundAvatar(bound);
    // Comparing with the active race keeps ChangeRace from running again once the race matches. An
    // empty name leaves the avatar alone.
    if (!avatar || raceToChangeTo.empty() || avatar->activeRace.name == raceToChangeTo) return;
    avatar->ChangeRace(raceToChangeTo, useDefaults);
}

std::unique_ptr<engine::Playable> ZelRaceClip::CreatePlayable() const {
    auto behaviour = std::make_unique<ZelRaceBehaviour>();
    behaviour->raceToChangeTo = raceToChangeTo;
    return behaviour;
}

std::shared_ptr<engine::TimelineClipAsset> ZelRaceTrack::ReadClip(const engine::Json& j) const {
    auto clip = std::make_shared<ZelRaceClip>();
    clip->raceToChangeTo = j.value("raceToChangeTo", "");
    return clip;
}

} // namespace avatar
