/*
 * Checks the components that create avatars from code, from scratch or from a prefab, and the
 * helpers that act around a build. The makers' fields are filled in right after addComponent and
 * before the first frame, because the component does its work in that frame. The avatar then
 * exists but is not finished until buildAll has run, so checks before and after that call look at
 * different stages.
 */
#include "avatar/crowd/ConstructDCAFromAPrefab.h"
#include "avatar/crowd/ConstructDCAFromScratch.h"
#include "avatar/crowd/Preloader.h"
#include "avatar/crowd/ZELPlayOnAwake.h"
#include "avatar/crowd/ZELRemoveComponents.h"
#include "engine/core/Folders.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/JsonContent.h"
#include "engine/ui/Text.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;

namespace {

using BuildFromCodeTest = testing_support::AvatarFixture;

TEST_F(BuildFromCodeTest, AScratchAvatarBuildsFromItsPresetAndOnlyItsOwnCreatedListenerIsLeft) {
    auto* maker = eng.createObject("Maker")->addComponent<ConstructDCAFromScratch>();
    maker->wardrobeItems = {"FemaleShirt2"};
    maker->hairColor = {0, 1, 0, 1};
    eng.frames(1);
    auto* object = eng.find("DynamicCharacterAvatar");
    ASSERT_TRUE(object);
    auto* avatar = object->getComponent<DynamicCharacterAvatar>();
    EXPECT_EQ(avatar->activeRace.name, "HumanFemale");
    // Checked before the build: a second listener left behind here would also run when the avatar
    // is created.
    EXPECT_EQ(avatar->CharacterCreated->ListenerCount(), 1u);
    EXPECT_FLOAT_EQ(object->transform().position().y, 0.5f);
    buildAll();
    EXPECT_EQ(eng.log().count("Is Created!"), 1);
    EXPECT_EQ(avatar->GetWardrobeItemName("Chest"), "FemaleShirt2");
    // The test never sets this value, so it has to come from the maker's own preset, unlike the
    // shirt and hair colour given above.
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("headSize").Get(), 0.9f);
    EXPECT_EQ(avatar->GetColor("Hair")->color(), (engine::Color{0, 1, 0, 1}));
}

TEST_F(BuildFromCodeTest, CompressedTextWithBarSeparatorsIsOneEntryAndCarriesNothing) {
    auto* maker = eng.createObject("Maker")->addComponent<ConstructDCAFromScratch>();
    maker->LoadFromAvatarDef = true;
    // Bars do not separate entries, so the text is not split and neither the race nor the shirt is
    // picked up from it.
    maker->AvatarDef = "AA*RHumanMale|WChest:MaleShirt1|D0.9";
    // The checks below expect nothing to happen, so several frames give a wrongly read race or
    // shirt time to show.
    eng.frames(3);
    auto* avatar = eng.find("DynamicCharacterAvatar")->getComponent<DynamicCharacterAvatar>();
    EXPECT_TRUE(avatar->activeRace.name.empty()) << avatar->activeRace.name;
    EXPECT_TRUE(avatar->WardrobeRecipes().empty());
}

TEST_F(BuildFromCodeTest, ATemplateAvatarTakesThePresetOrThePackedRecipeText) {
    // The content source has to be in place before the makers run, since they ask for their prefab
    // by name.
    eng.setContent(std::make_unique<engine::JsonContent>(engine::Folders::processDefaults().assets));
    // Packed recipe text of a built avatar with its own race, wardrobe and DNA.
    auto* source = addAvatar("HumanMale", "Source");
    source->preloadWardrobeRecipes.recipes.clear();
    buildAll();
    // The DNA is changed after the build and before packing, so the text must carry the current
    // value, not the built one.
    source->GetDNA().at("belly").Set(0.9f);
    const std::string packed = source->GetCurrentRecipe();
    // The packed text is a string of its own and outlives the avatar it was taken from.
    eng.destroy(&source->sceneObject());

    auto* preset = eng.createObject("Maker")->addComponent<ConstructDCAFromAPrefab>();
    preset->DCAPrefab = "DCAPrefab";
    preset->wardrobeItems = {"FemaleShirt2"};
    auto* fromText = eng.createObject("TextMaker")->addComponent<ConstructDCAFromAPrefab>();
    fromText->DCAPrefab = "DCAPrefab";
    fromText->CharacterString = packed;
    eng.frames(1);
    std::vector<DynamicCharacterAvatar*> made;
    // Both copies carry the prefab's name, so a search by name could not tell them apart. They are
    // collected in scene order, and the checks below rely on the preset maker's avatar coming
    // first.
    for (const auto& o : eng.scene().objects())
        if (o->name == "DCAPrefab" && o->alive()) made.push_back(o->getComponent<DynamicCharacterAvatar>());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0]->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(made[0]->transform().position().y, 0.5f);
    buildAll();
    EXPECT_EQ(made[0]->activeRace.name, "HumanFemale");
    EXPECT_EQ(made[0]->GetWardrobeItemName("Chest"), "FemaleShirt2");
    EXPECT_FLOAT_EQ(made[0]->GetDNA().at("headSize").Get(), 0.9f);
    EXPECT_EQ(made[0]->GetColor("Hair")->color(), engine::Color::red());
    EXPECT_EQ(made[1]->activeRace.name, "HumanMale");
    EXPECT_NEAR(made[1]->GetDNA().at("belly").Get(), 0.9f, 0.01f);
}

TEST_F(BuildFromCodeTest, PlayOnAwakeStartsTheTimelineOnceTheAvatarIsBuilt) {
    auto* director = eng.createObject("Director")->addComponent<engine::TimelinePlayer>();
    // Switched off so that only the avatar's component can start the timeline.
    director->playOnAwake = false;
    director->asset = engine::TimelineAsset::FromJson({{"tracks", engine::Json::array()}});
    auto* avatar = addAvatar("HumanFemale");
    avatar->sceneObject().addComponent<ZELPlayOnAwake>()->player =
        engine::Handle<engine::TimelinePlayer>(director);
    // One frame passes with the avatar still unbuilt, and the timeline must stay still through it.
    eng.frames(1);
    EXPECT_FALSE(director->isPlaying());
    buildAll();
    EXPECT_TRUE(director->isPlaying());
}

TEST_F(BuildFromCodeTest, RemoveComponentsDestroysAndDisablesByTypeNameAfterEachBuild) {
    auto* avatar = addAvatar("HumanFemale");
    auto* remover = avatar->sceneObject().addComponent<ZELRemoveComponents>();
    // The unknown name must be passed over without stopping the rest of the work.
    remover->removeComponentNames = {"ZELPlayOnAwake", "NoSuchComponent"};
    // A transform cannot be switched off: passed over.
    remover->disableComponentNames = {"Preloader", "Transform"};
    avatar->sceneObject().addComponent<ZELPlayOnAwake>();
    auto* preloader = avatar->sceneObject().addComponent<Preloader>();
    buildAll();
    ZELData& data = *avatar->zelData;
    data.animator = engine::Handle<engine::Component>(avatar);
    remover->OnCharacterUpdate(data);
    // The removal is checked only after a frame, which gives a destroyed component time to leave
    // its object.
    eng.frames(1);
    EXPECT_FALSE(avatar->sceneObject().getComponent<ZELPlayOnAwake>());
    EXPECT_FALSE(preloader->enabled());
}

TEST_F(BuildFromCodeTest, PreloaderSaysItsPackageIsMissing) {
    auto* slider = eng.createObject("Slider");
    // The label is a child of the slider, and the preloader is handed only the slider, so it has
    // to reach the text through it.
    auto* label = eng.scene().createObject("Label", &slider->transform());
    auto* text = label->addComponent<engine::Text>();
    slider->addComponent<engine::Slider>();
    eng.createObject("Preloader")->addComponent<Preloader>()->LoadingSlider =
        engine::Handle<engine::Slider>(slider->getComponent<engine::Slider>());
    eng.frames(1);
    EXPECT_EQ(eng.log().count("Fetchables is not defined."), 1);
    EXPECT_EQ(text->text, "Sample requires fetchables to run.");
}

} // namespace
