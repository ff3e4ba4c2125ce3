/*
 * Derives tangents for a slot level and writes a slot with its rig as a binary glTF file. Tangents
 * must be computed before writing, since the writer reads them for every vertex. The writer emits
 * the vertex data of each level, then the inverse bind matrices, then the nodes, skin and scene.
 * Everything is mirrored in x on the way out, and vertices, matrices and bone transforms must all
 * follow that same mirror or the skinned mesh would come apart.
 */
#include "tools/assetgen/SlotGlb.h"

#include "tools/gltf/GltfBuilder.h"

#include <cmath>

namespace assetgen {

namespace fs = std::filesystem;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Needs normals and texture coordinates for every position, and indices in threes. Each triangle
// adds its texture directions to its corners; the sums are then made perpendicular to the normal.
void SlotLevel::computeTangents() {
    std::vector<Vector3> tan(positions.size()), bit(positions.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const Vector3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
        const Vector2 d1{uvs[b].x - uvs[a].x, uvs[b].y - uvs[a].y},
            d2{uvs[c].x - uvs[a].x, uvs[c].y - uvs[a].y};
        // Twice the signed area of the triangle in texture space. Near zero it has no usable
        // direction and the division below would blow up.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(det) < 1e-14f) continue;
        const float r = 1.0f / det;
        // Solves e1 = t * d1.x + bt * d1.y and the same for e2. With d1 = (0.5, 0), d2 = (0, 0.5)
        // and edges of length 1 along x and y, r is 4, so t is (2, 0, 0) and bt is (0, 2, 0).
        const Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3 bt = (e2 * d1.x - e1 * d2.x) * r;
        for (auto v : {a, b, c}) {
            tan[v] += t;
            bit[v] += bt;
        }
    }
    tangents.resize(positions.size());
    for (size_t v = 0; v < positions.size(); ++v) {
        const Vector3 n = normals[v];
        // Removes the part along the normal, which is correct only for a normal of unit length.
        Vector3 t = tan[v] - n * Vector3::dot(n, tan[v]);
        // Also catches vertices that no triangle uses and sums that cancel out. Up is swapped for
        // right when the normal is nearly vertical, because the cross product with up would
        // vanish.
        if (t.magnitude() < 1e-12f) {
            // No texture gradient here: any direction across the normal.
            t = Vector3::cross(n, std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right());
        }
        t = t.normalized();
        // The sign tells whether the texture is mirrored on the surface, so that the bitangent can
        // be rebuilt from normal and tangent.
        const float w = Vector3::dot(Vector3::cross(n, t), bit[v]) < 0 ? -1.0f : 1.0f;
        tangents[v] = {t.x, t.y, t.z, w};
    }
}

void writeSlotGlb(const fs::path& file, const std::string& name, const SlotMesh& slot, const RigPose& rig) {
    gltfout::GltfBuilder g("showcase assetgen");
    tinygltf::Model& m = g.model;
    for (size_t level = 0; level < slot.levels.size(); ++level) {
        const SlotLevel& l = slot.levels[level];
        const size_t nv = l.positions.size();
        std::vector<float> pos, nrm, uv, tan, wts;
        std::vector<std::uint16_t> jnt;
        // Starts inverted so that the first vertex sets both corners. It gathers the mirrored
        // positions, since it has to describe the data as written.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (size_t i = 0; i < nv; ++i) {
            // Mirror x into glTF's right-handed axes; flip v for glTF's top-left origin. Our
            // bitangent w * cross(normal, tangent) points up the image; the mirror reverses that
            // cross product, so w changes sign for glTF's, which must point up the image too.
            const Vector3 p{-l.positions[i].x, l.positions[i].y, l.positions[i].z};
            pos.insert(pos.end(), {p.x, p.y, p.z});
            nrm.insert(nrm.end(), {-l.normals[i].x, l.normals[i].y, l.normals[i].z});
            uv.insert(uv.end(), {l.uvs[i].x, 1.0f - l.uvs[i].y});
            tan.insert(tan.end(), {-l.tangents[i].x, l.tangents[i].y, l.tangents[i].z, -l.tangents[i].w});
            for (int k = 0; k < 4; ++k) {
                // Rig indices can be written unchanged because the skin's joint list below follows
                // rig order.
                jnt.push_back(l.skin[i].bones[static_cast<size_t>(k)]);
                wts.push_back(l.skin[i].weights[static_cast<size_t>(k)]);
            }
            lo = Vector3::min(lo, p);
            hi = Vector3::max(hi, p);
        }
        const int aPos = g.addAccessor(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC3);
        // glTF requires minimum and maximum on the position accessor.
        m.accessors[static_cast<size_t>(aPos)].minValues = {lo.x, lo.y, lo.z};
        m.accessors[static_cast<size_t>(aPos)].maxValues = {hi.x, hi.y, hi.z};
        const int aNrm = g.addAccessor(nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC3);
        const int aTan = g.addAccessor(tan.data(), tan.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC4);
        const int aUv = g.addAccessor(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                      TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC2);
        const int aJnt = g.addAccessor(jnt.data(), jnt.size() * 2, TINYGLTF_TARGET_ARRAY_BUFFER,
                                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, nv, TINYGLTF_TYPE_VEC4);
        const int aWts = g.addAccessor(wts.data(), wts.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER,
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, nv, TINYGLTF_TYPE_VEC4);
        // Indices keep their order: mirroring x alone already reverses the winding of every
        // triangle as seen from outside.
        const int aIdx =
            g.addAccessor(l.indices.data(), l.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER,
                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, l.indices.size(), TINYGLTF_TYPE_SCALAR);
        // Level 0 has the plain name and later levels a suffix, such as "_LOD1". It has to be
        // added first, as the mesh node below refers to mesh 0.
        g.addTriangleMesh(level == 0 ? name : name + "_LOD" + std::to_string(level),
                          {{"POSITION", aPos},
                           {"NORMAL", aNrm},
                           {"TANGENT", aTan},
                           {"TEXCOORD_0", aUv},
                           {"JOINTS_0", aJnt},
                           {"WEIGHTS_0", aWts}},
                          aIdx);
    }

    // Inverse bind matrices, mirrored as S M S with S = diag(-1, 1, 1, 1).
    std::vector<float> ibm;
    // Inverting before mirroring gives the same matrix, since S is its own inverse. Entries with
    // exactly one of row and column equal to 0 change sign: the x translation at m[3][0] flips
    // while m[0][0] stays. Values go out column by column, as glTF stores matrices.
    for (const Matrix4x4& w : rig.world) {
        const Matrix4x4 inv = w.inverse();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                ibm.push_back(inv.m[c][r] * (((r == 0) != (c == 0)) ? -1.0f : 1.0f));
    }
    const int aIbm = g.addAccessor(ibm.data(), ibm.size() * 4, 0, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                   rig.world.size(), TINYGLTF_TYPE_MAT4);

    // Node 0 is level 0's mesh; nodes 1.. are the bones, then a "Root" node holding the rig.
    tinygltf::Node meshNode;
    meshNode.name = name;
    meshNode.mesh = 0;
    meshNode.skin = 0;
    // Must be the first node in the model, because bone i is addressed as node i + 1 from here on.
    m.nodes.push_back(meshNode);
    tinygltf::Skin skin;
    for (size_t i = 0; i < rig.bones.size(); ++i) {
        tinygltf::Node n;
        n.name = rig.bones[i].name;
        const Vector3 t = rig.localPos[i];
        const Quaternion q = rig.localRot[i];
        // Mirroring x keeps x of a rotation axis and negates y and z (and the angle's sense).
        n.translation = {-t.x, t.y, t.z};
        n.rotation = {q.x, -q.y, -q.z, q.w};
        m.nodes.push_back(n);
        // Joint order must match both the vertex joint indices and the inverse bind matrices,
        // which are all in rig order.
        skin.joints.push_back(static_cast<int>(i + 1));
    }
    // Runs once all bone nodes exist, so linking does not depend on bone order. A parent name
    // absent from the index makes at() throw.
    for (size_t i = 0; i < rig.bones.size(); ++i) {
        const std::string& parent = rig.bones[i].parent;
        if (!parent.empty()) m.nodes[rig.index.at(parent) + 1].children.push_back(static_cast<int>(i + 1));
    }
    tinygltf::Node root;
    root.name = "Root";
    // The rig must have a bone called "Global", or at() throws. It is the only bone hung under the
    // root, so any other bone without a parent would stay outside the scene.
    root.children = {static_cast<int>(rig.index.at("Global") + 1)};
    m.nodes.push_back(root);
    // The root was pushed last: with 3 bones the mesh is node 0, the bones are 1 to 3 and the root
    // is 4.
    skin.skeleton = static_cast<int>(m.nodes.size() - 1);
    skin.inverseBindMatrices = aIbm;
    skin.name = name;
    m.skins.push_back(skin);
    tinygltf::Scene scene;
    // The mesh node sits beside the root rather than under it, since the joints alone place a
    // skinned mesh.
    scene.nodes = {0, static_cast<int>(m.nodes.size() - 1)};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    g.writeBinary(file);
}

} // namespace assetgen
