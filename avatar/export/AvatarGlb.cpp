/*
 * Writes a built avatar as a binary glTF file and reads the avatar definition back out of such a
 * file. The export walks the skeleton into nodes, numbers the bones as joints, bakes each
 * renderer's mesh into the present pose and adds materials, textures and samplers as primitives
 * need them, all collected in one GltfBuffers. The order matters: joints need the node indices,
 * and baking needs the joint numbers. Engine space is left-handed and glTF right-handed, so
 * positions, rotations, matrices and triangle order all go through the same x mirror. The
 * definition travels as JSON in asset.extras, which is the only part the reading side uses.
 */
#include "avatar/export/AvatarGlb.h"

#include "avatar/core/ZELData.h"
#include "avatar/export/GlbContainer.h"
#include "avatar/export/GltfBuffers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace avatar {

namespace {

using engine::Json;
using engine::Matrix4x4;
using engine::Vector3;

/// The engine's left-handed axes become glTF's right-handed ones by mirroring x.
Vector3 mirrored(Vector3 v) {
    return {-v.x, v.y, v.z};
}

/// The same mirror on both sides of a matrix (S * m * S with S = diag(-1, 1, 1)).
Matrix4x4 mirrored(const Matrix4x4& m) {
    Matrix4x4 out = m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if ((r == 0) != (c == 0)) out.set(r, c, -m.get(r, c));
    return out;
}

/// A rotation seen in the mirror: same angle, about the mirrored axis taken as a pseudo-vector.
engine::Quaternion mirrored(engine::Quaternion q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A zero quaternion cannot be normalised, and glTF accepts only unit rotations.
    if (n <= 0.0f) return engine::Quaternion::identity();
    // The x part stays and y and z change sign: a quarter turn about y, (0, 0.707, 0, 0.707),
    // becomes (0, -0.707, 0, 0.707), while a turn about x is unchanged.
    return {q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Json jsonOf(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

/// The mesh of one material deformed into the skeleton's present pose, in the avatar's space
/// and glTF's axes, with joints numbered as the skin lists them.
struct BakedPrimitive {
    // Flat arrays with one entry per vertex: three floats for a position or normal, two for a uv,
    // four for a tangent or a set of weights. Tangents stay empty when the mesh has none for every
    // vertex.
    std::vector<float> positions, normals, tangents, uvs, weights;
    std::vector<std::uint16_t> joints;
    std::vector<std::uint32_t> indices;
    // Starts inside out, so the first vertex sets both corners.
    Vector3 min{INFINITY, INFINITY, INFINITY}, max{-INFINITY, -INFINITY, -INFINITY};
};

// Skins every vertex on the CPU with the bones as they stand now. The skin's inverse bind matrices
// are taken from the same pose, so joint times inverse bind cancels out at rest and the exported
// mesh stands exactly as baked. Throws when the mesh has no bones or uses one that is not among
// the joints.
BakedPrimitive bake(const engine::SkinnedMeshRenderer& renderer, const Matrix4x4& avatarInverse,
                    const std::map<const engine::Transform*, int>& jointOf) {
    const engine::Mesh& mesh = *renderer.sharedMesh;
    // The fallback for unweighted vertices below relies on bone 0 being there.
    if (renderer.bones.empty()) throw std::runtime_error("the mesh '" + mesh.name + "' has no bones");
    std::vector<Matrix4x4> skin(renderer.bones.size());
    std::vector<int> joint(renderer.bones.size());
    for (size_t b = 0; b < renderer.bones.size(); ++b) {
        const engine::Transform* bone = renderer.bones[b].get();
        auto found = bone ? jointOf.find(bone) : jointOf.end();
        if (found == jointOf.end())
            throw std::runtime_error("a bone of the mesh '" + mesh.name + "' is not in the skeleton");
        joint[b] = found->second;
        const Matrix4x4 bind = b < mesh.bindposes.size() ? mesh.bindposes[b] : Matrix4x4::identity();
        // Read from right to left: mesh space to bone space, bone to world, world to avatar.
        // Taking the avatar's own transform out makes the export independent of where it stands in
        // the scene.
        skin[b] = avatarInverse * bone->localToWorldMatrix() * bind;
    }
    BakedPrimitive out;
    const size_t n = mesh.vertices.size();
    const bool hasTangents = mesh.tangents.size() == n;
    for (size_t v = 0; v < n; ++v) {
        engine::BoneWeight w = v < mesh.boneWeights.size() ? mesh.boneWeights[v] : engine::BoneWeight{};
        float sum = 0.0f;
        for (size_t k = 0; k < 4; ++k) {
            const int b = w.boneIndex[k];
            // Written as a negated comparison so that a NaN weight is dropped too, along with
            // negative weights and bone indices outside the list.
            if (b < 0 || static_cast<size_t>(b) >= skin.size() || !(w.weight[k] > 0.0f)) w.weight[k] = 0.0f;
            sum += w.weight[k];
        }
        if (!(sum > 0.0f)) {
            // A vertex no bone moves follows the first bone of the mesh.
            w = engine::BoneWeight{};
            w.weight[0] = sum = 1.0f;
        }
        Matrix4x4 m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                float e = 0.0f;
                // Dividing by the sum makes the weights add up to one: 0.6 and 0.2 count as 0.75
                // and 0.25.
                for (size_t k = 0; k < 4; ++k)
                    if (w.weight[k] > 0.0f)
                        e += skin[static_cast<size_t>(w.boneIndex[k])].get(r, c) * w.weight[k] / sum;
                m.set(r, c, e);
            }
        const Vector3 p = mirrored(m.multiplyPoint3x4(mesh.vertices[v]));
        const Vector3 source = v < mesh.normals.size() ? mesh.normals[v] : Vector3{0, 1, 0};
        // The inverse transpose keeps normals at right angles under uneven scale. Stretch x by 2:
        // the surface direction (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes
        // (0.5, 1, 0), so their dot product is still 0.
        Vector3 nrm = mirrored(m.inverse().transpose().multiplyVector(source)).normalized();
        // A normal that did not come out at unit length, NaN included, is replaced by straight up.
        if (!(nrm.magnitude() > 0.5f)) nrm = {0, 1, 0};
        const engine::Vector2 uv = v < mesh.uv.size() ? mesh.uv[v] : engine::Vector2{};
        out.positions.insert(out.positions.end(), {p.x, p.y, p.z});
        out.normals.insert(out.normals.end(), {nrm.x, nrm.y, nrm.z});
        if (hasTangents) {
            // A tangent moves with the surface (the matrix itself), kept at right angles to the
            // normal. The mirror turns both the cross product and glTF's order of it round, so
            // the handedness carries over as it is.
            const engine::Vector4 t = mesh.tangents[v];
            Vector3 tan = mirrored(m.multiplyVector(t.xyz()));
            tan = (tan - nrm * Vector3::dot(nrm, tan)).normalized();
            // A tangent that ran along the normal has nothing left after the projection, so one at
            // right angles to the normal is made up. The cross product uses y unless the normal
            // lies within about 26 degrees of it, where the result would shrink towards zero.
            if (!(tan.magnitude() > 0.5f))
                tan = Vector3::cross(nrm, std::abs(nrm.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0})
                          .normalized();
            out.tangents.insert(out.tangents.end(), {tan.x, tan.y, tan.z, t.w < 0.0f ? -1.0f : 1.0f});
        }
        // glTF's texture coordinates run from the top of the picture.
        out.uvs.insert(out.uvs.end(), {uv.x, 1.0f - uv.y});
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y), std::min(out.min.z, p.z)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y), std::max(out.max.z, p.z)};
        for (size_t k = 0; k < 4; ++k) {
            const bool used = w.weight[k] > 0.0f;
            // The mesh's bone index is translated into the skin's joint number here. Unused
            // influences are written as joint 0 with weight 0, which keeps four entries per
            // vertex.
            out.joints.push_back(
                static_cast<std::uint16_t>(used ? joint[static_cast<size_t>(w.boneIndex[k])] : 0));
            out.weights.push_back(used ? w.weight[k] / sum : 0.0f);
        }
    }
    // The mirror turns the engine's clockwise front faces counter-clockwise only once their
    // order is reversed as well.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        out.indices.insert(out.indices.end(),
                           {mesh.triangles[t], mesh.triangles[t + 2], mesh.triangles[t + 1]});
    return out;
}

/// Builds the glTF document and its buffer from one avatar.
class AvatarDocument {
public:
    // Does the whole conversion, so glb() only has to write the result. One mesh and one skin are
    // made for all renderers, which is why the mesh node can refer to both by index 0.
    AvatarDocument(const ZELData& data, const AvatarDefinition& adf) {
        buffers_.doc()["asset"] = {{"version", "2.0"},
                                   {"generator", "showcase avatar export"},
                                   {"extras", {{"avatarDefinition", Json::parse(adf.ToJSONString())}}}};
        const Matrix4x4 avatarInverse = data.transform().localToWorldMatrix().inverse();
        // This node gets no transform: everything below it is expressed in the avatar's space.
        const int avatarNode = buffers_.add("nodes", {{"name", data.sceneObject().name}});
        const int rootNode = addNode(data.skeleton->root());
        buffers_.doc()["nodes"][static_cast<size_t>(avatarNode)]["children"] = Json::array({rootNode});

        Json joints = Json::array();
        std::vector<float> matrices;
        std::map<const engine::Transform*, int> jointOf;
        // Bones without a transform, or outside the hierarchy under the root, are skipped, so a
        // joint's number is its place in the joints array and not in the hash list. A mesh that
        // uses a skipped bone is refused in bake.
        for (std::int32_t hash : data.skeleton->BoneHashes()) {
            const engine::Transform* bone = data.skeleton->GetBoneTransform(hash);
            auto node = bone ? nodeOf_.find(bone) : nodeOf_.end();
            if (node == nodeOf_.end()) continue;
            jointOf[bone] = static_cast<int>(joints.size());
            joints.push_back(node->second);
            Matrix4x4 inverseBind = mirrored(avatarInverse * bone->localToWorldMatrix()).inverse();
            // The matrix is affine: its last row is exactly (0, 0, 0, 1), not what rounding leaves.
            for (int c = 0; c < 4; ++c)
                inverseBind.set(3, c, c == 3 ? 1.0f : 0.0f);
            // The sixteen floats go out in the matrix's own storage order, which glTF reads column
            // by column.
            matrices.insert(matrices.end(), inverseBind.data(), inverseBind.data() + 16);
        }

        Json primitives = Json::array();
        for (const engine::SkinnedMeshRenderer* renderer : data.GetRenderers()) {
            if (!renderer->sharedMesh || renderer->sharedMesh->vertices.empty()) continue;
            const BakedPrimitive p = bake(*renderer, avatarInverse, jointOf);
            const size_t count = p.positions.size() / 3;
            // Mode 4 is a triangle list. Only POSITION gets its bounds, since glTF demands min and
            // max there.
            Json prim = {
                {"attributes",
                 {{"POSITION", buffers_.accessor(p.positions, count, "VEC3", GltfBuffers::ArrayBuffer,
                                                 jsonOf(p.min), jsonOf(p.max))},
                  {"NORMAL", buffers_.accessor(p.normals, count, "VEC3", GltfBuffers::ArrayBuffer)},
                  {"TEXCOORD_0", buffers_.accessor(p.uvs, count, "VEC2", GltfBuffers::ArrayBuffer)},
                  {"JOINTS_0", buffers_.accessor(p.joints, count, "VEC4", GltfBuffers::ArrayBuffer)},
                  {"WEIGHTS_0", buffers_.accessor(p.weights, count, "VEC4", GltfBuffers::ArrayBuffer)}}},
                {"indices",
                 buffers_.accessor(p.indices, p.indices.size(), "SCALAR", GltfBuffers::ElementArrayBuffer)},
                {"mode", 4}};
            if (!p.tangents.empty())
                prim["attributes"]["TANGENT"] =
                    buffers_.accessor(p.tangents, count, "VEC4", GltfBuffers::ArrayBuffer);
            // Only the first material of a renderer is exported, as its mesh becomes a single
            // primitive.
            if (!renderer->materials.empty() && renderer->materials.front())
                prim["material"] = material(*renderer->materials.front());
            primitives.push_back(std::move(prim));
        }
        // glTF allows no mesh without primitives, so this ends the export rather than writing an
        // invalid file.
        if (primitives.empty()) throw std::runtime_error("the avatar has no mesh to export");

        buffers_.add("meshes", {{"name", data.sceneObject().name}, {"primitives", std::move(primitives)}});
        buffers_.add("skins", {{"joints", std::move(joints)},
                               {"skeleton", rootNode},
                               {"inverseBindMatrices", buffers_.accessor(matrices, matrices.size() / 16,
                                                                         "MAT4", GltfBuffers::NoTarget)}});
        // A skinned mesh sits at the top: the transforms of its parents would not move it.
        const int meshNode =
            buffers_.add("nodes", {{"name", data.sceneObject().name + " mesh"}, {"mesh", 0}, {"skin", 0}});
        buffers_.add("scenes", {{"nodes", Json::array({avatarNode, meshNode})}});
        buffers_.doc()["scene"] = 0;
    }

    std::string glb() {
        // Called as its own statement before the write, so writeGlb sees the document as finish()
        // leaves it.
        std::vector<std::uint8_t> bin = buffers_.finish();
        return writeGlb(buffers_.doc(), bin);
    }

private:
    // Adds a transform and everything below it, depth first, and returns its node index. The node
    // is appended before its children, whose indices are known only afterwards, so its child list
    // is filled in at the end.
    int addNode(const engine::Transform& t) {
        const engine::Quaternion q = mirrored(t.localRotation());
        // Scale is not mirrored: the two flips cancel on the diagonal.
        const Vector3 s = t.localScale();
        Json node = {{"name", t.name()},
                     {"translation", jsonOf(mirrored(t.localPosition()))},
                     {"rotation", Json::array({q.x, q.y, q.z, q.w})},
                     {"scale", jsonOf(s)}};
        const int index = buffers_.add("nodes", std::move(node));
        nodeOf_[&t] = index;
        Json children = Json::array();
        for (const engine::Transform* c : t.children())
            children.push_back(addNode(*c));
        // glTF does not allow an empty children array, so a leaf gets none.
        if (!children.empty())
            buffers_.doc()["nodes"][static_cast<size_t>(index)]["children"] = std::move(children);
        return index;
    }

    int material(const engine::Material& m) {
        // Renderers that share a material share one glTF entry, and its textures are converted
        // once.
        if (auto found = materials_.find(&m); found != materials_.end()) return found->second;
        const engine::Color c = m.color();
        Json pbr = {{"baseColorFactor", Json::array({c.r, c.g, c.b, c.a})}};
        if (auto albedo = m.mainTexture())
            pbr["baseColorTexture"] = {{"index", texture(*albedo, TextureUse::Colour)}};
        if (auto gloss = m.getTexture("_MetallicGlossMap")) {
            pbr["metallicRoughnessTexture"] = {{"index", texture(*gloss, TextureUse::MetallicGloss)}};
            // glTF multiplies texture by factor, so 1 leaves the values of the map as they are.
            pbr["metallicFactor"] = 1.0f;
            pbr["roughnessFactor"] = 1.0f;
        } else {
            pbr["metallicFactor"] = m.getFloat("_Metallic");
            // Roughness is the opposite of smoothness: a glossiness of 0.3 gives 0.7, and a
            // material without the property gets 0.5.
            pbr["roughnessFactor"] = 1.0f - (m.hasFloat("_Glossiness") ? m.getFloat("_Glossiness") : 0.5f);
        }
        Json out = {{"name", m.name}, {"pbrMetallicRoughness", std::move(pbr)}};
        if (auto bump = m.getTexture("_BumpMap"))
            out["normalTexture"] = {{"index", texture(*bump, TextureUse::Normal)}};
        // Having the property at all selects masking, whatever its value; otherwise glTF's
        // default, opaque, applies.
        if (m.hasFloat("_Cutoff")) {
            out["alphaMode"] = "MASK";
            out["alphaCutoff"] = m.getFloat("_Cutoff");
        }
        const int index = buffers_.add("materials", std::move(out));
        materials_[&m] = index;
        return index;
    }

    // Part of the cache key, because the same texture may need different pixels for different
    // uses.
    enum class TextureUse { Colour, Normal, MetallicGloss };

    int texture(const engine::Texture& t, TextureUse use) {
        const auto key = std::make_pair(&t, use);
        if (auto found = textures_.find(key); found != textures_.end()) return found->second;
        // A copy, so the repacking below leaves the engine's texture untouched.
        std::vector<std::uint8_t> rgba = t.face(0);
        if (use == TextureUse::MetallicGloss)
            // The engine keeps metallic in red and smoothness in alpha; glTF wants roughness in
            // green and metallic in blue.
            for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
                // Both values are read before their bytes are overwritten. Metallic 40 with
                // smoothness 200 becomes (255, 55, 40, 255).
                const std::uint8_t metal = rgba[i], smooth = rgba[i + 3];
                rgba[i] = 255, rgba[i + 1] = static_cast<std::uint8_t>(255 - smooth), rgba[i + 2] = metal,
                rgba[i + 3] = 255;
            }
        const int image = buffers_.image(rgba, t.width(), t.height(), t.name);
        const int index = buffers_.add("textures", {{"source", image}, {"sampler", sampler(t)}});
        textures_[key] = index;
        return index;
    }

    int sampler(const engine::Texture& t) {
        // glTF uses the OpenGL constants: 33071 clamps to the edge and 10497 repeats; 9728 is
        // nearest, 9729 linear and 9987 linear across mipmaps.
        const int wrap = t.wrap == engine::Texture::Wrap::Clamp ? 33071 : 10497;
        const int mag = t.linearFilter ? 9729 : 9728;
        // An unfiltered texture stays nearest even when it has mipmaps.
        const int min = !t.linearFilter ? 9728 : t.mipmaps ? 9987 : 9729;
        const auto key = std::make_tuple(wrap, mag, min);
        if (auto found = samplers_.find(key); found != samplers_.end()) return found->second;
        const int index = buffers_.add(
            "samplers", {{"magFilter", mag}, {"minFilter", min}, {"wrapS", wrap}, {"wrapT", wrap}});
        samplers_[key] = index;
        return index;
    }

    GltfBuffers buffers_;
    // This and the maps below are keyed by address and hold the glTF index already given out, so
    // the avatar's objects must stay alive while the document is built.
    std::map<const engine::Transform*, int> nodeOf_;
    std::map<const engine::Material*, int> materials_;
    std::map<std::pair<const engine::Texture*, TextureUse>, int> textures_;
    std::map<std::tuple<int, int, int>, int> samplers_;
};

} // namespace

std::string AvatarToGlb(const ZELData& data, const AvatarDefinition& adf) {
    // The document's constructor reads the skeleton and its root without testing them.
    if (!data.skeleton || !data.skeleton->HasRoot())
        throw std::runtime_error("the avatar has no skeleton to export");
    return AvatarDocument(data, adf).glb();
}

// The counterpart of the extras written on export: geometry in the file is ignored. Throws when
// the definition is absent or cannot be read, with `name` in front of the messages made here.
AvatarDefinition AvatarDefinitionFromGlb(std::string_view bytes, const std::string& name) {
    const GlbChunks chunks = readGlb(bytes, name);
    // Each level is tested before it is read, since looking up a missing key in constant JSON is
    // not allowed.
    const Json* asset = chunks.json.contains("asset") ? &chunks.json["asset"] : nullptr;
    const Json* extras =
        asset && asset->is_object() && asset->contains("extras") ? &(*asset)["extras"] : nullptr;
    if (!extras || !extras->is_object() || !extras->contains("avatarDefinition") ||
        !(*extras)["avatarDefinition"].is_object())
        throw std::runtime_error(
            name + " carries no avatar definition (an object in asset.extras.avatarDefinition)");
    try {
        // Turned back into text because the definition is parsed from a string.
        return AvatarDefinition::FromJSONString((*extras)["avatarDefinition"].dump());
    } catch (const std::exception& e) {
        // Adds the file name and the place in it to the parser's message.
        throw std::runtime_error(name + ": asset.extras.avatarDefinition: " + e.what());
    }
}

} // namespace avatar
