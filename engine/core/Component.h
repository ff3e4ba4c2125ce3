#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {

class Engine;
class SceneObject;
class Transform;
struct TypeInfo;

/// Something attached to a scene object. Components that the engine drives with lifecycle
/// hooks are Behaviours; other components (bodies, colliders, renderers) get only the
/// attach/detach notifications their systems need.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& sceneObject() const { return *owner_; }
    /// False for a component made on its own, not (yet) attached to a scene object.
    bool hasOwner() const { return owner_ != nullptr; }
    Transform& transform() const;
    Engine& engine() const;
    /// The registered type name ("Timer", "Main_menu"), or the C++ name if unregistered.
    std::string typeName() const;
    const TypeInfo* typeInfo() const { return typeInfo_; }

    template <class T> T* getComponent() const;
    /// The first T on this object; throws MissingReferenceError when there is none.
    template <class T> T& requireComponent() const;

    /// Called once the component is fully set up (after its data fields and references).
    virtual void onAttach() {}
    /// Called before the component is destroyed.
    virtual void onDetach() {}
    /// Called when the component's object becomes active or inactive in the hierarchy.
    virtual void onActiveChanged(bool /*active*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool attached_ = false;
};

} // namespace engine
