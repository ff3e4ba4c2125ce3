/*
 * Recolours the avatar component when its creation event fires, then changes its shape once after
 * a delay. The event listener stores the engine time in builtAt_, and onFrame polls it until the
 * delay has passed. The listener and onFrame both test their handles before use, since either
 * object can disappear first.
 */
#include "avatar/definition/AvatarViewerDemo.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"

namespace avatar {

void AvatarViewerDemo::onFirstFrame() {
    avatar_ = engine::Handle<DynamicCharacterAvatar>(&requireComponent<DynamicCharacterAvatar>());
    // The avatar's event may fire after this demo is gone: the listener holds a handle, not `this`.
    avatar_->CharacterCreated->AddListener([self = engine::Handle<AvatarViewerDemo>(this)](ZELData&) {
        AvatarViewerDemo* demo = self.get();
        DynamicCharacterAvatar* avatar = demo ? demo->avatar_.get() : nullptr;
        if (!avatar) return;
        avatar->SetColor("Skin", demo->skinColor);
        avatar->SetColor("Hair", demo->hairColor);
        avatar->SetColor("Shirt", demo->shirtColor);
        avatar->SetColor("Pants", demo->pantsColor);
        avatar->UpdateColors(true);
        // Starts the delay; an event that fires again before the reshape starts it over.
        demo->builtAt_ = demo->engine().time().time();
    });
}

void AvatarViewerDemo::onFrame() {
    DynamicCharacterAvatar* avatar = avatar_.get();
    // A negative builtAt_ means the avatar has not been built yet. Built at 2.0 with a delay of
    // 1.0, the reshape runs on the first frame at 3.0 or later.
    if (!avatar || reshaped_ || builtAt_ < 0 || engine().time().time() - builtAt_ < reshapeAfterSeconds)
        return;
    auto dna = avatar->GetDNA();
    // A DNA name the avatar lacks is skipped, and the rebuild is still requested.
    if (auto it = dna.find("height"); it != dna.end()) it->second.Set(height);
    if (auto it = dna.find("belly"); it != dna.end()) it->second.Set(belly);
    avatar->ForceUpdate(true, false, false);
    reshaped_ = true;
    engine().log().info("Reshaped " + sceneObject().name);
}

static const auto reg = engine::ComponentType<AvatarViewerDemo>("AvatarViewerDemo")
                            .field("skinColor", &AvatarViewerDemo::skinColor)
                            .field("hairColor", &AvatarViewerDemo::hairColor)
                            .field("shirtColor", &AvatarViewerDemo::shirtColor)
                            .field("pantsColor", &AvatarViewerDemo::pantsColor)
                            .field("reshapeAfterSeconds", &AvatarViewerDemo::reshapeAfterSeconds)
                            .field("height", &AvatarViewerDemo::height)
                            .field("belly", &AvatarViewerDemo::belly);

} // namespace avatar
