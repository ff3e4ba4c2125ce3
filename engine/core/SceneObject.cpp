/*
 * Builds an object's component list and keeps its effective active state in step with the
 * hierarchy. Every way of adding a component goes through attach, which registers it with the
 * scene and awakens it at once or leaves that for later. refreshActive carries activity changes
 * down the tree and on to Scene::updateActivation.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name_)
    : name(std::move(name_)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const {
    return scene_->engine();
}

void SceneObject::attach(std::unique_ptr<Component> c, std::type_index type, std::uint16_t hooks,
                         bool awakenNow) {
    // Stays valid after the move and when the list grows, since only the owning pointer moves.
    Component& ref = *c;
    ref.owner_ = this;
    ref.typeInfo_ = ComponentRegistry::instance().find(type);
    components_.push_back(std::move(c));
    scene_->registerComponent(ref, hooks);
    if (awakenNow) scene_->awakenComponent(ref);
}

Component* SceneObject::addComponentDeferred(const std::string& typeName) {
    const TypeInfo* info = ComponentRegistry::instance().find(typeName);
    if (!info) throw EngineError("unknown component type '" + typeName + "'");
    auto c = info->create();
    Component* raw = c.get();
    attach(std::move(c), info->type, info->hooks, false);
    return raw;
}

Component* SceneObject::addComponent(const std::string& typeName) {
    Component* c = addComponentDeferred(typeName);
    scene_->awakenComponent(*c);
    return c;
}

Component* SceneObject::getComponent(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->alive() && c->typeInfo_ && c->typeInfo_->name == typeName) return c.get();
    return nullptr;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void SceneObject::parentChanged() {
    refreshActive();
}

void SceneObject::refreshActive() {
    const Transform* parent = transform_.parent();
    // A child of an inactive parent keeps its own flag, so it becomes active again with the
    // parent.
    const bool now = activeSelf_ && (!parent || parent->sceneObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            // A deferred component is skipped here; awakenComponent reads the current state when
            // its turn comes.
            if (!c.attached_ || !c.alive()) continue;
            c.onActiveChanged(now);
            if (auto* b = dynamic_cast<Behaviour*>(&c)) scene_->updateActivation(*b);
        }
    }
    // Children follow even when this object did not change, since their own parent link may have.
    for (Transform* child : transform_.children())
        child->sceneObject().refreshActive();
}

} // namespace engine
