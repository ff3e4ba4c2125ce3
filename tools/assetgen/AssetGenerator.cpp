/*
 * Generates a set of human avatar assets from tables in the code: a rig, slot meshes built of
 * ellipsoids, grey overlay textures, and JSON records that tie them together. writeHumanAssets
 * runs the whole chain, slots before overlays before recipes, since each stage looks up entries of
 * the one before. Names are the links: a part names its bone, an overlay its slot, a recipe its
 * slots and overlays. Meshes and textures meet in cellOf, which decides where a part lies in a
 * texture, so both sides follow a change made there. A failed write or lookup throws, and files
 * written before it stay on disk.
 */
#include "AssetGenerator.h"

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include "tools/gltf/GltfBuilder.h"
#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using Json = nlohmann::ordered_json;

namespace {

// ---- The rig ------------------------------------------------------------------------------
// Bone frames: each bone's local x runs along the limb, so that the converters' "length" and
// "thickness" axes fall where a body expects them.
enum Frame { Id, Pos, Up, Fwd, Down, LArm, RArm, EyeF };

// Gives the rotation that turns a bone's local axes into world axes. Each case states where local
// x and y point, and z follows as their cross product, so the two must be unit vectors at right
// angles. For LArm, x goes to world -x and y to world -y, which leaves z on world +z.
Quaternion frameRotation(Frame f) {
    auto basis = [](Vector3 x, Vector3 y) { return Quaternion::lookRotation(Vector3::cross(x, y), y); };
    switch (f) {
    case Id:
        return Quaternion::identity();
    case Pos:
        return basis({0, -1, 0}, {0, 0, 1});
    case Up:
        return basis({0, 1, 0}, {1, 0, 0});
    // Differs from Up in the sign of y, which also turns z: local z points to world +z here and to
    // world -z for Up. Both keep x pointing upwards.
    case Fwd:
        return basis({0, 1, 0}, {-1, 0, 0});
    case Down:
        return basis({0, -1, 0}, {1, 0, 0});
    case LArm:
        return basis({-1, 0, 0}, {0, -1, 0});
    case RArm:
        return basis({1, 0, 0}, {0, 1, 0});
    case EyeF:
        return basis({0, 0, 1}, {1, 0, 0});
    }
    // Reached only by a value outside the enum.
    return Quaternion::identity();
}

// One bone as the tables give it. The position is absolute, in the base pose, and not relative to
// the parent; rigPose derives the relative one. An empty parent marks the root.
struct Bone {
    std::string name, parent;
    Vector3 world;
    Frame frame;
};

// Lists the rig's bones with each parent ahead of its children. The tables themselves may be in a
// looser order, since the last step sorts them. Bones of the middle line are written out one by
// one, while paired bones are stored once and mirrored.
std::vector<Bone> rigBones() {
    std::vector<Bone> b = {
        {"Global", "", {0, 0, 0}, Id},
        {"Position", "Global", {0, 0, 0}, Pos},
        {"Hips", "Position", {0, 1.05f, 0}, Up},
        {"LowerBack", "Hips", {0, 1.15f, 0}, Up},
        {"LowerBackAdjust", "LowerBack", {0, 1.15f, 0}, Up},
        {"LowerBackBelly", "LowerBack", {0, 1.14f, 0.03f}, Fwd},
        {"BellyAdjust", "LowerBackBelly", {0, 1.14f, 0.1f}, Fwd},
        {"Spine", "LowerBack", {0, 1.3f, 0}, Up},
        {"SpineAdjust", "Spine", {0, 1.3f, 0}, Up},
        {"Spine1", "Spine", {0, 1.45f, 0}, Up},
        {"Spine1Adjust", "Spine1", {0, 1.45f, 0}, Up},
        {"Neck", "Spine1", {0, 1.62f, 0}, Up},
        {"NeckAdjust", "Neck", {0, 1.62f, 0}, Up},
        {"Head", "Neck", {0, 1.7f, 0}, Up},
        {"HeadAdjust", "Head", {0, 1.8f, 0}, Up},
        {"Mandible", "Head", {0, 1.76f, 0}, Up},
        {"MandibleAdjust", "Mandible", {0, 1.71f, 0.05f}, Up},
        {"NoseBaseAdjust", "Head", {0, 1.775f, 0.1f}, Up},
        {"NoseMiddleAdjust", "Head", {0, 1.8f, 0.1f}, Up},
        {"NoseTopAdjust", "Head", {0, 1.83f, 0.095f}, Up},
        {"UpperLipsAdjust", "Head", {0, 1.75f, 0.09f}, Up},
        {"LipsSuperiorAdjust", "Head", {0, 1.745f, 0.092f}, Up},
        {"LipsInferiorAdjust", "Mandible", {0, 1.728f, 0.09f}, Up},
    };
    // Paired bones: left at -x, right at +x.
    struct Pair {
        const char* left;
        const char* right;
        const char* parentL;
        const char* parentR;
        // Stored for the left side only; the right position is this one with x negated.
        Vector3 leftWorld;
        // Arms need a different frame on each side because local x runs outwards along the limb,
        // to -x on the left and to +x on the right. Legs, eyes and face bones use the same frame
        // on both sides.
        Frame fl, fr;
    };
    const Pair pairs[] = {
        {"LeftEye", "RightEye", "Head", "Head", {-0.035f, 1.82f, 0.08f}, EyeF, EyeF},
        {"LeftEyeAdjust", "RightEyeAdjust", "LeftEye", "RightEye", {-0.035f, 1.82f, 0.08f}, EyeF, EyeF},
        {"LeftEarAdjust", "RightEarAdjust", "Head", "Head", {-0.09f, 1.8f, 0}, Up, Up},
        {"LeftNoseAdjust", "RightNoseAdjust", "Head", "Head", {-0.015f, 1.775f, 0.095f}, Up, Up},
        {"LeftLipsSuperiorMiddleAdjust",
         "RightLipsSuperiorMiddleAdjust",
         "Head",
         "Head",
         {-0.015f, 1.745f, 0.09f},
         Up,
         Up},
        {"LeftLipsInferiorAdjust",
         "RightLipsInferiorAdjust",
         "Mandible",
         "Mandible",
         {-0.015f, 1.728f, 0.088f},
         Up,
         Up},
        {"LeftLipsAdjust", "RightLipsAdjust", "Head", "Head", {-0.03f, 1.738f, 0.085f}, Up, Up},
        {"LeftCheekAdjust", "RightCheekAdjust", "Head", "Head", {-0.05f, 1.78f, 0.07f}, Up, Up},
        {"LeftLowCheekAdjust", "RightLowCheekAdjust", "Head", "Head", {-0.05f, 1.75f, 0.06f}, Up, Up},
        {"LeftEyebrowLowAdjust", "RightEyebrowLowAdjust", "Head", "Head", {-0.02f, 1.85f, 0.09f}, Up, Up},
        {"LeftEyebrowMiddleAdjust",
         "RightEyebrowMiddleAdjust",
         "Head",
         "Head",
         {-0.04f, 1.855f, 0.088f},
         Up,
         Up},
        {"LeftEyebrowUpAdjust", "RightEyebrowUpAdjust", "Head", "Head", {-0.06f, 1.85f, 0.08f}, Up, Up},
        {"LeftLowMaxilarAdjust",
         "RightLowMaxilarAdjust",
         "Mandible",
         "Mandible",
         {-0.05f, 1.73f, 0.04f},
         Up,
         Up},
        {"LeftOuterBreast", "RightOuterBreast", "Spine1", "Spine1", {-0.09f, 1.42f, 0.09f}, Fwd, Fwd},
        {"PectoralAdjust_L", "PectoralAdjust_R", "Spine1", "Spine1", {-0.09f, 1.44f, 0.06f}, Fwd, Fwd},
        {"LeftTrapezius", "RightTrapezius", "Spine1", "Spine1", {-0.08f, 1.58f, -0.02f}, Up, Up},
        {"LeftShoulder", "RightShoulder", "Spine1", "Spine1", {-0.03f, 1.55f, 0}, LArm, RArm},
        {"LeftShoulderAdjust",
         "RightShoulderAdjust",
         "LeftShoulder",
         "RightShoulder",
         {-0.1f, 1.55f, 0},
         LArm,
         RArm},
        {"LeftArm", "RightArm", "LeftShoulder", "RightShoulder", {-0.18f, 1.55f, 0}, LArm, RArm},
        {"LeftArmAdjust", "RightArmAdjust", "LeftArm", "RightArm", {-0.18f, 1.55f, 0}, LArm, RArm},
        {"LeftForeArm", "RightForeArm", "LeftArm", "RightArm", {-0.46f, 1.55f, 0}, LArm, RArm},
        {"LeftForeArmAdjust",
         "RightForeArmAdjust",
         "LeftForeArm",
         "RightForeArm",
         {-0.46f, 1.55f, 0},
         LArm,
         RArm},
        {"LeftForeArmTwist",
         "RightForeArmTwist",
         "LeftForeArm",
         "RightForeArm",
         {-0.6f, 1.55f, 0},
         LArm,
         RArm},
        {"LeftForeArmTwistAdjust",
         "RightForeArmTwistAdjust",
         "LeftForeArmTwist",
         "RightForeArmTwist",
         {-0.6f, 1.55f, 0},
         LArm,
         RArm},
        {"LeftHand", "RightHand", "LeftForeArm", "RightForeArm", {-0.72f, 1.55f, 0}, LArm, RArm},
        {"LeftGluteus", "RightGluteus", "Hips", "Hips", {-0.08f, 1.0f, -0.07f}, Fwd, Fwd},
        {"GluteusAdjust_L", "GluteusAdjust_R", "Hips", "Hips", {-0.08f, 1.02f, -0.06f}, Fwd, Fwd},
        {"LeftUpLeg", "RightUpLeg", "Hips", "Hips", {-0.1f, 1.0f, 0}, Down, Down},
        {"LeftUpLegAdjust", "RightUpLegAdjust", "LeftUpLeg", "RightUpLeg", {-0.1f, 1.0f, 0}, Down, Down},
        {"LeftLeg", "RightLeg", "LeftUpLeg", "RightUpLeg", {-0.1f, 0.55f, 0}, Down, Down},
        {"LeftLegAdjust", "RightLegAdjust", "LeftLeg", "RightLeg", {-0.1f, 0.55f, 0}, Down, Down},
        {"LeftFoot", "RightFoot", "LeftLeg", "RightLeg", {-0.1f, 0.08f, 0}, Down, Down},
        {"LeftToeBase", "RightToeBase", "LeftFoot", "RightFoot", {-0.1f, 0.02f, 0.12f}, Down, Down},
    };
    for (const Pair& p : pairs) {
        b.push_back({p.left, p.parentL, p.leftWorld, p.fl});
        // LeftArm at {-0.18, 1.55, 0} gives RightArm at {0.18, 1.55, 0}.
        b.push_back({p.right, p.parentR, {-p.leftWorld.x, p.leftWorld.y, p.leftWorld.z}, p.fr});
    }
    // Parents first.
    std::vector<Bone> ordered;
    // The empty name counts as placed from the start, which lets the root in on the first pass.
    std::set<std::string> placed{""};
    // Goes over the list again and again, taking bones whose parent is already placed, until none
    // are left. Bone names must be unique and each parent must be in the tables: a bone that can
    // never be placed would keep the loop running for good.
    while (ordered.size() < b.size())
        for (const Bone& bone : b)
            if (!placed.count(bone.name) && placed.count(bone.parent)) {
                ordered.push_back(bone);
                placed.insert(bone.name);
            }
    return ordered;
}

// The rig in the forms the writers need. The vectors run in parallel: entry i of each describes
// bone i, and index turns a bone name into that i. The mesh writer stores the same i as the joint
// number, so the order may not change between building the pose and writing a mesh.
struct RigPose {
    std::vector<Bone> bones;
    std::map<std::string, size_t> index;
    std::vector<Vector3> localPos;
    std::vector<Quaternion> localRot;
    std::vector<Matrix4x4> world;
};

/// The rig's pose; `extra` bones (an item's own, parents first) are appended to the rig's.
RigPose rigPose(const std::vector<Bone>& extra = {}) {
    RigPose p;
    p.bones = rigBones();
    // Appending keeps the numbers of the rig's own bones unchanged, so joint numbers mean the same
    // with and without extra bones.
    p.bones.insert(p.bones.end(), extra.begin(), extra.end());
    for (size_t i = 0; i < p.bones.size(); ++i) {
        const Bone& b = p.bones[i];
        // Registered before the parent lookup below, which finds only bones that came earlier. A
        // parent listed later, or not at all, makes at() throw.
        p.index[b.name] = i;
        const Quaternion worldRot = frameRotation(b.frame);
        Vector3 lp = b.world;
        Quaternion lr = worldRot;
        if (!b.parent.empty()) {
            const Bone& parent = p.bones[p.index.at(b.parent)];
            const Quaternion inv = Quaternion::inverse(frameRotation(parent.frame));
            // Expresses the offset in the parent's axes. LeftLeg lies {0, -0.45, 0} from LeftUpLeg
            // in the world; the parent's x points down, so the local position becomes {0.45, 0,
            // 0}, along the limb.
            lp = inv * (b.world - parent.world);
            // A bone with the same frame as its parent ends up with the identity rotation.
            // Normalizing removes the rounding of the product.
            lr = (inv * worldRot).normalized();
        }
        p.localPos.push_back(lp);
        p.localRot.push_back(lr);
        // Takes a point from the bone's space to the world; the mesh writer inverts it for the
        // bind matrices.
        p.world.push_back(Matrix4x4::trs(b.world, worldRot, Vector3::one()));
    }
    return p;
}

Json vec(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}
// The scalar part w comes last.
Json quat(Quaternion q) {
    return Json::array({q.x, q.y, q.z, q.w});
}

// Creates the missing folders and replaces an existing file. The single check after writing also
// covers a failed open, because output to a stream that did not open leaves it in the failed
// state.
void writeJson(const fs::path& file, const Json& j) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << j.dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// ---- Meshes ------------------------------------------------------------------------------
/// An ellipsoid of a slot, rigidly weighted to one bone, in the rig's base pose.
struct Part {
    // Must be in the rig or among the slot's own bones, or writeSlotMesh throws.
    std::string bone;
    // In world coordinates of the base pose, not relative to the bone.
    Vector3 center;
    Vector3 radii;
};

// Makes a left and right pair from the left one. Only the centre's x changes sign; radii have no
// side. Callers pass a negative x, as left is at -x.
std::vector<Part> mirrored(const std::string& left, const std::string& right, Vector3 c, Vector3 r) {
    return {{left, c, r}, {right, {-c.x, c.y, c.z}, r}};
}

// A slot as data, from which the mesh, the texture layout and the JSON record are made. The
// defaults let a table entry stop after its parts: such a slot uses its own parts as the layout
// and brings no bones.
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

void add(std::vector<Part>& to, const std::vector<Part>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Builds the trunk and upper arms, either as bare body (grow 0) or as a garment that encloses it.
// Growth is a fraction of the radii, unlike in legs, where it is an added length. The T-shirt
// slots use 0.1, so cloth and skin come from the same numbers and the cloth stays outside.
std::vector<Part> torso(bool female, float grow) {
    // The female trunk is narrowed by 12 percent, while the hips below are widened by 8.
    const float w = female ? 0.88f : 1.0f;
    // Height grows by only a third of the fraction, so a garment gets wider without getting much
    // longer. With grow 0.1 the male hips go from 0.16 to 0.176 in x, but from 0.11 to 0.1133 in
    // y.
    auto g = [&](Vector3 r) { return Vector3{r.x * (1 + grow), r.y * (1 + grow * 0.3f), r.z * (1 + grow)}; };
    std::vector<Part> p = {
        {"Hips", {0, 1.02f, 0}, g({0.16f * (female ? 1.08f : 1.0f), 0.11f, 0.11f})},
        // The belly hangs on its adjust bone, which the belly jiggle drives.
        {"BellyAdjust", {0, 1.16f, 0.01f}, g({0.14f * w, 0.11f, 0.105f})},
        {"SpineAdjust", {0, 1.3f, 0}, g({0.14f * w, 0.1f, 0.1f})},
        {"Spine1Adjust", {0, 1.44f, 0}, g({0.18f * w, 0.14f, 0.11f})},
    };
    if (female)
        add(p, mirrored("LeftOuterBreast", "RightOuterBreast", {-0.075f, 1.41f, 0.075f},
                        g({0.065f, 0.06f, 0.06f})));
    add(p, mirrored("LeftShoulderAdjust", "RightShoulderAdjust", {-0.14f, 1.53f, 0},
                    g({0.08f * w, 0.06f, 0.065f})));
    add(p, mirrored("LeftArmAdjust", "RightArmAdjust", {-0.32f, 1.55f, 0}, g({0.15f, 0.05f * w, 0.05f * w})));
    // Neck, gluteus, trapezius and forearms belong to the bare body only; leaving them out gives a
    // garment its open collar and short sleeves. The exact comparison works because the body
    // passes a literal 0.
    if (grow == 0) {
        add(p, {{"NeckAdjust", {0, 1.64f, 0}, {0.05f, 0.07f, 0.05f}}});
        add(p, mirrored("LeftGluteus", "RightGluteus", {-0.075f, 0.98f, -0.06f}, {0.075f, 0.075f, 0.07f}));
        add(p, mirrored("LeftTrapezius", "RightTrapezius", {-0.07f, 1.58f, -0.02f}, {0.06f, 0.03f, 0.04f}));
        add(p, mirrored("LeftForeArmAdjust", "RightForeArmAdjust", {-0.53f, 1.55f, 0},
                        {0.08f, 0.04f * w, 0.04f * w}));
        add(p, mirrored("LeftForeArmTwistAdjust", "RightForeArmTwistAdjust", {-0.65f, 1.55f, 0},
                        {0.06f, 0.033f, 0.033f}));
    }
    return p;
}

// Builds thighs and shins. Here grow is a length added to the horizontal radii: the jeans pass
// 0.012, which takes the thigh from 0.075 to 0.087. The vertical radius stays, so trousers end
// where the legs do.
std::vector<Part> legs(float grow) {
    std::vector<Part> p = mirrored("LeftUpLegAdjust", "RightUpLegAdjust", {-0.1f, 0.78f, 0},
                                   {0.075f + grow, 0.23f, 0.075f + grow});
    add(p, mirrored("LeftLegAdjust", "RightLegAdjust", {-0.1f, 0.32f, 0},
                    {0.052f + grow, 0.23f, 0.055f + grow}));
    // Trousers also need a seat around the hips, which the bare legs leave to the torso slot.
    if (grow > 0) add(p, {{"Hips", {0, 1.0f, 0}, {0.17f, 0.1f, 0.12f}}});
    return p;
}

// Builds the head with or without nose, ears and lips. The one-piece face slot takes them along,
// while the split head leaves them to slots of their own. Those slots repeat the same centres and
// radii, so a change to a feature here has to be made there too.
std::vector<Part> headParts(bool withFeatures) {
    std::vector<Part> p = {{"HeadAdjust", {0, 1.8f, 0}, {0.085f, 0.115f, 0.105f}},
                           {"MandibleAdjust", {0, 1.725f, 0.035f}, {0.065f, 0.045f, 0.06f}}};
    add(p, mirrored("LeftCheekAdjust", "RightCheekAdjust", {-0.045f, 1.775f, 0.06f}, {0.03f, 0.025f, 0.03f}));
    add(p, mirrored("LeftLowCheekAdjust", "RightLowCheekAdjust", {-0.045f, 1.75f, 0.05f},
                    {0.025f, 0.02f, 0.025f}));
    if (withFeatures) {
        p.push_back({"NoseBaseAdjust", {0, 1.775f, 0.1f}, {0.014f, 0.02f, 0.02f}});
        p.push_back({"NoseMiddleAdjust", {0, 1.8f, 0.098f}, {0.01f, 0.025f, 0.012f}});
        add(p, mirrored("LeftEarAdjust", "RightEarAdjust", {-0.088f, 1.8f, 0}, {0.012f, 0.03f, 0.02f}));
        p.push_back({"LipsSuperiorAdjust", {0, 1.745f, 0.09f}, {0.025f, 0.007f, 0.01f}});
        p.push_back({"LipsInferiorAdjust", {0, 1.73f, 0.088f}, {0.023f, 0.008f, 0.01f}});
    }
    return p;
}

// Lists every slot of both sexes. Body slots get their shared layout in a second pass, after the
// first has created all the parts that go into it.
std::vector<SlotSpec> slotSpecs() {
    std::vector<SlotSpec> s;
    for (bool female : {false, true}) {
        const std::string sex = female ? "Female" : "Male";
        s.push_back({sex + "Eyes",
                     mirrored("LeftEye", "RightEye", {-0.035f, 1.82f, 0.08f}, {0.014f, 0.014f, 0.014f})});
        s.push_back({sex + "Face", headParts(true)});
        s.push_back({sex + "Head_Head", headParts(false)});
        s.push_back({sex + "Head_Eyes", mirrored("LeftEyeAdjust", "RightEyeAdjust", {-0.035f, 1.826f, 0.083f},
                                                 {0.02f, 0.006f, 0.01f})});
        s.push_back({sex + "Head_Mouth",
                     {{"LipsSuperiorAdjust", {0, 1.745f, 0.09f}, {0.025f, 0.007f, 0.01f}},
                      {"LipsInferiorAdjust", {0, 1.73f, 0.088f}, {0.023f, 0.008f, 0.01f}}}});
        s.push_back({sex + "Head_Nose",
                     {{"NoseBaseAdjust", {0, 1.775f, 0.1f}, {0.014f, 0.02f, 0.02f}},
                      {"NoseMiddleAdjust", {0, 1.8f, 0.098f}, {0.01f, 0.025f, 0.012f}}}});
        s.push_back({sex + "Head_Ears", mirrored("LeftEarAdjust", "RightEarAdjust", {-0.088f, 1.8f, 0},
                                                 {0.012f, 0.03f, 0.02f})});
        s.push_back({sex + "Head_ElvenEars", mirrored("LeftEarAdjust", "RightEarAdjust",
                                                      {-0.095f, 1.83f, -0.01f}, {0.01f, 0.06f, 0.018f})});
        s.push_back({sex + "Torso", torso(female, 0)});
        s.push_back(
            {sex + "Hands", mirrored("LeftHand", "RightHand", {-0.79f, 1.55f, 0}, {0.07f, 0.022f, 0.045f})});
        s.push_back({sex + "InnerMouth", {{"Mandible", {0, 1.738f, 0.06f}, {0.028f, 0.01f, 0.025f}}}});
        s.push_back({sex + "Legs", legs(0)});
        s.push_back(
            {sex + "Feet", mirrored("LeftFoot", "RightFoot", {-0.1f, 0.04f, 0.05f}, {0.045f, 0.04f, 0.11f})});
        s.push_back({sex + "Shoes01",
                     mirrored("LeftFoot", "RightFoot", {-0.1f, 0.045f, 0.05f}, {0.055f, 0.05f, 0.125f})});
        s.push_back({sex + "ShortHair01", {{"Head", {0, 1.83f, -0.01f}, {0.095f, 0.095f, 0.115f}}}});
        s.push_back({sex + "LongHair01",
                     {{"Head", {0, 1.83f, -0.01f}, {0.095f, 0.095f, 0.115f}},
                      {"Head", {0, 1.7f, -0.07f}, {0.1f, 0.16f, 0.05f}}}});
        s.push_back({sex + "Tshirt01", torso(female, 0.1f)});
    }
    // Collects the parts of torso, hands, legs and feet into one layout and gives it to all four
    // slots. The male body has 17 + 2 + 4 + 2 = 25 parts and the female one 27, because of two
    // more on the torso. The order of the names fixes the cell numbers, so reordering them moves
    // every painted area, in meshes and textures alike.
    for (bool female : {false, true}) {
        const std::string sex = female ? "Female" : "Male";
        const std::string body[] = {sex + "Torso", sex + "Hands", sex + "Legs", sex + "Feet"};
        std::vector<Part> layout = {};
        for (const auto& name : body)
            for (const SlotSpec& spec : s)
                if (spec.name == name) add(layout, spec.parts);
        for (SlotSpec& spec : s)
            if (std::find(std::begin(body), std::end(body), spec.name) != std::end(body))
                spec.layout = layout;
    }
    // From here on come items that exist for one sex only.
    s.push_back({"MaleHead_PigNose", {{"NoseBaseAdjust", {0, 1.775f, 0.105f}, {0.025f, 0.018f, 0.015f}}}});
    s.push_back({"MaleJeans01", legs(0.012f)});
    s.push_back({"FemaleEyelash", mirrored("LeftEyeAdjust", "RightEyeAdjust", {-0.035f, 1.832f, 0.088f},
                                           {0.018f, 0.003f, 0.006f})});
    // The long hair's ponytail hangs from a chain of its own bones, so that it can sway.
    s.push_back({"FemaleLongHair01_Module",
                 {{"Ponytail01", {0, 1.69f, -0.135f}, {0.035f, 0.065f, 0.035f}},
                  {"Ponytail02", {0, 1.56f, -0.15f}, {0.03f, 0.07f, 0.03f}},
                  {"Ponytail03", {0, 1.43f, -0.155f}, {0.022f, 0.06f, 0.022f}}},
                 {},
                 {{"Ponytail01", "Head", {0, 1.75f, -0.125f}, Up},
                  {"Ponytail02", "Ponytail01", {0, 1.62f, -0.145f}, Up},
                  {"Ponytail03", "Ponytail02", {0, 1.49f, -0.15f}, Up}}});
    return s;
}

// A slot without a shared layout is laid out by its own parts. Mesh writer, texture writer and
// overlay records all go through here, so they agree on the number of cells.
const std::vector<Part>& layoutOf(const SlotSpec& slot) {
    return slot.layout.empty() ? slot.parts : slot.layout;
}

/// Side of a slot's square textures for a layout of n parts: at least 16 pixels a cell.
int textureSize(size_t n) {
    // The smallest square grid with room for n cells. 25 parts give 5 by 5 cells and 80 pixels; 27
    // parts need 6 by 6 and 96 pixels. Up to 16 parts the minimum of 64 applies.
    const int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    return std::max(64, 16 * g);
}

/// Where part k of n lies in the slot's texture: a cell of a square grid. Texture coordinates
/// keep `inset` clear of the cell's border, so that filtering never reads a neighbour's pixels.
struct Cell {
    // All four are in texture coordinates from 0 to 1, with v counted from the bottom.
    float u0, v0, size, inset;
    // Maps 0..1 along the part onto the cell without its border. The texture writer applies the
    // inverse of this formula, so the two must change together.
    float u(float lon) const { return u0 + inset + lon * (size - 2 * inset); }
    float v(float lat) const { return v0 + inset + lat * (size - 2 * inset); }
};
Cell cellOf(size_t k, size_t n) {
    // Must be the same grid size as in textureSize, or cells would no longer hold the promised
    // number of pixels.
    const int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float size = 1.0f / g;
    // Fills the grid row by row. Part 7 of 25 has column 2 and row 1, so its cell starts at u 0.4
    // and v 0.2 with size 0.2. The inset is one and a half pixels: 1.5 / 80 = 0.01875.
    return {static_cast<float>(k % g) * size, static_cast<float>(k / g) * size, size, 1.5f / textureSize(n)};
}

/// The cell of `part` in `slot`'s layout.
Cell cellOf(const SlotSpec& slot, const Part& part) {
    const auto& layout = layoutOf(slot);
    for (size_t k = 0; k < layout.size(); ++k) {
        const Part& l = layout[k];
        // The bone alone would not do: the long hair has two parts on Head, which differ in centre
        // and radii. Comparing for equality works because the layout holds copies of the slots'
        // own parts.
        if (l.bone == part.bone && l.center == part.center && l.radii == part.radii)
            return cellOf(k, layout.size());
    }
    // Happens when a slot is given a layout that leaves out one of its own parts.
    throw std::runtime_error("slot " + slot.name + " has a part on " + part.bone +
                             " outside its texture layout");
}

/// Writes a slot as a skinned binary glTF 2.0 file (.glb) in glTF's right-handed axes (x
/// mirrored), with the rig as its node tree and the rig's inverse bind matrices.
void writeSlotMesh(const fs::path& file, const SlotSpec& slot, const RigPose& rig) {
    // Each part becomes a grid of 11 by 17 points, 187 vertices, and 10 * 16 * 2 = 320 triangles.
    // The seventeenth column repeats the position of the first with the other end of the texture
    // range; without it the last strip would run backwards across the whole cell.
    constexpr int Rings = 10, Segments = 16;
    std::vector<float> pos, nrm, uv, wts;
    std::vector<std::uint16_t> jnt;
    std::vector<std::uint32_t> idx;
    // Starts inside out, so that the first vertex sets both bounds.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t k = 0; k < slot.parts.size(); ++k) {
        const Part& p = slot.parts[k];
        auto bone = rig.index.find(p.bone);
        if (bone == rig.index.end())
            throw std::runtime_error("slot " + slot.name + " uses unknown bone " + p.bone);
        const Cell cell = cellOf(slot, p);
        // Number of vertices written by earlier parts, since each takes three floats. It shifts
        // this part's triangle indices.
        const auto base = static_cast<std::uint32_t>(pos.size() / 3);
        for (int r = 0; r <= Rings; ++r) {
            const float lat = static_cast<float>(r) / Rings; // 0 bottom, 1 top
            // From minus to plus a quarter turn, so the first and last rings shrink to the poles.
            const float theta = (lat - 0.5f) * engine::Mathf::PI;
            for (int s = 0; s <= Segments; ++s) {
                const float lon = static_cast<float>(s) / Segments;
                const float phi = lon * 2.0f * engine::Mathf::PI;
                // Longitude 0 faces +z, the front, and a quarter of the way round faces +x. The
                // overlay painter relies on this when it measures the distance from the front.
                const Vector3 n{std::cos(theta) * std::sin(phi), std::sin(theta),
                                std::cos(theta) * std::cos(phi)};
                const Vector3 v = p.center + Vector3::scale(n, p.radii);
                // On an ellipsoid the normal is the sphere's direction divided by the radii, not
                // multiplied: a flattened side has to face more squarely outwards. No radius may
                // be zero.
                const Vector3 vn = Vector3{n.x / p.radii.x, n.y / p.radii.y, n.z / p.radii.z}.normalized();
                // Mirror x into glTF's right-handed axes; flip v for glTF's top-left origin.
                const float pv[3] = {-v.x, v.y, v.z};
                const float nv[3] = {-vn.x, vn.y, vn.z};
                pos.insert(pos.end(), pv, pv + 3);
                nrm.insert(nrm.end(), nv, nv + 3);
                uv.push_back(cell.u(lon));
                uv.push_back(1.0f - cell.v(lat));
                // Joint numbers are positions in the rig's bone list. glTF wants four joints and
                // four weights for a vertex; with the whole weight on the first, the part moves
                // rigidly with its bone.
                const std::uint16_t j[4] = {static_cast<std::uint16_t>(bone->second), 0, 0, 0};
                jnt.insert(jnt.end(), j, j + 4);
                const float w[4] = {1, 0, 0, 0};
                wts.insert(wts.end(), w, w + 4);
                // Measured after mirroring, because the bounds have to describe the numbers in the
                // file.
                lo = Vector3::min(lo, {pv[0], pv[1], pv[2]});
                hi = Vector3::max(hi, {pv[0], pv[1], pv[2]});
            }
        }
        for (int r = 0; r < Rings; ++r)
            for (int s = 0; s < Segments; ++s) {
                // a is the lower corner of a grid square and b the one directly above it. A ring
                // takes Segments + 1 vertices because of the repeated column, so stepping by
                // Segments alone would slant the grid.
                const std::uint32_t a = base + static_cast<std::uint32_t>(r * (Segments + 1) + s);
                const std::uint32_t b = a + Segments + 1;
                idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
    }

    gltfout::GltfBuilder g("showcase assetgen");
    tinygltf::Model& m = g.model;
    const size_t nv = pos.size() / 3;
    const int aPos = g.addAccessor(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC3);
    // glTF requires the bounds for positions, and they must match the data.
    m.accessors[static_cast<size_t>(aPos)].minValues = {lo.x, lo.y, lo.z};
    m.accessors[static_cast<size_t>(aPos)].maxValues = {hi.x, hi.y, hi.z};
    const int aNrm = g.addAccessor(nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC3);
    const int aUv = g.addAccessor(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                  TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC2);
    // Joint numbers take two bytes each, unlike the four-byte values around them; size and
    // component type have to agree.
    const int aJnt = g.addAccessor(jnt.data(), jnt.size() * 2, TINYGLTF_TARGET_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, nv, TINYGLTF_TYPE_VEC4);
    const int aWts = g.addAccessor(wts.data(), wts.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC4);
    const int aIdx = g.addAccessor(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, idx.size(), TINYGLTF_TYPE_SCALAR);

    // Inverse bind matrices, mirrored as S M S with S = diag(-1, 1, 1, 1).
    std::vector<float> ibm;
    // Follows the order of the bones, because a skin pairs its matrices with its joints by
    // position.
    for (const Matrix4x4& w : rig.world) {
        const Matrix4x4 inv = w.inverse();
        // Written column by column, as glTF stores matrices. The product changes the sign of an
        // entry when exactly one of its row and column is 0; the entry at 0, 0 is negated twice
        // and stays.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                ibm.push_back(inv.m[c][r] * (((r == 0) != (c == 0)) ? -1.0f : 1.0f));
    }
    const int aIbm = g.addAccessor(ibm.data(), ibm.size() * 4, 0, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                   rig.world.size(), TINYGLTF_TYPE_MAT4);
    g.addTriangleMesh(
        slot.name,
        {{"POSITION", aPos}, {"NORMAL", aNrm}, {"TEXCOORD_0", aUv}, {"JOINTS_0", aJnt}, {"WEIGHTS_0", aWts}},
        aIdx);

    // Node 0 is the mesh; nodes 1.. are the bones, then a "Root" node holding the rig.
    tinygltf::Node meshNode;
    meshNode.name = slot.name;
    // The file holds one mesh and one skin, so both are number 0. The skin itself is added further
    // down.
    meshNode.mesh = 0;
    meshNode.skin = 0;
    m.nodes.push_back(meshNode);
    tinygltf::Skin skin;
    // Bone i becomes node i + 1, as the mesh already took node 0; the + 1 returns wherever bones
    // are named by node. Joints are added in the same order, which ties together the vertex joint
    // numbers, the matrices and the nodes.
    for (size_t i = 0; i < rig.bones.size(); ++i) {
        tinygltf::Node n;
        n.name = rig.bones[i].name;
        const Vector3 t = rig.localPos[i];
        const Quaternion q = rig.localRot[i];
        // Mirroring x keeps x of a rotation axis and negates y and z (and the angle's sense).
        n.translation = {-t.x, t.y, t.z};
        n.rotation = {q.x, -q.y, -q.z, q.w};
        m.nodes.push_back(n);
        skin.joints.push_back(static_cast<int>(i + 1));
    }
    // Links children once all bone nodes exist. Extra bones, such as a ponytail's, attach to the
    // rig's Head in the same way.
    for (size_t i = 0; i < rig.bones.size(); ++i) {
        const std::string& parent = rig.bones[i].parent;
        if (!parent.empty()) m.nodes[rig.index.at(parent) + 1].children.push_back(static_cast<int>(i + 1));
    }
    tinygltf::Node root;
    root.name = "Root";
    // Global is the bone without a parent, so the whole rig hangs below Root through it.
    root.children = {static_cast<int>(rig.index.at("Global") + 1)};
    m.nodes.push_back(root);
    // Root was just added, so it is the last node.
    skin.skeleton = static_cast<int>(m.nodes.size() - 1);
    skin.inverseBindMatrices = aIbm;
    skin.name = slot.name;
    m.skins.push_back(skin);
    tinygltf::Scene scene;
    // The mesh and the skeleton are separate roots of the scene; the skin connects them, not the
    // node tree.
    scene.nodes = {0, static_cast<int>(m.nodes.size() - 1)};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    g.writeBinary(file);
}

// ---- Overlays ---------------------------------------------------------------------------
/// What an overlay paints: which parts of its slot it covers, and how.
struct OverlaySpec {
    std::string name;
    std::string slot;
    // Either "Normal" or "Cutout" in the table below, copied into the overlay's record. The Cutout
    // entries are the ones that leave part of their slot unpainted or are hair.
    std::string type;
    /// Bones whose parts it covers; empty for every part.
    std::set<std::string> bones;
    /// Latitude band on those parts (0 bottom, 1 top) and the longitude around the front
    /// (lon 0 faces +z): only |lon| <= frontHalfWidth is painted.
    float latLo = 0, latHi = 1, frontHalfWidth = 1;
    /// "skin", "cloth", "hair", "eye", "plain".
    std::string look;
    // Name of the colour that recipes attach to this overlay; empty when it takes none.
    std::string sharedColor;
    /// Hair that leaves the face below the fringe uncovered.
    bool faceOpen = false;
};

// Turns a pixel position and a seed into a repeatable value from 0 to 1. The shifts and
// multiplication mix the bits, so neighbouring pixels do not get similar values. The low 16 bits
// are kept, and dividing by 65535 makes both ends reachable.
float hashNoise(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x * 374761393 + y * 668265263 + seed * 982451653);
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Paints one overlay over the layout of its slot, part by part and pixel by pixel. It inverts the
// mapping used for the mesh: from a pixel to the cell, then to latitude and longitude on the
// ellipsoid. For a body overlay the layout covers all four body slots, so one picture serves them
// together.
void writeOverlayTexture(const fs::path& file, const OverlaySpec& o, const SlotSpec& slot) {
    const auto& layout = layoutOf(slot);
    const int Size = textureSize(layout.size());
    // Starts fully transparent. Pixels that no part reaches, or that a band leaves out, stay so
    // and let the overlays below show.
    std::vector<unsigned char> px(static_cast<size_t>(Size * Size * 4), 0);
    // Seeded from the name, so that overlays with the same look vary in their grain.
    const int seed = static_cast<int>(std::hash<std::string>{}(o.name) & 0xFFFF);
    for (size_t k = 0; k < layout.size(); ++k) {
        // An empty set means that no part is left out. Names without a part in this layout do no
        // harm, which lets both sexes share one list of shirt bones.
        if (!o.bones.empty() && !o.bones.count(layout[k].bone)) continue;
        const Cell c = cellOf(k, layout.size());
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Pixel rows run top-down; texture v runs bottom-up.
                const float u = (x + 0.5f) / Size, v = 1.0f - (y + 0.5f) / Size;
                // The upper limits are exclusive, so a pixel on the line between two cells belongs
                // to one of them.
                if (u < c.u0 || u >= c.u0 + c.size || v < c.v0 || v >= c.v0 + c.size) continue;
                // The whole cell is painted, its border too, each pixel as the nearest surface point.
                const float lon = std::clamp((u - c.u0 - c.inset) / (c.size - 2 * c.inset), 0.0f, 1.0f);
                // Clamping gives border pixels the latitude of the nearest edge. Filtering near
                // the edge then blends like with like instead of fading into transparency.
                const float lat = std::clamp((v - c.v0 - c.inset) / (c.size - 2 * c.inset), 0.0f, 1.0f);
                // Folds the longitude so that both sides of the face count alike: 0.1 and 0.9 both
                // give 0.2, and 0.5, the back, gives 1.
                const float front = std::fabs(lon > 0.5f ? lon - 1.0f : lon) * 2.0f; // 0 front, 1 back
                // A half width of 0.35 reaches 63 degrees to either side, as 1 stands for half a
                // turn.
                if (lat < o.latLo || lat > o.latHi || front > o.frontHalfWidth) continue;
                // Leaves a window for the face: 54 degrees to each side of the front and
                // everything below latitude 0.64. On the hair's head ellipsoid that is a height of
                // 1.83 + 0.095 * sin(25.2 degrees), about 1.87, just above the brows.
                if (o.faceOpen && front < 0.3f && lat < 0.64f) continue;
                // Brightness of the pixel. "plain" matches none of the looks below and keeps 1.
                // The highest sums are 1.0 for skin, 0.98 for cloth and 0.95 for hair, so the
                // conversion to a byte cannot overflow.
                float g = 1.0f;
                const float n = hashNoise(x, y, seed);
                if (o.look == "skin")
                    g = 0.93f + 0.07f * n;
                else if (o.look == "cloth")
                    g = ((y / 3) % 2 ? 0.92f : 0.78f) + 0.06f * n;
                else if (o.look == "hair")
                    g = ((x + y / 4) % 3 ? 0.85f : 0.6f) + 0.1f * n;
                else if (o.look == "eye")
                    g = front < 0.15f ? (front < 0.07f ? 0.05f : 0.45f) : 0.97f;
                const auto i = static_cast<size_t>((y * Size + x) * 4);
                // Only grey is written. The colour comes from the shared colour that recipes name,
                // which lets one texture serve many colours.
                px[i] = px[i + 1] = px[i + 2] = static_cast<unsigned char>(g * 255.0f);
                px[i + 3] = 255;
            }
    }
    fs::create_directories(file.parent_path());
    // The last argument is the length of a row in bytes. stb returns 0 on failure.
    if (!stbi_write_png(file.string().c_str(), Size, Size, 4, px.data(), Size * 4))
        throw std::runtime_error("cannot write " + file.string());
}

// The table of overlays. The fields after the bones are the lower and upper latitude, the width
// around the front, the look and the shared colour. The slot decides the texture layout, so
// MaleUnderwear01, listed for the torso, can also be used on the legs slot, which has the same
// layout.
std::vector<OverlaySpec> overlaySpecs() {
    // Hair and brows are painted on the large head ellipsoid and placed by latitude. MaleEyebrow01
    // covers 0.6 to 0.64, which is a height of about 1.836 to 1.849 on an ellipsoid centred at 1.8
    // with radius 0.115.
    const std::set<std::string> head{"HeadAdjust"};
    const std::set<std::string> shirt{"BellyAdjust",         "SpineAdjust",      "Spine1Adjust",
                                      "LeftOuterBreast",     "RightOuterBreast", "LeftShoulderAdjust",
                                      "RightShoulderAdjust", "LeftArmAdjust",    "RightArmAdjust",
                                      "LeftTrapezius",       "RightTrapezius"};
    // No leg bones are listed, so overlays using this set paint the hip area and leave the cells
    // of the legs transparent.
    const std::set<std::string> pants{"Hips", "LeftGluteus", "RightGluteus"};
    std::vector<OverlaySpec> o = {
        {"EyeOverlay", "MaleEyes", "Normal", {}, 0, 1, 1, "eye", ""},
        {"EyeOverlayAdjust", "MaleEyes", "Normal", {}, 0.3f, 0.7f, 0.15f, "plain", "Eyes"},
        {"InnerMouth", "MaleInnerMouth", "Normal", {}, 0, 1, 1, "plain", ""},
        {"ElvenEars", "MaleHead_ElvenEars", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleHead01", "MaleFace", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleHead02", "MaleFace", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleHead_PigNose", "MaleHead_PigNose", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleHair01", "MaleFace", "Cutout", head, 0.62f, 1, 1, "hair", "Hair"},
        {"MaleHair02", "MaleFace", "Cutout", head, 0.45f, 1, 1, "hair", "Hair"},
        {"MaleBeard01", "MaleFace", "Cutout", {"MandibleAdjust"}, 0, 0.6f, 0.5f, "hair", "Hair"},
        {"MaleBeard02", "MaleFace", "Cutout", {"MandibleAdjust"}, 0.3f, 0.7f, 0.35f, "hair", "Hair"},
        {"MaleBeard03",
         "MaleFace",
         "Cutout",
         {"MandibleAdjust", "LeftLowCheekAdjust", "RightLowCheekAdjust"},
         0,
         1,
         0.6f,
         "hair",
         "Hair"},
        {"MaleEyebrow01", "MaleFace", "Cutout", head, 0.6f, 0.64f, 0.35f, "hair", "Hair"},
        {"MaleEyebrow02", "MaleFace", "Cutout", head, 0.59f, 0.65f, 0.4f, "hair", "Hair"},
        {"MaleBody01", "MaleTorso", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleBody02", "MaleTorso", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"MaleShirt01", "MaleTorso", "Cutout", shirt, 0, 1, 1, "cloth", "Shirt"},
        {"MaleUnderwear01", "MaleTorso", "Cutout", pants, 0, 1, 1, "cloth", "Underwear"},
        {"MaleJeans01", "MaleJeans01", "Normal", {}, 0, 1, 1, "cloth", "Pants"},
        {"MaleTshirt01", "MaleTshirt01", "Normal", {}, 0, 1, 1, "cloth", "Shirt"},
        {"MaleShoes01", "MaleShoes01", "Normal", {}, 0, 1, 1, "cloth", "Shoes"},
        {"MaleBoots01", "MaleShoes01", "Normal", {}, 0, 1, 1, "plain", "Shoes"},
        {"MaleShortHair01", "MaleShortHair01", "Cutout", {}, 0.35f, 1, 1, "hair", "Hair", true},
        {"MaleLongHair01", "MaleLongHair01", "Cutout", {}, 0, 1, 1, "hair", "Hair", true},
        {"FemaleHead01", "FemaleFace", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"FemaleEyebrow01", "FemaleFace", "Cutout", head, 0.6f, 0.63f, 0.3f, "hair", "Eyebrow"},
        {"FemaleLipstick01",
         "FemaleFace",
         "Cutout",
         {"LipsSuperiorAdjust", "LipsInferiorAdjust"},
         0,
         1,
         1,
         "plain",
         "Lips"},
        {"FemaleEyelash", "FemaleEyelash", "Cutout", {}, 0, 1, 1, "hair", "Eyelash"},
        {"FemaleBody01", "FemaleTorso", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"FemaleBody02", "FemaleTorso", "Normal", {}, 0, 1, 1, "skin", "Skin"},
        {"FemaleUnderwear01",
         "FemaleTorso",
         "Cutout",
         {"Hips", "LeftGluteus", "RightGluteus", "LeftOuterBreast", "RightOuterBreast"},
         0,
         1,
         1,
         "cloth",
         "Underwear"},
        {"FemaleShirt01", "FemaleTorso", "Cutout", shirt, 0, 1, 1, "cloth", "Shirt"},
        {"FemaleShirt02", "FemaleTorso", "Cutout", shirt, 0.2f, 1, 1, "plain", "Shirt"},
        {"FemaleTshirt01", "FemaleTshirt01", "Normal", {}, 0, 1, 1, "cloth", "Shirt"},
        {"FemaleJeans01", "FemaleTorso", "Cutout", pants, 0, 1, 1, "cloth", "Pants"},
        {"FemaleShortHair01", "FemaleShortHair01", "Cutout", {}, 0.3f, 1, 1, "hair", "Hair", true},
        {"FemaleLongHair01", "FemaleLongHair01", "Cutout", {}, 0, 1, 1, "hair", "Hair", true},
        {"FemaleLongHair01_Module", "FemaleLongHair01_Module", "Cutout", {}, 0, 1, 1, "hair", "Hair"},
        {"FemaleShoes01", "FemaleShoes01", "Normal", {}, 0, 1, 1, "cloth", "Shoes"},
        {"FemaleSandals01", "FemaleShoes01", "Cutout", {}, 0, 0.4f, 1, "plain", "Shoes"},
    };
    return o;
}

// ---- Recipes --------------------------------------------------------------------------------
/// One slot of a recipe's packed text: its overlays, or the index of the slot whose list it shares.
struct RecipeSlot {
    // The slot name is written as it stands; unlike overlay names, it is not looked up while
    // packing.
    std::string slot;
    std::vector<std::string> overlays;
    // Position in the recipe's own slot list. In the base recipes the hands, legs and feet use 2,
    // the torso. A value of -1 means that the slot lists its own overlays.
    int copyIdx = -1;
};

/// Packed recipe text, slot packing version 3: slots, a colour table of the shared colours used,
/// the race and, for base recipes, neutral humanoid DNA.
std::string packedRecipe(const std::string& race, const std::vector<RecipeSlot>& slots,
                         const std::map<std::string, OverlaySpec>& overlays, bool withDna,
                         const std::string& type) {
    // Filled while the slots are packed below, so the recipe can only be put together after that
    // loop.
    Json colors = Json::array();
    std::map<std::string, int> colorIndex;
    // Returns the position of an overlay's colour in the table and adds the colour on first use.
    // The male base recipe gets Eyes 0, Skin 1, Hair 2 and Underwear 3; the torso's skin finds 1
    // again. Overlays without a shared colour get -1, and an unknown overlay name makes at()
    // throw.
    auto colorOf = [&](const std::string& overlay) {
        const std::string name = overlays.at(overlay).sharedColor;
        if (name.empty()) return -1;
        if (!colorIndex.count(name)) {
            // The size before the insertion is the position that the entry pushed below will have.
            colorIndex[name] = static_cast<int>(colors.size());
            // Brows and lashes start dark; an avatar that never sets them should not show white bands.
            const bool dark = name == "Eyebrow" || name == "Eyelash";
            // Three channels of eight numbers each. The dark tint goes into the first channel; the
            // other two stay at their plain values for every colour.
            Json c = Json::array();
            for (int ch = 0; ch < 3; ++ch)
                if (ch == 0 && dark)
                    c.insert(c.end(), {70, 48, 36, 255, 0, 0, 0, 0});
                else
                    c.insert(c.end(), {255, 255, 255, 255, 0, 0, 0, 0});
            colors.push_back({{"name", name}, {"colors", c}});
        }
        return colorIndex[name];
    };
    Json packed = Json::array();
    for (const RecipeSlot& s : slots) {
        Json entry = {{"id", s.slot}, {"scale", 100}, {"copyIdx", s.copyIdx}};
        // A slot that shares a list is written without an "overlays" entry, and names given for it
        // are ignored.
        if (s.copyIdx < 0) {
            Json list = Json::array();
            for (const auto& o : s.overlays)
                list.push_back({{"id", o}, {"colorIdx", colorOf(o)}, {"rect", {0, 0, 0, 0}}});
            entry["overlays"] = list;
        }
        packed.push_back(entry);
    }
    // Stays an empty array for wardrobe items, which do not carry DNA.
    Json dna = Json::array();
    if (withDna) {
        // The values are bytes, and 128 is the nearest to one half: 128 / 255 is about 0.502. An
        // object keyed by name keeps the values independent of their order.
        Json bytes = Json::object();
        for (const char* n : {"height",
                              "headSize",
                              "headWidth",
                              "neckThickness",
                              "armLength",
                              "forearmLength",
                              "armWidth",
                              "forearmWidth",
                              "handsSize",
                              "feetSize",
                              "legSeparation",
                              "upperMuscle",
                              "lowerMuscle",
                              "upperWeight",
                              "lowerWeight",
                              "legsSize",
                              "belly",
                              "waist",
                              "gluteusSize",
                              "earsSize",
                              "earsPosition",
                              "earsRotation",
                              "noseSize",
                              "noseCurve",
                              "noseWidth",
                              "noseInclination",
                              "nosePosition",
                              "nosePronounced",
                              "noseFlatten",
                              "chinSize",
                              "chinPronounced",
                              "chinPosition",
                              "mandibleSize",
                              "jawsSize",
                              "jawsPosition",
                              "cheekSize",
                              "cheekPosition",
                              "lowCheekPronounced",
                              "lowCheekPosition",
                              "foreheadSize",
                              "foreheadPosition",
                              "lipsSize",
                              "mouthSize",
                              "eyeRotation",
                              "eyeSize",
                              "breastSize"})
            bytes[n] = 128;
        // FNV-1a of "ZELDnaHumanoid", the package's name hash.
        std::uint32_t h = 2166136261u;
        // Each character is mixed in before the multiplication, which is what makes it the 1a
        // variant. The unsigned product wraps at 32 bits as the hash expects, and the cast keeps a
        // signed char from spreading its sign bit.
        for (char c : std::string("ZELDnaHumanoid"))
            h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
        // The hash is stored as a signed number, so values in the upper half come out negative.
        // The DNA goes in as a string that itself holds JSON, and has to be parsed a second time
        // by a reader.
        dna.push_back({{"dnaType", "ZELDnaHumanoid"},
                       {"dnaTypeHash", static_cast<std::int32_t>(h)},
                       {"packedDna", bytes.dump()}});
    }
    Json recipe = {
        {"version", 3}, {"slotsV3", packed}, {"fColors", colors},       {"sharedColorCount", colors.size()},
        {"race", race}, {"packedDna", dna},  {"packedRecipeType", type}};
    // Dumped without indentation, as the result is placed as one string inside another JSON
    // record.
    return recipe.dump();
}

// Races of one list share body, wardrobe and DNA range. A new name here gets its own base recipe
// and race record, and is added to the compatible races of the others.
const std::vector<std::string> MaleRaces{"HumanMale", "HumanMaleDCS", "HumanMaleHighPoly"};
const std::vector<std::string> FemaleRaces{"HumanFemale", "HumanFemaleDCS", "HumanFemaleHighPoly"};

} // namespace

// Writes everything below the given folder, except for the clips, which go to a folder beside it.
// The maps of slots and overlays are filled as their files are written and serve the later
// lookups, so the sections cannot be swapped freely. Existing files are replaced, but files of
// entries dropped from the tables are not removed.
void writeHumanAssets(const fs::path& folder) {
    const RigPose rig = rigPose();
    // The clips are given world rotations by bone name, while the pose file below holds rotations
    // relative to the parent.
    std::map<std::string, Quaternion> boneWorldRotation;
    for (const Bone& b : rig.bones)
        boneWorldRotation[b.name] = frameRotation(b.frame);
    // Beside the avatar assets, whose folder holds only avatar asset records.
    writeLocomotionClips((folder / "..").lexically_normal() / "animations", boneWorldRotation);

    // The rig pose and its humanoid bone map.
    Json bones = Json::array();
    // Positions and rotations are relative to the parent and in the engine's own axes, not
    // mirrored as in the mesh files. Parents come before their children, as in the rig.
    for (size_t i = 0; i < rig.bones.size(); ++i)
        bones.push_back({{"name", rig.bones[i].name},
                         {"parent", rig.bones[i].parent},
                         {"position", vec(rig.localPos[i])},
                         {"rotation", quat(rig.localRot[i])},
                         {"scale", {1, 1, 1}}});
    Json human = Json::array();
    // Pairs a rig bone with its humanoid name. Many differ: Spine1 is the Chest and LeftArm the
    // LeftUpperArm. Adjust bones have no humanoid counterpart and are absent here.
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

    // Slots: a JSON record and its mesh.
    std::map<std::string, SlotSpec> slots;
    for (const SlotSpec& s : slotSpecs()) {
        // Kept for the overlay section, which needs the parts of each slot again.
        slots[s.name] = s;
        // A slot with bones of its own is written with a rig extended by them; the common rig
        // stays as it is for the other slots.
        writeSlotMesh(folder / "meshes" / (s.name + ".glb"), s, s.bones.empty() ? rig : rigPose(s.bones));
        writeJson(folder / "slots" / (s.name + ".json"), {{"type", "SlotDataAsset"},
                                                          {"slotName", s.name},
                                                          {"meshFile", "meshes/" + s.name + ".glb"},
                                                          {"materialName", "ZELDefault"}});
    }

    // Overlays: a JSON record and a texture painted over the parts of its slot.
    std::map<std::string, OverlaySpec> overlays;
    for (const OverlaySpec& o : overlaySpecs()) {
        overlays[o.name] = o;
        // at() throws for an overlay whose slot does not exist, before a texture is written for
        // it.
        writeOverlayTexture(folder / "textures" / (o.name + ".png"), o, slots.at(o.slot));
        // Computed in the same way as in writeOverlayTexture, so the rectangle covers the whole
        // picture: 96 by 96 for FemaleBody01.
        const int size = textureSize(layoutOf(slots.at(o.slot)).size());
        // Three channels that change nothing: the mask is all ones and the additive part all
        // zeros.
        Json white = Json::array(), empty = Json::array();
        for (int c = 0; c < 3; ++c) {
            white.push_back({1, 1, 1, 1});
            empty.push_back({0, 0, 0, 0});
        }
        writeJson(folder / "overlays" / (o.name + ".json"),
                  {{"type", "OverlayDataAsset"},
                   {"overlayName", o.name},
                   {"overlayType", o.type},
                   {"textureList", {"textures/" + o.name + ".png"}},
                   {"rect", {0, 0, size, size}},
                   {"colorData",
                    {{"name", o.sharedColor}, {"channelMask", white}, {"channelAdditiveMask", empty}}}});
    }

    // Base recipes, DNA ranges and races.
    for (bool female : {false, true}) {
        const std::string sex = female ? "Female" : "Male";
        // The positions matter: the torso must stay at index 2, because hands, legs and feet point
        // to it. A slot inserted before it would make them share the wrong overlays.
        const std::vector<RecipeSlot> base = {
            {sex + "Eyes", {"EyeOverlay", "EyeOverlayAdjust"}},
            {sex + "Face", {sex + "Head01", female ? "FemaleEyebrow01" : "MaleEyebrow01"}},
            {sex + "Torso", {sex + "Body01", sex + "Underwear01"}},
            {sex + "Hands", {}, 2},
            {sex + "InnerMouth", {"InnerMouth"}},
            {sex + "Legs", {}, 2},
            {sex + "Feet", {}, 2},
        };
        // The recipes of one sex differ in name and race only. The file name has to stay the race
        // followed by Base, as the race record refers to it that way.
        for (const auto& race : female ? FemaleRaces : MaleRaces) {
            writeJson(folder / "recipes/base" / (race + "Base.json"),
                      {{"type", "ZELTextRecipe"},
                       {"name", race + "Base"},
                       {"recipeType", "Standard"},
                       {"recipeString", packedRecipe(race, base, overlays, true, "Standard")}});
        }
        // Four lists in parallel: entry i of each belongs to the same DNA name. The named values
        // all centre on 0.5, the neutral value.
        Json names = Json::array(), means = Json::array(), devs = Json::array(), spreads = Json::array();
        for (const char* n :
             {"height", "headSize", "upperMuscle", "upperWeight", "lowerWeight", "belly", "breastSize"}) {
            names.push_back(n);
            means.push_back(0.5f);
            devs.push_back(0.1f);
            spreads.push_back(0.3f);
        }
        writeJson(folder / "dnaranges" / ("Human" + sex + "DNARange.json"),
                  {{"type", "DNARangeAsset"},
                   {"name", "Human" + sex + "DNARange"},
                   {"dnaConverterName", "Human" + sex + "DNAConverter"},
                   {"names", names},
                   {"means", means},
                   {"deviations", devs},
                   {"spreads", spreads}});
        const auto& races = female ? FemaleRaces : MaleRaces;
        for (const auto& race : races) {
            // Lists the other races of the same sex; a race does not name itself.
            Json cross = Json::array();
            for (const auto& other : races)
                if (other != race) cross.push_back(other);
            // The strings in this record point to other outputs: the base recipe, the rig pose,
            // the DNA range and four wardrobe recipes. Renaming one of those means changing it
            // here as well, since nothing checks these names while writing.
            writeJson(folder / "races" / (race + ".json"),
                      {{"type", "RaceData"},
                       {"raceName", race},
                       {"baseRaceRecipe", race + "Base"},
                       {"wardrobeSlots", {"Hair", "Chest", "Legs", "Feet"}},
                       {"TPose", "HumanRig"},
                       {"zelTarget", "Humanoid"},
                       {"dnaRanges", {"Human" + sex + "DNARange"}},
                       {"raceHeight", 2.0},
                       {"raceRadius", 0.25},
                       {"raceMass", 50.0},
                       {"dnaConverterList",
                        {{{"type", "Human" + sex + "DNAConverterBehaviour"},
                          {"name", "Human" + sex + "DNAConverter"},
                          {"DisplayValue", "Human " + sex}}}},
                       {"crossCompatibleRaces", cross},
                       {"defaultWardrobe",
                        female ? Json{"FemaleHairLong", "FemaleTshirt1", "FemaleJeans1", "FemaleShoes1"}
                               : Json{"MaleHairShort", "MaleTshirt1", "MaleJeans1", "MaleShoes1"}}});
        }
    }

    // Wardrobe recipes: several per slot for each sex.
    struct Wardrobe {
        const char* name;
        const char* slot;
        const char* display;
        bool female;
        // What the item adds: its slots with their overlays. Overlay names must be in the overlay
        // table, or packing throws.
        std::vector<RecipeSlot> slots;
    };
    // There are two kinds of items. Some bring a mesh, such as MaleTshirt1 with its own slot.
    // Others paint on the body, such as MaleShirt1, which lists the torso with its skin first and
    // the shirt over it. The female long hair brings two slots, the second being the ponytail with
    // its own bones.
    const Wardrobe wardrobe[] = {
        {"MaleHairShort", "Hair", "Short hair", false, {{"MaleShortHair01", {"MaleShortHair01"}}}},
        {"MaleHairLong", "Hair", "Long hair", false, {{"MaleLongHair01", {"MaleLongHair01"}}}},
        {"MaleShirt1", "Chest", "Shirt", false, {{"MaleTorso", {"MaleBody01", "MaleShirt01"}}}},
        {"MaleTshirt1", "Chest", "T-shirt", false, {{"MaleTshirt01", {"MaleTshirt01"}}}},
        {"MaleJeans1", "Legs", "Jeans", false, {{"MaleJeans01", {"MaleJeans01"}}}},
        {"MaleUnderwear1", "Legs", "Shorts", false, {{"MaleLegs", {"MaleUnderwear01"}}}},
        {"MaleShoes1", "Feet", "Shoes", false, {{"MaleShoes01", {"MaleShoes01"}}}},
        {"MaleBoots1", "Feet", "Boots", false, {{"MaleShoes01", {"MaleBoots01"}}}},
        {"FemaleHairShort", "Hair", "Short hair", true, {{"FemaleShortHair01", {"FemaleShortHair01"}}}},
        {"FemaleHairLong",
         "Hair",
         "Long hair",
         true,
         {{"FemaleLongHair01", {"FemaleLongHair01"}},
          {"FemaleLongHair01_Module", {"FemaleLongHair01_Module"}}}},
        {"FemaleShirt1", "Chest", "Shirt", true, {{"FemaleTorso", {"FemaleBody01", "FemaleShirt01"}}}},
        {"FemaleShirt2", "Chest", "Blouse", true, {{"FemaleTorso", {"FemaleBody01", "FemaleShirt02"}}}},
        {"FemaleTshirt1", "Chest", "T-shirt", true, {{"FemaleTshirt01", {"FemaleTshirt01"}}}},
        {"FemaleJeans1", "Legs", "Jeans", true, {{"FemaleTorso", {"FemaleBody01", "FemaleJeans01"}}}},
        {"FemaleUnderwear1",
         "Legs",
         "Shorts",
         true,
         {{"FemaleTorso", {"FemaleBody01", "FemaleUnderwear01"}}}},
        {"FemaleShoes1", "Feet", "Shoes", true, {{"FemaleShoes01", {"FemaleShoes01"}}}},
        {"FemaleSandals1", "Feet", "Sandals", true, {{"FemaleShoes01", {"FemaleSandals01"}}}},
    };
    for (const Wardrobe& w : wardrobe) {
        const auto& races = w.female ? FemaleRaces : MaleRaces;
        Json hides = Json::array();
        // Shoes and sandals hide the bare feet, whose mesh would otherwise share the space with
        // them. Items for other places get an empty list.
        if (std::string(w.slot) == "Feet") hides.push_back(w.female ? "FemaleFeet" : "MaleFeet");
        // An item fits several races, so they are listed beside the recipe. The packed text goes
        // without DNA, because the wearer's own values shape the body.
        writeJson(folder / "recipes/wardrobe" / (std::string(w.name) + ".json"),
                  {{"type", "ZELWardrobeRecipe"},
                   {"name", w.name},
                   {"recipeType", "WardrobeItem"},
                   {"wardrobeSlot", w.slot},
                   {"DisplayValue", w.display},
                   {"compatibleRaces", races},
                   {"Hides", hides},
                   {"recipeString", packedRecipe("", w.slots, overlays, false, "WardrobeItem")}});
    }

    // Skin and hair colour tables.
    auto table = [&](const std::string& name, const std::string& shared,
                     const std::vector<engine::Color>& colors) {
        // Builds one colour table. The entries are named by the shared colour and a number
        // starting at 1, so the first skin colour is Skin1.
        Json list = Json::array();
        int i = 0;
        for (const engine::Color& c : colors) {
            // The listed colour goes into the first channel with alpha fixed at 1, whatever alpha
            // the colour has. The other two masks stay white, and the third channel also gets a
            // small additive part that is the same for all entries.
            list.push_back({{"name", shared + std::to_string(++i)},
                            {"channelMask", {{c.r, c.g, c.b, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
                            {"channelAdditiveMask", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0.05, 0.05, 0.05, 0.1}}}});
        }
        writeJson(folder / "colors" / (name + ".json"), {{"type", "SharedColorTable"},
                                                         {"name", name},
                                                         {"channelCount", 3},
                                                         {"sharedColorName", shared},
                                                         {"colors", list}});
    };
    // From light to dark. The names come from the position, so inserting a colour renumbers those
    // after it.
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
    // Running can start from any state, while leaving it depends on isWalking: with walking still
    // set, Run goes straight to Walk without passing through Idle. The two conditions for leaving
    // Run exclude each other, so one exit applies at a time. The clip file lies in the folder
    // beside the avatar assets that the first step of this function fills.
    writeJson(folder / "animators/Locomotion.json", {{"type", "AnimatorControllerAsset"},
                                                     {"name", "Locomotion"},
                                                     {"clipFile", "animations/HumanLocomotion.json"},
                                                     {"controller", locomotion}});
}

} // namespace assetgen
