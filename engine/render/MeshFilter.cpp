/*
 * Describes the MeshFilter component and its mesh field during static initialisation.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/AssetFields.h"

namespace engine {

namespace {
const auto reg = ComponentType<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
}

} // namespace engine
