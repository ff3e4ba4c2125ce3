#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace avatar {

class DynamicCharacterAvatar;

/// What the avatar costs as built, against a mobile budget.
struct AvatarCost {
    size_t triangles = 0;
    size_t bones = 0;
    size_t drawCalls = 0;
    double atlasMB = 0;
    double buildMs = 0;
};

/// A text readout of the avatar's triangles, bones, draw calls, atlas size and last build
/// time; every figure over its mobile budget is flagged.
class BudgetReadout : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> Avatar;
    size_t maxTriangles = 15000;
    size_t maxBones = 75;
    size_t maxDrawCalls = 3;
    double maxAtlasMB = 4.0;
    double maxBuildMs = 33.0;

    /// The avatar's cost now (the build time is the last build's).
    AvatarCost Measure() const;
    /// The readout's text for a cost.
    std::string Describe(const AvatarCost& cost) const;
    /// Figures over budget in the cost.
    int OverBudget(const AvatarCost& cost) const;

    void onFirstFrame() override;
    void onFrame() override;

private:
    /// Wall-clock seconds when the build in progress began; below 0 before any.
    double begun_ = -1.0;
    double lastBuildMs_ = 0;
};

} // namespace avatar
