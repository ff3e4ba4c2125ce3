/*
 * Checks the tangents that a mesh computes for itself and those read from a glTF file. The
 * computed ones are tested on a quad whose v runs up or down, which must change the sign in w but
 * not the direction. The quad needs its normals first, since the checks combine them with the
 * tangents. The loaded ones must have x mirrored and w kept.
 */
#include "engine/core/Object.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A unit quad facing -z (towards a camera in front of it), u along +x.
Mesh quad(bool vDown) {
    Mesh m;
    m.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // lo belongs to the bottom edge and hi to the top, so with vDown v falls from 1 to 0 as y
    // rises.
    const float lo = vDown ? 1.0f : 0.0f, hi = vDown ? 0.0f : 1.0f;
    m.uv = {{0, lo}, {1, lo}, {1, hi}, {0, hi}};
    // The first triangle has the edges (0, 2, 0) and (2, 2, 0), whose cross product is (0, 0, -4):
    // the normal faces -z.
    m.triangles = {0, 3, 2, 0, 2, 1};
    m.recalculateNormals();
    return m;
}

TEST(MeshTangents, FollowUAndSignTheWayVRuns) {
    for (const bool vDown : {false, true}) {
        SCOPED_TRACE(vDown ? "v down the quad" : "v up the quad");
        Mesh m = quad(vDown);
        m.recalculateTangents();
        ASSERT_EQ(m.tangents.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            // u grows along +x in both cases, so the direction is the same and w alone tells them
            // apart.
            EXPECT_NEAR((m.tangents[i].xyz() - Vector3{1, 0, 0}).magnitude(), 0.0f, 1e-5f);
            // cross(tangent, normal) * w runs along increasing v: +y when v runs up.
            const Vector3 bitangent = Vector3::cross(m.tangents[i].xyz(), m.normals[i]) * m.tangents[i].w;
            EXPECT_NEAR(bitangent.y, vDown ? -1.0f : 1.0f, 1e-5f);
        }
        EXPECT_NO_THROW(m.validate());
    }
    // Without texture coordinates any tangent at right angles to the normal will do.
    Mesh bare = quad(false);
    bare.uv.clear();
    bare.recalculateTangents();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(Vector3::dot(bare.tangents[i].xyz(), bare.normals[i]), 0.0f, 1e-5f);
        EXPECT_NEAR(bare.tangents[i].xyz().magnitude(), 1.0f, 1e-5f);
    }
    // Leaves three tangents for four vertices, which validate() must refuse.
    bare.tangents.pop_back();
    EXPECT_THROW(bare.validate(), EngineError) << "one tangent per vertex or none";
}

TEST(MeshTangents, GltfTangentsAreMirroredLikeNormalsAndKeepTheirSign) {
    // Positions (1,0,0) (0,1,0) (0,0,1), then tangents (1,0,0,-1) (1,0,0,-1) (0.6,0.8,0,1).
    const std::string gltf = R"({"asset": {"version": "2.0"},
      "buffers": [{"byteLength": 84, "uri": "data:application/octet-stream;base64,AACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AACAPwAAAAAAAAAAAACAvwAAgD8AAAAAAAAAAAAAgL+amRk/zcxMPwAAAAAAAIA/"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 48}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,1]},
                    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC4"}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TANGENT": 1}}]}]})";
    auto mesh = GltfLoader::loadFromMemory(gltf, "tangents.gltf");
    ASSERT_EQ(mesh->tangents.size(), 3u);
    EXPECT_EQ(mesh->tangents[0], (Vector4{-1, 0, 0, -1}));
    // 0.6 and 0.8 have no exact float form, hence the tolerance; the sign in w is compared
    // exactly.
    EXPECT_NEAR(mesh->tangents[2].x, -0.6f, 1e-6f);
    EXPECT_NEAR(mesh->tangents[2].y, 0.8f, 1e-6f);
    EXPECT_EQ(mesh->tangents[2].w, 1.0f);
}

} // namespace
