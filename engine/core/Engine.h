#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Content.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Folders.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One engine: its clocks, random source, input, log, scenes, routines and systems. Nothing of
/// it is global, so a test builds its own, fixes the frame time and steps it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    /// The folders this engine reads and writes (the process's defaults until changed).
    Folders& folders() { return folders_; }
    const Folders& folders() const { return folders_; }
    /// The active scene (an empty one made in code until a scene is loaded).
    Scene& scene() { return *scene_; }

    /// Runs one frame of `dt` seconds, in this order: pending scene load, onFirstFrame, fixed
    /// steps (onPhysicsStep, systems), input snapshot, onFrame, routines, onAfterFrame,
    /// rendering, GUI passes, due destructions.
    void step(float dt);

    // Content.
    void setContent(std::unique_ptr<ContentSource> content);
    ContentSource* content() { return content_.get(); }
    /// Creates an object from the template `name` at a world position and rotation; throws
    /// EngineError when no such template exists.
    SceneObject* instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    SceneObject* instantiate(const std::string& name) {
        return instantiate(name, {}, Quaternion::identity());
    }
    bool templateExists(const std::string& name);

    // Objects of the active scene.
    SceneObject* createObject(const std::string& name) { return scene_->createObject(name); }
    SceneObject* find(const std::string& nameOrPath) { return scene_->find(nameOrPath); }
    std::vector<SceneObject*> findWithTag(const std::string& tag) { return scene_->findWithTag(tag); }
    /// Destroys the object (with its descendants) or component at the end of this frame, or at
    /// the end of the first frame at least `delaySeconds` later.
    void destroy(SceneObject* object, float delaySeconds = 0.0f);
    void destroy(Component* component, float delaySeconds = 0.0f);

    // Systems.
    template <class S> S* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    template <class S> S& addSystem(std::unique_ptr<S> s) {
        S& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    /// Asks the app to end after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Runs a hook of a behaviour; an exception becomes the engine's error report naming the
    /// object, the behaviour and the hook, and the frame goes on.
    template <class F> void guarded(Behaviour& b, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportError(b, hook, e.what());
        } catch (...) {
            reportError(b, hook, "unknown error");
        }
    }
    void reportError(Behaviour& b, const std::string& hook, const std::string& what);

    /// Replaces the active scene by the build-order scene `entry` at `buildIndex`: the old
    /// scene's objects are destroyed, the new one is read from the content source, and every
    /// system is told. Returns the error when it could not be read (nothing half loaded stays:
    /// the new scene is then empty), else "".
    std::string swapScene(const SceneEntry& entry, int buildIndex);

private:
    void replaceScene(std::unique_ptr<Scene> next);
    void runDueDestructions();

    Time time_;
    Random random_;
    Input input_;
    Log log_;
    Folders folders_ = Folders::processDefaults();
    SceneManager scenes_{*this};
    RoutineScheduler routines_{*this};
    std::unique_ptr<ContentSource> content_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<Scene> scene_;
    bool quitRequested_ = false;

    struct PendingDestroy {
        std::shared_ptr<Object::Life> target;
        bool isObject;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroys_;
};

} // namespace engine
