#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace meshgen {

/// The app's generated models, each named after its file in assets/meshes: ships and their
/// engine flames, the missile, the patrol drone, the walking figure and the pickups.
std::vector<std::shared_ptr<engine::Mesh>> showcaseMeshes();

} // namespace meshgen
