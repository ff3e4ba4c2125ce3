#pragma once

#include "engine/core/Content.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// The build order of scenes and the single-scene loads between them. A load asked for in a
/// frame takes effect at the start of the next frame.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void setBuildOrder(std::vector<SceneEntry> order) { buildOrder_ = std::move(order); }
    const std::vector<SceneEntry>& buildOrder() const { return buildOrder_; }
    int sceneCount() const { return static_cast<int>(buildOrder_.size()); }
    /// Build index of a scene name; -1 if it is not in the build order.
    int indexOf(const std::string& name) const;

    /// Asks for the scene at `buildIndex`; an index outside the build order is refused with a
    /// logged error when the load would happen, and the active scene stays.
    void loadScene(int buildIndex) { pending_ = buildIndex; }
    void loadScene(const std::string& name);
    bool loadPending() const { return pending_.has_value(); }
    /// The active scene's build index (-1 for a scene made in code).
    int activeBuildIndex() const;
    /// The message of the last failed load, empty if the last load worked.
    const std::string& lastError() const { return lastError_; }

    /// Applies a pending load now (the frame loop calls this first in each frame).
    void applyPendingLoad();

private:
    Engine& engine_;
    std::vector<SceneEntry> buildOrder_;
    std::optional<int> pending_;
    std::string lastError_;
};

} // namespace engine
