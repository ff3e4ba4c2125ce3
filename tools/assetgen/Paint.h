#pragma once

#include "tools/assetgen/Bake.h"

#include <map>
#include <string>
#include <vector>

/// The painters of the avatar's overlays: skin, face, eyes, cloth, shoes and hair, each a
/// function of the 3D surface point, placed by the rig's bones.
namespace assetgen {

/// The rig in its bind pose as the painters see it: each bone's world position (metres, engine
/// space), by bone name ("Head", "LeftEye", "Mandible", "LipsSuperiorAdjust", "LeftLeg", ...).
struct PaintContext {
    std::map<std::string, engine::Vector3> bones;

    /// The bone's position; throws std::out_of_range naming a bone the rig lacks.
    engine::Vector3 bone(const std::string& name) const;
    bool has(const std::string& name) const { return bones.count(name) != 0; }
};

/// The painter of an overlay by its name ("MaleBody01", "FemaleHead01", "EyeOverlay",
/// "MaleJeans01", "FemaleLongHair01", ...). Overlays tinted by a shared colour are painted in
/// near-white luminance, since the merge multiplies them by that colour. Throws
/// std::invalid_argument for a name without a painter.
Painter painterFor(const std::string& overlayName, const PaintContext& context);

/// Side of the square texture an overlay is baked at.
int textureSizeFor(const std::string& overlayName);

/// Every overlay name `painterFor` knows.
std::vector<std::string> paintedOverlays();

} // namespace assetgen
