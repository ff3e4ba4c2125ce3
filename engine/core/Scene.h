#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;
class Engine;

/// The objects of one loaded scene. The scene owns them; a scene load destroys them all.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Index in the build order; -1 for a scene made in code.
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }
    /// Scene-wide settings from the scene file ("sky", "ambientIntensity", ...), read by systems.
    Json settings = Json::object();

    /// A new empty, active object (at the origin, under `parent` if given).
    SceneObject* createObject(const std::string& name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    /// First active object with that name, or at that "a/b" path; nullptr if none.
    SceneObject* find(const std::string& nameOrPath) const;
    /// Every active object whose tag is `tag`, in creation order.
    std::vector<SceneObject*> findWithTag(const std::string& tag) const;
    SceneObject* findWithTagFirst(const std::string& tag) const;
    /// Runs the creation hooks of every component under `root` that has not had them.
    void awaken(SceneObject& root);

    /// Calls `fn` for every active and enabled behaviour that implements `hook`. Behaviours
    /// added during the walk are not visited; when `startedOnly`, only those past onFirstFrame.
    template <class F> void forEachBehaviour(Hook hook, bool startedOnly, F&& fn);
    /// onFirstFrame for every active behaviour that has not had it yet.
    void runFirstFrames();
    /// Behaviours that are not destroyed.
    size_t behaviourCount() const { return slotOf_.size(); }
    /// The one place that sends a behaviour onActivated and onDeactivated. A behaviour counts as
    /// active while it is created, enabled and not `retiring`, and its object is active in the
    /// hierarchy; when that changes it gets the matching hook. Becoming active before its first
    /// frame queues onFirstFrame; becoming inactive stops its routines, after onDeactivated, so
    /// that none started there survives either.
    void updateActivation(Behaviour& b, bool retiring = false);
    /// Tears down `object` and its descendants at once (hooks, routines, memory). For loaders
    /// undoing a failed build; behaviours use Engine::destroy, which waits for the frame's end.
    void destroyNow(SceneObject& object);

private:
    friend class SceneObject;
    friend class Engine;
    friend class Behaviour;
    struct Slot {
        Behaviour* behaviour;
        std::uint16_t hooks;
    };
    void registerComponent(Component& c, std::uint16_t hooks);
    void awakenComponent(Component& c);
    void destroyComponentNow(Component& c);
    /// Tears down one component; a behaviour leaves its slot in O(1).
    void retire(Component& c);
    void retireTree(SceneObject& object);
    /// Frees every retired object in one pass.
    void purgeDestroyed();
    /// Closes up the empty slots once they are a quarter of the list, so that the pass over the
    /// list is paid for by as many retirements.
    void compact();
    void destroyAll();

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Slot> behaviours_;
    /// Each live behaviour's index in behaviours_.
    std::unordered_map<const Behaviour*, size_t> slotOf_;
    size_t emptySlots_ = 0;
    bool firstFramesDirty_ = false;
};

template <class F> void Scene::forEachBehaviour(Hook hook, bool startedOnly, F&& fn) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        const Slot slot = behaviours_[i];
        if (!(slot.hooks & hook) || !slot.behaviour) continue;
        Behaviour& b = *slot.behaviour;
        if (!b.enabled_ || !b.sceneObject().activeInHierarchy() || (startedOnly && !b.firstFrameDone_))
            continue;
        fn(b);
    }
}

} // namespace engine
