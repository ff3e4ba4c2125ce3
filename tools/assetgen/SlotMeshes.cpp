/*
 * Builds the slots of both sexes side by side on one shared base rig, and writes a finished slot
 * to its file.
 */
#include "tools/assetgen/SlotMeshes.h"

#include "tools/assetgen/Parallel.h"

#include <functional>

namespace assetgen {

namespace fs = std::filesystem;

std::vector<SlotSpec> slotSpecs() {
    const RigPose rig = rigPose();
    // The bodies take longest: they start first.
    const std::function<std::vector<SlotSpec>()> jobs[] = {
        [&] { return bodySlots(false, rig); },     [&] { return bodySlots(true, rig); },
        [&] { return wardrobeSlots(false, rig); }, [&] { return wardrobeSlots(true, rig); },
        [&] { return faceSlots(false, rig); },     [&] { return faceSlots(true, rig); },
    };
    // Each job fills its own entry, so the joined list keeps the order of `jobs` whichever
    // finishes first.
    std::vector<std::vector<SlotSpec>> made(std::size(jobs));
    parallelFor(std::size(jobs), [&](size_t i) { made[i] = jobs[i](); });
    std::vector<SlotSpec> all;
    for (auto& list : made)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

void writeSlotMesh(const fs::path& file, const SlotSpec& slot, const RigPose& rig) {
    // A slot with bones of its own gets a rig built with them; the passed `rig` serves only the
    // others.
    writeSlotGlb(file, slot.name, slot.mesh, slot.mesh.bones.empty() ? rig : rigPose(slot.mesh.bones));
}

} // namespace assetgen
