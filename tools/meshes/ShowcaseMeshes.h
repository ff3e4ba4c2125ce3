#pragma once

#include "engine/render/Mesh.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace meshgen {

/// The app's generated models, each named after its file in assets/meshes: ships and their
/// engine flames, the missile, the patrol drone, the parts of the walking figure and the pickups.
std::vector<std::shared_ptr<engine::Mesh>> showcaseMeshes();

/// Where each part of the figure turns, in the figure's space (soles at y = -1): the body at the
/// waist, the arms at the shoulders, the legs at the hips. Each part mesh has its pivot at its origin.
std::map<std::string, engine::Vector3> figurePivots();

} // namespace meshgen
