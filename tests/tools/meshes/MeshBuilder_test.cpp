/*
 * Checks mesh generation in three stages: the builder's shapes by their geometry, the glTF writer
 * by loading back what it wrote, and the committed figure files by comparing them with what the
 * generator yields now. The geometry checks rest on one convention, that cross(b - a, c - a)
 * points out of the solid. The figure test needs the assets folder, found through SHOWCASE_ASSETS
 * or, without it, relative to the working directory.
 */
#include "tools/meshes/MeshBuilder.h"

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/render/GltfLoader.h"
#include "tools/meshes/GltfWriter.h"
#include "tools/meshes/ShowcaseMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace engine;
using meshgen::MeshBuilder;

namespace {

/// Every triangle of a convex solid around `center` must be front-facing from outside
/// (cross(b - a, c - a) pointing away from the centre) and agree with its vertex normals.
void expectOutwardFacing(const Mesh& m, Vector3 center, const char* what) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next case.
    ASSERT_FALSE(m.triangles.empty()) << what;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                      c = m.vertices[m.triangles[t + 2]];
        // A triangle without area has a zero cross product and fails both checks below, so
        // collapsed triangles are caught too.
        const Vector3 n = Vector3::cross(b - a, c - a);
        const Vector3 mid = (a + b + c) / 3.0f;
        // For a convex solid the centre lies behind every face, so the line from the centre to the
        // triangle's middle must run along its outward normal. A hollow shape could fail this
        // while being correct.
        EXPECT_GT(Vector3::dot(n, mid - center), 0.0f) << what << ", triangle " << t / 3;
        // Looks at the normal of the first corner only.
        EXPECT_GT(Vector3::dot(n, m.normals[m.triangles[t]]), 0.0f) << what << ", triangle " << t / 3;
    }
}

} // namespace

TEST(MeshBuilder, ConvexPartsFaceOutwardWhateverOrderTheirCornersCome) {
    struct Case {
        const char* what;
        void (*build)(MeshBuilder&);
        Vector3 center;
        size_t triangles;
    };
    // The expected counts follow from the shapes. A box has 6 faces of 2 triangles. The pointed
    // loft with 6 sides has a fan of 6 at each end. The flat loft with 8 sides has 8 quads of 2,
    // and each cap of 8 corners splits into 6 triangles.
    const Case cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.box({1, 2, 3}, {2, 1, 4}, Color::red());
         },
         {1, 2, 3},
         12},
        {"turned box",
         [](MeshBuilder& b) {
             b.box({0, 0, 0}, {1, 2, 3}, Color::red(), Quaternion::euler(30, 40, 50));
         },
         {0, 0, 0},
         12},
        {"hexahedron given inside out",
         [](MeshBuilder& b) {
             // Corners with x mirrored: every face's listed order is reversed.
             std::array<Vector3, 8> k;
             // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 0 is {1,
             // -1, -2} and corner 1 is {-1, -1, -2}, so x runs the wrong way round.
             for (int i = 0; i < 8; ++i)
                 k[static_cast<size_t>(i)] = {i & 1 ? -1.0f : 1.0f, i & 2 ? 1.0f : -1.0f,
                                              i & 4 ? 2.0f : -2.0f};
             b.hexahedron(k, Color::red());
         },
         {0, 0, 0},
         12},
        {"loft with pointed ends",
         [](MeshBuilder& b) {
             b.loft({{-1, 0, 0}, {0, 0.5f, 0.3f}, {1, 0, 0}}, 6, Color::red());
         },
         {0, 0, 0},
         12},
        {"loft with flat caps, placed",
         [](MeshBuilder& b) {
             b.loft({{-1, 0.5f, 0.5f}, {1, 0.4f, 0.4f}}, 8, Color::red(),
                    Matrix4x4::trs({5, 0, 0}, Quaternion::euler(0, 90, 0), Vector3::one()));
         },
         {5, 0, 0},
         8 * 2 + 6 * 2},
    };
    for (const Case& c : cases) {
        MeshBuilder b;
        c.build(b);
        auto m = b.mesh(c.what);
        EXPECT_EQ(m->triangles.size() / 3, c.triangles) << c.what;
        expectOutwardFacing(*m, c.center, c.what);
        EXPECT_EQ(m->colors.size(), m->vertices.size()) << c.what;
    }
}

TEST(MeshBuilder, PlacedMeshesKeepTheirColourAndTurnTheirNormals) {
    Mesh quad;
    quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    quad.normals.assign(3, Vector3::back());
    quad.uv = {{0, 0}, {1, 0}, {1, 1}};
    // Listed as 0, 2, 1 so that the triangle faces along -z, the same way as its normals.
    quad.triangles = {0, 2, 1};
    MeshBuilder b;
    b.box({0, 0, 0}, {1, 1, 1}, Color::white());
    b.add(quad, Matrix4x4::trs({0, 5, 0}, Quaternion::euler(0, 90, 0), {2, 2, 2}), Color::blue());
    auto m = b.mesh("mixed");
    ASSERT_EQ(m->vertices.size(), 24u + 3u);
    // The box comes first with 24 vertices, 4 for each face, so the triangle's last index 1
    // becomes 25.
    EXPECT_EQ(m->triangles.back(), 24u + 1u) << "indices of the copy follow the parts before it";
    EXPECT_EQ(m->colors[24], Color::blue());
    // Traces one corner: {1, 0, 0} doubles to {2, 0, 0}, the quarter turn about y takes it to {0,
    // 0, -2}, and the move lifts it to {0, 5, -2}.
    EXPECT_NEAR((m->vertices[25] - Vector3{0, 5, -2}).magnitude(), 0.0f, 1e-5f);
    // The same turn takes back to left. The length must stay 1, so the scale of 2 may not reach
    // the normals.
    EXPECT_NEAR((m->normals[24] - Vector3::left()).magnitude(), 0.0f, 1e-5f);
}

TEST(GltfWriter, WhatIsWrittenLoadsBackAsTheSameMesh) {
    const auto path = std::filesystem::temp_directory_path() / "mesh_writer_roundtrip.gltf";
    for (const auto& mesh : meshgen::showcaseMeshes()) {
        meshgen::writeGltf(*mesh, path.string());
        auto back = GltfLoader::load(path.string());
        // The sizes are compared first because the loop below indexes both meshes with the same i.
        ASSERT_EQ(back->vertices.size(), mesh->vertices.size()) << mesh->name;
        ASSERT_EQ(back->triangles, mesh->triangles) << mesh->name;
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            ASSERT_NEAR((back->vertices[i] - mesh->vertices[i]).magnitude(), 0.0f, 1e-5f)
                << mesh->name << " " << i;
            ASSERT_NEAR((back->normals[i] - mesh->normals[i]).magnitude(), 0.0f, 1e-5f)
                << mesh->name << " " << i;
            ASSERT_NEAR((back->uv[i] - mesh->uv[i]).magnitude(), 0.0f, 1e-5f) << mesh->name << " " << i;
            ASSERT_EQ(back->colors[i], mesh->colors[i]) << mesh->name << " " << i;
        }
    }
    std::filesystem::remove(path);
}

TEST(GltfWriter, AnInvalidMeshIsRefusedAndNothingIsWritten) {
    const auto path = std::filesystem::temp_directory_path() / "mesh_writer_invalid.gltf";
    // Removes a leftover of an earlier run, which would make the last check fail for no reason.
    std::filesystem::remove(path);
    Mesh broken;
    broken.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 7 points past the three vertices.
    broken.triangles = {0, 1, 7};
    EXPECT_THROW(meshgen::writeGltf(broken, path.string()), EngineError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FigureParts, TheTemplateAssemblesThePartsAtTheirPivotsFromTheCommittedFiles) {
    const std::filesystem::path assets =
        std::getenv("SHOWCASE_ASSETS") ? std::getenv("SHOWCASE_ASSETS") : "assets";
    std::ifstream in(assets / "templates" / "PlayerFigure.json");
    ASSERT_TRUE(in);
    const Json figure = Json::parse(in);

    // Each part's place in the figure: its local position added up along its parents.
    std::map<std::string, Vector3> placed;
    // A lambda cannot call itself by name, so it receives itself as an argument. The origin is
    // passed by value, so one child's offset does not leak into its siblings. Positions are simply
    // added; rotation or scale in the template would not be taken into account.
    auto collect = [&](auto&& self, const Json& object, Vector3 origin) -> void {
        for (const Json& child : object.value("children", Json::array())) {
            const Vector3 at = origin + child.value("position", Vector3{});
            for (const Json& c : child.at("components"))
                if (c.at("type") == "MeshFilter") placed[c.at("mesh").get<std::string>()] = at;
            self(self, child, at);
        }
    };
    collect(collect, figure, Vector3{});

    const auto pivots = meshgen::figurePivots();
    // Equal counts together with the lookups below catch a part that is extra in the template as
    // well as one that is missing.
    ASSERT_EQ(placed.size(), pivots.size());
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& mesh : meshgen::showcaseMeshes()) {
        auto pivot = pivots.find(mesh->name);
        // The showcase also holds meshes that are no part of the figure; they have no pivot.
        if (pivot == pivots.end()) continue;
        ASSERT_TRUE(placed.contains(mesh->name)) << mesh->name;
        EXPECT_NEAR((placed[mesh->name] - pivot->second).magnitude(), 0.0f, 1e-5f) << mesh->name;
        // The committed file is what the generator makes now.
        auto committed = GltfLoader::load((assets / "meshes" / (mesh->name + ".gltf")).string());
        ASSERT_EQ(committed->vertices.size(), mesh->vertices.size()) << mesh->name;
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            ASSERT_NEAR((committed->vertices[i] - mesh->vertices[i]).magnitude(), 0.0f, 1e-5f) << mesh->name;
            // Mesh vertices are relative to the part's pivot, so the pivot's height is added to
            // get heights within the whole figure.
            lowest = std::min(lowest, mesh->vertices[i].y + pivot->second.y);
            highest = std::max(highest, mesh->vertices[i].y + pivot->second.y);
        }
    }
    // The figure is about two units tall around its origin, so the soles must reach -1 and the
    // head may not pass 1.
    EXPECT_NEAR(lowest, -1.0f, 1e-4f) << "the soles";
    EXPECT_GT(highest, 0.9f) << "the top of the head";
    EXPECT_LE(highest, 1.0f);
}
