#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Scene;
class Engine;

/// The registered name of a component class, or its C++ name.
std::string componentTypeName(const std::type_info& type);

/// An object of a scene: name, tag, layer, active flag, a transform and components.
class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    std::string name;
    /// Compared exactly ("Asteroid", "Enemy"); "Untagged" by default.
    std::string tag = "Untagged";
    /// Physics layer, 0..31.
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(const std::string& t) const { return tag == t; }

    /// Adds a component of type T; its onCreated and onActivated run before this returns.
    template <class T> T* addComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        attach(std::move(owned), std::type_index(typeid(T)), hookMaskOf<T>(), true);
        return raw;
    }
    /// Adds a component by registered type name; throws EngineError for an unknown name.
    Component* addComponent(const std::string& typeName);
    /// Adds a component without running its creation hooks yet (the data loader sets its
    /// fields first, then calls Scene::awaken).
    Component* addComponentDeferred(const std::string& typeName);

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First T on this object or any descendant (active ones, unless includeInactive).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->sceneObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->sceneObject().getComponent<T>()) return c;
        return nullptr;
    }
    /// The first T; throws MissingReferenceError naming the object when it has none, so that a
    /// behaviour's missing component surfaces as the engine's error report.
    template <class T> T& requireComponent() const {
        if (T* t = getComponent<T>()) return *t;
        throw MissingReferenceError("'" + name + "' has no " + componentTypeName(typeid(T)) + " component");
    }
    /// The first component whose registered type name is `typeName`.
    Component* getComponent(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Scene;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_)
            for (T* t : getComponents<T>())
                out.push_back(t);
        for (Transform* c : transform_.children())
            c->sceneObject().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c, std::type_index type, std::uint16_t hooks, bool awakenNow);
    void parentChanged();
    void refreshActive();

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

template <class T> T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T> T& Component::requireComponent() const {
    return owner_->requireComponent<T>();
}

} // namespace engine
