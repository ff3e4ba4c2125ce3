/*
 * Checks skinning on the CPU through bakeMesh(), the palette handed to the GPU through gpuSkin(),
 * and the bounds, by posing bones and comparing positions worked out by hand. Bone weights refer
 * to bones by position in the renderer's list, and the bind poses follow that same order, so the
 * three must be kept in step. The small mesh has two bones; BoneColumn builds a chain of any
 * length for the palette and bounds tests. The last test loads a glTF triangle from a temporary
 * file.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/GltfLoader.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

/// Two vertices on two bones one unit apart along y, and one vertex halfway, shared equally.
std::shared_ptr<Mesh> twoBoneMesh() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{0, 0, 0}, {0, 1, 0}, {0, 0.5f, 0}};
    m->triangles = {0, 1, 2};
    BoneWeight a, b, half;
    // Sets no bone index and so relies on the default being bone 0.
    a.weight = {1, 0, 0, 0};
    b.boneIndex = {1, 0, 0, 0};
    b.weight = {1, 0, 0, 0};
    half.boneIndex = {0, 1, 0, 0};
    // The two weights add up to 1, so the vertex lands on the average of where the two bones would
    // put it.
    half.weight = {0.5f, 0.5f, 0, 0};
    m->boneWeights = {a, b, half};
    // Bind poses: the inverse of each bone's world matrix when the mesh was bound.
    m->bindposes = {Matrix4x4::identity(), Matrix4x4::translate({0, -1, 0})};
    m->markModified();
    return m;
}

TEST(SkinnedMeshRenderer, VerticesFollowTheirBonesInBoneListOrder) {
    testing_support::TestEngine eng;
    SceneObject* root = eng.createObject("Root");
    // A child of Root, so that turning the root later carries this bone along.
    SceneObject* upper = eng.scene().createObject("Upper", &root->transform());
    upper->transform().setLocalPosition({0, 1, 0});
    auto* skin = eng.createObject("Body")->addComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = twoBoneMesh();
    // Entry 0 must be the root and entry 1 the upper bone, to match the bone indices and bind
    // poses of the mesh.
    skin->bones = {Handle<Transform>(&root->transform()), Handle<Transform>(&upper->transform())};
    skin->rootBone = Handle<Transform>(&root->transform());

    // In the bind pose the mesh is as authored.
    EXPECT_LT((skin->bakeMesh().vertices[1] - Vector3{0, 1, 0}).magnitude(), 1e-5);
    upper->transform().setLocalPosition({2, 1, 0});
    eng.frames(1);
    const Mesh& moved = skin->bakeMesh();
    EXPECT_LT((moved.vertices[0] - Vector3{0, 0, 0}).magnitude(), 1e-5);
    EXPECT_LT((moved.vertices[1] - Vector3{2, 1, 0}).magnitude(), 1e-5);
    // Bone 0 leaves the vertex at (0, 0.5, 0) and bone 1 takes it to (2, 0.5, 0); half of each
    // makes (1, 0.5, 0).
    EXPECT_LT((moved.vertices[2] - Vector3{1, 0.5f, 0}).magnitude(), 1e-5) << "half on each bone";
    // The vertices now span x from 0 to 2, so the half width should be about 1; in the bind pose
    // it was 0.
    EXPECT_GT(skin->bounds().extents.x, 0.9f) << "bounds follow the skinned vertices";

    // Turning the root turns everything about it.
    root->transform().setEulerAngles({0, 0, 90});
    eng.frames(1);
    // A quarter turn about z takes (x, y) to (-y, x), so (2, 1, 0) goes to (-1, 2, 0).
    EXPECT_LT((skin->bakeMesh().vertices[1] - Vector3{-1, 2, 0}).magnitude(), 1e-4);
}

TEST(SkinnedMeshRenderer, ADestroyedBoneLeavesItsVerticesWithTheRenderer) {
    testing_support::TestEngine eng;
    SceneObject* root = eng.createObject("Root");
    SceneObject* upper = eng.createObject("Upper");
    auto* skin = eng.createObject("Body")->addComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = twoBoneMesh();
    skin->bones = {Handle<Transform>(&root->transform()), Handle<Transform>(&upper->transform())};
    // The renderer's bone list is not edited: entry 1 stays in place with a handle to a destroyed
    // transform, and two vertices still have weight on it.
    eng.destroy(upper);
    eng.frames(1);
    EXPECT_NO_THROW(skin->bakeMesh());
    // The vertices of the lost bone must stay in the mesh, because the triangles still refer to
    // them.
    EXPECT_EQ(skin->bakeMesh().vertices.size(), 3u);
}

/// A column of `bones` bones one unit apart along y, each moving the vertex at its height, with
/// a triangle over every three vertices.
struct BoneColumn {
    std::vector<SceneObject*> bones;
    SkinnedMeshRenderer* skin = nullptr;

    // Chains the bones parent to child, so bone b stands at (0, b, 0) and a change to one bone
    // carries those above it. The objects belong to the engine's scene; the pointers kept here own
    // nothing.
    BoneColumn(testing_support::TestEngine& eng, int count) {
        auto m = std::make_shared<Mesh>();
        Transform* parent = nullptr;
        for (int b = 0; b < count; ++b) {
            SceneObject* o = eng.scene().createObject("Bone" + std::to_string(b), parent);
            // The offset is relative to the parent. The first bone has none and stays at the
            // origin.
            o->transform().setLocalPosition({0, parent ? 1.0f : 0.0f, 0});
            parent = &o->transform();
            bones.push_back(o);
            // Two vertices per bone, half a unit to either side, so bone b moves vertices 2b and
            // 2b + 1.
            m->vertices.push_back({0.5f, static_cast<float>(b), 0});
            m->vertices.push_back({-0.5f, static_cast<float>(b), 0});
            BoneWeight w;
            w.boneIndex = {b, 0, 0, 0};
            w.weight = {1, 0, 0, 0};
            m->boneWeights.push_back(w);
            // Pushed twice because the weights run parallel to the vertices.
            m->boneWeights.push_back(w);
            m->bindposes.push_back(Matrix4x4::translate({0, -static_cast<float>(b), 0}));
        }
        // Neighbouring triangles share two vertices: three bones give six vertices and four
        // triangles. The bound is written as i + 2 < size so that it can't wrap below zero.
        for (std::uint32_t i = 0; i + 2 < m->vertices.size(); ++i)
            m->triangles.insert(m->triangles.end(), {i, i + 1, i + 2});
        m->markModified();
        skin = eng.createObject("Body")->addComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = m;
        for (SceneObject* o : bones)
            skin->bones.emplace_back(&o->transform());
    }
};

TEST(SkinnedMeshRenderer, SkinsOnTheGpuWhenAskedAndThePaletteHoldsItsBones) {
    struct Case {
        int bones;
        bool gpuSkinning;
        bool onGpu;
    };
    // 256 bones is the most the palette takes. With 257, gpuSkin() must return null even though
    // GPU skinning was asked for.
    for (const Case c :
         {Case{3, true, true}, Case{3, false, false}, Case{256, true, true}, Case{257, true, false}}) {
        SCOPED_TRACE(std::to_string(c.bones) + " bones, gpuSkinning " + (c.gpuSkinning ? "on" : "off"));
        testing_support::TestEngine eng;
        BoneColumn column(eng, c.bones);
        column.skin->gpuSkinning = c.gpuSkinning;
        const SkinPalette* palette = column.skin->gpuSkin();
        ASSERT_EQ(palette != nullptr, c.onGpu);
        if (!palette) continue;
        EXPECT_EQ(palette->mesh, column.skin->sharedMesh.get()) << "the bind-pose mesh, not a skinned copy";
        EXPECT_EQ(palette->matrices, column.skin->skinMatrices());
        // Copied out, because a later gpuSkin() call may update the palette that this pointer
        // refers to.
        const auto version = palette->version;
        EXPECT_EQ(column.skin->gpuSkin()->version, version) << "nothing moved, nothing to send";
        // No frame runs after the move, so gpuSkin() itself has to notice it and raise a different
        // version.
        column.bones.back()->transform().setLocalPosition({1, 1, 0});
        EXPECT_NE(column.skin->gpuSkin()->version, version);
    }
}

TEST(SkinnedMeshRenderer, BoundsFromBoneBoxesHoldEverySkinnedVertex) {
    testing_support::TestEngine eng;
    BoneColumn column(eng, 6);
    column.skin->transform().setPosition({3, 0, 0}); // the renderer's own place does not matter
    // Moves the whole chain. The turns and the scale below also act on the bones above them, so
    // the errors of a wrong box would add up along the column.
    column.bones[0]->transform().setPosition({-2, 1, 4});
    column.bones[1]->transform().setLocalEulerAngles({0, 0, 50});
    column.bones[3]->transform().setLocalEulerAngles({30, 40, 0});
    column.bones[4]->transform().setLocalScale({2, 2, 2});
    eng.frames(1);
    const Mesh& posed = column.skin->bakeMesh();
    const Bounds b = column.skin->bounds();
    for (const Vector3& v : posed.vertices)
        for (int k = 0; k < 3; ++k) {
            // The slack of 1e-4 allows for rounding, since the box and the vertices are computed
            // in different ways.
            EXPECT_GE(v[k], b.min()[k] - 1e-4f);
            EXPECT_LE(v[k], b.max()[k] + 1e-4f);
        }
    // Close around them: boxes of single rows of vertices barely widen when turned.
    const Bounds tight = posed.bounds();
    // Stops an oversized box from passing. Extents are half sizes, so the box may be at most one
    // unit wider than the vertices on an axis.
    for (int k = 0; k < 3; ++k)
        EXPECT_LE(b.extents[k], tight.extents[k] + 0.5f) << "axis " << k;
}

TEST(GltfLoader, ReadsATriangleIntoTheLeftHandedWorld) {
    // One triangle: positions (1,0,0) (0,1,0) (0,0,1), UVs with v from the top as glTF has them.
    const std::string path = (std::filesystem::temp_directory_path() / "showcase-triangle.gltf").string();
    // 3 positions (36 bytes) then 3 UVs (24 bytes), base64.
    std::ofstream(path) << R"({"asset": {"version": "2.0"},
      "buffers": [{"byteLength": 60, "uri": "data:application/octet-stream;base64,AACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 24}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,1]},
                    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}}]}]})";
    // The stream above was a temporary, closed at the end of its statement, so the file is
    // complete on disk by now.
    auto mesh = GltfLoader::load(path);
    ASSERT_EQ(mesh->vertices.size(), 3u);
    EXPECT_EQ(mesh->vertices[0], (Vector3{-1, 0, 0})) << "x mirrored";
    EXPECT_EQ(mesh->vertices[2], (Vector3{0, 0, 1}));
    // The flip takes v to 1 - v, so a v of 0 in the file reads back as 1.
    EXPECT_EQ(mesh->uv[0], (Vector2{0, 1})) << "v counted from the bottom";
    EXPECT_EQ(mesh->uv[1], (Vector2{1, 1}));
    EXPECT_EQ(mesh->normals.size(), 3u) << "made when the file has none";
    // Opening the file again empties it first, so the loader finds nothing but this broken text.
    // Parse errors must arrive as EngineError too.
    std::ofstream(path) << "{ not json";
    EXPECT_THROW(GltfLoader::load(path), EngineError);
    std::filesystem::remove(path);
}

} // namespace
