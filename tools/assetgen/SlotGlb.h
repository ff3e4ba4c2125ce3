#pragma once

#include "tools/assetgen/Rig.h"
#include "tools/assetgen/Skinning.h"

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

/// One level of detail of a slot, in the rig's base pose.
struct SlotLevel {
    std::vector<engine::Vector3> positions, normals;
    std::vector<engine::Vector2> uvs; // v up
    /// xyz along increasing u; w such that w * cross(normal, xyz) points up the image (v grows),
    /// as the painters take it. The file's w is the opposite (see writeSlotGlb).
    std::vector<engine::Vector4> tangents;
    std::vector<Influence> skin;
    std::vector<std::uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    /// Fills `tangents` from the positions, normals and texture coordinates.
    void computeTangents();
};

/// A slot's mesh: level 0 first, each later level coarser.
struct SlotMesh {
    std::vector<SlotLevel> levels;
    /// Bones the item brings that the rig lacks, parents first.
    std::vector<Bone> bones;
};

/// Writes a slot as a skinned binary glTF 2.0 file (.glb) in glTF's right-handed axes (x
/// mirrored): mesh k is level k, all on one skin, with the rig as its node tree and the rig's
/// inverse bind matrices.
void writeSlotGlb(const std::filesystem::path& file, const std::string& name, const SlotMesh& mesh,
                  const RigPose& rig);

} // namespace assetgen
