/*
 * Checks the light that a cube map sky gives off, the blurred reflection made from it, the
 * direction of each cube face texel and the sRGB conversion. The first two tests paint a cube with
 * one colour per face and ask a SkyLight built from it for results. The other two need no sky and
 * call the functions directly.
 */
#include "engine/render/SkyLight.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A cube map whose faces each have one colour (+x, -x, +y, -y, +z, -z).
Texture cube(const std::array<Color32, 6>& faces, int size = 16) {
    Texture t(size, size, Texture::Kind::Cube);
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                t.setPixel(x, y, faces[static_cast<size_t>(f)], f);
    return t;
}

} // namespace

TEST(SkyLight, AnEvenSkyLightsEveryDirectionWithItsOwnColour) {
    const Color32 grey{128, 64, 32, 255};
    for (bool linear : {false, true}) {
        const SkyLight light(cube({grey, grey, grey, grey, grey, grey}), linear);
        // The last two directions are not of unit length, and under an even sky that must make no
        // difference.
        for (Vector3 n : {Vector3(0, 1, 0), Vector3(0, -1, 0), Vector3(1, 1, 0), Vector3(0.3f, -0.2f, -1)}) {
            const Vector3 e = light.irradiance(n);
            // In linear mode the stored value has to be decoded before it is summed: 128 / 255 is
            // about 0.502 and decodes to about 0.216.
            const float r = linear ? srgbToLinear(128 / 255.0f) : 128 / 255.0f;
            const float b = linear ? srgbToLinear(32 / 255.0f) : 32 / 255.0f;
            EXPECT_NEAR(e.x, r, 0.01f) << linear;
            EXPECT_NEAR(e.z, b, 0.01f) << linear;
        }
    }
}

TEST(SkyLight, ABrightZenithLightsWhatFacesUpAndTheReflectionKeepsItOverhead) {
    const Color32 dark{0, 0, 0, 255}, bright{255, 255, 255, 255};
    const SkyLight light(cube({dark, dark, bright, dark, dark, dark}), false);
    const float up = light.irradiance({0, 1, 0}).x, side = light.irradiance({1, 0, 0}).x,
                down = light.irradiance({0, -1, 0}).x;
    EXPECT_GT(up, 0.4f);
    // A sideways normal has only half of the bright face in its hemisphere, and that at a grazing
    // angle. A downward one has none of it.
    EXPECT_GT(up, 2 * side);
    EXPECT_LT(down, 0.05f);
    const Texture& r = *light.reflection();
    ASSERT_EQ(r.kind(), Texture::Kind::Cube);
    const int c = SkyLight::ReflectionSize / 2;
    EXPECT_GT(r.getPixel(c, c, 2).r, 200) << "straight up";
    EXPECT_LT(r.getPixel(c, c, 3).r, 10) << "straight down";
    EXPECT_LT(r.getPixel(c, 0, 0).r, r.getPixel(c, c, 2).r) << "the blur fades towards the horizon";
}

TEST(SkyLight, TexelDirectionsFollowTheCubeFaceLayout) {
    // The top row of each side face looks up, the middle of each face along its axis.
    for (int f : {0, 1, 4, 5})
        EXPECT_GT(SkyLight::texelDirection(f, 8, 0.5f, 16).y, 0.9f) << f;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // On a face of 16 texels, 8 is the exact middle, on the border between two texels, so the axis
    // can be compared exactly.
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(SkyLight::texelDirection(f, 8, 8, 16), axes[f]) << f;
}

TEST(SkyLight, SrgbTransferRoundTrips) {
    // The sRGB curve is a straight line near black and a power curve above it; 0.002 tests the
    // straight part.
    for (float c : {0.0f, 0.002f, 0.2f, 0.5f, 1.0f})
        EXPECT_NEAR(linearToSrgb(srgbToLinear(c)), c, 1e-5f);
    EXPECT_NEAR(srgbToLinear(0.5f), 0.214f, 1e-3f);
}
