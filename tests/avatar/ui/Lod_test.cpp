/*
 * Checks which mesh and atlas size an avatar's renderer shows as the camera moves, how levels
 * brought by slots mix with levels made by merging vertices, and what survives a rebuild. It also
 * covers the level label, the environment preset and the panel helper. Most steps move the camera
 * or change a setting and then run a frame, in which the components react. A change of DNA or
 * slots needs ForceUpdate and buildAll before that, whereas SetLevel, the preset's activation and
 * the helper take effect at once.
 */
#include "avatar/core/ZELData.h"
#include "avatar/ui/DemoTextHelper.h"
#include "avatar/ui/EnvPreset.h"
#include "avatar/ui/LODDisplay.h"
#include "avatar/ui/ZELSimpleLOD.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Resources.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/serial/JsonContent.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <cstdlib>

using namespace avatar;

namespace {

/// A built avatar with its level of detail and label, and a main camera looking at it.
struct Lod : testing_support::AvatarFixture {
    DynamicCharacterAvatar* avatar = nullptr;
    ZELSimpleLOD* lod = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        AvatarFixture::SetUp();
        const char* assets = std::getenv("SHOWCASE_ASSETS");
        eng.setContent(std::make_unique<engine::JsonContent>(assets ? assets : "assets"));
        auto* cam = eng.createObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->addComponent<engine::Camera>();
        placeCamera(1.2f);
        avatar = addAvatar("HumanMale");
        lod = avatar->sceneObject().addComponent<ZELSimpleLOD>();
        ASSERT_GT(buildAll(), 0);
        eng.frames(1);
    }
    void placeCamera(float distance) {
        camera->transform().setPosition({0, 1, distance});
        // The half turn about y makes the camera look down -z, back towards the origin from its
        // place on the +z side.
        camera->transform().setEulerAngles({0, 180, 0});
    }
    // Usable only after buildAll, as at(0) throws while the avatar has no renderer.
    engine::SkinnedMeshRenderer& renderer() { return *avatar->zelData->GetRenderers().at(0); }
};

TEST_F(Lod, FartherAvatarsShowCheaperMeshesAndSmallerAtlases) {
    ASSERT_EQ(lod->levelCount(), 3);
    EXPECT_EQ(lod->shownLevel(), 0);
    const auto full = renderer().sharedMesh;
    const int fullAtlas = renderer().materials.at(0)->mainTexture()->width();
    EXPECT_LT(lod->triangles(1), lod->triangles(0) * 3 / 4);
    EXPECT_LT(lod->triangles(2), lod->triangles(1));
    EXPECT_GT(lod->triangles(2), 0u);

    placeCamera(30);
    eng.frames(1);
    EXPECT_EQ(lod->shownLevel(), 2);
    EXPECT_NE(renderer().sharedMesh, full);
    // A reduced mesh is still skinned, so it needs one set of bone weights for each vertex it
    // kept.
    EXPECT_EQ(renderer().sharedMesh->boneWeights.size(), renderer().sharedMesh->vertices.size());
    // A quarter of this atlas would be smaller than the smallest copy made.
    ASSERT_LT(fullAtlas / 4, lod->minAtlasSize);
    EXPECT_EQ(renderer().materials.at(0)->mainTexture()->width(), lod->minAtlasSize);

    // A DNA rebuild while far keeps the levels made from the full mesh.
    lod->minAtlasSize = 1;
    avatar->GetDNA().at("height").Set(0.8f);
    // Just the DNA flag is raised. The comparison with full below fails if this rebuild replaces
    // the mesh.
    avatar->ForceUpdate(true, false, false);
    ASSERT_GT(buildAll(), 0);
    placeCamera(1.2f);
    eng.frames(1);
    EXPECT_EQ(lod->shownLevel(), 0);
    EXPECT_EQ(renderer().sharedMesh, full);
    EXPECT_EQ(renderer().materials.at(0)->mainTexture()->width(), fullAtlas);

    // The offset is added to the level the distance calls for, so 0 + 1 shows level 1. CurrentLOD
    // reports the shown level less the offset, here 1 - 1 = 0.
    lod->lodOffset = 1;
    eng.frames(1);
    EXPECT_EQ(lod->shownLevel(), 1);
    EXPECT_EQ(lod->CurrentLOD(), 0);
    placeCamera(30);
    eng.frames(1);
    // Distance asks for level 2, and the offset cannot push past the last of three levels. With
    // minAtlasSize now 1 nothing holds the quarter up: a full width of 1024 would give 256.
    EXPECT_EQ(renderer().materials.at(0)->mainTexture()->width(), fullAtlas / 4);
}

TEST_F(Lod, TheSlotsOwnLevelsShowAndMergedVerticesStandInForTheLevelsTheyLack) {
    setSlotLevels(*avatar, "", 2, true);
    // The slots' meshes have changed, so this rebuild raises the mesh flag; meshLevels is read
    // after it.
    avatar->ForceUpdate(false, false, true);
    ASSERT_GT(buildAll(), 0);
    eng.frames(1);
    // A copy of the list, so it still holds these meshes after the later rebuild and can show that
    // the same ones are in use.
    const auto made = avatar->zelData->meshLevels.at(0).levels;
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(renderer().sharedMesh, made[0]);
    // Takes effect without a frame in between, which is why the renderer can be checked on the
    // next line.
    lod->SetLevel(1, true);
    EXPECT_EQ(renderer().sharedMesh, made[1]);
    EXPECT_EQ(lod->triangles(1), made[1]->triangles.size() / 3);
    // The slots brought levels 0 and 1 while the avatar has three, so level 2 has to be made by
    // merging vertices.
    lod->SetLevel(2, true);
    EXPECT_NE(renderer().sharedMesh, made[0]);
    EXPECT_NE(renderer().sharedMesh, made[1]);
    EXPECT_LT(lod->triangles(2), lod->triangles(0)) << "merged from the full mesh";
    EXPECT_GT(lod->triangles(2), 0u);
    EXPECT_EQ(renderer().sharedMesh->tangents.size(), renderer().sharedMesh->vertices.size());

    // A rebuild that only moves bones keeps them.
    avatar->ForceUpdate(true, false, false);
    ASSERT_GT(buildAll(), 0);
    lod->SetLevel(1, true);
    EXPECT_EQ(renderer().sharedMesh, made[1]);
}

TEST_F(Lod, LabelFollowsTheLevelAndFacesAwayFromTheCameraOnTheLevel) {
    EXPECT_EQ(LODDisplay::LabelFor(0), "LOD #0");
    EXPECT_EQ(LODDisplay::LabelFor(3), "LOD #3");
    // A negative level prints as 0 followed by the real value.
    EXPECT_EQ(LODDisplay::LabelFor(-2), "LOD #0/-2");

    auto* display = avatar->sceneObject().addComponent<LODDisplay>();
    display->LODDisplayPrefab = "LODLabel";
    eng.frames(1);
    ASSERT_TRUE(display->label());
    EXPECT_EQ(display->label()->transform().localPosition(), (engine::Vector3{0, 2, 0}));
    EXPECT_EQ(display->label()->text, "LOD #0");

    placeCamera(30);
    eng.frames(1);
    EXPECT_EQ(lod->CurrentLOD(), 2);
    EXPECT_EQ(display->label()->text, "LOD #2");
    lod->lodOffset = 3; // more than the avatar has: level 2 less 3
    eng.frames(1);
    EXPECT_EQ(lod->CurrentLOD(), -1);
    EXPECT_EQ(display->label()->text, "LOD #0/-1");

    // The small z offset leaves a horizontal direction once height is ignored; at exactly zero
    // there would be none to turn the label by. With the camera on the +z side, facing away means
    // forward is -z with no tilt.
    camera->transform().setPosition({0, 40, 0.001f}); // straight above
    eng.frames(1);
    const engine::Vector3 f = display->label()->transform().forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_LT(f.z, -0.99f);
}

TEST_F(Lod, LabelWithoutATemplateWarnsInDevelopmentBuilds) {
    auto* display = avatar->sceneObject().addComponent<LODDisplay>();
    eng.frames(2);
    // Two frames have run, so a count of one shows the warning is not repeated each frame.
    EXPECT_EQ(eng.log().count("No LOD Display prefab set on Avatar"), 1);
    EXPECT_FALSE(display->label());
}

TEST_F(Lod, PresetSetsSkyAndAmbientWhenActivatedAndHelperShowsItsPanel) {
    eng.addSystem(std::make_unique<engine::RenderSystem>(eng));
    auto& settings = engine::RenderSettings::of(eng);
    auto* o = eng.createObject("Preset");
    // Switched off first so that the preset's fields are filled in before activation applies them
    // to the render settings.
    o->setActive(false);
    auto* preset = o->addComponent<EnvPreset>();
    preset->skyboxMaterial =
        engine::Resources::loadMaterial(engine::Folders::processDefaults().assets, "Skybox2_1/Skybox2_1");
    preset->ambientIntensity = 0.4f;
    o->setActive(true);
    EXPECT_EQ(settings.skybox, preset->skyboxMaterial);
    EXPECT_FLOAT_EQ(settings.ambientIntensity, 0.4f);

    auto* panel = eng.createObject("Explanation");
    auto* helper = eng.createObject("Helper")->addComponent<DemoTextHelper>();
    helper->Activate(false); // no panel: nothing
    helper->Panel = engine::Handle<engine::SceneObject>(panel);
    helper->Activate(false);
    EXPECT_FALSE(panel->activeSelf());
    helper->Activate(true);
    EXPECT_TRUE(panel->activeSelf());
}

} // namespace
