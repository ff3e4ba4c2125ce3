#include "tools/assetgen/SlotMeshes.h"

#include "engine/math/Mathf.h"

#include "tools/gltf/GltfBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

std::vector<Part> mirrored(const std::string& left, const std::string& right, Vector3 c, Vector3 r) {
    return {{left, c, r}, {right, {-c.x, c.y, c.z}, r}};
}

void add(std::vector<Part>& to, const std::vector<Part>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

std::vector<Part> torso(bool female, float grow) {
    const float w = female ? 0.88f : 1.0f;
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

std::vector<Part> legs(float grow) {
    std::vector<Part> p = mirrored("LeftUpLegAdjust", "RightUpLegAdjust", {-0.1f, 0.78f, 0},
                                   {0.075f + grow, 0.23f, 0.075f + grow});
    add(p, mirrored("LeftLegAdjust", "RightLegAdjust", {-0.1f, 0.32f, 0},
                    {0.052f + grow, 0.23f, 0.055f + grow}));
    if (grow > 0) add(p, {{"Hips", {0, 1.0f, 0}, {0.17f, 0.1f, 0.12f}}});
    return p;
}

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

} // namespace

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

const std::vector<Part>& layoutOf(const SlotSpec& slot) {
    return slot.layout.empty() ? slot.parts : slot.layout;
}

int textureSize(size_t n) {
    const int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    return std::max(64, 16 * g);
}

Cell cellOf(size_t k, size_t n) {
    const int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float size = 1.0f / g;
    return {static_cast<float>(k % g) * size, static_cast<float>(k / g) * size, size, 1.5f / textureSize(n)};
}

/// The cell of `part` in `slot`'s layout.
static Cell cellOf(const SlotSpec& slot, const Part& part) {
    const auto& layout = layoutOf(slot);
    for (size_t k = 0; k < layout.size(); ++k) {
        const Part& l = layout[k];
        if (l.bone == part.bone && l.center == part.center && l.radii == part.radii)
            return cellOf(k, layout.size());
    }
    throw std::runtime_error("slot " + slot.name + " has a part on " + part.bone +
                             " outside its texture layout");
}

void writeSlotMesh(const fs::path& file, const SlotSpec& slot, const RigPose& rig) {
    constexpr int Rings = 10, Segments = 16;
    std::vector<float> pos, nrm, uv, wts;
    std::vector<std::uint16_t> jnt;
    std::vector<std::uint32_t> idx;
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t k = 0; k < slot.parts.size(); ++k) {
        const Part& p = slot.parts[k];
        auto bone = rig.index.find(p.bone);
        if (bone == rig.index.end())
            throw std::runtime_error("slot " + slot.name + " uses unknown bone " + p.bone);
        const Cell cell = cellOf(slot, p);
        const auto base = static_cast<std::uint32_t>(pos.size() / 3);
        for (int r = 0; r <= Rings; ++r) {
            const float lat = static_cast<float>(r) / Rings; // 0 bottom, 1 top
            const float theta = (lat - 0.5f) * engine::Mathf::PI;
            for (int s = 0; s <= Segments; ++s) {
                const float lon = static_cast<float>(s) / Segments;
                const float phi = lon * 2.0f * engine::Mathf::PI;
                const Vector3 n{std::cos(theta) * std::sin(phi), std::sin(theta),
                                std::cos(theta) * std::cos(phi)};
                const Vector3 v = p.center + Vector3::scale(n, p.radii);
                const Vector3 vn = Vector3{n.x / p.radii.x, n.y / p.radii.y, n.z / p.radii.z}.normalized();
                // Mirror x into glTF's right-handed axes; flip v for glTF's top-left origin.
                const float pv[3] = {-v.x, v.y, v.z};
                const float nv[3] = {-vn.x, vn.y, vn.z};
                pos.insert(pos.end(), pv, pv + 3);
                nrm.insert(nrm.end(), nv, nv + 3);
                uv.push_back(cell.u(lon));
                uv.push_back(1.0f - cell.v(lat));
                const std::uint16_t j[4] = {static_cast<std::uint16_t>(bone->second), 0, 0, 0};
                jnt.insert(jnt.end(), j, j + 4);
                const float w[4] = {1, 0, 0, 0};
                wts.insert(wts.end(), w, w + 4);
                lo = Vector3::min(lo, {pv[0], pv[1], pv[2]});
                hi = Vector3::max(hi, {pv[0], pv[1], pv[2]});
            }
        }
        for (int r = 0; r < Rings; ++r)
            for (int s = 0; s < Segments; ++s) {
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
    m.accessors[static_cast<size_t>(aPos)].minValues = {lo.x, lo.y, lo.z};
    m.accessors[static_cast<size_t>(aPos)].maxValues = {hi.x, hi.y, hi.z};
    const int aNrm = g.addAccessor(nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC3);
    const int aUv = g.addAccessor(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                  TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC2);
    const int aJnt = g.addAccessor(jnt.data(), jnt.size() * 2, TINYGLTF_TARGET_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, nv, TINYGLTF_TYPE_VEC4);
    const int aWts = g.addAccessor(wts.data(), wts.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC4);
    const int aIdx = g.addAccessor(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER,
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, idx.size(), TINYGLTF_TYPE_SCALAR);

    // Inverse bind matrices, mirrored as S M S with S = diag(-1, 1, 1, 1).
    std::vector<float> ibm;
    for (const Matrix4x4& w : rig.world) {
        const Matrix4x4 inv = w.inverse();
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
    meshNode.mesh = 0;
    meshNode.skin = 0;
    m.nodes.push_back(meshNode);
    tinygltf::Skin skin;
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
    for (size_t i = 0; i < rig.bones.size(); ++i) {
        const std::string& parent = rig.bones[i].parent;
        if (!parent.empty()) m.nodes[rig.index.at(parent) + 1].children.push_back(static_cast<int>(i + 1));
    }
    tinygltf::Node root;
    root.name = "Root";
    root.children = {static_cast<int>(rig.index.at("Global") + 1)};
    m.nodes.push_back(root);
    skin.skeleton = static_cast<int>(m.nodes.size() - 1);
    skin.inverseBindMatrices = aIbm;
    skin.name = slot.name;
    m.skins.push_back(skin);
    tinygltf::Scene scene;
    scene.nodes = {0, static_cast<int>(m.nodes.size() - 1)};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    g.writeBinary(file);
}
} // namespace assetgen
