/*
 * Creates, finds and tears down a scene's objects, and drives their components from registration
 * to retirement. A behaviour gets a slot in behaviours_ when it is registered, its creation hooks
 * when it is awakened, and its first frame from runFirstFrames once it is active. Teardown has two
 * phases: retiring runs the last hooks and marks things destroyed while their memory is still
 * valid, and freeing follows after the routine sweep. behaviours_, slotOf_ and emptySlots_
 * describe one list and must change together.
 */
#include "engine/core/Scene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

// Teardown runs hooks and sweeps routines through engine_, so the engine and its scheduler must
// still be usable here.
Scene::~Scene() {
    destroyAll();
}

SceneObject* Scene::createObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject* o = objects_.back().get();
    // Local values are kept rather than world ones, so the new object lands at the parent's
    // origin.
    if (parent) o->transform().setParent(parent, false);
    return o;
}

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && o->alive()) out.push_back(o.get());
    return out;
}

SceneObject* Scene::find(const std::string& nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (auto& o : objects_)
            if (o->alive() && o->activeInHierarchy() && o->name == nameOrPath) return o.get();
        return nullptr;
    }
    // "Ship/Gun/Muzzle" splits into the root "Ship" and the rest "Gun/Muzzle". A root that lacks
    // the rest does not end the search, since a later root may share its name.
    const std::string rootName = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (auto& o : objects_) {
        if (!o->alive() || o->transform().parent() || o->name != rootName) continue;
        if (Transform* t = o->transform().find(rest))
            if (t->sceneObject().activeInHierarchy()) return &t->sceneObject();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->alive() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

SceneObject* Scene::findWithTagFirst(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->alive() && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

void Scene::registerComponent(Component& c, std::uint16_t hooks) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->hookMask_ = hooks;
        // The index is taken before the push, so the first behaviour maps to slot 0.
        slotOf_.emplace(b, behaviours_.size());
        behaviours_.push_back(Slot{b, hooks});
        firstFramesDirty_ = true;
    }
}

void Scene::awakenComponent(Component& c) {
    if (c.attached_) return;
    // Set before the hooks, so that a nested awaken of the same component returns at once.
    c.attached_ = true;
    c.onAttach();
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    // updateActivation treats a behaviour as inactive until this is set, so onActivated cannot
    // come before onCreated has begun.
    b->created_ = true;
    if (b->hookMask_ & HookCreated) engine_->guarded(*b, "onCreated", [&] { b->onCreated(); });
    updateActivation(*b);
}

void Scene::updateActivation(Behaviour& b, bool retiring) {
    const bool active =
        !retiring && b.created_ && b.alive() && b.enabled_ && b.sceneObject().activeInHierarchy();
    // Only a change sends a hook: switching off the object of an already disabled behaviour ends
    // here.
    if (active == b.activeNotified_) return;
    // The flag changes before the hook, so a hook that switches the behaviour back gets its own call.
    b.activeNotified_ = active;
    if (active) {
        if (!b.firstFrameDone_) firstFramesDirty_ = true;
        if (b.hookMask_ & HookActivated) engine_->guarded(b, "onActivated", [&] { b.onActivated(); });
    } else {
        if (b.hookMask_ & HookDeactivated) engine_->guarded(b, "onDeactivated", [&] { b.onDeactivated(); });
        engine_->routines().stopAll(b);
    }
}

void Scene::awaken(SceneObject& root) {
    // Index loops: a creation hook may add components or children.
    for (size_t i = 0; i < root.components_.size(); ++i)
        awakenComponent(*root.components_[i]);
    for (size_t i = 0; i < root.transform().children().size(); ++i)
        awaken(root.transform().children()[i]->sceneObject());
}

void Scene::runFirstFrames() {
    if (!firstFramesDirty_) return;
    // Cleared before the walk, so that a hook or the waiting branch below can set it again for the
    // next call.
    firstFramesDirty_ = false;
    // Behaviours made by an onFirstFrame get theirs in the same walk.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        // The pointer is copied because a hook may add behaviours and reallocate the list; null
        // marks a retired one.
        Behaviour* b = behaviours_[i].behaviour;
        if (!b || b->firstFrameDone_ || !b->created_) continue;
        if (!b->enabled_ || !b->sceneObject().activeInHierarchy()) {
            firstFramesDirty_ = true; // still waiting to be switched on
            continue;
        }
        // Set even without the hook, because forEachBehaviour skips unstarted behaviours when
        // startedOnly is given.
        b->firstFrameDone_ = true;
        if (b->hookMask_ & HookFirstFrame) engine_->guarded(*b, "onFirstFrame", [&] { b->onFirstFrame(); });
    }
}

void Scene::retire(Component& c) {
    if (!c.alive()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // The behaviour is still alive and enabled here, so only the retiring flag makes it count
        // as inactive.
        updateActivation(*b, true);
        // A behaviour switched off earlier may have been given routines since: none outlives it.
        engine_->routines().stopAll(*b);
        if (auto it = slotOf_.find(b); it != slotOf_.end()) {
            // Emptying the slot instead of erasing it keeps the other indices in slotOf_ valid,
            // and a forEachBehaviour walk in progress skips it.
            behaviours_[it->second].behaviour = nullptr;
            slotOf_.erase(it);
            ++emptySlots_;
        }
    }
    if (c.attached_) c.onDetach();
    c.destroyed_ = true;
}

void Scene::retireTree(SceneObject& object) {
    if (!object.alive()) return;
    for (size_t i = 0; i < object.components_.size(); ++i)
        retire(*object.components_[i]);
    for (Transform* child : object.transform().children())
        retireTree(child->sceneObject());
    object.destroyed_ = true;
    // The transform is a member of the object, not an entry in components_, so it is marked
    // separately.
    object.transform().destroyed_ = true;
}

void Scene::purgeDestroyed() {
    for (auto& o : objects_) {
        if (o->alive()) continue;
        // A surviving parent would keep a dangling child pointer, while a destroyed parent goes in
        // the same pass. All detaching comes before the erase, because parent() may point into an
        // object about to be freed.
        Transform* parent = o->transform().parent();
        if (parent && parent->sceneObject().alive()) parent->detachChild(&o->transform());
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->alive(); });
}

void Scene::destroyNow(SceneObject& object) {
    retireTree(object);
    // Routine entries point at their owners, so stopped ones are swept before the memory goes.
    engine_->routines().sweep();
    purgeDestroyed();
}

void Scene::destroyComponentNow(Component& c) {
    retire(c);
    engine_->routines().sweep();
    auto& list = c.owner_->components_;
    // This frees c, so the caller's reference is dead afterwards.
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Scene::compact() {
    // With 40 slots, 9 empty ones give 36 and return, while 10 give 40 and go on. Closing up
    // shifts indices and shortens the list, so it must not run during a walk over behaviours_.
    if (emptySlots_ == 0 || emptySlots_ * 4 < behaviours_.size()) return;
    std::erase_if(behaviours_, [](const Slot& s) { return s.behaviour == nullptr; });
    for (size_t i = 0; i < behaviours_.size(); ++i)
        slotOf_[behaviours_[i].behaviour] = i;
    emptySlots_ = 0;
}

void Scene::destroyAll() {
    for (auto* root : rootObjects())
        retireTree(*root);
    engine_->routines().sweep();
    behaviours_.clear();
    slotOf_.clear();
    emptySlots_ = 0;
    // Children before parents, so no transform outlives the objects it points at.
    while (!objects_.empty())
        objects_.pop_back();
}

} // namespace engine
