/*
 * Registers the inherited Move routine under the name by which the inherited onFirstFrame starts
 * it.
 */
#include "scenes/shooter/EnemyScript.h"

#include "engine/core/ComponentRegistry.h"

namespace showcase {

static const auto reg = engine::ComponentType<EnemyScript>("EnemyScript").routine("Move", &EnemyScript::Move);

} // namespace showcase
