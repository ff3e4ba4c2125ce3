/*
 * Writes the shared hit count to a text in each frame, so whoever changes the count need not
 * notify it.
 */
#include "scenes/shooter/ShowScore.h"

#include "engine/core/ComponentRegistry.h"

#include <string>

namespace showcase {

static const auto reg =
    engine::ComponentType<ShowScore>("ShowScore").field("scoreDisplay", &ShowScore::scoreDisplay);

void ShowScore::onFirstFrame() {
    // This lookup replaces whatever the registered scoreDisplay field held before.
    scoreDisplay = getComponent<engine::Text>();
    score_count = 0;
}

void ShowScore::onFrame() {
    scoreDisplay->text = std::to_string(score_count);
}

} // namespace showcase
