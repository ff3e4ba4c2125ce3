/*
 * Switches scenes in two steps: loadScene() only records a request, and applyPendingLoad() carries
 * it out later. Just one request is held, so a newer one replaces an older one. A bad index leaves
 * the active scene in place, while an exception during the load itself ends with an empty scene
 * and a message in lastError_.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace engine {

int SceneManager::indexOf(const std::string& name) const {
    for (size_t i = 0; i < buildOrder_.size(); ++i)
        if (buildOrder_[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::loadScene(const std::string& name) {
    const int index = indexOf(name);
    if (index < 0) {
        engine_.log().error("Scene '" + name + "' is not in the build order; the active scene stays.");
        return;
    }
    loadScene(index);
}

int SceneManager::activeBuildIndex() const {
    return engine_.scene().buildIndex();
}

void SceneManager::applyPendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    // Cleared before loading, so a request made during the load is kept for the next call.
    pending_.reset();
    if (index < 0 || index >= sceneCount()) {
        lastError_ = "Scene with build index " + std::to_string(index) + " is not in the build order (" +
                     std::to_string(sceneCount()) + " scenes); the active scene stays.";
        engine_.log().error(lastError_);
        return;
    }
    const SceneEntry& entry = buildOrder_[static_cast<size_t>(index)];
    auto next = std::make_unique<Scene>(engine_, entry.name, index);
    lastError_.clear();
    engine_.replaceScene(nullptr);
    try {
        if (!engine_.content()) throw EngineError("no content source to load scenes from");
        // Installed before it is filled, so code that runs during the load finds the new scene in
        // engine_.
        engine_.scene_ = std::move(next);
        engine_.content()->loadScene(entry.path, *engine_.scene_);
    } catch (const std::exception& e) {
        // Nothing half loaded stays: the scene is left empty and the failure is reported.
        lastError_ = std::string("Could not load scene '") + entry.name + "': " + e.what();
        engine_.log().error(lastError_);
        engine_.scene_ = std::make_unique<Scene>(engine_, entry.name, index);
    }
    // Systems are told after a failed load too; they then get the empty scene.
    for (auto& s : engine_.systems_)
        s->sceneLoaded(*engine_.scene_);
}

} // namespace engine
