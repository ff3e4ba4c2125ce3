#pragma once

#include "avatar/definition/AvatarDefinition.h"

#include <string>
#include <string_view>

namespace avatar {

class ZELData;

/// A built avatar as one binary glTF 2.0 file, in glTF's right-handed axes (the engine's x
/// mirrored, triangles counter-clockwise from the front): one mesh with a primitive per
/// material, skinned to every bone of the skeleton; the skeleton as nodes in its present pose,
/// which is also the bind pose, so the mesh is the avatar as it stands; metallic-roughness
/// materials with the atlases as embedded PNG pictures; and `adf` as the JSON definition in
/// asset.extras.avatarDefinition. Throws std::runtime_error when the avatar has no mesh.
std::string AvatarToGlb(const ZELData& data, const AvatarDefinition& adf);

/// The definition a binary glTF file carries in asset.extras.avatarDefinition. Throws
/// std::runtime_error naming `name` when the bytes are no such file, carry no definition, or
/// carry a malformed one (then naming its field).
AvatarDefinition AvatarDefinitionFromGlb(std::string_view bytes, const std::string& name);

} // namespace avatar
