/*
 * Loads a generated slot mesh for the tests, going from the slot's name to its JSON record, from
 * there to the .glb it names, and then to one set of vertex arrays per mesh. On the way the
 * coordinates are turned from the file's axes to the engine's. A record that cannot be opened or a
 * mesh that cannot be loaded throws with its name in the message.
 */
#include "tests/tools/assetgen/SlotFile.h"

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace assetgen_test {

namespace fs = std::filesystem;

fs::path assetsFolder() {
    const char* env = std::getenv("SHOWCASE_ASSETS");
    return fs::path(env ? env : "assets");
}

namespace {

// T must match the accessor's component type and width, because the bytes are copied without
// conversion, and elements must be tightly packed: 100 float triples are read as one run of 1200
// bytes.
template <typename T> std::vector<T> read(const tinygltf::Model& m, int accessor) {
    const tinygltf::Accessor& a = m.accessors.at(static_cast<size_t>(accessor));
    const tinygltf::BufferView& v = m.bufferViews.at(static_cast<size_t>(a.bufferView));
    const auto& data = m.buffers.at(static_cast<size_t>(v.buffer)).data;
    std::vector<T> out(a.count);
    std::memcpy(out.data(), data.data() + v.byteOffset + a.byteOffset, a.count * sizeof(T));
    return out;
}

} // namespace

SlotFile readSlot(const std::string& slot) {
    std::ifstream record(assetsFolder() / "avatar/slots" / (slot + ".json"));
    if (!record) throw std::runtime_error("no slot record " + slot);
    const auto meshFile = nlohmann::json::parse(record).at("meshFile").get<std::string>();
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&m, &err, &warn, (assetsFolder() / "avatar" / meshFile).string()))
        throw std::runtime_error("cannot read " + meshFile + ": " + err);
    SlotFile out;
    // The order matters: a vertex's joint number is a position in this list. The first skin serves
    // all the levels.
    for (int node : m.skins.at(0).joints)
        out.boneNames.push_back(m.nodes.at(static_cast<size_t>(node)).name);
    for (const tinygltf::Mesh& mesh : m.meshes) {
        const tinygltf::Primitive& p = mesh.primitives.at(0);
        SlotFileLevel l;
        for (const auto& v : read<std::array<float, 3>>(m, p.attributes.at("POSITION")))
            l.positions.push_back({-v[0], v[1], v[2]});
        for (const auto& v : read<std::array<float, 3>>(m, p.attributes.at("NORMAL")))
            l.normals.push_back({-v[0], v[1], v[2]});
        // The origin moves from the top to the bottom edge: v = 0.25 becomes 0.75.
        for (const auto& v : read<std::array<float, 2>>(m, p.attributes.at("TEXCOORD_0")))
            l.uvs.push_back({v[0], 1.0f - v[1]});
        // w stays as stored: mirroring x and flipping v each reverse the handedness, so together
        // they cancel out.
        for (const auto& v : read<std::array<float, 4>>(m, p.attributes.at("TANGENT")))
            l.tangents.push_back({-v[0], v[1], v[2], v[3]});
        l.joints = read<std::array<std::uint16_t, 4>>(m, p.attributes.at("JOINTS_0"));
        l.weights = read<std::array<float, 4>>(m, p.attributes.at("WEIGHTS_0"));
        l.indices = read<std::uint32_t>(m, p.indices);
        out.levels.push_back(std::move(l));
    }
    return out;
}

} // namespace assetgen_test
