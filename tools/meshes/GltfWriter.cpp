/*
 * Flattens a mesh into float arrays for position, normal, texture coordinate and colour, hands
 * each to GltfBuilder as an accessor, and wraps the resulting mesh in a scene with a single node.
 * Positions and normals are both negated in x, so they stay consistent with each other. Missing
 * normals, coordinates or colours are filled with defaults, because glTF wants the same count in
 * each attribute of a primitive.
 */
#include "tools/meshes/GltfWriter.h"

#include "tools/gltf/GltfBuilder.h"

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
        // Taken from the mirrored point, so the bounds match what is written: a vertex at x = 2
        // counts as -2.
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

    gltfout::GltfBuilder g("showcase mesh_generator");
    tinygltf::Model& m = g.model;
    const size_t n = mesh.vertices.size();
    const int array = TINYGLTF_TARGET_ARRAY_BUFFER, f = TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Sizes are in bytes, four to a float: two vertices give six floats, so 24 bytes with a count
    // of 2.
    const int aPos = g.addAccessor(pos.data(), pos.size() * 4, array, f, n, TINYGLTF_TYPE_VEC3);
    // glTF requires the bounds on the position accessor.
    m.accessors[static_cast<size_t>(aPos)].minValues = {lo.x, lo.y, lo.z};
    m.accessors[static_cast<size_t>(aPos)].maxValues = {hi.x, hi.y, hi.z};
    const int aNrm = g.addAccessor(nrm.data(), nrm.size() * 4, array, f, n, TINYGLTF_TYPE_VEC3);
    const int aUv = g.addAccessor(uv.data(), uv.size() * 4, array, f, n, TINYGLTF_TYPE_VEC2);
    const int aCol = g.addAccessor(col.data(), col.size() * 4, array, f, n, TINYGLTF_TYPE_VEC4);
    const int aIdx =
        g.addAccessor(mesh.triangles.data(), mesh.triangles.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER,
                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, mesh.triangles.size(), TINYGLTF_TYPE_SCALAR);
    g.addTriangleMesh(mesh.name,
                      {{"POSITION", aPos}, {"NORMAL", aNrm}, {"TEXCOORD_0", aUv}, {"COLOR_0", aCol}}, aIdx);
    tinygltf::Node node;
    node.name = mesh.name;
    node.mesh = 0;
    m.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    g.write(file, true);
}

} // namespace meshgen
