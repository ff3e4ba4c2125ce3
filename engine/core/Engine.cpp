/*
 * Runs the frame loop and owns the current scene, the systems and the queue of delayed
 * destructions. step() fixes the order in which hooks, routines and systems run, while destroy()
 * only queues a request that the end of a frame carries out once it is due. Scene changes go
 * through replaceScene(), which tears down the old scene before the new one takes its place.
 */
#include "engine/core/Engine.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

Engine::Engine() : scene_(std::make_unique<Scene>(*this, "Untitled", -1)) {}

// Objects are destroyed while the systems still exist, since the systems are told of the unloading
// first.
Engine::~Engine() {
    replaceScene(nullptr);
    systems_.clear();
}

// A null source leaves the earlier build order in place.
void Engine::setContent(std::unique_ptr<ContentSource> content) {
    content_ = std::move(content);
    if (content_) scenes_.setBuildOrder(content_->buildOrder());
}

// Queued destructions belong to the old scene's objects, so they are dropped with it. A null next
// gives an empty scene, so scene_ is set again on return.
void Engine::replaceScene(std::unique_ptr<Scene> next) {
    if (scene_) {
        for (auto& s : systems_)
            s->sceneUnloading(*scene_);
        scene_->destroyAll();
    }
    pendingDestroys_.clear();
    scene_ = next ? std::move(next) : std::make_unique<Scene>(*this, "Untitled", -1);
}

// Returns an empty string on success, otherwise the error text. The systems get sceneLoaded in
// both cases.
std::string Engine::swapScene(const SceneEntry& entry, int buildIndex) {
    replaceScene(std::make_unique<Scene>(*this, entry.name, buildIndex));
    std::string error;
    try {
        if (!content_) throw EngineError("no content source to load scenes from");
        content_->loadScene(entry.path, *scene_);
    } catch (const std::exception& e) {
        error = std::string("Could not load scene '") + entry.name + "': " + e.what();
        // Drops whatever was built before the failure, leaving an empty scene under the requested
        // name and index.
        scene_ = std::make_unique<Scene>(*this, entry.name, buildIndex);
    }
    for (auto& s : systems_)
        s->sceneLoaded(*scene_);
    return error;
}

void Engine::step(float dt) {
    // 1. A scene load asked for in the previous frame.
    scenes_.applyPendingLoad();
    const int fixedSteps = time_.beginFrame(dt);
    // 2. First frames.
    scene_->runFirstFrames();
    // 3. Fixed steps.
    for (int i = 0; i < fixedSteps; ++i) {
        time_.setInFixedStep(true);
        // Hooks run before the systems' fixedStep, so what they change is there for the systems in
        // the same step.
        scene_->forEachBehaviour(HookPhysicsStep, true, [&](Behaviour& b) {
            guarded(b, "onPhysicsStep", [&] { b.onPhysicsStep(); });
        });
        for (auto& s : systems_)
            s->fixedStep(time_.fixedDeltaTime());
        time_.advanceFixed();
        time_.setInFixedStep(false);
    }
    // 4. Input.
    input_.snapshot();
    // 5-7. Frame hooks and routines.
    scene_->forEachBehaviour(HookFrame, true,
                             [&](Behaviour& b) { guarded(b, "onFrame", [&] { b.onFrame(); }); });
    routines_.resumeDue();
    scene_->forEachBehaviour(HookAfterFrame, true,
                             [&](Behaviour& b) { guarded(b, "onAfterFrame", [&] { b.onAfterFrame(); }); });
    // 8-9. Pictures and GUI.
    for (auto& s : systems_)
        s->render();
    for (auto& s : systems_)
        s->guiPasses();
    // 10. Due destructions.
    runDueDestructions();
}

// The root is placed before it is awakened, so creation hooks already see its final position and
// rotation.
SceneObject* Engine::instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    if (!content_) throw EngineError("no template source: cannot instantiate '" + name + "'");
    SceneObject* root = content_->instantiate(name, *scene_, parent);
    if (!root) throw EngineError("the template '" + name + "' does not exist");
    root->transform().setPositionAndRotation(position, rotation);
    scene_->awaken(*root);
    return root;
}

bool Engine::templateExists(const std::string& name) {
    return content_ && content_->hasTemplate(name);
}

void Engine::destroy(SceneObject* object, float delaySeconds) {
    if (!object) throw MissingReferenceError("destroy of an object that does not exist");
    // A negative delay counts as zero. At time 10 a delay of 2 is due at 12; until then the object
    // lives on.
    pendingDestroys_.push_back({object->life(), true, time_.timeExact() + std::max(0.0f, delaySeconds)});
}

void Engine::destroy(Component* component, float delaySeconds) {
    if (!component) throw MissingReferenceError("destroy of a component that does not exist");
    pendingDestroys_.push_back({component->life(), false, time_.timeExact() + std::max(0.0f, delaySeconds)});
}

void Engine::runDueDestructions() {
    if (pendingDestroys_.empty()) {
        scene_->compact();
        return;
    }
    // The slack lets a request whose due time lies just ahead of the clock run now instead of a
    // frame later.
    const double now = time_.timeExact() + Time::DueSlack;
    std::vector<PendingDestroy> due;
    // Due requests are moved to their own list first, so a destroy() called during the teardown
    // below can add to the queue without disturbing the loop; it waits for the next run.
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& p) {
        if (p.due > now) return false;
        due.push_back(p);
        return true;
    });
    bool anyObject = false;
    for (const auto& p : due) {
        Object* target = p.target->target;
        // An earlier entry may already have destroyed this target, for example when the same
        // object was queued twice.
        if (!target || !target->alive()) continue;
        if (p.isObject) {
            scene_->retireTree(*static_cast<SceneObject*>(target));
            anyObject = true;
        } else {
            scene_->destroyComponentNow(*static_cast<Component*>(target));
        }
    }
    routines_.sweep();
    // Only whole objects need purging; a pass that removed just components skips it.
    if (anyObject) scene_->purgeDestroyed();
    scene_->compact();
}

// The behaviour must still have its owner, whose name goes into the message.
void Engine::reportError(Behaviour& b, const std::string& hook, const std::string& what) {
    log_.error("Error in " + hook + " of " + b.typeName() + " on '" + b.sceneObject().name + "': " + what);
}

} // namespace engine
