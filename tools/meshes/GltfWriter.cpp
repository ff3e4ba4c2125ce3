#include "tools/meshes/GltfWriter.h"

#include <tiny_gltf.h>

#include <filesystem>
#include <stdexcept>

using namespace engine;

namespace meshgen {

void writeGltf(const Mesh& mesh, const std::string& file) {
    mesh.validate();
    std::vector<float> pos, nrm, uv, col;
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p{-mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z};
        pos.insert(pos.end(), {p.x, p.y, p.z});
        lo = Vector3::min(lo, p);
        hi = Vector3::max(hi, p);
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        nrm.insert(nrm.end(), {-n.x, n.y, n.z});
        const Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        // glTF counts v from the top of the image.
        uv.insert(uv.end(), {t.x, 1.0f - t.y});
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        col.insert(col.end(), {c.r, c.g, c.b, c.a});
    }

    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "showcase mesh_generator";
    std::vector<unsigned char> buf;
    auto accessor = [&](const void* data, size_t bytes, int target, int comp, size_t count, int type) {
        while (buf.size() % 4)
            buf.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buf.size();
        v.byteLength = bytes;
        v.target = target;
        buf.insert(buf.end(), static_cast<const unsigned char*>(data),
                   static_cast<const unsigned char*>(data) + bytes);
        m.bufferViews.push_back(v);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(m.bufferViews.size() - 1);
        a.componentType = comp;
        a.count = count;
        a.type = type;
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size() - 1);
    };
    const size_t n = mesh.vertices.size();
    const int array = TINYGLTF_TARGET_ARRAY_BUFFER, f = TINYGLTF_COMPONENT_TYPE_FLOAT;
    const int aPos = accessor(pos.data(), pos.size() * 4, array, f, n, TINYGLTF_TYPE_VEC3);
    m.accessors[static_cast<size_t>(aPos)].minValues = {lo.x, lo.y, lo.z};
    m.accessors[static_cast<size_t>(aPos)].maxValues = {hi.x, hi.y, hi.z};
    const int aNrm = accessor(nrm.data(), nrm.size() * 4, array, f, n, TINYGLTF_TYPE_VEC3);
    const int aUv = accessor(uv.data(), uv.size() * 4, array, f, n, TINYGLTF_TYPE_VEC2);
    const int aCol = accessor(col.data(), col.size() * 4, array, f, n, TINYGLTF_TYPE_VEC4);
    const int aIdx =
        accessor(mesh.triangles.data(), mesh.triangles.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER,
                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, mesh.triangles.size(), TINYGLTF_TYPE_SCALAR);
    m.buffers.push_back({});
    m.buffers[0].data = buf;

    tinygltf::Primitive prim;
    prim.attributes = {{"POSITION", aPos}, {"NORMAL", aNrm}, {"TEXCOORD_0", aUv}, {"COLOR_0", aCol}};
    prim.indices = aIdx;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh gm;
    gm.name = mesh.name;
    gm.primitives.push_back(prim);
    m.meshes.push_back(gm);
    tinygltf::Node node;
    node.name = mesh.name;
    node.mesh = 0;
    m.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    const std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToFile(&m, file, false, true, true, false))
        throw std::runtime_error("cannot write " + file);
}

} // namespace meshgen
