/*
 * Prepares a built avatar for the motion scene and switches its moving parts. The avatar's
 * creation event leads to Built, which starts the ponytail, makes the cape and passes on the walk
 * state. Each toggle flips its own flag and applies it to what exists at that moment; the cloth
 * and walk flags are also read during building, so a switch made earlier still counts.
 */
#include "avatar/motion/MotionDemo.h"

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELUtils.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/motion/ClothMesh.h"
#include "avatar/motion/SwayBone.h"
#include "avatar/motion/ZELDynamicBoneJiggle.h"
#include "avatar/motion/ZELJiggleRegion.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"

namespace avatar {

using engine::Vector3;

namespace {
const auto reg = engine::ComponentType<MotionDemo>("MotionDemo")
                     .field("Avatar", &MotionDemo::Avatar)
                     .field("Ponytail", &MotionDemo::Ponytail)
                     .field("Walker", &MotionDemo::Walker)
                     .field("CapeMaterial", &MotionDemo::CapeMaterial)
                     .operation("ToggleJiggle", &MotionDemo::ToggleJiggle)
                     .operation("ToggleSway", &MotionDemo::ToggleSway)
                     .operation("ToggleCloth", &MotionDemo::ToggleCloth)
                     .operation("ToggleWalk", &MotionDemo::ToggleWalk);

/// The body's capsules, in the rig's base pose: bone, centre, radius, length.
struct BodyCapsule {
    // The centre is in the avatar's own axes, not the bone's; MakeCape turns it into a world
    // position before the bone carries it.
    const char* bone;
    Vector3 center;
    float radius;
    float height;
};
constexpr BodyCapsule Capsules[] = {
    {"Spine1", {0, 1.32f, 0}, 0.14f, 0.62f},
    {"Hips", {0, 1.0f, 0}, 0.17f, 0.42f},
    {"LeftUpLeg", {-0.1f, 0.7f, 0}, 0.085f, 0.5f},
    {"RightUpLeg", {0.1f, 0.7f, 0}, 0.085f, 0.5f},
};
} // namespace

// The listener captures `this`, so its id is kept for onDeactivated to remove it before the
// callback can outlive this object.
void MotionDemo::onCreated() {
    if (DynamicCharacterAvatar* a = Avatar.get())
        listener_ = a->CharacterCreated->AddListener([this](ZELData& d) { Built(d); });
}

void MotionDemo::onDeactivated() {
    if (DynamicCharacterAvatar* a = Avatar.get(); a && listener_)
        a->CharacterCreated->RemoveListener(*listener_);
    // Cleared even when the avatar is already gone, so a stale id is never used for a second
    // removal.
    listener_.reset();
}

void MotionDemo::Built(ZELData& data) {
    if (ZELDynamicBoneJiggle* p = Ponytail.get()) p->AddJiggle(data);
    MakeCape(data);
    // The animator is told the stored state, so a walk switched off before the avatar was built
    // stays off.
    if (auto* animator = data.sceneObject().getComponent<engine::Animator>())
        animator->setBool("walking", walking_);
}

void MotionDemo::MakeCape(ZELData& data) {
    ZELSkeleton& skeleton = *data.skeleton;
    auto bone = [&](const char* name) { return skeleton.GetBoneTransform(ZELUtils::StringToHash(name)); };
    engine::Transform* chest = bone("Spine1");
    // The cape hangs from this bone, so without it neither the cape nor its capsules are made.
    if (!chest) return;
    // Placed in the avatar's own axes at its base pose, then carried by the bones.
    const engine::Transform& body = data.transform();
    // Sets world position and rotation, so the object lines up with the avatar rather than with
    // the axes of its parent bone. For the cape, {0, 1.56, -0.2} is a point 1.56 up and 0.2 along
    // negative z in the avatar's axes.
    auto place = [&](engine::SceneObject& o, Vector3 basePosition) {
        o.transform().setPosition(body.transformPoint(basePosition));
        o.transform().setRotation(body.rotation());
    };
    std::vector<engine::Handle<engine::CapsuleCollider>> capsules;
    for (const BodyCapsule& c : Capsules) {
        engine::Transform* b = bone(c.bone);
        // A rig without this bone only loses that one capsule.
        if (!b) continue;
        engine::SceneObject* o = engine().scene().createObject(std::string("Cape capsule ") + c.bone, b);
        place(*o, c.center);
        auto* capsule = o->addComponent<engine::CapsuleCollider>();
        capsule->setRadius(c.radius);
        capsule->setHeight(c.height);
        capsules.emplace_back(capsule);
    }
    engine::SceneObject* cape = engine().scene().createObject("Cape", chest);
    place(*cape, {0, 1.56f, -0.2f});
    auto* cloth = cape->addComponent<engine::Cloth>();
    cloth->width = 0.44f;
    cloth->height = 0.78f;
    cloth->resolutionX = 9;
    cloth->resolutionY = 12;
    cloth->capsules = capsules;
    // Called once size, resolution and capsules are set, so that it works from these values and
    // not the defaults.
    cloth->Rebuild();
    cape->addComponent<ClothMesh>();
    auto* renderer = cape->addComponent<engine::MeshRenderer>();
    // If the material cannot be loaded, the renderer keeps the materials it already has.
    if (auto material = engine::Resources::loadMaterial(engine().folders().assets, CapeMaterial))
        renderer->materials = {material};
    // Done last, so the cape is fully set up before it is hidden if the cloth was switched off
    // earlier.
    cape->setActive(cloth_);
}

void MotionDemo::ToggleJiggle() {
    jiggle_ = !jiggle_;
    if (DynamicCharacterAvatar* a = Avatar.get())
        for (ZELJiggleRegion* r : a->sceneObject().getComponents<ZELJiggleRegion>())
            r->setEnabled(jiggle_);
}

void MotionDemo::ToggleSway() {
    sway_ = !sway_;
    if (DynamicCharacterAvatar* a = Avatar.get())
        for (SwayRootBone* r : a->sceneObject().getComponentsInChildren<SwayRootBone>(true))
            r->setEnabled(sway_);
}

void MotionDemo::ToggleCloth() {
    cloth_ = !cloth_;
    // The `true` asks for inactive objects too; without it a cape that was switched off could not
    // be found to switch on again.
    if (DynamicCharacterAvatar* a = Avatar.get())
        for (engine::Cloth* c : a->sceneObject().getComponentsInChildren<engine::Cloth>(true))
            c->sceneObject().setActive(cloth_);
}

void MotionDemo::ToggleWalk() {
    walking_ = !walking_;
    // The movement along the circle and the animation change together, so the avatar does not
    // slide while standing or step on the spot.
    if (engine::Behaviour* w = Walker.get()) w->setEnabled(walking_);
    if (DynamicCharacterAvatar* a = Avatar.get())
        if (auto* animator = a->sceneObject().getComponent<engine::Animator>())
            animator->setBool("walking", walking_);
}

} // namespace avatar
