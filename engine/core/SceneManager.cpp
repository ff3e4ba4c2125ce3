/*
 * Turns scene names and build indices into scene swaps. A request only fills pending_, so the
 * latest one wins. applyPendingLoad checks it against the build order and passes the entry to the
 * engine.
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
    // An earlier pending request survives an unknown name.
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
    // Cleared before the swap, so a request made during swapScene stays pending.
    pending_.reset();
    if (index < 0 || index >= sceneCount()) {
        lastError_ = "Scene with build index " + std::to_string(index) + " is not in the build order (" +
                     std::to_string(sceneCount()) + " scenes); the active scene stays.";
        engine_.log().error(lastError_);
        return;
    }
    // An empty result means success and clears the previous message.
    lastError_ = engine_.swapScene(buildOrder_[static_cast<size_t>(index)], index);
    if (!lastError_.empty()) engine_.log().error(lastError_);
}

} // namespace engine
