#include "avatar/definition/AvatarViewerDemo.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"

namespace avatar {

void AvatarViewerDemo::onFirstFrame() {
    avatar_ = &requireComponent<DynamicCharacterAvatar>();
    avatar_->CharacterCreated->AddListener([this](ZELData&) {
        avatar_->SetColor("Skin", skinColor);
        avatar_->SetColor("Hair", hairColor);
        avatar_->SetColor("Shirt", shirtColor);
        avatar_->SetColor("Pants", pantsColor);
        avatar_->UpdateColors(true);
        builtAt_ = engine().time().time();
    });
}

void AvatarViewerDemo::onFrame() {
    if (reshaped_ || builtAt_ < 0 || engine().time().time() - builtAt_ < reshapeAfterSeconds) return;
    auto dna = avatar_->GetDNA();
    if (auto it = dna.find("height"); it != dna.end()) it->second.Set(height);
    if (auto it = dna.find("belly"); it != dna.end()) it->second.Set(belly);
    avatar_->ForceUpdate(true, false, false);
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
