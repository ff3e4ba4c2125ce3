/*
 * Builds small glTF documents in memory, hands them to the loader and checks either the mesh that
 * comes back or the text of the EngineError. GltfText starts out as a valid file of three
 * positions; a test adds accessors to it, stores the returned numbers as attributes or indices, or
 * damages the JSON. Its text() then writes everything out with the buffer embedded as a base64
 * data URI. Tests that expect a refusal turn the exception into a string and search it for the
 * wanted words.
 */
#include "engine/render/GltfLoader.h"

#include "engine/core/Json.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Packs three bytes into 24 bits and writes them as four digits of six bits. Bytes missing at the
// end count as zero and their digits become '='. The single byte 1 gives v = 0x010000, so the
// digits are 0 and 16 and the result is "AQ==".
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

/// A one-buffer glTF with three positions and whatever accessors a case adds.
struct GltfText {
    // Starts empty, so the positions added by the constructor take bytes 0 to 35.
    std::vector<unsigned char> buffer;
    // Grow in step: add() pushes one view and one accessor, so accessor n reads view n.
    Json views = Json::array(), accessors = Json::array();
    Json attributes = Json::object();
    // Negative means that text() writes no indices, leaving the primitive with attributes alone.
    int indices = -1;

    GltfText() {
        const float positions[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // Has to be the first add(), because the malformed cases edit accessors[0] and expect it
        // to be POSITION.
        attributes["POSITION"] = add(positions, sizeof positions, 5126, 3, "VEC3");
    }
    template <class T>
    int add(const T* data, size_t bytes, int componentType, size_t count, const char* type) {
        // Starts the new data on a multiple of four bytes, whatever came before. Three byte-sized
        // indices after the positions end at 39, so a further accessor would start at 40.
        while (buffer.size() % 4)
            buffer.push_back(0);
        // The offset is read before the bytes are appended, so it marks where this data begins.
        views.push_back({{"buffer", 0}, {"byteOffset", buffer.size()}, {"byteLength", bytes}});
        const auto* p = reinterpret_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        accessors.push_back({{"bufferView", views.size() - 1},
                             {"componentType", componentType},
                             {"count", count},
                             {"type", type}});
        return static_cast<int>(accessors.size() - 1);
    }
    std::string text() const {
        Json prim = {{"attributes", attributes}};
        if (indices >= 0) prim["indices"] = indices;
        return Json{{"asset", {{"version", "2.0"}}},
                    {"buffers",
                     {{{"byteLength", buffer.size()},
                       {"uri", "data:application/octet-stream;base64," + base64(buffer)}}}},
                    {"bufferViews", views},
                    {"accessors", accessors},
                    {"meshes", {{{"primitives", {prim}}}}}}
            .dump();
    }
};

// Gives the message of the refusal. If the load succeeds there is no message, so a search for the
// expected words fails the test; exceptions of another type pass through.
std::string loadError(const GltfText& g) {
    try {
        GltfLoader::loadFromMemory(g.text(), "case.gltf");
    } catch (const EngineError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(GltfLoader, IndicesAreWholeNumbersOfEveryWidth) {
    const std::uint8_t small[3] = {2, 1, 0};
    const std::uint16_t medium[3] = {2, 1, 0};
    const std::uint32_t large[3] = {2, 1, 0};
    for (int width : {1, 2, 4}) {
        SCOPED_TRACE(width);
        GltfText g;
        // Three indices take 3, 6 or 12 bytes. The component type has to change with the element
        // size, since the loader reads the raw bytes by it.
        g.indices = width == 1   ? g.add(small, 3, 5121, 3, "SCALAR")
                    : width == 2 ? g.add(medium, 6, 5123, 3, "SCALAR")
                                 : g.add(large, 12, 5125, 3, "SCALAR");
        const auto mesh = GltfLoader::loadFromMemory(g.text(), "case.gltf");
        // The order stays as in the file even though the loader mirrors x.
        EXPECT_EQ(mesh->triangles, (std::vector<std::uint32_t>{2, 1, 0}));
        EXPECT_EQ(mesh->normals.size(), 3u);
    }
}

TEST(GltfLoader, TangentsAreMirroredWithTheMeshAndKeepTheirHandedness) {
    const float tangents[12] = {1, 0, 0, 1, 0, 1, 0, -1, 0, 0, 1, 1};
    GltfText g;
    // Missing tangents are left empty, unlike missing normals, which the loader makes.
    EXPECT_TRUE(GltfLoader::loadFromMemory(g.text(), "case.gltf")->tangents.empty());
    g.attributes["TANGENT"] = g.add(tangents, sizeof tangents, 5126, 3, "VEC4");
    // The mirror negates x and leaves w alone: (1, 0, 0, 1) becomes (-1, 0, 0, 1), while (0, 1, 0,
    // -1) has no x to change.
    EXPECT_EQ(GltfLoader::loadFromMemory(g.text(), "case.gltf")->tangents,
              (std::vector<Vector4>{{-1, 0, 0, 1}, {0, 1, 0, -1}, {0, 0, 1, 1}}));
}

TEST(GltfLoader, AMeshWithoutNormalsIsCheckedBeforeNormalsAreComputed) {
    // Indices past the three vertices: computing normals first would write far outside them.
    const std::uint32_t far[3] = {0, 1, 0xFFFFFFF0u};
    GltfText g;
    // No NORMAL attribute is added, so this file would need its normals computed from these
    // indices.
    g.indices = g.add(far, sizeof far, 5125, 3, "SCALAR");
    const std::string err = loadError(g);
    EXPECT_NE(err.find("glTF 'case.gltf': indices: index 4294967280 points past the 3 vertices"),
              std::string::npos)
        << err;
}

TEST(GltfLoader, MalformedAccessorsAreRefusedNamingTheFile) {
    const float floatIndices[3] = {0, 1, 2};
    const float twoNormals[6] = {0, 0, 1, 0, 0, 1};
    const float weights[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const float joints[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Two cases aim at overflow. A count of 4000000000 positions of 12 bytes asks for 48 billion
    // bytes, more than 32 bits can hold. The offset is 2^64 - 4, so adding the 36 bytes of the
    // positions in 64 bits would wrap round to 32.
    struct Case {
        const char* what;
        std::function<void(GltfText&)> make;
        // A part of the message, not all of it. The overflowing offset is held to the file name
        // alone, so the wording of that error is free.
        const char* mention;
    } cases[] = {
        {"float indices", [&](GltfText& g) { g.indices = g.add(floatIndices, 12, 5126, 3, "SCALAR"); },
         "indices: must hold unsigned bytes, shorts or ints"},
        {"float joints",
         [&](GltfText& g) {
             g.attributes["JOINTS_0"] = g.add(joints, sizeof joints, 5126, 3, "VEC4");
             // The weights are well formed, one full weight per vertex, which leaves the float
             // joints as the fault to be reported.
             g.attributes["WEIGHTS_0"] = g.add(weights, sizeof weights, 5126, 3, "VEC4");
         },
         "JOINTS_0: must hold unsigned bytes, shorts or ints"},
        {"normals for two of three vertices",
         [&](GltfText& g) { g.attributes["NORMAL"] = g.add(twoNormals, sizeof twoNormals, 5126, 2, "VEC3"); },
         "NORMAL: 2 values for 3 vertices"},
        {"a count past the buffer", [&](GltfText& g) { g.accessors[0]["count"] = 4000000000u; },
         "POSITION: accessor 0 reaches past its buffer"},
        {"an offset past the buffer",
         [&](GltfText& g) { g.accessors[0]["byteOffset"] = 18446744073709551612u; }, "glTF 'case.gltf'"},
        {"a missing buffer view", [&](GltfText& g) { g.accessors[0]["bufferView"] = 7; },
         "POSITION: accessor 0 has no buffer view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh valid file per case, so that damage from one case can't cause the error of the
        // next.
        GltfText g;
        c.make(g);
        const std::string err = loadError(g);
        EXPECT_NE(err.find(c.mention), std::string::npos) << err;
    }
}

TEST(GltfLoader, BytesInMemoryNeverOpenFiles) {
    GltfText g;
    Json j = Json::parse(g.text());
    // Replaces the data URI by a plain path and leaves the rest of the document as it was, so the
    // refusal has to come from how the buffer is fetched.
    j["buffers"][0]["uri"] = "/etc/hostname";
    // loadError can't be used here, because it takes a GltfText, whose text() would write the data
    // URI again.
    const std::string err = [&] {
        try {
            GltfLoader::loadFromMemory(j.dump(), "case.gltf");
        } catch (const EngineError& e) {
            return std::string(e.what());
        }
        return std::string();
    }();
    EXPECT_NE(err.find("glTF 'case.gltf'"), std::string::npos) << err;
}
