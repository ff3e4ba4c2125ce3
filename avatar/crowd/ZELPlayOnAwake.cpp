/*
 * Subscribes in the first frame to the CharacterCreated event of the avatar on the same object and
 * plays the timeline when that event fires; an unset player is passed over.
 */
#include "avatar/crowd/ZELPlayOnAwake.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg =
    engine::ComponentType<ZELPlayOnAwake>("ZELPlayOnAwake").field("player", &ZELPlayOnAwake::player);
} // namespace

void ZELPlayOnAwake::onFirstFrame() {
    avatar_ = &requireComponent<DynamicCharacterAvatar>();
    avatar_->CharacterCreated->AddListener([this](ZELData& d) { OnCharacterCreated(d); });
}

void ZELPlayOnAwake::OnCharacterCreated(ZELData&) {
    if (player) player->Play();
}

} // namespace avatar
