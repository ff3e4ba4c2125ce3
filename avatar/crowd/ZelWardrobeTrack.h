#pragma once

#include "avatar/core/ZELTextRecipe.h"
#include "engine/timeline/TimelineAsset.h"

#include <optional>
#include <string>
#include <vector>

namespace avatar {

enum class WardrobeOptions { AddRecipes = 0, ClearSlots = 1, ClearAllSlots = 2 };

/// Adds recipes to, or clears slots of, its avatar once per clip instance.
class ZelWardrobeBehaviour : public engine::Playable {
public:
    WardrobeOptions wardrobeOption = WardrobeOptions::AddRecipes;
    /// Absent (not just empty) when the clip names no recipe list.
    std::optional<std::vector<std::shared_ptr<ZELWardrobeRecipe>>> recipesToAdd =
        std::vector<std::shared_ptr<ZELWardrobeRecipe>>{};
    std::vector<std::string> slotsToClear;
    bool rebuildImmediately = true;
    bool isAdded = false;

    void ProcessFrame(const engine::FrameInfo& frame, engine::SceneObject* bound) override;
};

class ZelWardrobeClip : public engine::TemplateClip<ZelWardrobeBehaviour> {};

class ZelWardrobeTrack : public engine::TimelineTrack {
public:
    /// Recipes are named and found in the avatar asset index; a missing name throws.
    std::shared_ptr<engine::TimelineClipAsset> ReadClip(const engine::Json& j) const override;
};

} // namespace avatar
