#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace showcase {

/// Shows the hit count in the UI text on its own object; resets the count when it starts.
class ShowScore : public engine::Behaviour {
public:
    /// Missile hits on enemies, shared by the whole app (survives scene loads).
    static inline std::int32_t score_count = 0;

    engine::Handle<engine::Text> scoreDisplay;

    void onFirstFrame() override;
    void onFrame() override;
};

} // namespace showcase
