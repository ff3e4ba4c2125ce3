#include "tools/assetgen/BodyShape.h"
#include "tools/assetgen/Polygonise.h"
#include "tools/assetgen/SlotBuild.h"
#include "tools/assetgen/SlotMeshes.h"

#include <cmath>

namespace assetgen {

using engine::Vector3;

namespace {

constexpr int Kept = 0, CutAway = 1;

/// A garment: the surface of `shape` inside `box`, trimmed by `cuts` (each takes away what lies
/// inside it, with a clean hem along its border), at three levels of detail.
struct Garment {
    std::string name;
    Shape shape;
    Box box;
    std::vector<Region> cuts;
    size_t budget;
    int textureSize = 256;
};

SlotSpec makeGarment(const Garment& g, const Shape& body, const SkinModel& skinModel,
                     const std::vector<Bone>& ownBones = {}, const SkinModel* ownSkin = nullptr) {
    TriMesh mesh = polygonise(g.shape, g.box, 0.005f);
    relax(mesh, g.shape, 2);
    for (const Region& r : g.cuts)
        cut(mesh, r, Kept, CutAway);
    mesh = mesh.extract(Kept);
    const auto levels = decimateLevels(std::move(mesh), {{Kept, g.budget}});
    const TexturedSurface surface(levels, {Kept}, g.textureSize);
    const Shape& shape = g.shape;
    const NormalAt normal = [&shape](Vector3 p) { return shape.normal(p); };
    // Weighted like the skin under it.
    const SkinAt skin = ownSkin ? SkinAt([ownSkin](Vector3 p) { return ownSkin->at(p); })
                                : SkinAt([&](Vector3 p) { return skinModel.at(body.project(p)); });
    SlotSpec s;
    s.name = g.name;
    s.mesh.levels = slotLevels(levels, {Kept}, surface, normal, skin);
    s.mesh.bones = ownBones;
    s.textureGroup = g.name;
    s.textureSize = g.textureSize;
    return s;
}

Box box(Vector3 lo, Vector3 hi) {
    Box b;
    b.lo = lo;
    b.hi = hi;
    return b;
}

} // namespace

std::vector<SlotSpec> wardrobeSlots(bool female, const RigPose& baseRig) {
    const std::string sex = female ? "Female" : "Male";
    const Shape body = bodyShape(female);
    const SkinModel skinModel = SkinModel::human(female, baseRig);
    std::vector<SlotSpec> out;

    // T-shirt: over the jeans' waist, short sleeves, a round neck.
    Garment shirt{sex + "Tshirt01", body, box({-0.36f, 0.93f, -0.2f}, {0.36f, 1.7f, 0.2f}), {}, 1800};
    shirt.shape.setOffset(0.009f);
    shirt.cuts = {[](Vector3 p) { return p.y - 0.975f; }, [](Vector3 p) { return 0.31f - std::fabs(p.x); },
                  [](Vector3 p) { return 1.615f - p.y; },
                  [](Vector3 p) {
                      return (p - Vector3{0, 1.67f, 0.015f}).magnitude() - 0.092f;
                  }};
    out.push_back(makeGarment(shirt, body, skinModel));

    if (!female) {
        Garment jeans{"MaleJeans01", body, box({-0.3f, 0.08f, -0.2f}, {0.3f, 1.12f, 0.2f}), {}, 1500};
        jeans.shape.setOffset(0.005f);
        jeans.cuts = {[](Vector3 p) { return 1.07f - p.y; }, [](Vector3 p) { return p.y - 0.125f; }};
        out.push_back(makeGarment(jeans, body, skinModel));
    }

    // Shoes: the foot grown by a few millimetres on a flat sole, open above the ankle.
    Garment shoes{sex + "Shoes01", body, box({-0.18f, -0.03f, -0.1f}, {0.18f, 0.17f, 0.23f}), {}, 800};
    shoes.shape.addPair(
        Solid::capsule({0.1f, -0.002f, -0.045f}, {0.1f, -0.002f, 0.16f}, 0.01f, 0.01f, 0.03f));
    shoes.shape.addPair(Solid::ellipse({0.1f, 0.0f, 0.055f}, {0.052f, 0.01f, 0.125f}, 0.02f));
    shoes.shape.setOffset(0.006f);
    shoes.cuts = {[](Vector3 p) { return 0.135f - p.y; }};
    out.push_back(makeGarment(shoes, body, skinModel));

    // Hair: a cap over the skull, its hairline high in front and low at the back.
    const float hairline = 1.838f;
    Garment shortHair{sex + "ShortHair01",
                      skullShape(female),
                      box({-0.12f, 1.68f, -0.15f}, {0.12f, 1.96f, 0.14f}),
                      {},
                      800};
    shortHair.shape.setOffset(0.012f);
    shortHair.cuts = {[=](Vector3 p) { return p.y - (hairline + 0.5f * p.z); }};
    out.push_back(makeGarment(shortHair, body, skinModel));

    // Long hair: the cap and one mass falling behind the neck to the shoulder blades, open at
    // the face.
    Garment longHair{
        sex + "LongHair01", skullShape(female), box({-0.16f, 1.44f, -0.2f}, {0.16f, 1.97f, 0.14f}), {}, 1500};
    longHair.shape.add(Solid::ellipse({0, 1.68f, -0.125f}, {0.1f, 0.17f, 0.03f}, 0.04f));
    longHair.shape.setOffset(0.012f);
    // Nothing of the hair may sink into the skin: what would is cut away along a clean line.
    const Region offTheSkin = [&body](Vector3 p) { return body.distance(p) - 0.004f; };
    longHair.cuts = {offTheSkin, [](Vector3 p) { return std::max(-p.z - 0.005f, p.y - 1.88f); },
                     [](Vector3 p) { return p.y - 1.52f; }};
    out.push_back(makeGarment(longHair, body, skinModel));

    if (female) {
        // The ponytail hangs from its own chain of bones, so that it can sway.
        const std::vector<Bone> bones = {{"Ponytail01", "Head", {0, 1.75f, -0.125f}, Up},
                                         {"Ponytail02", "Ponytail01", {0, 1.62f, -0.145f}, Up},
                                         {"Ponytail03", "Ponytail02", {0, 1.49f, -0.15f}, Up}};
        const RigPose rig = rigPose(bones);
        Garment tail{"FemaleLongHair01_Module",
                     Shape{},
                     box({-0.06f, 1.3f, -0.24f}, {0.06f, 1.82f, -0.06f}),
                     {offTheSkin},
                     400,
                     128};
        tail.shape.add(Solid::capsule({0, 1.76f, -0.12f}, {0, 1.62f, -0.152f}, 0.026f, 0.03f, 0));
        tail.shape.add(Solid::capsule({0, 1.62f, -0.152f}, {0, 1.49f, -0.162f}, 0.03f, 0.022f, 0.02f));
        tail.shape.add(Solid::capsule({0, 1.49f, -0.162f}, {0, 1.37f, -0.165f}, 0.022f, 0.006f, 0.02f));
        const SkinModel tailSkin({{"Head", {0, 1.8f, -0.1f}, {0, 1.76f, -0.12f}, 0.03f, 0.01f},
                                  {"Ponytail01", {0, 1.75f, -0.125f}, {0, 1.62f, -0.145f}, 0.04f, 0.03f},
                                  {"Ponytail02", {0, 1.62f, -0.145f}, {0, 1.49f, -0.15f}, 0.04f, 0.03f},
                                  {"Ponytail03", {0, 1.49f, -0.15f}, {0, 1.3f, -0.16f}, 0.04f, 0.03f}},
                                 {}, rig);
        out.push_back(makeGarment(tail, body, skinModel, bones, &tailSkin));
    }
    return out;
}

} // namespace assetgen
