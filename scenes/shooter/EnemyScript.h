#pragma once

#include "scenes/shooter/SpaceShip_Bullet.h"

namespace showcase {

/// An enemy ship's patrol: the same flight as SpaceShip_Bullet.
class EnemyScript : public SpaceShip_Bullet {};

} // namespace showcase
