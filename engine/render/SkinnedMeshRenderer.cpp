/*
 * Poses a mesh by its bones, either as a matrix palette for the vertex shader (gpuSkin) or as a
 * world-space copy made on the CPU (bakeMesh, which drawMesh returns). Both take their matrices
 * from skinMatrices, so the two ways agree on where each bone carries its vertices. boneBoxes
 * scans the mesh's weights once per mesh version; bounds, skinMatrices and gpuSkin all rely on its
 * result. A mesh without usable weights or bones is moved rigidly by the renderer's own transform.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/AssetFields.h"

#include <algorithm>

namespace engine {

void to_json(Json& j, const Bounds& b) {
    j = Json{{"center", b.center}, {"extents", b.extents}};
}
void from_json(const Json& j, Bounds& b) {
    b.center = j.at("center").get<Vector3>();
    b.extents = j.at("extents").get<Vector3>();
}

namespace {
const auto reg =
    ComponentType<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .field<std::vector<std::shared_ptr<Material>>>("materials", &SkinnedMeshRenderer::materials)
        .field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("rootBone", &SkinnedMeshRenderer::rootBone)
        .field("localBounds", &SkinnedMeshRenderer::localBounds)
        .field("gpuSkinning", &SkinnedMeshRenderer::gpuSkinning);

// An index past the mesh's bind poses gets the identity, which treats the bone's space as the
// mesh's own.
Matrix4x4 bindPose(const Mesh& mesh, size_t bone) {
    return bone < mesh.bindposes.size() ? mesh.bindposes[bone] : Matrix4x4::identity();
}
} // namespace

const SkinnedMeshRenderer::BoneBoxes& SkinnedMeshRenderer::boneBoxes() const {
    BoneBoxes& c = boneBoxes_;
    const Mesh* mesh = sharedMesh.get();
    // Pointer and version must both match, so swapping the mesh or changing its version triggers a
    // new scan. A null mesh is never a hit and leaves the result empty.
    if (c.mesh == mesh && mesh && c.version == mesh->version()) return c;
    c = BoneBoxes();
    c.mesh = mesh;
    if (!mesh) return c;
    c.version = mesh->version();
    const size_t n = std::min(mesh->vertices.size(), mesh->boneWeights.size());
    std::vector<Vector3> lo, hi;
    for (size_t i = 0; i < n; ++i) {
        const BoneWeight& w = mesh->boneWeights[i];
        int influences = 0;
        for (size_t k = 0; k < 4; ++k) {
            if (w.weight[k] <= 0.0f || w.boneIndex[k] < 0) continue;
            ++influences;
            const auto b = static_cast<size_t>(w.boneIndex[k]);
            // Grows to the highest index that carries weight: bones 0 and 5 alone give six
            // entries, with 1 to 4 marked as not moving anything. That size becomes indexCount.
            if (b >= c.moves.size()) {
                c.moves.resize(b + 1, false);
                lo.resize(b + 1);
                hi.resize(b + 1);
            }
            const Vector3 p = bindPose(*mesh, b).multiplyPoint3x4(mesh->vertices[i]);
            // The first vertex of a bone seeds its box; starting from a default vector instead
            // could stretch the box to a point no vertex has.
            lo[b] = c.moves[b] ? Vector3::min(lo[b], p) : p;
            hi[b] = c.moves[b] ? Vector3::max(hi[b], p) : p;
            c.moves[b] = true;
        }
        c.influences = std::max(c.influences, influences);
    }
    c.boxes.resize(c.moves.size());
    for (size_t b = 0; b < c.moves.size(); ++b)
        if (c.moves[b]) c.boxes[b] = Bounds::fromMinMax(lo[b], hi[b]);
    c.indexCount = c.moves.size();
    return c;
}

// The equal counts let bakeMesh read boneWeights[i] for every vertex, and the test for bones makes
// sure that skinMatrices returns at least one matrix.
bool SkinnedMeshRenderer::skinned() const {
    return sharedMesh && !sharedMesh->boneWeights.empty() &&
           sharedMesh->boneWeights.size() == sharedMesh->vertices.size() && !bones.empty();
}

std::vector<Matrix4x4> SkinnedMeshRenderer::skinMatrices() const {
    if (!sharedMesh) return {};
    const Matrix4x4& own = transform().localToWorldMatrix();
    // Covers every index the weights use, because bakeMesh looks matrices up without a range
    // check. With 3 bones and weights up to index 5 there are 6 matrices, and the last three are
    // the renderer's own.
    std::vector<Matrix4x4> skin(std::max(bones.size(), boneBoxes().indexCount));
    for (size_t b = 0; b < skin.size(); ++b) {
        const Transform* t = b < bones.size() ? bones[b].get() : nullptr;
        skin[b] = t ? t->localToWorldMatrix() * bindPose(*sharedMesh, b) : own;
    }
    return skin;
}

const Mesh& SkinnedMeshRenderer::bakeMesh() const {
    // The first call in a frame fixes the pose, so bones moved after it show in the next frame's
    // mesh. The returned reference is to a member that later frames overwrite; copy it to keep a
    // pose. bakedFrame_ starts with all bits set, so frame 0 is baked too.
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
    baked_.tangents.resize(src.tangents.size());

    // Empty means exactly "not skinned" and selects the rigid path in the loop.
    const std::vector<Matrix4x4> skin = skinned() ? skinMatrices() : std::vector<Matrix4x4>{};
    const Matrix4x4 own = transform().localToWorldMatrix();
    const bool hasNormals = src.normals.size() == src.vertices.size();
    const bool hasTangents = src.tangents.size() == src.vertices.size();
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        if (skin.empty()) {
            baked_.vertices[i] = own.multiplyPoint3x4(src.vertices[i]);
            if (hasNormals) baked_.normals[i] = own.multiplyVector(src.normals[i]).normalized();
            if (hasTangents)
                baked_.tangents[i] = {own.multiplyVector(src.tangents[i].xyz()).normalized(),
                                      src.tangents[i].w};
            continue;
        }
        Vector3 p, n, t;
        const BoneWeight& w = src.boneWeights[i];
        for (size_t k = 0; k < 4; ++k) {
            if (w.weight[k] <= 0.0f || w.boneIndex[k] < 0) continue;
            const Matrix4x4& m = skin[static_cast<size_t>(w.boneIndex[k])];
            // Weights are used as given and are expected to sum to 1: with 0.75 and 0.25, a vertex
            // carried to x = 4 and x = 8 ends at 3 + 2 = 5.
            p += m.multiplyPoint3x4(src.vertices[i]) * w.weight[k];
            if (hasNormals) n += m.multiplyVector(src.normals[i]) * w.weight[k];
            if (hasTangents) t += m.multiplyVector(src.tangents[i].xyz()) * w.weight[k];
        }
        baked_.vertices[i] = p;
        // A blend of unit vectors pointing different ways is shorter than 1, so its length is
        // restored. The tangent's w is not part of the direction and is copied unchanged.
        if (hasNormals) baked_.normals[i] = n.normalized();
        if (hasTangents) baked_.tangents[i] = {t.normalized(), src.tangents[i].w};
    }
    // baked_ is refilled in place, so its address alone does not tell a reader that the contents
    // are new.
    baked_.markModified();
    return baked_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    // Any non-zero extents override the per-bone boxes, even for a mesh that is not skinned.
    // Without a root bone the box is read in the renderer's own space.
    if (localBounds.extents != Vector3::zero()) {
        const Transform* space = rootBone.get() ? rootBone.get() : &transform();
        return localBounds.transformed(space->localToWorldMatrix());
    }
    const Matrix4x4& own = transform().localToWorldMatrix();
    if (!sharedMesh) return Bounds{own.multiplyPoint3x4(Vector3::zero()), Vector3::zero()};
    if (!skinned()) return sharedMesh->bounds().transformed(own);
    // Each vertex is a weighted mean of where its bones carry it, so it stays inside the box
    // around every bone's carried box.
    const BoneBoxes& c = boneBoxes();
    Bounds out;
    bool any = false;
    for (size_t b = 0; b < c.boxes.size(); ++b) {
        if (!c.moves[b]) continue;
        const Transform* t = b < bones.size() ? bones[b].get() : nullptr;
        // The boxes already include the bind pose, so a live bone needs only its world matrix. For
        // a missing bone the bind pose is undone first, which lands the box where skinMatrices
        // puts those vertices.
        const Matrix4x4 boneToWorld = t ? t->localToWorldMatrix() : own * bindPose(*sharedMesh, b).inverse();
        const Bounds box = c.boxes[b].transformed(boneToWorld);
        if (any) {
            out.encapsulate(box);
        } else {
            // Starting from the first real box keeps the default box at `out` from being counted
            // in.
            out = box;
            any = true;
        }
    }
    // When no vertex has a usable weight, the result is a box of no size at the renderer's
    // position.
    return any ? out : Bounds{own.multiplyPoint3x4(Vector3::zero()), Vector3::zero()};
}

const Mesh* SkinnedMeshRenderer::drawMesh() {
    // The vertices are already in world space, which is why drawMatrix is the identity.
    return sharedMesh ? &bakeMesh() : nullptr;
}

const SkinPalette* SkinnedMeshRenderer::gpuSkin() {
    // Null tells the caller that no palette is available: skinning is switched off, the mesh is
    // not skinnable, or it needs more than MaxBones matrices.
    if (!gpuSkinning || !skinned()) return nullptr;
    std::vector<Matrix4x4> skin = skinMatrices();
    if (skin.size() > SkinPalette::MaxBones) return nullptr;
    // Matrices are compared by value, so a pose that stands still keeps its version number.
    // Version 0 marks a palette that was never filled.
    if (palette_.mesh != sharedMesh.get() || skin != palette_.matrices || palette_.version == 0) {
        palette_.mesh = sharedMesh.get();
        palette_.matrices = std::move(skin);
        palette_.version = nextContentVersion();
    }
    // A mesh whose weights are all zero would give 0 here, below the palette's range of 1 to 4.
    palette_.influences = std::max(1, boneBoxes().influences);
    return &palette_;
}

} // namespace engine

namespace engine {

const Mesh* SkinnedMeshRenderer::gpuShadowMesh() const {
    // Only a mesh on the same bones can take the palette of sharedMesh.
    if (!shadowMesh || !sharedMesh || shadowMesh->bindposes.size() != sharedMesh->bindposes.size())
        return nullptr;
    return shadowMesh.get();
}

} // namespace engine
