/*
 * Deforms a mesh on the CPU and hands it out already in world space, which is why drawMatrix() is
 * the identity. Both bounds() and drawMesh() go through bakeMesh(), which keeps its result in
 * baked_ and redoes the work when the frame count changes. The file also converts Bounds to and
 * from JSON and registers the component's fields.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/AssetFields.h"

namespace engine {

void to_json(Json& j, const Bounds& b) {
    j = Json{{"center", b.center}, {"extents", b.extents}};
}
// Both keys have to be present, since at() throws on a missing one.
void from_json(const Json& j, Bounds& b) {
    b.center = j.at("center").get<Vector3>();
    b.extents = j.at("extents").get<Vector3>();
}

namespace {
// The type of "materials" is spelled out because that member is inherited: its pointer has the
// type of a Renderer member, not a SkinnedMeshRenderer one.
const auto reg =
    ComponentType<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .field<std::vector<std::shared_ptr<Material>>>("materials", &SkinnedMeshRenderer::materials)
        .field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("rootBone", &SkinnedMeshRenderer::rootBone)
        .field("localBounds", &SkinnedMeshRenderer::localBounds);
} // namespace

// The reference points at baked_, so its contents change with the next bake. Within one frame the
// first call decides the pose; bones moved afterwards show up in the next frame.
const Mesh& SkinnedMeshRenderer::bakeMesh() const {
    const auto frame = static_cast<std::uint64_t>(engine().time().frameCount());
    // Bounds and drawing both ask in the same frame; skin once.
    if (bakedFrame_ == frame) return baked_;
    bakedFrame_ = frame;
    if (!sharedMesh) {
        baked_ = Mesh();
        return baked_;
    }
    const Mesh& src = *sharedMesh;
    baked_.name = src.name + " (skinned)";
    baked_.uv = src.uv;
    baked_.colors = src.colors;
    baked_.triangles = src.triangles;
    baked_.vertices.resize(src.vertices.size());
    baked_.normals.resize(src.normals.size());

    std::vector<Matrix4x4> skin(bones.size());
    for (size_t b = 0; b < bones.size(); ++b) {
        // The bind pose takes a vertex from mesh space to the bone's space, and the bone's matrix
        // takes it on to the world. A missing bone falls back to this object's own matrix, without
        // a bind pose.
        Transform* t = bones[b].get();
        const Matrix4x4 bind = b < src.bindposes.size() ? src.bindposes[b] : Matrix4x4::identity();
        skin[b] = t ? t->localToWorldMatrix() * bind : transform().localToWorldMatrix();
    }
    // Without bones, or without exactly one weight entry per vertex, the mesh is placed rigidly by
    // the object's transform.
    const bool skinned = !skin.empty() && src.boneWeights.size() == src.vertices.size();
    const Matrix4x4 own = transform().localToWorldMatrix();
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        if (!skinned) {
            baked_.vertices[i] = own.multiplyPoint3x4(src.vertices[i]);
            if (i < src.normals.size()) baked_.normals[i] = own.multiplyVector(src.normals[i]).normalized();
            continue;
        }
        Vector3 p, n;
        const BoneWeight& w = src.boneWeights[i];
        for (size_t k = 0; k < 4; ++k) {
            if (w.weight[k] <= 0.0f) continue;
            const auto bi = static_cast<size_t>(w.boneIndex[k]);
            const Matrix4x4& m = bi < skin.size() ? skin[bi] : own;
            // Blends the positions each bone would give: weights 0.75 and 0.25 with results x = 1
            // and x = 3 make 1.5. The weights are used as stored, not rescaled to add up to 1.
            p += m.multiplyPoint3x4(src.vertices[i]) * w.weight[k];
            if (i < src.normals.size()) n += m.multiplyVector(src.normals[i]) * w.weight[k];
        }
        baked_.vertices[i] = p;
        if (i < src.normals.size()) baked_.normals[i] = n.normalized();
    }
    baked_.markModified();
    return baked_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    // A fixed box avoids skinning just to test visibility; without a root bone it is taken in this
    // object's own space.
    if (localBounds.extents != Vector3::zero()) {
        const Transform* space = rootBone.get() ? rootBone.get() : &transform();
        return localBounds.transformed(space->localToWorldMatrix());
    }
    return bakeMesh().bounds();
}

const Mesh* SkinnedMeshRenderer::drawMesh() {
    return sharedMesh ? &bakeMesh() : nullptr;
}

} // namespace engine
