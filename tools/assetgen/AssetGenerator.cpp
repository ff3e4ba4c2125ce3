/*
 * Produces the human avatar's files from one rig pose: the locomotion clips, the rig record, a
 * mesh and a record for each slot, overlays, recipes, colour tables and the animator.
 * writeHumanAssets drives the run; the slot specs it collects go to the overlay writer, whose
 * result the recipe writer takes. Records refer to files by relative path, so a renamed file must
 * change wherever it is mentioned.
 */
#include "tools/assetgen/AssetGenerator.h"

#include "tools/assetgen/AssetFiles.h"
#include "tools/assetgen/Overlays.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/Rig.h"
#include "tools/assetgen/SlotMeshes.h"

#include "engine/math/Color.h"

namespace assetgen {

namespace fs = std::filesystem;
using engine::Quaternion;

namespace {

void writeRig(const fs::path& folder, const RigPose& rig) {

    // The rig pose and its humanoid bone map.
    Json bones = Json::array();
    // `bones`, `localPos` and `localRot` are parallel arrays: index i must mean the same bone in
    // all three.
    for (size_t i = 0; i < rig.bones.size(); ++i)
        bones.push_back({{"name", rig.bones[i].name},
                         {"parent", rig.bones[i].parent},
                         {"position", vec(rig.localPos[i])},
                         {"rotation", quat(rig.localRot[i])},
                         {"scale", {1, 1, 1}}});
    Json human = Json::array();
    // The rig's own bone name comes first, then the humanoid one. They differ in places: Spine1
    // serves as Chest, and LeftArm is the upper arm while LeftForeArm is the lower.
    const std::pair<const char*, const char*> map[] = {
        {"Hips", "Hips"},
        {"Spine", "Spine"},
        {"Spine1", "Chest"},
        {"Neck", "Neck"},
        {"Head", "Head"},
        {"Mandible", "Jaw"},
        {"LeftEye", "LeftEye"},
        {"RightEye", "RightEye"},
        {"LeftShoulder", "LeftShoulder"},
        {"LeftArm", "LeftUpperArm"},
        {"LeftForeArm", "LeftLowerArm"},
        {"LeftHand", "LeftHand"},
        {"RightShoulder", "RightShoulder"},
        {"RightArm", "RightUpperArm"},
        {"RightForeArm", "RightLowerArm"},
        {"RightHand", "RightHand"},
        {"LeftUpLeg", "LeftUpperLeg"},
        {"LeftLeg", "LeftLowerLeg"},
        {"LeftFoot", "LeftFoot"},
        {"LeftToeBase", "LeftToes"},
        {"RightUpLeg", "RightUpperLeg"},
        {"RightLeg", "RightLowerLeg"},
        {"RightFoot", "RightFoot"},
        {"RightToeBase", "RightToes"},
    };
    for (auto [bone, humanName] : map)
        human.push_back({{"boneName", bone}, {"humanName", humanName}});
    writeJson(folder / "poses/HumanRig.json",
              {{"type", "ZelTPose"}, {"name", "HumanRig"}, {"boneInfo", bones}, {"humanInfo", human}});
}

void writeColorsAndAnimator(const fs::path& folder) {
    // Skin and hair colour tables.
    auto table = [&](const std::string& name, const std::string& shared,
                     const std::vector<engine::Color>& colors) {
        Json list = Json::array();
        int i = 0;
        // The counter is raised before use, so names start at one: the six skin entries become
        // Skin1 to Skin6. The colour tints just the first of three channels; the other two masks
        // stay white, and only the third gets an additive term.
        for (const engine::Color& c : colors) {
            list.push_back({{"name", shared + std::to_string(++i)},
                            {"channelMask", {{c.r, c.g, c.b, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
                            {"channelAdditiveMask", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0.05, 0.05, 0.05, 0.1}}}});
        }
        // `channelCount` has to agree with the three rows in each mask above.
        writeJson(folder / "colors" / (name + ".json"), {{"type", "SharedColorTable"},
                                                         {"name", name},
                                                         {"channelCount", 3},
                                                         {"sharedColorName", shared},
                                                         {"colors", list}});
    };
    table("SkinColors", "Skin",
          {{0.98f, 0.84f, 0.72f},
           {0.93f, 0.75f, 0.6f},
           {0.82f, 0.62f, 0.47f},
           {0.66f, 0.47f, 0.33f},
           {0.47f, 0.32f, 0.22f},
           {0.3f, 0.2f, 0.14f}});
    table("HairColors", "Hair",
          {{0.1f, 0.07f, 0.05f},
           {0.3f, 0.18f, 0.1f},
           {0.55f, 0.35f, 0.18f},
           {0.85f, 0.7f, 0.4f},
           {0.6f, 0.2f, 0.1f},
           {0.75f, 0.75f, 0.75f}});
    // Idle until a script sets isWalking or isRunning; running wins over walking.
    const Json locomotion = {
        {"parameters", {{"isWalking", false}, {"isRunning", false}}},
        {"states", {"Idle", "Walk", "Run"}},
        {"defaultState", "Idle"},
        {"transitions",
         {{{"from", "Any State"}, {"to", "Run"}, {"when", {{"isRunning", true}}}},
          {{"from", "Run"}, {"to", "Walk"}, {"when", {{"isRunning", false}, {"isWalking", true}}}},
          {{"from", "Run"}, {"to", "Idle"}, {"when", {{"isRunning", false}, {"isWalking", false}}}},
          {{"from", "Idle"}, {"to", "Walk"}, {"when", {{"isWalking", true}}}},
          {{"from", "Walk"}, {"to", "Idle"}, {"when", {{"isWalking", false}}}}}},
        {"clips", {{"Idle", "Idle"}, {"Walk", "Walk"}, {"Run", "Run"}}},
        {"crossFade", 0.3}};
    // `clipFile` names the file that writeLocomotionClips creates in the `animations` folder
    // beside `folder`, so it isn't relative to `folder` itself as `meshFile` is in a slot record.
    writeJson(folder / "animators/Locomotion.json", {{"type", "AnimatorControllerAsset"},
                                                     {"name", "Locomotion"},
                                                     {"clipFile", "animations/HumanLocomotion.json"},
                                                     {"controller", locomotion}});
}

} // namespace

// The clips go to a sibling of `folder`: for out/human that is out/animations. The path is worked
// out from the text alone, without asking the file system.
void writeHumanAssets(const fs::path& folder) {
    const RigPose rig = rigPose();
    std::map<std::string, Quaternion> boneWorldRotation;
    for (const Bone& b : rig.bones)
        boneWorldRotation[b.name] = frameRotation(b.frame);
    // Beside the avatar assets, whose folder holds only avatar asset records.
    writeLocomotionClips((folder / "..").lexically_normal() / "animations", boneWorldRotation);
    writeRig(folder, rig);
    // Slots: a JSON record and its mesh.
    std::map<std::string, SlotSpec> slots;
    // The same `rig` goes into the meshes and the rig record, so both describe one pose. Slot
    // names must be unique: a repeated one would replace the map entry and overwrite both files.
    for (const SlotSpec& s : slotSpecs()) {
        slots[s.name] = s;
        writeSlotMesh(folder / "meshes" / (s.name + ".glb"), s, rig);
        writeJson(folder / "slots" / (s.name + ".json"), {{"type", "SlotDataAsset"},
                                                          {"slotName", s.name},
                                                          {"meshFile", "meshes/" + s.name + ".glb"},
                                                          {"materialName", "ZELDefault"}});
    }

    // Overlays are written first, since their result is an argument of the recipes.
    writeRecipes(folder, writeOverlays(folder, slots));
    writeColorsAndAnimator(folder);
}

} // namespace assetgen
