#pragma once

#include "tools/assetgen/Rig.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

/// An ellipsoid of a slot, rigidly weighted to one bone, in the rig's base pose.
struct Part {
    std::string bone;
    engine::Vector3 center;
    engine::Vector3 radii;
};

struct SlotSpec {
    std::string name;
    std::vector<Part> parts;
    /// The parts whose cells make up the slot's texture, its own parts among them. Slots that
    /// share one overlay list (a body's torso, hands, legs and feet) share one layout, so that
    /// each of them finds its own parts painted in the shared textures.
    std::vector<Part> layout = {};
    /// Bones the item brings that the rig lacks, parents first.
    std::vector<Bone> bones = {};
};

std::vector<SlotSpec> slotSpecs();

const std::vector<Part>& layoutOf(const SlotSpec& slot);

/// Side of a slot's square textures for a layout of n parts: at least 16 pixels a cell.
int textureSize(size_t n);

/// Where part k of n lies in the slot's texture: a cell of a square grid. Texture coordinates
/// keep `inset` clear of the cell's border, so that filtering never reads a neighbour's pixels.
struct Cell {
    float u0, v0, size, inset;
    float u(float lon) const { return u0 + inset + lon * (size - 2 * inset); }
    float v(float lat) const { return v0 + inset + lat * (size - 2 * inset); }
};
Cell cellOf(size_t k, size_t n);

/// Writes a slot as a skinned binary glTF 2.0 file (.glb) in glTF's right-handed axes (x
/// mirrored), with the rig as its node tree and the rig's inverse bind matrices.
void writeSlotMesh(const std::filesystem::path& file, const SlotSpec& slot, const RigPose& rig);

} // namespace assetgen
