#include "engine/core/Folders.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/gl/GlFixture.h"

#include <cmath>

using namespace engine;
using testing_support::GlFixture;

namespace {

/// A normal-mapped capsule bent by three bones over a floor, lit by a sun that throws its
/// shadow across the floor in front of the camera.
struct GpuSkinning : GlFixture {
    Camera* camera = nullptr;
    std::vector<SceneObject*> joints;
    SkinnedMeshRenderer* skin = nullptr;

    void SetUp() override {
        GlFixture::SetUp();
        camera = addCamera({0, 2.5f, -4}, Color{0.1f, 0.1f, 0.3f, 1});
        camera->transform().lookAt({0, 1.2f, 0});
        eng.createObject("Sun")->addComponent<Light>()->transform().setEulerAngles({50, 30, 0});
        auto* floor = eng.createObject("Floor")->addComponent<MeshRenderer>();
        floor->mesh = ProceduralMesh::plane(12);
        Transform* parent = nullptr;
        for (int b = 0; b < 3; ++b) {
            SceneObject* o = eng.scene().createObject("Joint" + std::to_string(b), parent);
            o->transform().setLocalPosition({0, parent ? 1.0f : 0.0f, 0});
            parent = &o->transform();
            joints.push_back(o);
        }
        skin = eng.createObject("Arm")->addComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = bentCapsule(0, 1, 2);
        // Normal-mapped, so the skinned tangents are compared too.
        auto surface =
            std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Standard"));
        surface->setTexture("_BumpMap", Texture::solid({190, 150, 230, 255}));
        skin->materials = {surface};
        for (SceneObject* o : joints)
            skin->bones.emplace_back(&o->transform());
    }
    /// A capsule from y 0 to 3, each vertex mostly on the two joints nearest its height
    /// (bone indices `a`, `b`, `c` from the bottom).
    static std::shared_ptr<Mesh> bentCapsule(int a, int b, int c) {
        auto m = std::make_shared<Mesh>(*ProceduralMesh::capsule(0.35f, 3.0f));
        const int index[3] = {a, b, c};
        for (Vector3& v : m->vertices)
            v.y += 1.5f;
        m->boneWeights.clear();
        for (const Vector3& v : m->vertices) {
            const float h = std::clamp(v.y, 0.0f, 2.0f);
            const int lower = std::min(1, static_cast<int>(h));
            const float up = h - static_cast<float>(lower);
            BoneWeight w;
            // A tenth on the third joint as well, so three bones blend (and where `up` is 0 a
            // weightless one sits between them).
            w.boneIndex = {index[lower], index[lower + 1], index[lower == 0 ? 2 : 0], 0};
            w.weight = {(1 - up) * 0.9f, up * 0.9f, 0.1f, 0};
            m->boneWeights.push_back(w);
        }
        m->bindposes.assign(static_cast<size_t>(std::max({a, b, c}) + 1), Matrix4x4::identity());
        for (int k = 0; k < 3; ++k)
            m->bindposes[static_cast<size_t>(index[k])] =
                Matrix4x4::translate({0, -static_cast<float>(k), 0});
        m->recalculateTangents();
        m->markModified();
        return m;
    }
    void pose() {
        joints[1]->transform().setLocalEulerAngles({0, 0, 55});
        joints[2]->transform().setLocalEulerAngles({35, 0, 40});
    }
    std::vector<Color32> picture() {
        frame();
        return pixels;
    }
    /// Pixels that differ by more than `tolerance` (summed over r, g, b).
    static int differing(const std::vector<Color32>& a, const std::vector<Color32>& b, int tolerance = 24) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += distance(a[i], b[i]) > tolerance;
        return n;
    }
};

TEST_F(GpuSkinning, DrawsThePictureSkinningOnTheCpuDraws) {
    ASSERT_TRUE(render->features().shadows);
    const auto unposed = picture();
    pose();
    ASSERT_NE(skin->gpuSkin(), nullptr);
    const auto gpu = picture();
    render->features().gpuSkinning = false;
    const auto cpu = picture();
    constexpr int total = Width * Height;
    EXPECT_GT(differing(unposed, cpu), total / 20) << "the pose moves the arm and its shadow";
    EXPECT_LE(differing(gpu, cpu), total / 1000) << "the same pose, shadow included, either way";
}

TEST_F(GpuSkinning, MoreBonesThanAPaletteHoldsSkinOnTheCpu) {
    pose();
    const auto withinPalette = picture();
    // The same arm with its top joint at bone index 299, past the palette's 256.
    skin->sharedMesh = bentCapsule(0, 1, 299);
    std::vector<Handle<Transform>> bones(300);
    bones[0] = Handle<Transform>(&joints[0]->transform());
    bones[1] = Handle<Transform>(&joints[1]->transform());
    bones[299] = Handle<Transform>(&joints[2]->transform());
    skin->bones = bones;
    EXPECT_EQ(skin->gpuSkin(), nullptr);
    const auto overflowing = picture();
    EXPECT_LE(differing(withinPalette, overflowing), Width * Height / 1000) << "posed all the same";
}

TEST_F(GpuSkinning, ShadowMapsDrawTheShadowMeshOnTheSameBonesOnly) {
    pose();
    const auto own = picture();
    // A posed copy casts the same shadow; a mesh on other bones is not taken.
    skin->shadowMesh = bentCapsule(0, 1, 2);
    EXPECT_LE(differing(own, picture()), Width * Height / 1000);
    skin->shadowMesh = std::make_shared<Mesh>(*skin->shadowMesh);
    skin->shadowMesh->bindposes.resize(2);
    EXPECT_LE(differing(own, picture()), Width * Height / 1000);
    // A thin arm throws a thinner shadow of the same pose, and the arm itself looks the same.
    auto thin = bentCapsule(0, 1, 2);
    for (Vector3& v : thin->vertices)
        v.x *= 0.3f, v.z *= 0.3f;
    thin->markModified();
    skin->shadowMesh = thin;
    const auto thinShadow = picture();
    EXPECT_GT(differing(own, thinShadow), Width * Height / 200) << "the floor sees the thin arm's shadow";
    // Skinned on the CPU the drawn mesh casts its own shadow.
    render->features().gpuSkinning = false;
    EXPECT_LE(differing(own, picture()), Width * Height / 1000);
}

} // namespace
