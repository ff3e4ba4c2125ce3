/*
 * Exports built avatars to binary glTF and holds the result against the engine's own meshes,
 * atlases and definition, with tinygltf as a second, independent reader. A fixture test first
 * calls build, which parses a definition string and builds the avatar, and then exportAndRead,
 * which needs that avatar and fills glb and model. The helpers decode accessor elements and node
 * matrices out of model, so the checks work on what the file really holds. The last test needs no
 * avatar: it feeds hand-made containers to the definition reader and checks the text of the
 * exceptions.
 */
#include "avatar/export/AvatarGlb.h"

#include "avatar/export/GlbContainer.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/avatar/core/AvatarFixture.h"
#include "tests/support/GlbBytes.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <map>

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

// DNA values are hexadecimal ten-thousandths: 1388 is 5000, so height is 0.5, and C8 is 200, so
// belly is 0.02.
const char* const Sample = "AA*|R:HumanFemale|W:FemaleHairLong,FemaleTshirt1,FemaleJeans1,FemaleShoes1,|"
                           "C:Skin,3=0,FFF0C8A0;|D:height=1388;belly=C8;|";

/// Builds an avatar from a definition and reads its exported file back with an independent reader.
struct AvatarGlbTest : AvatarFixture {
    // Kept after the build because the export embeds it and the round trip is compared with it.
    AvatarDefinition adf;
    // Null until build has run. A second build points it at a new avatar; nothing here removes the
    // earlier one.
    DynamicCharacterAvatar* avatar = nullptr;
    std::string glb;
    tinygltf::Model model;

    // Returns void because gtest's ASSERT macros leave the function with a plain return; the same
    // holds for exportAndRead.
    void build(const std::string& text) {
        adf = AvatarDefinition::FromCompressedString(text, '|');
        avatar = eng.createObject("Avatar")->addComponent<DynamicCharacterAvatar>();
        avatar->LoadAvatarDefinition(adf, false, true);
        ASSERT_GT(buildAll(200), 0);
        ASSERT_TRUE(avatar->zelData && avatar->zelData->hasBeenBuilt());
    }
    void exportAndRead() {
        glb = AvatarToGlb(*avatar->zelData, adf);
        tinygltf::TinyGLTF loader;
        std::string err, warn;
        ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                reinterpret_cast<const unsigned char*>(glb.data()),
                                                static_cast<unsigned>(glb.size())))
            << err;
    }

    /// Element i of a float accessor.
    std::vector<float> floats(int accessor, size_t i) const {
        // The accessor's component type is not looked at and nothing is converted, so callers must
        // pass only accessors that hold 32-bit floats.
        const auto& a = model.accessors[static_cast<size_t>(accessor)];
        const auto& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        // ByteStride falls back to the packed element size when the view states no stride, so
        // interleaved and tightly packed data are both read. For packed three-float elements the
        // stride is 12, and element 2 starts 24 bytes in.
        const int stride = a.ByteStride(v);
        std::vector<float> out(static_cast<size_t>(n));
        // Copied rather than cast, as a byte buffer promises no float alignment.
        std::memcpy(out.data(),
                    model.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset +
                        i * static_cast<size_t>(stride),
                    sizeof(float) * out.size());
        return out;
    }
    /// Element i of an unsigned integer accessor (8, 16 or 32 bits).
    std::vector<std::uint32_t> integers(int accessor, size_t i) const {
        const auto& a = model.accessors[static_cast<size_t>(accessor)];
        const auto& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const unsigned char* at = model.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset +
                                  a.byteOffset + i * static_cast<size_t>(a.ByteStride(v));
        std::vector<std::uint32_t> out;
        for (int k = 0; k < n; ++k) {
            // Starts at zero because the copy below fills only the low bytes of narrower types.
            // The 16-bit value 258 is stored as bytes 02 01 and comes out as 258 on a
            // little-endian machine, which matches glTF's byte order.
            std::uint32_t x = 0;
            std::memcpy(&x, at + k * size, static_cast<size_t>(size));
            out.push_back(x);
        }
        return out;
    }

    /// A node's matrix in the scene, from the TRS of it and its parents.
    engine::Matrix4x4 world(int node) const {
        // glTF nodes list their children but not their parent, so the links are turned round
        // before the walk upwards.
        std::map<int, int> parent;
        for (size_t n = 0; n < model.nodes.size(); ++n)
            for (int c : model.nodes[n].children)
                parent[c] = static_cast<int>(n);
        engine::Matrix4x4 m;
        // parent[n] runs only after the count check at the end of the body has found an entry.
        // Without that check the map would insert 0 for a root, and the walk would go on to node
        // 0.
        for (int n = node;; n = parent[n]) {
            const auto& nd = model.nodes[static_cast<size_t>(n)];
            // tinygltf leaves the vector of an unstated part empty, so the defaults are filled in
            // here: no translation, the identity rotation (0, 0, 0, 1) and a scale of 1. A node's
            // matrix property is not consulted.
            auto f = [](const std::vector<double>& v, size_t i, float d) {
                return v.size() > i ? static_cast<float>(v[i]) : d;
            };
            const engine::Matrix4x4 local = engine::Matrix4x4::trs(
                {f(nd.translation, 0, 0), f(nd.translation, 1, 0), f(nd.translation, 2, 0)},
                {f(nd.rotation, 0, 0), f(nd.rotation, 1, 0), f(nd.rotation, 2, 0), f(nd.rotation, 3, 1)},
                {f(nd.scale, 0, 1), f(nd.scale, 1, 1), f(nd.scale, 2, 1)});
            // Each parent is multiplied on from the left, giving root * ... * parent * node, so a
            // point goes through the node's own transform first.
            m = local * m;
            if (!parent.count(n)) break;
        }
        return m;
    }
};

// Takes the first three components, so it also gives the xyz of a four-component tangent. Shorter
// input is not allowed.
engine::Vector3 vec(const std::vector<float>& v) {
    return {v[0], v[1], v[2]};
}

TEST_F(AvatarGlbTest, EveryAccessorLiesInItsBufferAndEveryVertexIsWellFormed) {
    build(Sample);
    exportAndRead();
    ASSERT_EQ(model.buffers.size(), 1u);
    for (const auto& a : model.accessors) {
        const auto& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        const size_t element =
            static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                                tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
        // The last element counts with its own size and not a full stride, since an interleaved
        // view may end right after it. Ten packed elements of 12 bytes need 9 * 12 + 12 = 120
        // bytes.
        EXPECT_LE(a.byteOffset + (a.count - 1) * static_cast<size_t>(a.ByteStride(v)) + element,
                  v.byteLength);
        EXPECT_LE(v.byteOffset + v.byteLength, model.buffers[0].data.size());
    }
    // JOINTS_0 values index this list and not the node array, so its size is their upper limit
    // further down.
    const size_t joints = model.skins.at(0).joints.size();
    EXPECT_EQ(joints, static_cast<size_t>(avatar->zelData->skeleton->BoneCount()));
    // One primitive per material, each with a material of its own.
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.meshes[0].primitives.size(), avatar->zelData->GetRenderers().size());
    for (const auto& prim : model.meshes[0].primitives) {
        SCOPED_TRACE(model.materials.at(static_cast<size_t>(prim.material)).name);
        const int pos = prim.attributes.at("POSITION");
        const auto& pa = model.accessors[static_cast<size_t>(pos)];
        ASSERT_EQ(pa.minValues.size(), 3u);
        ASSERT_EQ(pa.maxValues.size(), 3u);
        // Starting from infinities lets the first vertex set both ends of the box.
        std::vector<double> lo(3, INFINITY), hi(3, -INFINITY);
        for (size_t i = 0; i < pa.count; ++i) {
            const auto p = floats(pos, i);
            for (size_t k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], double(p[k])), hi[k] = std::max(hi[k], double(p[k]));
            float sum = 0.0f;
            const auto w = floats(prim.attributes.at("WEIGHTS_0"), i);
            const auto j = integers(prim.attributes.at("JOINTS_0"), i);
            for (size_t k = 0; k < 4; ++k) {
                sum += w[k];
                EXPECT_LT(j[k], joints);
                // A slot without weight has to name joint 0, so no leftover bone index stays in
                // the file.
                if (w[k] == 0.0f) {
                    EXPECT_EQ(j[k], 0u) << "an unused joint";
                }
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f);
        }
        // Compared exactly: a float widens to double without loss, so the bounds written as JSON
        // text must read back as the very values found in the buffer.
        EXPECT_EQ(lo, pa.minValues);
        EXPECT_EQ(hi, pa.maxValues);
        const auto& ia = model.accessors[static_cast<size_t>(prim.indices)];
        EXPECT_EQ(ia.count % 3, 0u);
        // Indices count within the primitive's own vertices, not across the mesh, so the limit is
        // the count of its POSITION accessor.
        for (size_t i = 0; i < ia.count; ++i)
            ASSERT_LT(integers(prim.indices, i)[0], pa.count);
    }
}

TEST_F(AvatarGlbTest, FacesTurnCounterClockwiseInMirroredAxesAndTexturesCountFromTheTop) {
    build(Sample);
    exportAndRead();
    // A face agrees with its corners' normals when its winding is the front one: clockwise in
    // the engine, counter-clockwise in the file. Where the slot meshes themselves disagree the
    // file does too, so each face is held against the same face as the engine draws it.
    auto agrees = [](engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 normals) {
        // Only the sign matters, so neither vector is normalised. A face without area gives 0 and
        // counts as not agreeing.
        return engine::Vector3::dot(engine::Vector3::cross(b - a, c - a), normals) > 0.0f;
    };
    const auto renderers = avatar->zelData->GetRenderers();
    ASSERT_EQ(model.meshes[0].primitives.size(), renderers.size());
    size_t faces = 0, agreeing = 0, likeTheEngine = 0;
    for (size_t r = 0; r < renderers.size(); ++r) {
        // Primitive r is paired with renderer r, and triangle t with triangle t, so the export has
        // to keep both orders. Only the order of corners inside a triangle may differ.
        const engine::Mesh& drawn = renderers[r]->bakeMesh();
        const auto& prim = model.meshes[0].primitives[r];
        const int pos = prim.attributes.at("POSITION"), nrm = prim.attributes.at("NORMAL");
        ASSERT_EQ(model.accessors[static_cast<size_t>(prim.indices)].count, drawn.triangles.size());
        for (size_t t = 0; t < drawn.triangles.size(); t += 3) {
            const std::uint32_t a = integers(prim.indices, t)[0], b = integers(prim.indices, t + 1)[0],
                                c = integers(prim.indices, t + 2)[0];
            // Mirroring an axis flips the cross product against the normals. Corners (0,0,0),
            // (1,0,0), (0,1,0) give (0,0,1); with x negated they give (0,0,-1), while a normal of
            // (0,0,1) stays as it was. Only swapping two corners brings the sign back, so an
            // export that mirrored without reversing the winding would differ from the engine on
            // nearly all faces.
            const bool file = agrees(vec(floats(pos, a)), vec(floats(pos, b)), vec(floats(pos, c)),
                                     vec(floats(nrm, a)) + vec(floats(nrm, b)) + vec(floats(nrm, c)));
            const std::uint32_t* e = &drawn.triangles[t];
            const bool engine = agrees(drawn.vertices[e[0]], drawn.vertices[e[1]], drawn.vertices[e[2]],
                                       drawn.normals[e[0]] + drawn.normals[e[1]] + drawn.normals[e[2]]);
            ++faces;
            // A bool adds 0 or 1, so these are plain counts.
            agreeing += file;
            likeTheEngine += file == engine;
        }
        // Texture coordinates count from the top of the picture in the file, from the bottom in the engine.
        const int uv = prim.attributes.at("TEXCOORD_0");
        // Every 97th vertex is sampled to save time. The same v is used on both sides, so vertices
        // must keep their order in the export. An engine height of 0.25 has to read 0.75 in the
        // file.
        for (size_t v = 0; v < drawn.uv.size(); v += 97) {
            EXPECT_FLOAT_EQ(floats(uv, v)[0], drawn.uv[v].x);
            EXPECT_FLOAT_EQ(floats(uv, v)[1], 1.0f - drawn.uv[v].y);
        }
    }
    // Guards the ratios below, which would mean little over a handful of faces and nothing over
    // none.
    ASSERT_GT(faces, 1000u);
    EXPECT_GT(static_cast<double>(agreeing) / faces, 0.9) << agreeing << " of " << faces;
    // Much tighter than the limit above, because faces that disagree in the slot meshes themselves
    // cancel out here; at most 2 faces in 1000 may differ.
    EXPECT_GT(static_cast<double>(likeTheEngine) / faces, 0.998) << likeTheEngine << " of " << faces;

    // Mirrored: the file's x is the engine's -x. Held against the vertices as drawn: renderer
    // bounds are a conservative box round each bone's share, wider than the posed body.
    engine::Bounds figure = engine::Bounds::fromMinMax(renderers.front()->bakeMesh().vertices.front(),
                                                       renderers.front()->bakeMesh().vertices.front());
    // The box was seeded with a real vertex, so it does not take in the origin unless the figure
    // does.
    for (auto* r : renderers)
        for (const engine::Vector3& p : r->bakeMesh().vertices)
            figure.encapsulate(p);
    double fileMinX = INFINITY, fileMaxY = -INFINITY;
    for (const auto& prim : model.meshes[0].primitives) {
        const auto& pa = model.accessors[static_cast<size_t>(prim.attributes.at("POSITION"))];
        fileMinX = std::min(fileMinX, pa.minValues[0]);
        fileMaxY = std::max(fileMaxY, pa.maxValues[1]);
    }
    // Negating x swaps the ends: a figure from -0.7 to 0.8 becomes one from -0.8 to 0.7, so the
    // file's minimum answers to the engine's maximum. Height is not mirrored and compares
    // directly.
    EXPECT_NEAR(fileMinX, -figure.max().x, 0.01);
    EXPECT_NEAR(fileMaxY, figure.max().y, 0.01);
}

// Normal-mapped primitives carry tangents in glTF's frame: xyz along increasing u and
// w * cross(normal, tangent) up the picture (towards smaller v, which counts from the top).
TEST_F(AvatarGlbTest, NormalMappedPrimitivesCarryTangentsInTheFilesFrame) {
    build(Sample);
    exportAndRead();
    size_t mapped = 0;
    for (const auto& prim : model.meshes[0].primitives) {
        if (model.materials.at(static_cast<size_t>(prim.material)).normalTexture.index < 0) continue;
        ++mapped;
        ASSERT_TRUE(prim.attributes.count("TANGENT"));
        const int pos = prim.attributes.at("POSITION"), nrm = prim.attributes.at("NORMAL"),
                  tan = prim.attributes.at("TANGENT"), uv = prim.attributes.at("TEXCOORD_0");
        size_t corners = 0, alongU = 0, upThePicture = 0;
        for (size_t t = 0; t < model.accessors[static_cast<size_t>(prim.indices)].count; t += 3) {
            // Works from the file's own positions and texture coordinates alone, so the frame is
            // judged as a glTF viewer would see it.
            const std::uint32_t i[3] = {integers(prim.indices, t)[0], integers(prim.indices, t + 1)[0],
                                        integers(prim.indices, t + 2)[0]};
            const engine::Vector3 e1 = vec(floats(pos, i[1])) - vec(floats(pos, i[0])),
                                  e2 = vec(floats(pos, i[2])) - vec(floats(pos, i[0]));
            const auto t0 = floats(uv, i[0]), t1 = floats(uv, i[1]), t2 = floats(uv, i[2]);
            const float d1u = t1[0] - t0[0], d1v = t1[1] - t0[1], d2u = t2[0] - t0[0], d2v = t2[1] - t0[1];
            const float det = d1u * d2v - d2u * d1v;
            // A triangle whose texture coordinates fall on a line or a point has no direction of u
            // or v, and the division below would blow up.
            if (std::abs(det) < 1e-10f) continue;
            // Solves e1 = d1u * du + d1v * dv and e2 = d2u * du + d2v * dv for the directions in
            // which u and v grow. With corners at uv (0,0), (1,0) and (0,1), det is 1, du is e1
            // and dv is e2.
            const engine::Vector3 du = (e1 * d2v - e2 * d1v) / det, dv = (e2 * d1u - e1 * d2u) / det;
            for (const std::uint32_t v : i) {
                const auto tw = floats(tan, v);
                const engine::Vector3 tangent = vec(tw);
                ASSERT_NEAR(tangent.magnitude(), 1.0f, 1e-3f);
                // The fourth component carries only the handedness, so it must be exactly 1 or -1.
                ASSERT_EQ(std::abs(tw[3]), 1.0f);
                const engine::Vector3 bitangent =
                    engine::Vector3::cross(vec(floats(nrm, v)), tangent) * tw[3];
                ++corners;
                alongU += engine::Vector3::dot(tangent, du) > 0;
                // Negative is right here: dv points towards larger v, which is down the picture,
                // and the bitangent has to point up.
                upThePicture += engine::Vector3::dot(bitangent, dv) < 0;
            }
        }
        ASSERT_GT(corners, 1000u);
        // Not all corners can be asked to agree: a vertex shared by several faces holds one
        // tangent, while du is worked out anew for each face. Corners are counted per face, so a
        // shared vertex counts more than once.
        EXPECT_GT(static_cast<double>(alongU) / corners, 0.95) << alongU << " of " << corners;
        EXPECT_GT(static_cast<double>(upThePicture) / corners, 0.95) << upThePicture << " of " << corners;
    }
    // Without this the test would pass with nothing checked if no primitive had a normal texture.
    EXPECT_GT(mapped, 0u) << "the avatar's material is normal-mapped";
}

TEST_F(AvatarGlbTest, JointsInTheRestPoseTimesTheirInverseBindsAreIdentity) {
    build(Sample);
    exportAndRead();
    const auto& skin = model.skins.at(0);
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        // Matrix j belongs to skin.joints[j]; the two lists run in parallel.
        const auto ibm = floats(skin.inverseBindMatrices, j);
        engine::Matrix4x4 inverseBind;
        // glTF stores matrices column by column, and the raw copy relies on the engine's matrix
        // having the same layout. The bottom-row check below would catch a transposed translation.
        std::memcpy(inverseBind.m, ibm.data(), sizeof inverseBind.m);
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(inverseBind.get(3, c), c == 3 ? 1.0f : 0.0f) << "affine, exactly";
        // Identity means that the pose of the nodes is the one the vertices were exported in, so
        // skinning leaves the mesh where it stands until a joint moves.
        const engine::Matrix4x4 product = world(skin.joints[j]) * inverseBind;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(product.get(r, c), r == c ? 1.0f : 0.0f, 1e-4f)
                    << model.nodes[static_cast<size_t>(skin.joints[j])].name;
    }
}

TEST_F(AvatarGlbTest, TheSkeletonStandsInThePoseItsDnaGives) {
    // Builds and exports a whole new avatar per height, replacing avatar, glb and model, and
    // returns the y translation of the Head joint in the scene.
    auto topOf = [&](const char* height) {
        build(std::string("AA*|R:HumanFemale|W:FemaleTshirt1,|D:height=") + height + ";|");
        exportAndRead();
        const int head = [&] {
            for (size_t n = 0; n < model.nodes.size(); ++n)
                if (model.nodes[n].name == "Head") return static_cast<int>(n);
            return -1;
        }();
        EXPECT_GE(head, 0);
        return world(head).get(1, 3);
    };
    const float tall = topOf("2328"), small = topOf("3E8"); // 0.9 and 0.1
    // The margin keeps rounding alone from passing for a difference in height.
    EXPECT_GT(tall, small + 0.05f);
}

TEST_F(AvatarGlbTest, MaterialsCarryTheirAtlasesAndTheDefinitionComesBack) {
    build(Sample);
    // A material with a normal atlas gets it as its normal texture.
    auto& material = *avatar->zelData->GetRenderers().front()->materials.front();
    // Both textures are set after the build, which makes the material, and before the export,
    // which has to pick them up from it.
    material.setTexture("_BumpMap", engine::Texture::solid({128, 128, 255, 255}, 8));
    // Metallic 200 in red and smoothness 50 in alpha become roughness 205 in green and metallic
    // 200 in blue.
    material.setTexture("_MetallicGlossMap", engine::Texture::solid({200, 0, 0, 50}, 8));
    exportAndRead();
    EXPECT_EQ(model.materials.size(), avatar->zelData->generatedMaterials.size());
    for (const auto& m : model.materials) {
        SCOPED_TRACE(m.name);
        const int albedo = m.pbrMetallicRoughness.baseColorTexture.index;
        ASSERT_GE(albedo, 0);
        // A material names a texture, and the texture names its image through source, so two
        // lookups lead to the pixels.
        const auto& image =
            model.images.at(static_cast<size_t>(model.textures.at(static_cast<size_t>(albedo)).source));
        EXPECT_EQ(image.mimeType, "image/png");
        EXPECT_GT(image.width, 0);
        // The picture is the atlas, rows from the top as glTF's texture coordinates count them.
        const auto& atlas = [&] {
            // Matched by name, since a material in the file has no other tie to its atlas. The
            // lambda returns a copy, which the const reference outside keeps alive.
            for (const auto& g : avatar->zelData->generatedMaterials)
                if (g.materialName == m.name) return *g.atlases.front();
            throw std::runtime_error("no material " + m.name);
        }();
        EXPECT_EQ(image.width, atlas.width());
        // Compares decoded pixels, not PNG bytes, so a flipped row or a lossy step would show.
        EXPECT_TRUE(image.image == atlas.face(0));
        // Holds both ways: the altered material must have the texture, and other materials must
        // not have gained one.
        EXPECT_EQ(m.normalTexture.index >= 0, m.name == material.name);
        const int gloss = m.pbrMetallicRoughness.metallicRoughnessTexture.index;
        ASSERT_EQ(gloss >= 0, m.name == material.name);
        if (gloss >= 0) {
            const auto& g =
                model.images.at(static_cast<size_t>(model.textures.at(static_cast<size_t>(gloss)).source));
            ASSERT_GE(g.image.size(), 4u);
            // Bytes 1 and 2 are green and blue of the first RGBA pixel. Roughness is the inverse
            // of smoothness: 255 - 50 = 205.
            EXPECT_EQ(g.image[1], 205);
            EXPECT_EQ(g.image[2], 200);
            // glTF multiplies the factor by the texel, so anything but 1 would scale the 200
            // stored in the picture.
            EXPECT_EQ(m.pbrMetallicRoughness.metallicFactor, 1.0);
        }
    }
    // Starts from the exported bytes and not from model, so this also covers the project's own
    // container reader.
    const AvatarDefinition back = AvatarDefinitionFromGlb(glb, "avatar.glb");
    EXPECT_EQ(back.ToCompressedString("|"), adf.ToCompressedString("|"));
}

TEST(AvatarGlbRead, AFileWithoutAnAvatarDefinitionIsRefusedByName) {
    auto glbWith = [](const std::string& json) { return testing_support::glbAround(json); };
    const std::string good =
        writeGlb(engine::Json::parse(
                     R"({"asset":{"version":"2.0","extras":{"avatarDefinition":{"RaceName":"HumanMale"}}}})"),
                 {1, 2, 3});
    // GLB chunks are aligned to four bytes, so the three binary bytes gain one of padding.
    EXPECT_EQ(good.size() % 4, 0u);
    EXPECT_EQ(readGlb(good, "x.glb").bin.size(), 4u) << "padded to whole words";
    EXPECT_EQ(AvatarDefinitionFromGlb(good, "x.glb").RaceName, "HumanMale");
    // The rows go from sound containers without a usable definition, through a definition with a
    // bad member, to bytes that are no whole container. Cutting 5 bytes removes the padded binary
    // data and the last byte of its chunk header; 14 bytes end inside the first chunk header,
    // which follows the 12-byte file header.
    const struct {
        std::string bytes, mentions;
    } cases[] = {
        {glbWith(R"({"asset":{"version":"2.0"}})"), "x.glb carries no avatar definition"},
        {glbWith(R"({"asset":{"version":"2.0","extras":[1,2]}})"), "x.glb carries no avatar definition"},
        {glbWith(R"({"asset":{"version":"2.0","extras":{"avatarDefinition":"AA*"}}})"),
         "x.glb carries no avatar definition"},
        {glbWith(R"({"asset":"2.0"})"), "x.glb carries no avatar definition"},
        {glbWith(R"({"asset":{"extras":{"avatarDefinition":{"Dna":[{"Name":"height","val":1.5}]}}}})"),
         "x.glb: asset.extras.avatarDefinition: Dna[0].val"},
        // Nesting this deep would run a recursive walk out of stack.
        {glbWith(R"({"asset":{"extras":{"avatarDefinition":{"Wardrobe":)" + std::string(100000, '[') +
                 std::string(100000, ']') + "}}}}"),
         "x.glb is not a binary glTF file: its JSON nests deeper than 128"},
        {"AA*|R:HumanMale|", "x.glb is not a binary glTF file"},
        {good.substr(0, good.size() - 5), "x.glb is not a binary glTF file"},
        {good.substr(0, 14), "x.glb is not a binary glTF file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        try {
            AvatarDefinitionFromGlb(c.bytes, "x.glb");
            // Reached only when the reader returned without throwing, which is a failure for each
            // of these inputs.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            // Looks for a part of the message, so a row may give just its beginning, but the file
            // name passed in has to be there.
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

} // namespace
