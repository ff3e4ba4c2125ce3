/*
 * Turns an avatar's slot meshes into one skinned mesh per generated material and level of detail,
 * held by renderer objects under the avatar. A rig is made first if the present one does not fit
 * the race; the joints of each slot are then mapped by bone name onto one bone list per material,
 * and bones the rig lacks are added on the way. Vertices are appended slot by slot with their
 * texture coordinates moved into the atlas, so the generated materials and their slot rectangles
 * must be ready before the rebuild. Renderers from an earlier build are reused in order and
 * surplus ones destroyed.
 */
#include "avatar/core/ZELMeshCombiner.h"

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace avatar {

namespace {

/// The bone's matrix in the avatar's space in its base pose (the pose the slot meshes are made in).
engine::Matrix4x4 basePoseMatrix(const ZELSkeleton& skeleton, engine::Transform& bone,
                                 engine::Transform& avatar) {
    engine::Matrix4x4 m = engine::Matrix4x4::identity();
    // The walk goes from the bone up to, but not including, the avatar, so the result does not
    // depend on where the avatar stands. Each parent is multiplied on the left: for Root > Hip >
    // Leg, m becomes Leg, then Hip * Leg, then Root * Hip * Leg.
    for (engine::Transform* t = &bone; t && t != &avatar; t = t->parent()) {
        const auto* b = skeleton.GetBone(ZELUtils::StringToHash(t->name()));
        // The recorded base pose is used only if the skeleton's entry is this very transform.
        // Another object whose name has the same hash, or one the skeleton does not know, gives
        // its current local values.
        const engine::Matrix4x4 local =
            b && b->boneTransform.get() == t
                ? engine::Matrix4x4::trs(b->basePosition, b->baseRotation, b->baseScale)
                : engine::Matrix4x4::trs(t->localPosition(), t->localRotation(), t->localScale());
        m = local * m;
    }
    return m;
}

void ensureSkeleton(ZELData& data) {
    const RaceData* race = data.zelRecipe.raceData.get();
    engine::Transform* root = data.transform().find("Root");
    // The rig is judged by the first bone of the race's pose: if the skeleton lacks it, the rig
    // belongs to another race. A "Root" without children is not tested this way and is kept.
    const bool stale = !data.skeleton || !root || !data.skeleton->HasRoot() ||
                       (race && race->TPose && root->children().size() > 0 &&
                        !data.skeleton->HasBone(ZELUtils::StringToHash(race->TPose->boneInfo.front().name)));
    if (!stale) return;
    // Destroyed at once, because a new "Root" is made below and find("Root") must not meet the old
    // one. The skeleton goes too, since it refers to the transforms just destroyed.
    if (root) data.engine().scene().destroyNow(root->sceneObject());
    data.skeleton.reset();
    // Without a race pose the rig is a bare "Root"; its bones are then added one by one as
    // UpdateZELMesh meets them in the slot meshes.
    engine::SceneObject* made =
        race && race->TPose ? ZELSkeleton::BuildRig(data.engine().scene(), *race->TPose, &data.transform())
                            : data.engine().scene().createObject("Root", &data.transform());
    data.skeleton = std::make_unique<ZELSkeleton>(made->transform());
}

/// One slot of a material: its mesh, its area of the atlas and its bones' renderer indices.
struct SlotPart {
    // Borrowed from the slot's asset, which must stay alive while the parts are in use.
    const SkinnedMeshData* mesh;
    engine::Rect atlasRect;
    std::vector<int> boneRemap;
};

/// A unit vector across `normal`, for vertices of a slot without tangents in a mesh with them.
engine::Vector4 anyTangent(engine::Vector3 normal) {
    // The helper axis must not be parallel to the normal, or the cross product would vanish; for
    // steep normals X replaces Y. Example: normal (0, 0, 1) takes side (0, 1, 0) and gives (1, 0,
    // 0).
    const engine::Vector3 side =
        std::abs(normal.y) < 0.9f ? engine::Vector3{0, 1, 0} : engine::Vector3{1, 0, 0};
    return {engine::Vector3::cross(side, normal).normalized(), 1.0f};
}

/// The parts at one level of detail, each at its own level nearest `level`, as one mesh
/// (without bind poses).
std::shared_ptr<engine::Mesh> combineLevel(const std::vector<SlotPart>& parts, int level) {
    auto mesh = std::make_shared<engine::Mesh>();
    // Tangents are stored for every vertex or for none, so one part that has them obliges the
    // others to supply some.
    const bool tangents = std::any_of(parts.begin(), parts.end(), [&](const SlotPart& p) {
        return !p.mesh->Level(level).tangents.empty();
    });
    for (const SlotPart& part : parts) {
        const SkinnedMeshGeometry& src = part.mesh->Level(level);
        const engine::Rect& r = part.atlasRect;
        // Indices of a part count from its own first vertex and are shifted by the vertices
        // already in the mesh: with 100 vertices before it, index 5 becomes 105.
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (size_t v = 0; v < src.vertexCount(); ++v) {
            mesh->vertices.push_back(src.positions[v]);
            const engine::Vector3 normal = v < src.normals.size() ? src.normals[v] : engine::Vector3{0, 1, 0};
            mesh->normals.push_back(normal);
            if (tangents)
                mesh->tangents.push_back(v < src.tangents.size() ? src.tangents[v] : anyTangent(normal));
            const engine::Vector2 uv = v < src.uvs.size() ? src.uvs[v] : engine::Vector2{};
            // Maps 0..1 into the slot's area: with the area x 0.5, y 0, width 0.5, height 0.5, the
            // coordinate (0.5, 1) becomes (0.75, 0.5).
            mesh->uv.push_back({r.x + uv.x * r.width, r.y + uv.y * r.height});
            engine::BoneWeight w;
            if (v < src.joints.size()) {
                for (size_t k = 0; k < 4; ++k) {
                    const auto j = src.joints[v][k];
                    // A joint number beyond the slot's bone list falls back to the renderer's bone
                    // 0, which keeps the index within range.
                    w.boneIndex[k] = j < part.boneRemap.size() ? part.boneRemap[j] : 0;
                    w.weight[k] = src.weights[v][k];
                }
            } else {
                // A vertex without skin data follows the slot's first bone rigidly, with full
                // weight.
                w.boneIndex[0] = part.boneRemap.empty() ? 0 : part.boneRemap[0];
                w.weight[0] = 1.0f;
            }
            mesh->boneWeights.push_back(w);
        }
        for (std::uint32_t i : src.indices)
            mesh->triangles.push_back(base + i);
    }
    return mesh;
}

} // namespace

void ZELMeshCombiner::Preprocess(ZELData& data) {
    ensureSkeleton(data);
}

void ZELMeshCombiner::UpdateZELMesh(bool updatedAtlas, ZELData& data, int atlasResolution) {
    (void)updatedAtlas;
    (void)atlasResolution;
    ensureSkeleton(data);
    ZELSkeleton& skeleton = *data.skeleton;
    engine::Transform& avatarTransform = data.transform();
    const auto& slots = data.zelRecipe.slotDataList;

    // Collected before any renderer is created, so the list holds only those of earlier builds.
    // Their order decides which material reuses which object.
    std::vector<engine::Transform*> existing;
    for (engine::Transform* c : avatarTransform.children())
        if (c->sceneObject().getComponent<engine::SkinnedMeshRenderer>()) existing.push_back(c);

    data.meshLevels.clear();
    size_t used = 0;
    for (const ZELGeneratedMaterial& gm : data.generatedMaterials) {
        std::vector<engine::Handle<engine::Transform>> bones;
        std::vector<engine::Matrix4x4> bindposes;
        // Maps a bone name's hash to its place in `bones` and `bindposes`, which grow together and
        // must stay parallel. Slots naming the same bone get the same index, so it is listed once
        // per material.
        std::map<std::int32_t, int> boneIndex;
        auto indexOf = [&](const SkinnedMeshData& src, size_t b) {
            const std::string& name = src.boneNames[b];
            const std::int32_t hash = ZELUtils::StringToHash(name);
            if (auto it = boneIndex.find(hash); it != boneIndex.end()) return it->second;
            engine::Transform* t = skeleton.GetBoneTransform(hash);
            if (!t) {
                // A bone the rig lacks (an item's own bone) joins the skeleton below its parent
                // bone where the mesh names one the skeleton has, else under "Root". A mesh lists
                // parents before children, so a chain of new bones is made in order.
                engine::Transform* parent = nullptr;
                if (b < src.boneParents.size() && !src.boneParents[b].empty())
                    parent = skeleton.GetBoneTransform(ZELUtils::StringToHash(src.boneParents[b]));
                engine::SceneObject* o =
                    data.engine().scene().createObject(name, parent ? parent : &skeleton.root());
                // The recorded position is relative to the parent the mesh names, so it is applied
                // only when that parent was found, not when the bone lands under "Root".
                if (parent && b < src.boneLocalPositions.size())
                    o->transform().setLocalPosition(src.boneLocalPositions[b]);
                skeleton.AddBone(o->transform());
                t = &o->transform();
            }
            const int i = static_cast<int>(bones.size());
            bones.emplace_back(t);
            // Taken from the base pose rather than the current one, so a rebuild in the middle of
            // an animation does not bake the momentary pose into the mesh.
            bindposes.push_back(basePoseMatrix(skeleton, *t, avatarTransform).inverse());
            boneIndex[hash] = i;
            return i;
        };

        // The material's slots with their joints mapped to the renderer's bones, which every
        // level shares.
        std::vector<SlotPart> parts;
        int levels = 0;
        for (size_t si = 0; si < slots.size(); ++si) {
            const auto& slot = slots[si];
            if (!slot || slot->asset->materialName != gm.materialName) continue;
            // Rectangles are looked up by position in the recipe's slot list, not by position
            // within the material. A slot without one uses the whole texture.
            SlotPart part{&slot->asset->meshData(),
                          si < gm.slotRects.size() ? gm.slotRects[si] : engine::Rect{0, 0, 1, 1},
                          {}};
            // Every bone is mapped, in the mesh's order, so that joint j of the slot finds its
            // renderer index at boneRemap[j].
            for (size_t b = 0; b < part.mesh->boneNames.size(); ++b)
                part.boneRemap.push_back(indexOf(*part.mesh, b));
            levels = std::max(levels, part.mesh->LevelCount());
            parts.push_back(std::move(part));
        }
        std::vector<std::shared_ptr<engine::Mesh>> meshes;
        for (int level = 0; level < levels; ++level) {
            auto mesh = combineLevel(parts, level);
            mesh->name = data.sceneObject().name + " " + gm.materialName +
                         (level ? " LOD" + std::to_string(level) : "");
            mesh->bindposes = bindposes;
            mesh->markModified();
            meshes.push_back(std::move(mesh));
        }
        // A material with no geometry takes no renderer: `used` stays as it is and the next
        // material gets the object.
        if (meshes.empty() || meshes.front()->vertices.empty()) continue;

        engine::SceneObject* holder = nullptr;
        if (used < existing.size()) {
            holder = &existing[used]->sceneObject();
        } else {
            holder = data.engine().scene().createObject(used == 0 ? std::string(RendererName)
                                                                  : std::string(RendererName) + " " +
                                                                        std::to_string(used),
                                                        &avatarTransform);
            holder->addComponent<engine::SkinnedMeshRenderer>();
        }
        ++used;
        auto* renderer = holder->getComponent<engine::SkinnedMeshRenderer>();
        // The renderer starts on the finest level; the full list is kept in meshLevels.
        renderer->sharedMesh = meshes.front();
        // A coarser shadow mesh of an earlier build is on other bones.
        renderer->shadowMesh = nullptr;
        renderer->bones = std::move(bones);
        renderer->rootBone = engine::Handle<engine::Transform>(&skeleton.root());
        renderer->materials = {gm.material};
        data.meshLevels.push_back({engine::Handle<engine::SkinnedMeshRenderer>(renderer), std::move(meshes)});
    }
    // Renderers no material claimed are removed: with three existing and two used, the third goes.
    for (size_t i = used; i < existing.size(); ++i)
        data.engine().scene().destroyNow(existing[i]->sceneObject());
}

static const auto reg = engine::ComponentType<ZELMeshCombiner>("ZELMeshCombiner");

} // namespace avatar
