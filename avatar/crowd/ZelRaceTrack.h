#pragma once

#include "engine/timeline/TimelineAsset.h"

#include <string>

namespace avatar {

/// Switches its avatar to a race while the clip is active (once the race matches, no more).
class ZelRaceBehaviour : public engine::Playable {
public:
    std::string raceToChangeTo;
    bool isAdded = false;

    void ProcessFrame(const engine::FrameInfo& frame, engine::SceneObject* bound) override;
};

class ZelRaceClip : public engine::TimelineClipAsset {
public:
    std::string raceToChangeTo;
    std::unique_ptr<engine::Playable> CreatePlayable() const override;
};

class ZelRaceTrack : public engine::TimelineTrack {
public:
    std::shared_ptr<engine::TimelineClipAsset> ReadClip(const engine::Json& j) const override;
};

} // namespace avatar
