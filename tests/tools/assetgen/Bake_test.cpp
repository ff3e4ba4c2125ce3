#include "tools/assetgen/Bake.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace assetgen {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

/// A square of two triangles in the plane z = 0 facing +z, covering uv [lo, hi]^2. `uRight` and
/// `vDown` say whether u grows with x and v with -y, so that mirrored charts can be made.
BakeMesh quad(float lo, float hi, bool uRight = true, bool vDown = true) {
    BakeMesh m;
    for (int k = 0; k < 4; ++k) {
        const float u = (k & 1) ? hi : lo, v = (k & 2) ? hi : lo;
        m.positions.push_back({uRight ? u : -u, vDown ? -v : v, 0});
        m.normals.push_back({0, 0, 1});
        m.uvs.push_back({u, v});
    }
    m.indices = {0, 1, 2, 1, 3, 2};
    computeTangents(m);
    return m;
}

Painter constant(Color c, float height = 0) {
    return [=](const PaintPoint&) { return SurfaceSample{c, height}; };
}

int count(const BakedTexture& t, Texel kind) {
    int n = 0;
    for (Texel k : t.texels)
        n += k == kind;
    return n;
}

TEST(Bake, FillsEveryTexelWhoseCentreTheTrianglesCoverAndNothingElse) {
    const BakedTexture t = bake(quad(0.25f, 0.75f), 64, constant({1, 0.5f, 0, 1}), {0, 2});
    ASSERT_EQ(t.size, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            ASSERT_EQ(t.texel(x, y), inside ? Texel::Painted : Texel::Background) << x << "," << y;
            if (inside) {
                EXPECT_EQ(t.albedoAt(x, y)[0], 255);
                EXPECT_EQ(t.albedoAt(x, y)[1], 128);
                EXPECT_EQ(t.albedoAt(x, y)[3], 255);
            } else {
                EXPECT_EQ(t.albedoAt(x, y)[3], 0);
            }
        }
}

TEST(Bake, DilationGrowsTheChartByItsRingAndLeavesTheRestBackground) {
    const BakedTexture t = bake(quad(0.25f, 0.75f), 64, constant({0.2f, 0.4f, 0.6f, 1}), {3, 2});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = std::max({16 - x, x - 47, 0}), dy = std::max({16 - y, y - 47, 0});
            const int ring = std::max(dx, dy);
            const Texel expected = ring == 0   ? Texel::Painted
                                   : ring <= 3 ? Texel::Dilated
                                               : Texel::Background;
            ASSERT_EQ(t.texel(x, y), expected) << x << "," << y;
            if (ring > 0 && ring <= 3) {
                // The ring carries the chart's own colour, so filtering at the border reads no background.
                EXPECT_EQ(t.albedoAt(x, y)[0], 51);
                EXPECT_EQ(t.albedoAt(x, y)[2], 153);
                EXPECT_EQ(t.albedoAt(x, y)[3], 255);
            }
            if (ring > 3) {
                EXPECT_EQ(t.albedoAt(x, y)[3], 0);
                EXPECT_EQ(t.normalAt(x, y)[2], 255);
            }
        }
    EXPECT_EQ(count(t, Texel::Dilated), 38 * 38 - 32 * 32);
}

TEST(Bake, TrianglesOfSeparateChartsEachFillTheirOwnTexels) {
    BakeMesh m = quad(0.0f, 0.25f);
    append(m, quad(0.5f, 1.0f));
    const BakedTexture t = bake(m, 32, constant(Color::white()), {0, 1});
    EXPECT_EQ(count(t, Texel::Painted), 8 * 8 + 16 * 16);
    EXPECT_EQ(t.texel(4, 4), Texel::Painted);
    EXPECT_EQ(t.texel(20, 20), Texel::Painted);
    EXPECT_EQ(t.texel(12, 12), Texel::Background);
}

TEST(Bake, ANormalMapOfConstantHeightIsFlat) {
    const BakedTexture t = bake(quad(0.1f, 0.9f), 32, constant(Color::white(), 0.01f), {0, 1});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (t.texel(x, y) == Texel::Painted) {
                ASSERT_EQ(t.normalAt(x, y)[0], 128);
                ASSERT_EQ(t.normalAt(x, y)[1], 128);
                ASSERT_EQ(t.normalAt(x, y)[2], 255);
            }
}

/// A height rising by one metre per metre along world x or y leans the normal 45 degrees away
/// from the rise; in tangent space that is along u (red) or up the image (green), whichever way
/// the chart lies on the surface.
TEST(Bake, ARampLeansTheNormalAgainstItsRiseInTangentSpace) {
    struct Case {
        bool uRight, vDown, alongX;
        int red, green;
    };
    constexpr int Low = 37, High = 218, Mid = 128; // 127.5 -/+ 127.5 sin 45
    const Case cases[] = {
        {true, true, true, Low, Mid},    // u along +x: rising along u tilts towards -u
        {true, true, false, Mid, Low},   // image up along +y: rising up the image tilts down it
        {false, true, true, High, Mid},  // u along -x: rising along x falls along u
        {true, false, false, Mid, High}, // image up along -y
    };
    for (const Case& c : cases) {
        const Painter ramp = [&](const PaintPoint& p) {
            return SurfaceSample{Color::white(), c.alongX ? p.position.x : p.position.y};
        };
        const BakedTexture t = bake(quad(0.2f, 0.8f, c.uRight, c.vDown), 32, ramp, {0, 1});
        const std::uint8_t* n = t.normalAt(16, 16);
        EXPECT_NEAR(n[0], c.red, 1) << c.uRight << c.vDown << c.alongX;
        EXPECT_NEAR(n[1], c.green, 1) << c.uRight << c.vDown << c.alongX;
        EXPECT_NEAR(n[2], 218, 1);
    }
}

TEST(Bake, TangentsPointAlongUAndTheirSignTurnsTheBitangentUpTheImage) {
    for (bool vDown : {true, false}) {
        const BakeMesh m = quad(0, 1, true, vDown);
        for (size_t i = 0; i < m.tangents.size(); ++i) {
            const auto t = m.tangents[i];
            EXPECT_NEAR(t.x, 1, 1e-5f);
            const Vector3 b = Vector3::cross(m.normals[i], {t.x, t.y, t.z}) * t.w;
            // Up the image is +y when v runs down with -y.
            EXPECT_NEAR(b.y, vDown ? 1 : -1, 1e-5f);
        }
    }
}

TEST(Bake, TheFootprintIsTheSurfaceLengthOfOneTexel) {
    float seen = 0;
    BakeMesh m = quad(0, 1);
    for (auto& p : m.positions)
        p = p * 2.0f; // two metres across 64 texels
    bake(m, 64,
         [&](const PaintPoint& p) {
             seen = p.footprint;
             return SurfaceSample{};
         },
         {0, 1});
    EXPECT_NEAR(seen, 2.0f / 64, 1e-4f);
}

TEST(Bake, RefusesMeshesWhoseArraysDisagree) {
    BakeMesh m = quad(0, 1);
    m.normals.pop_back();
    EXPECT_THROW(bake(m, 8, constant(Color::white())), std::invalid_argument);
    m = quad(0, 1);
    m.indices.push_back(9);
    EXPECT_THROW(bake(m, 8, constant(Color::white())), std::invalid_argument);
    m = quad(0, 1);
    m.indices.pop_back();
    EXPECT_THROW(bake(m, 8, constant(Color::white())), std::invalid_argument);
    EXPECT_THROW(bake(quad(0, 1), 0, constant(Color::white())), std::invalid_argument);
}

TEST(Bake, AMeshWithoutTangentsGetsThemComputed) {
    BakeMesh m = quad(0.2f, 0.8f);
    m.tangents.clear();
    const Painter ramp = [](const PaintPoint& p) { return SurfaceSample{Color::white(), p.position.x}; };
    EXPECT_NEAR(bake(m, 32, ramp, {0, 1}).normalAt(16, 16)[0], 37, 1);
}

/// The PNG's first row is texture row v = 0: a chart in the top-left quarter of uv space shows in
/// the top-left quarter of the file, and the normal map goes to its own file.
TEST(Bake, FilesHoldTheTexturesWithTheirFirstRowAtVZero) {
    const auto folder = std::filesystem::temp_directory_path() / "bake_test_files";
    std::filesystem::remove_all(folder);
    const BakeMesh m = quad(0.0f, 0.5f);
    bakeToFiles({{&m, 16, constant({1, 0, 0, 1}), folder / "a.png", folder / "n.png"},
                 {&m, 8, constant({0, 1, 0, 1}), folder / "b.png", {}}},
                {0, 2});
    int w = 0, h = 0, n = 0;
    stbi_uc* a = stbi_load((folder / "a.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(a[3], 255);                    // top-left: painted
    EXPECT_EQ(a[(15 * 16 + 15) * 4 + 3], 0); // bottom-right: background
    EXPECT_EQ(a[(2 * 16 + 2) * 4 + 0], 255);
    stbi_image_free(a);
    stbi_uc* nm = stbi_load((folder / "n.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(nm, nullptr);
    EXPECT_EQ(nm[2], 255);
    stbi_image_free(nm);
    EXPECT_TRUE(std::filesystem::exists(folder / "b.png"));
    EXPECT_THROW(bakeToFiles({{nullptr, 8, constant({0, 0, 0, 1}), folder / "c.png", {}}}),
                 std::invalid_argument);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace assetgen
