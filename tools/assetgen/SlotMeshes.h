#pragma once

#include "tools/assetgen/Rig.h"
#include "tools/assetgen/SlotGlb.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

/// A slot and its mesh, with the texture its overlays paint.
struct SlotSpec {
    std::string name;
    SlotMesh mesh;
    /// Slots that share one texture layout (a body's torso, hands, legs and feet; the pieces of
    /// a head and the whole face) name the same group; overlays of one paint all of them.
    std::string textureGroup;
    int textureSize = 128;
    /// Whether overlays of the group are painted through this slot; not for pieces that only
    /// repeat part of another slot of the group (a head's pieces repeat its whole face).
    bool paintsGroup = true;
};

/// Every slot of both sexes.
std::vector<SlotSpec> slotSpecs();

/// The body's slots of one sex: the pieces of one surface, cut along seams they share.
std::vector<SlotSpec> bodySlots(bool female, const RigPose& rig);
/// Eyeballs, the inside of the mouth and eyelashes.
std::vector<SlotSpec> faceSlots(bool female, const RigPose& rig);
/// Clothes and hair fitted over the body of one sex.
std::vector<SlotSpec> wardrobeSlots(bool female, const RigPose& rig);

/// Writes a slot's .glb on the rig (with the slot's own bones added).
void writeSlotMesh(const std::filesystem::path& file, const SlotSpec& slot, const RigPose& rig);

} // namespace assetgen
