#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Timer.h"

namespace showcase {

/// A rock of the asteroid field: pushed off once in a random direction at its first frame and
/// removed about two seconds later, seen or not.
class Asteroid : public engine::Behaviour {
public:
    static constexpr float RockLifespanSeconds = 2.0f;
    /// 2 pi as a 32-bit float: the upper end of the push angle (radians).
    static constexpr float FullTurnRadians = 6.2831855f;

    void onFirstFrame() override;
    void onFrame() override { removeWhenDue(); }
    void onLeftView() override { removeWhenDue(); }

private:
    void removeWhenDue();

    engine::Handle<engine::Timer> deathTimer;
};

} // namespace showcase
