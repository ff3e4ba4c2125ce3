/*
 * Checks painters by sampling them, either directly at a single surface point or through a bake
 * onto an ellipsoid whose texels are then averaged. Each test starts from a fresh human rig, and
 * some move or erase bones before asking for a painter, to show that the painted features follow
 * the rig. Expectations compare alpha and albedo with wide margins instead of exact colours, so
 * small changes of shading pass while a misplaced feature does not.
 */
#include "tools/assetgen/Paint.h"

#include "tests/tools/assetgen/PaintFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace assetgen {
namespace {

using engine::Vector3;
using testing::ellipsoid;
using testing::humanRig;

/// A point on the front of the head stand-in (an ellipsoid around HeadAdjust) at (x, y).
PaintPoint onFace(float x, float y) {
    // The centre repeats HeadAdjust's position in humanRig(), so the two have to change together.
    const Vector3 c{0, 1.8f, 0}, r{0.085f, 0.115f, 0.105f};
    const float dx = x / r.x, dy = (y - c.y) / r.y;
    // Solves the ellipsoid equation for the front half's z. For (0, 1.86), dy = 0.06 / 0.115 =
    // 0.52 and z = 0.105 * 0.85 = 0.09. Points outside the outline would give a negative root
    // argument; the clamp puts them at z = 0 instead of yielding NaN.
    const float z = r.z * std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
    const Vector3 p{x, y, z};
    return {p, Vector3{x / (r.x * r.x), (y - c.y) / (r.y * r.y), z / (r.z * r.z)}.normalized(), 0.001f};
}

PaintPoint at(Vector3 p, Vector3 n) {
    return {p, n.normalized(), 0.001f};
}

TEST(Paint, EveryOverlayOfTheAvatarAssetsHasAPainter) {
    const std::vector<std::string> names = paintedOverlays();
    const std::set<std::string> known(names.begin(), names.end());
    int seen = 0;
    // The path is relative, so the test has to run from the folder that holds assets; a missing
    // folder makes the iterator throw.
    for (const auto& f : std::filesystem::directory_iterator("assets/avatar/overlays")) {
        if (f.path().extension() != ".json") continue;
        EXPECT_TRUE(known.count(f.path().stem().string())) << f.path().stem().string();
        ++seen;
    }
    // Without a lower bound, a folder with no records would pass the loop above unchecked.
    EXPECT_GT(seen, 30);
    const PaintContext rig = humanRig();
    // The other direction: each name the library lists must yield a painter from the full rig,
    // including names that have no record in the folder.
    for (const std::string& name : names) {
        EXPECT_NO_THROW(painterFor(name, rig)) << name;
        EXPECT_GE(textureSizeFor(name), 256) << name;
    }
}

TEST(Paint, UnknownOverlaysAndMissingBonesAreNamed) {
    const PaintContext rig = humanRig();
    EXPECT_THROW(painterFor("NoSuchOverlay", rig), std::invalid_argument);
    PaintContext noEyes = rig;
    // Bones are looked up while the painter is being made, so the exception comes from painterFor
    // itself, before any point is painted. The message has to carry the bone's name.
    noEyes.bones.erase("LeftEye");
    try {
        painterFor("EyeOverlay", noEyes);
        FAIL() << "a painter was made without its bone";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("LeftEye"), std::string::npos);
    }
}

/// The alpha-weighted centre of a bake's texels, in uv.
engine::Vector2 alphaCentre(const BakedTexture& t) {
    double su = 0, sv = 0, sw = 0;
    for (int y = 0; y < t.size; ++y)
        for (int x = 0; x < t.size; ++x) {
            if (t.texel(x, y) != Texel::Painted) continue;
            const double a = t.albedoAt(x, y)[3];
            // Half a texel is added to measure from texel centres: a symmetrical spot on a
            // 256-texel bake then averages to exactly 0.5 instead of 0.498.
            su += a * (x + 0.5), sv += a * (y + 0.5), sw += a;
        }
    // A bake with no visible paint leaves sw at 0 and returns NaN, which fails the EXPECT_NEAR
    // checks of the callers.
    return {static_cast<float>(su / sw / t.size), static_cast<float>(sv / sw / t.size)};
}

TEST(Paint, TheIrisSitsWhereTheEyeBoneLooksOut) {
    PaintContext rig = humanRig();
    const Vector3 eye = rig.bone("LeftEye");
    constexpr float Radius = 0.014f;
    const BakeMesh ball = ellipsoid(eye, {Radius, Radius, Radius}, {}, 32, 64);
    // The ellipsoid's uv puts the front (+z) at (0.5, 0.5).
    const engine::Vector2 centred = alphaCentre(bake(ball, 256, painterFor("EyeOverlayAdjust", rig)));
    EXPECT_NEAR(centred.x, 0.5f, 0.01f);
    EXPECT_NEAR(centred.y, 0.5f, 0.01f);
    // Raise the bone by half the radius: the iris follows it up the ball.
    rig.bones["LeftEye"] = eye + Vector3{0, Radius * 0.5f, 0};
    // The right bone rises as well, keeping the pair level, although the ball stands only at the
    // left eye.
    rig.bones["RightEye"] = rig.bone("RightEye") + Vector3{0, Radius * 0.5f, 0};
    const engine::Vector2 raised = alphaCentre(bake(ball, 256, painterFor("EyeOverlayAdjust", rig)));
    EXPECT_NEAR(raised.x, 0.5f, 0.01f);
    // The ball itself has not moved, so a rise of half the radius is a latitude of asin(0.5), or
    // 30 degrees. Since v runs 180 degrees from the top pole, the iris moves up by 30 / 180 to v =
    // 0.333.
    EXPECT_NEAR(raised.y, 0.5f - std::asin(0.5f) / 3.14159265f, 0.03f);
}

TEST(Paint, TheEyeColourTintsTheIrisAndLeavesTheScleraWhite) {
    const PaintContext rig = humanRig();
    const Vector3 eye = rig.bone("RightEye");
    const Painter whole = painterFor("EyeOverlay", rig), iris = painterFor("EyeOverlayAdjust", rig);
    // About 4 mm off the axis, so the sample falls on the coloured ring and not in the pupil,
    // which the last check reads at the exact front.
    const PaintPoint front = at(eye + Vector3{0.004f, 0.002f, 0.013f}, {0.3f, 0.15f, 1});
    const PaintPoint side = at(eye + Vector3{0.014f, 0, 0}, {1, 0, 0});
    EXPECT_GT(iris(front).albedo.a, 0.99f);
    EXPECT_LT(iris(side).albedo.a, 0.01f);
    EXPECT_GT(iris(front).albedo.r, 0.5f); // light, so that a tint shows
    const auto sclera = whole(side).albedo;
    EXPECT_GT(std::min({sclera.r, sclera.g, sclera.b}), 0.75f);
    // The pupil stays dark whatever the tint.
    EXPECT_LT(iris(at(eye + Vector3{0, 0, 0.014f}, {0, 0, 1})).albedo.r, 0.1f);
}

TEST(Paint, SkinIsNearWhiteAndNeutralSoThatTheSkinColourTintsIt) {
    const PaintContext rig = humanRig();
    for (const char* name :
         {"MaleBody01", "MaleBody02", "FemaleBody01", "FemaleBody02", "MaleHead01", "FemaleHead01"}) {
        const BakedTexture t =
            bake(ellipsoid({0, 1.3f, 0}, {0.17f, 0.33f, 0.12f}), 128, painterFor(name, rig));
        double sum[3] = {}, n = 0;
        // Only painted texels count towards the mean; the others would pull it towards whatever
        // the bake leaves in them.
        for (int i = 0; i < t.size * t.size; ++i)
            if (t.texels[static_cast<size_t>(i)] == Texel::Painted) {
                for (int c = 0; c < 3; ++c)
                    sum[c] += t.albedo[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] / 255.0;
                ++n;
            }
        const double r = sum[0] / n, g = sum[1] / n, b = sum[2] / n;
        // The darkest channel bounds the brightness, and red minus blue bounds the warmth. A mean
        // of (0.90, 0.87, 0.84) passes both, with a difference of 0.06.
        EXPECT_GT(std::min({r, g, b}), 0.78) << name;
        EXPECT_LT(r - b, 0.08) << name;
    }
}

TEST(Paint, TheLipsFollowTheLipBones) {
    PaintContext rig = humanRig();
    auto redness = [](const Painter& p, float y) {
        const auto c = p(onFace(0, y)).albedo;
        return c.r - c.g;
    };
    // With the rig's heights this is (1.745 + 1.728) / 2 + 0.004 = 1.7405, just above the line
    // between the lips.
    const float lipY = 0.5f * (rig.bone("LipsSuperiorAdjust").y + rig.bone("LipsInferiorAdjust").y) + 0.004f;
    const Painter face = painterFor("FemaleHead01", rig);
    EXPECT_GT(redness(face, lipY), redness(face, lipY + 0.03f) + 0.1f);
    // Lower every mouth bone by 2 cm: the lips go with them.
    for (const char* b : {"LipsSuperiorAdjust", "LipsInferiorAdjust", "LeftLipsAdjust", "RightLipsAdjust"})
        rig.bones[b] = rig.bone(b) - Vector3{0, 0.02f, 0};
    // Made anew because `face` was built from the bones' earlier positions. lipY keeps its old
    // value, so the red is now expected at 1.7205 and plain skin at 1.7405, where the lips were
    // before.
    const Painter lowered = painterFor("FemaleHead01", rig);
    EXPECT_GT(redness(lowered, lipY - 0.02f), redness(lowered, lipY) + 0.1f);
}

/// Overlays of their own mesh fill it; cut-outs cover only their area.
TEST(Paint, CoverageOfEachOverlayIsWhereItBelongs) {
    const PaintContext rig = humanRig();
    struct Case {
        const char* overlay;
        PaintPoint point;
        bool covered;
    };
    const PaintPoint forehead = onFace(0, 1.86f), chin = onFace(0, 1.7f), cheek = onFace(-0.05f, 1.78f);
    const PaintPoint crown = at({0, 1.9f, -0.04f}, {0, 1, -0.3f}),
                     backOfHead = at({0, 1.8f, -0.11f}, {0, 0, -1});
    const PaintPoint eyeLevel = at({0.02f, 1.82f, 0.11f}, {0, 0, 1});
    const PaintPoint thigh = at({-0.1f, 0.78f, 0.08f}, {0, 0, 1}), chest = at({0, 1.44f, 0.11f}, {0, 0, 1});
    const PaintPoint hand = at({-0.8f, 1.57f, 0}, {0, 1, 0}), hipFront = at({0.05f, 1.0f, 0.11f}, {0, 0, 1});
    // The first point lies 3 cm behind the ponytail's bones at about the middle one's height; the
    // second is 23 cm below the last bone, Ponytail03 at 1.43.
    const PaintPoint ponytail = at({0, 1.58f, -0.18f}, {0, 0, -1}),
                     pastTheTips = at({0, 1.2f, -0.16f}, {0, 0, -1});
    const PaintPoint sole = at({-0.1f, 0.005f, 0.05f}, {0, -1, 0}),
                     instep = at({-0.1f, 0.07f, 0.06f}, {0, 1, 0.4f});
    // Most cut-outs have a point inside their area and one outside. MaleJeans01 on the chest and
    // MaleTshirt01 on the hand are expected to be covered, although the garment would not reach
    // there on a body: that tells an overlay filling its own mesh from a cut-out such as
    // FemaleJeans01, which must be clear on the chest.
    const Case cases[] = {
        {"FemaleLongHair01_Module", ponytail, true},
        {"FemaleLongHair01_Module", pastTheTips, false},
        {"MaleBeard03", chin, true},
        {"MaleBeard03", forehead, false},
        {"MaleBeard02", cheek, false},
        {"MaleHair01", crown, true},
        {"MaleHair01", cheek, false},
        {"MaleHair01", forehead, false},
        {"FemaleLongHair01", backOfHead, true},
        {"FemaleLongHair01", eyeLevel, false},
        {"MaleShortHair01", crown, true},
        {"MaleShortHair01", eyeLevel, false},
        {"FemaleJeans01", thigh, true},
        {"FemaleJeans01", chest, false},
        {"MaleShirt01", chest, true},
        {"MaleShirt01", hand, false},
        {"MaleShirt01", thigh, false},
        {"MaleUnderwear01", hipFront, true},
        {"MaleUnderwear01", chest, false},
        {"FemaleSandals01", sole, true},
        {"FemaleSandals01", instep, false},
        {"FemaleEyebrow01", forehead, false},
        {"MaleJeans01", chest, true},
        {"MaleTshirt01", hand, true},
        {"MaleHead01", chin, true},
        {"InnerMouth", cheek, true},
    };
    for (const Case& c : cases) {
        // An alpha between 0.1 and 0.9 fails either way, so sample points must keep clear of soft
        // edges.
        const float alpha = painterFor(c.overlay, rig)(c.point).albedo.a;
        if (c.covered)
            EXPECT_GT(alpha, 0.9f) << c.overlay;
        else
            EXPECT_LT(alpha, 0.1f) << c.overlay;
    }
}

// The men's briefs end at one level all round the thigh: front, back, inside and outside, on the
// body's part above the thigh and on the thigh's alike, so the hem is a clean line and reaches
// the legs' slot below the torso's cut.
TEST(Paint, TheMensBriefsEndAtOneLevelAllRoundTheThigh) {
    const PaintContext rig = humanRig();
    const Painter briefs = painterFor("MaleUnderwear01", rig);
    // The hem is at 1.05 - 0.2 = 0.85, so the rings below are sampled at heights 1.0, 0.9, 0.82
    // and 0.75: two above it and two below.
    const float thighX = rig.bone("LeftUpLeg").x, hem = rig.bone("Hips").y - 0.2f;
    for (const float above : {0.15f, 0.05f, -0.03f, -0.1f}) {
        // Quarter turns in radians: 0 is the front, 1.57 points to +x, the inside of the left
        // thigh, 3.14 is the back and 4.71 the outside.
        for (const float turn : {0.0f, 1.57f, 3.14f, 4.71f}) {
            SCOPED_TRACE(std::to_string(above) + " m above the hem, turned " + std::to_string(turn));
            const Vector3 out{std::sin(turn), 0, std::cos(turn)};
            const float alpha = briefs(at(Vector3{thighX, hem + above, 0} + out * 0.08f, out)).albedo.a;
            if (above > 0)
                EXPECT_GT(alpha, 0.9f);
            else
                EXPECT_LT(alpha, 0.1f);
        }
    }
}

TEST(Paint, BrowsLieOverTheEyesAlongTheBrowBones) {
    const PaintContext rig = humanRig();
    const Painter brow = painterFor("MaleEyebrow01", rig);
    const Vector3 middle = rig.bone("LeftEyebrowMiddleAdjust");
    float covered = 0;
    // The 20 samples are 0.5 mm apart and cover 9.5 mm from the middle bone towards the nose. The
    // highest alpha is kept, since a single sample could fall between two strands.
    for (int k = 0; k < 20; ++k) // strands leave gaps: look at a short run along the brow
        covered =
            std::max(covered, brow(onFace(middle.x + 0.0005f * static_cast<float>(k), middle.y)).albedo.a);
    EXPECT_GT(covered, 0.9f);
    // The brow must be thin: 15 mm above the bone is already clear, and so is the eye's height, 35
    // mm below it.
    EXPECT_LT(brow(onFace(middle.x, middle.y + 0.015f)).albedo.a, 0.05f);
    EXPECT_LT(brow(onFace(middle.x, rig.bone("LeftEye").y)).albedo.a, 0.05f);
}

} // namespace
} // namespace assetgen
