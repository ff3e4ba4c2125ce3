#pragma once

#include "tools/assetgen/Bake.h"
#include "tools/assetgen/Paint.h"

/// Stand-in shapes and a rig for the painters' tests and the demonstration.
namespace assetgen::testing {

/// A square of texture space: u0, v0 its top-left corner, size its side.
struct UvSquare {
    float u0 = 0, v0 = 0, size = 1;
};

/// A UV-mapped ellipsoid: longitude along u with the seam at the back (the front at the
/// square's middle), latitude down v from the top pole.
BakeMesh ellipsoid(engine::Vector3 centre, engine::Vector3 radii, UvSquare square = {}, int rings = 24,
                   int segments = 48);

/// The human rig's bind pose: the bones the painters look up, at the heights of an adult.
PaintContext humanRig();

} // namespace assetgen::testing
