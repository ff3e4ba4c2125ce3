/*
 * Looks up the ShowScore on its own object in the first frame and keeps it for score() to return.
 */
#include "scenes/shooter/ScoreUpdateOnCollision.h"

#include "engine/core/ComponentRegistry.h"

namespace showcase {

static const auto reg = engine::ComponentType<ScoreUpdateOnCollision>("ScoreUpdateOnCollision");

void ScoreUpdateOnCollision::onFirstFrame() {
    scorevalue = getComponent<ShowScore>();
}

} // namespace showcase
