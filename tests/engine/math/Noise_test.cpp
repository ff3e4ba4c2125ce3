#include "engine/math/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

// Textures and rock meshes are made from these numbers: a change to the hash or the blend shows
// here before it shows as different pictures.
TEST(Noise, HashAndValueGiveThePinnedNumbers) {
    struct HashCase {
        int x, y, z;
        std::uint32_t seed;
        float expected;
    } hashes[] = {
        {0, 0, 0, 0, 0.0f}, {1, 2, 3, 7, 0.5806847f}, {-5, 9, -2, 42, 0.5490476f}, {1, 2, 3, 8, 0.09542448f}};
    for (const auto& c : hashes)
        EXPECT_FLOAT_EQ(noise::hash(c.x, c.y, c.z, c.seed), c.expected) << c.x << "," << c.y << "," << c.z;

    struct ValueCase {
        Vector3 p;
        std::uint32_t seed;
        float expected;
    } values[] = {{{0.5f, 0.25f, 0.75f}, 7, 0.5850799f}, {{-3.3f, 1.9f, 12.1f}, 1, 0.1320512f}};
    for (const auto& c : values)
        EXPECT_FLOAT_EQ(noise::value(c.p, c.seed), c.expected) << c.p.x;
    // On a lattice point the blend is that point's hash alone.
    EXPECT_FLOAT_EQ(noise::value({2, 3, 4}, 7), noise::hash(2, 3, 4, 7));
    EXPECT_FLOAT_EQ(noise::fbm({0.3f, 0.6f, 0.9f}, 7), 0.4990956f);
}

TEST(Noise, FractalNoiseStaysInTheUnitRangeAndUsesIt) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 p{static_cast<float>(i) * 0.173f, static_cast<float>(i % 37) * 0.61f - 9,
                        static_cast<float>(i % 11) * -1.37f};
        const float v = noise::fbm(p, 3);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.4f); // not a constant: the octaves spread out
}

TEST(Noise, PeriodicNoiseRepeatsEveryPeriodAndTiledImagesWrap) {
    EXPECT_FLOAT_EQ(noise::periodic(1.25f, 2.5f, 4, 3), 0.4992625f);
    for (float x : {0.0f, 0.3f, 1.7f, 3.9f})
        for (float y : {0.0f, 2.25f, 3.5f}) {
            const float v = noise::periodic(x, y, 4, 3);
            EXPECT_NEAR(noise::periodic(x + 4, y, 4, 3), v, 1e-5f) << x << "," << y;
            EXPECT_NEAR(noise::periodic(x, y - 4, 4, 3), v, 1e-5f) << x << "," << y;
            EXPECT_NEAR(noise::periodic(x - 8, y + 12, 4, 3), v, 1e-5f) << x << "," << y;
        }
    // An image's column w is its column 0 again, and so on down its rows.
    const int w = 64, h = 32;
    for (int y = 0; y < h; y += 5) {
        EXPECT_FLOAT_EQ(noise::tiled(w, y, w, h, 4, 9), noise::tiled(0, y, w, h, 4, 9)) << y;
        EXPECT_FLOAT_EQ(noise::tiled(y, h, w, h, 4, 9), noise::tiled(y, 0, w, h, 4, 9)) << y;
    }
}
