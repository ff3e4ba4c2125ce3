/*
 * Listens to an avatar's CharacterUpdated event and, each time it fires, looks up the listed names
 * afresh on the object holding the animator. Removals run first, then the disabling. Without an
 * avatar nothing is subscribed, and without an animator an update does nothing.
 */
#include "avatar/crowd/ZELRemoveComponents.h"

#include "avatar/core/ZELUtils.h"
#include "avatar/definition/ZELAvatarBase.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZELRemoveComponents>("ZELRemoveComponents")
                     .field("avatar", &ZELRemoveComponents::avatar)
                     .field("removeComponentNames", &ZELRemoveComponents::removeComponentNames)
                     .field("disableComponentNames", &ZELRemoveComponents::disableComponentNames);
} // namespace

void ZELRemoveComponents::onCreated() {
    if (!avatar) avatar = engine::Handle<ZELAvatarBase>(getComponent<ZELAvatarBase>());
    if (avatar) avatar->CharacterUpdated->AddListener([this](ZELData& d) { OnCharacterUpdate(d); });
}

void ZELRemoveComponents::OnCharacterUpdate(ZELData& data) {
    if (!data.animator) return;
    engine::SceneObject& object = data.animator->sceneObject();
    for (const auto& name : removeComponentNames)
        if (engine::Component* c = object.getComponent(name)) ZELUtils::DestroySceneObject(c);
    // Only components with an on/off switch can be disabled; any other name is passed over.
    for (const auto& name : disableComponentNames) {
        engine::Component* c = object.getComponent(name);
        // dynamic_cast of null gives null, so a name that finds no component falls through both
        // tests. Behaviours and renderers are tested apart because their switches differ: a setter
        // and a field.
        if (auto* b = dynamic_cast<engine::Behaviour*>(c)) {
            b->setEnabled(false);
        } else if (auto* r = dynamic_cast<engine::Renderer*>(c)) {
            r->enabled = false;
        }
    }
}

} // namespace avatar
