#pragma once

#include "engine/core/Behaviour.h"
#include "engine/timeline/TimelinePlayer.h"

namespace avatar {

class DynamicCharacterAvatar;
class ZELData;

/// Starts a timeline once the avatar on its own object has been built for the first time.
class ZELPlayOnAwake : public engine::Behaviour {
public:
    engine::Handle<engine::TimelinePlayer> player;

    void onFirstFrame() override;
    void OnCharacterCreated(ZELData& zelData);

private:
    DynamicCharacterAvatar* avatar_ = nullptr;
};

} // namespace avatar
