/*
 * Feeds the mesh reader small glTF models put together in memory and checks what it returns or
 * refuses. GltfMesh keeps the JSON and one binary buffer side by side: its helpers append values
 * to the buffer and describe them in the JSON, and text() joins both into one self-contained
 * document. Tests start from its valid triangle, change what they need and hand the text to parse,
 * or a file on disk to read. Refusals are expected as a std::runtime_error whose message names
 * both the source and the fault.
 */
#include "avatar/core/SkinnedMeshReader.h"
#include "engine/core/Json.h"
#include "engine/render/GltfFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace avatar;
using engine::Json;

namespace {

// Component type codes as a glTF accessor stores them.
constexpr int Float = 5126, UByte = 5121, UShort = 5123, UInt = 5125;

// Packs each three bytes into 24 bits and writes them as four 6-bit digits. A last group of `left`
// bytes gives left + 1 digits and is filled up with '=': the single byte 0x4D becomes 0x4D0000,
// digits 19 and 16, so "TQ==".
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = std::min<size_t>(3, bytes.size() - i);
        std::uint32_t n = 0;
        for (size_t k = 0; k < 3; ++k)
            n = n << 8 | (k < left ? bytes[i + k] : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= left ? digits[(n >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

/// A one-triangle glTF slot mesh skinned to one joint, "Hips", whose parts a case can change.
struct GltfMesh {
    // The skin's only joint is node 0, so joint number 0 in JOINTS_0 means "Hips" and any higher
    // number is outside the skin.
    Json gltf = {{"asset", {{"version", "2.0"}}},
                 {"nodes", {{{"name", "Hips"}}, {{"name", "Slot"}, {"mesh", 0}, {"skin", 0}}}},
                 {"skins", {{{"joints", {0}}}}},
                 {"meshes", {{{"primitives", {{{"attributes", Json::object()}}}}}}},
                 {"accessors", Json::array()},
                 {"bufferViews", Json::array()}};
    // Holds the values of all accessors; it only grows, so byte offsets already written into
    // bufferViews stay right.
    std::vector<std::uint8_t> buffer;

    // The order is relied on: POSITION becomes accessor 0 in buffer view 0, which some refusal
    // cases below edit by that index.
    GltfMesh() {
        attribute("POSITION", Float, "VEC3", std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
        attribute("NORMAL", Float, "VEC3", std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1});
        indices(UShort, std::vector<std::uint16_t>{0, 1, 2});
    }
    // The reference points into gltf, so fetch it again after addLevel, which grows the mesh
    // array.
    Json& primitive(size_t mesh = 0) { return gltf["meshes"][mesh]["primitives"][0]; }
    /// Appends a mesh (the next coarser level) of one triangle whose first vertex is at x = `x`.
    Json& addLevel(float x) {
        gltf["meshes"].push_back({{"primitives", {{{"attributes", Json::object()}}}}});
        const size_t mesh = gltf["meshes"].size() - 1;
        attribute("POSITION", Float, "VEC3", std::vector<float>{x, 0, 0, 1, 0, 0, 0, 1, 0}, mesh);
        indices(UShort, std::vector<std::uint16_t>{0, 1, 2}, mesh);
        return primitive(mesh);
    }

    /// Appends the values as a new accessor of `count` elements (default: all of them).
    template <typename T>
    int accessor(int componentType, const char* type, const std::vector<T>& values, size_t count = 0) {
        // The digit ending "VEC3" or "VEC4" is the component count; matrix types do not fit this
        // rule.
        const size_t components = std::string(type) == "SCALAR" ? 1 : std::string(type).back() - '0';
        // glTF wants accessor data aligned to its component size. Three 16-bit indices ending at
        // byte 78 are padded so that the next values start at 80.
        while (buffer.size() % 4)
            buffer.push_back(0);
        const size_t offset = buffer.size();
        buffer.resize(offset + values.size() * sizeof(T));
        std::memcpy(buffer.data() + offset, values.data(), values.size() * sizeof(T));
        gltf["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        const int view = static_cast<int>(gltf["bufferViews"].size()) - 1;
        // A count of 0 means derive it: nine floats as VEC3 are 3 elements.
        gltf["accessors"].push_back({{"bufferView", view},
                                     {"componentType", componentType},
                                     {"type", type},
                                     {"count", count ? count : values.size() / components}});
        return static_cast<int>(gltf["accessors"].size()) - 1;
    }
    template <typename T>
    void attribute(const char* name, int componentType, const char* type, const std::vector<T>& v,
                   size_t mesh = 0) {
        // Setting a name again points it at the new accessor; the old one stays in the file
        // unreferenced.
        primitive(mesh)["attributes"][name] = accessor(componentType, type, v);
    }
    template <typename T> void indices(int componentType, const std::vector<T>& v, size_t mesh = 0) {
        primitive(mesh)["indices"] = accessor(componentType, "SCALAR", v);
    }
    // Joints and weights come four to a vertex, so the triangle takes 12 of each. The joints are
    // converted to `jointType` before storing, including types the reader must refuse; the weights
    // are floats in every case.
    void skin(int jointType, const std::vector<std::uint32_t>& joints, const std::vector<float>& weights,
              size_t mesh = 0) {
        if (jointType == UByte)
            attribute("JOINTS_0", UByte, "VEC4", std::vector<std::uint8_t>(joints.begin(), joints.end()),
                      mesh);
        if (jointType == UShort)
            attribute("JOINTS_0", UShort, "VEC4", std::vector<std::uint16_t>(joints.begin(), joints.end()),
                      mesh);
        if (jointType == UInt) attribute("JOINTS_0", UInt, "VEC4", joints, mesh);
        if (jointType == Float)
            attribute("JOINTS_0", Float, "VEC4", std::vector<float>(joints.begin(), joints.end()), mesh);
        attribute("WEIGHTS_0", Float, "VEC4", weights, mesh);
    }

    std::string text() const {
        // The buffer is embedded in a copy, so the mesh can still be changed and written again
        // afterwards.
        Json j = gltf;
        j["buffers"] = {{{"byteLength", buffer.size()},
                         {"uri", "data:application/octet-stream;base64," + base64(buffer)}}};
        return j.dump();
    }
};

// Full weight on the first of four influences, for each of three vertices.
const std::vector<float> OneJoint = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

} // namespace

TEST(SkinnedMeshReader, ReadsASkinnedTriangleMirroredIntoTheEngineAxes) {
    GltfMesh m;
    // The skin has no joint 200, yet the mesh must be accepted because that influence weighs 0.
    m.skin(UByte, {0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, OneJoint); // 200 carries no weight
    const SkinnedMeshData mesh = SkinnedMeshReader::parse(m.text(), "triangle.gltf");
    ASSERT_EQ(mesh.vertexCount(), 3u);
    EXPECT_EQ(mesh.positions[1], (engine::Vector3{-1, 0, 0}));
    EXPECT_EQ(mesh.normals[0], (engine::Vector3{0, 0, 1}));
    // The corner order is kept as in the file, although mirroring one axis reverses the winding of
    // a triangle.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.boneNames, std::vector<std::string>{"Hips"});
    ASSERT_EQ(mesh.joints.size(), 3u);
    EXPECT_EQ(mesh.weights[0][0], 1.0f);

    // The same file read from disk; a mesh without normals or indices reads too.
    GltfMesh bare;
    // Without indices the vertices are taken in order, three to a triangle, hence 0, 1, 2 below.
    bare.primitive()["attributes"].erase("NORMAL");
    bare.primitive().erase("indices");
    // The process id keeps test runs at the same time from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("slot-" + std::to_string(::getpid()) + ".gltf");
    // The unnamed stream closes at the end of this statement, so the content is on disk before
    // read opens it.
    std::ofstream(file) << bare.text();
    const SkinnedMeshData fromFile = SkinnedMeshReader::read(file.string());
    std::filesystem::remove(file);
    EXPECT_TRUE(fromFile.normals.empty());
    EXPECT_EQ(fromFile.indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(SkinnedMeshReader, ReadsEveryLevelAndTheTangentsFromTextAndFromABinaryFile) {
    GltfMesh m;
    m.skin(UByte, std::vector<std::uint32_t>(12, 0), OneJoint);
    // The second vertex has handedness -1, so a sign lost or flipped on the way would show.
    m.attribute("TANGENT", Float, "VEC4", std::vector<float>{1, 0, 0, 1, 0, 1, 0, -1, 0, 0, 1, 1});
    m.addLevel(5);
    m.skin(UByte, std::vector<std::uint32_t>(12, 0), OneJoint, 1);
    // Left without joints and weights: a level may be unskinned while the finer ones are skinned.
    m.addLevel(9);
    // The same model as a .glb, written by the glTF library itself.
    const auto file =
        std::filesystem::temp_directory_path() / ("levels-" + std::to_string(::getpid()) + ".glb");
    tinygltf::Model model = engine::GltfFile::parse(m.text());
    // The last flag selects the binary form, and the embedded buffer keeps the model in a single
    // file.
    ASSERT_TRUE(tinygltf::TinyGLTF().WriteGltfSceneToFile(&model, file.string(), true, true, false, true));
    const SkinnedMeshData fromText = SkinnedMeshReader::parse(m.text(), "levels.gltf");
    const SkinnedMeshData fromFile = SkinnedMeshReader::read(file.string());
    std::filesystem::remove(file);

    for (const SkinnedMeshData* mesh : {&fromText, &fromFile}) {
        ASSERT_EQ(mesh->LevelCount(), 3);
        // Mirrored in x like the positions; the handedness stays, as v is flipped too.
        EXPECT_EQ(mesh->tangents, (std::vector<engine::Vector4>{{-1, 0, 0, 1}, {0, 1, 0, -1}, {0, 0, 1, 1}}));
        EXPECT_EQ(mesh->Level(1).positions[0], (engine::Vector3{-5, 0, 0}));
        EXPECT_EQ(mesh->Level(1).joints.size(), 3u);
        // Only the full mesh was given tangents; a coarser level does not borrow them.
        EXPECT_TRUE(mesh->Level(1).tangents.empty());
        EXPECT_EQ(mesh->Level(2).positions[0], (engine::Vector3{-9, 0, 0}));
        EXPECT_EQ(mesh->Level(2).indices, (std::vector<std::uint32_t>{0, 1, 2}));
        EXPECT_EQ(&mesh->Level(7), &mesh->Level(2)) << "past its levels a slot gives its coarsest";
        // Compares addresses: level 0 is the geometry part of the mesh itself, not a copy.
        EXPECT_EQ(&mesh->Level(0), static_cast<const SkinnedMeshGeometry*>(mesh));
        EXPECT_EQ(mesh->boneNames, std::vector<std::string>{"Hips"});
    }
}

TEST(SkinnedMeshReader, RefusesAMeshThatIsNotWholeBeforeReadingAnyOfIt) {
    // `spoil` breaks a valid mesh in one way, and `mentions` is text the error must contain.
    struct Case {
        const char* name;
        std::function<void(GltfMesh&)> spoil;
        const char* mentions;
    };
    const Case cases[] = {
        {"an index past the vertices of a mesh without normals",
         [](GltfMesh& m) {
             m.primitive()["attributes"].erase("NORMAL");
             m.indices(UShort, std::vector<std::uint16_t>{0, 1, 5});
         },
         "indices: index 5 points past the 3 vertices"},
        {"an index beyond float precision",
         [](GltfMesh& m) {
             // 16777217 is 2^24 + 1, the first whole number a float cannot hold. Read through
             // floats it would be reported as 16777216.
             m.indices(UInt, std::vector<std::uint32_t>{0, 1, 16777217});
         },
         "index 16777217"},
        {"indices in floats",
         [](GltfMesh& m) {
             m.indices(Float, std::vector<float>{0, 1, 2});
         },
         "indices: must hold unsigned"},
        {"indices that are no triangles",
         [](GltfMesh& m) {
             m.indices(UShort, std::vector<std::uint16_t>{0, 1});
         },
         "indices: 2 corners are not a whole number of triangles"},
        {"joints in 32-bit integers",
         [](GltfMesh& m) {
             // The huge joint number has weight 0, so the refusal has to come from the component
             // type and not from the weighted joint check.
             m.skin(UInt, {0, 4000000000u, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, OneJoint);
         },
         "JOINTS_0: must hold unsigned bytes or shorts"},
        {"joints in floats",
         [](GltfMesh& m) {
             // Every joint is 0 and thus within the skin, which leaves the float type as the only
             // fault.
             m.skin(Float, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, OneJoint);
         },
         "JOINTS_0: must hold unsigned bytes or shorts"},
        {"a weighted joint the skin lacks",
         [](GltfMesh& m) {
             // Entry 4 is the first influence of vertex 1 (four per vertex), and OneJoint gives it
             // weight 1.
             m.skin(UShort, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}, OneJoint);
         },
         "vertex 1 is weighted to joint 3"},
        {"fewer normals than vertices",
         [](GltfMesh& m) {
             // Six floats make two normals against the three positions.
             m.attribute("NORMAL", Float, "VEC3", std::vector<float>{0, 0, 1, 0, 0, 1});
         },
         "NORMAL: 2 values for 3 vertices"},
        {"more positions than the buffer holds", [](GltfMesh& m) { m.gltf["accessors"][0]["count"] = 4; },
         "POSITION: accessor 0 reaches past its buffer"},
        {"an accessor offset that wraps around",
         [](GltfMesh& m) { m.gltf["accessors"][0]["byteOffset"] = 18446744073709551608ull; },
         "POSITION: accessor 0 reaches past its buffer"},
        {"a buffer view beyond its buffer",
         [](GltfMesh& m) { m.gltf["bufferViews"][0]["byteLength"] = 1 << 20; },
         "POSITION: accessor 0 reaches past its buffer"},
        {"a stride shorter than an element", [](GltfMesh& m) { m.gltf["bufferViews"][0]["byteStride"] = 4; },
         "POSITION"},
        {"a coarser level without triangles", [](GltfMesh& m) { m.addLevel(5)["mode"] = 1; },
         "level 1: no triangles"},
        {"a coarser level weighted to a joint the skin lacks",
         [](GltfMesh& m) {
             // The full mesh stays valid, so the message must point at level 1.
             m.addLevel(5);
             m.skin(UShort, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, OneJoint, 1);
         },
         "level 1: vertex 0 is weighted to joint 3"},
        {"tangents for one primitive of two",
         [](GltfMesh& m) {
             // Copied before TANGENT is added, so the second primitive goes without it.
             const Json plain = m.primitive();
             m.gltf["meshes"][0]["primitives"].push_back(plain);
             m.attribute("TANGENT", Float, "VEC4", std::vector<float>(12, 1.0f));
         },
         "TANGENT for some primitives only"},
        {"an accessor that does not exist", [](GltfMesh& m) { m.primitive()["attributes"]["NORMAL"] = 99; },
         "NORMAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh mesh for each case, so that faults do not add up.
        GltfMesh m;
        c.spoil(m);
        try {
            SkinnedMeshReader::parse(m.text(), "slot.gltf");
            // Reached only when parse did not throw; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("slot.gltf"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(SkinnedMeshReader, ContentFromMemoryOpensNoFile) {
    GltfMesh m;
    // The buffers entry exists only in the output of text(), so that is parsed back to replace its
    // data URI with a path. The reader must then throw, as content given as text has to bring its
    // buffer along.
    Json j = Json::parse(m.text());
    j["buffers"][0]["uri"] = "/etc/hostname";
    EXPECT_THROW(SkinnedMeshReader::parse(j.dump(), "outside.gltf"), std::runtime_error);
}
