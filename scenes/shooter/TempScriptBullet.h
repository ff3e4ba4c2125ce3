#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/RigidBody.h"

namespace showcase {

/// Looks up the rigid body of its object at start.
class TempScriptBullet : public engine::Behaviour {
public:
    void onFirstFrame() override;
    engine::RigidBody* body() const { return rb.get(); }

private:
    engine::Handle<engine::RigidBody> rb;
};

} // namespace showcase
