#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// On a missile: at its first trigger contact it shows an explosion, removes what it touched a
/// second later, counts a hit on an enemy and removes itself.
class CollisionScript : public engine::Behaviour {
public:
    /// Seconds before the touched object is removed.
    static constexpr float TargetRemovalSeconds = 1.0f;
    /// Seconds an explosion lives.
    static constexpr float ExplosionSeconds = 2.0f;

    void onTriggerContact(engine::Component& other) override;
};

} // namespace showcase
