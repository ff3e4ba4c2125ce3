/*
 * Checks the customiser's panels and small controls one at a time, without the full scene, against
 * a built female avatar. Pickers and DNA panels place their entries under one shared object, whose
 * texts the tests read back. Controls that write DNA are judged twice: by the value stored and by
 * whether the avatar was marked for a rebuild. After a panel is filled again, a frame is run
 * before its children are counted, so that removed entries are gone.
 */
#include "avatar/core/ZELData.h"
#include "avatar/ui/AvailableColorsHandler.h"
#include "avatar/ui/ColorHandler.h"
#include "avatar/ui/DNAEditor.h"
#include "avatar/ui/DNAPanel.h"
#include "avatar/ui/DnaGUI.h"
#include "avatar/ui/OptionsGUI.h"
#include "avatar/ui/SliderController.h"
#include "avatar/ui/SlotHandler.h"
#include "avatar/ui/WardrobeHandler.h"
#include "avatar/ui/ZELCustomization.h"
#include "avatar/ui/ZELDnaTweaker.h"
#include "engine/serial/JsonContent.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <cstdlib>

using namespace avatar;

namespace {

/// A built female avatar and the customiser's templates.
struct Panels : testing_support::AvatarFixture {
    DynamicCharacterAvatar* avatar = nullptr;
    // The content area shared by every panel and picker a test creates.
    engine::SceneObject* panel = nullptr;

    void SetUp() override {
        AvatarFixture::SetUp();
        const char* assets = std::getenv("SHOWCASE_ASSETS");
        eng.setContent(std::make_unique<engine::JsonContent>(assets ? assets : "assets"));
        avatar = addAvatar("HumanFemale");
        ASSERT_GT(buildAll(), 0);
        panel = eng.createObject("Panel");
    }
    std::vector<std::string> panelTexts() {
        std::vector<std::string> out;
        for (engine::Transform* c : panel->transform().children())
            if (c->sceneObject().alive())
                if (auto* t = c->sceneObject().getComponentInChildren<engine::Text>(true))
                    out.push_back(t->text);
        return out;
    }
    // Returns the panel unfilled: the caller still has to call Initialize. Each call makes a new
    // host object, but the rows go to the shared content area.
    DNAPanel* dnaPanel(std::vector<std::string> markers, bool invert) {
        auto* p = eng.createObject("DNA")->addComponent<DNAPanel>();
        p->Markers = std::move(markers);
        p->InvertMarkers = invert;
        p->DnaEditor = "CustomizerDnaRow";
        p->ContentArea = engine::Handle<engine::SceneObject>(panel);
        return p;
    }
    std::vector<std::string> rowLabels(const DNAPanel& p) {
        std::vector<std::string> out;
        for (const auto& h : p.CreatedObjects)
            out.push_back(h->getComponentInChildren<DNAEditor>(true)->DNAName());
        return out;
    }
    // True only if the action sets both flags. A frame runs first and the flags are then cleared,
    // so earlier requests do not count. False means that at least one flag stayed clear, not
    // necessarily both.
    bool dirtyAfter(const std::function<void()>& act) {
        eng.frames(1);
        avatar->zelData->dirty = false;
        avatar->zelData->isShapeDirty = false;
        act();
        return avatar->zelData->dirty && avatar->zelData->isShapeDirty;
    }
};

TEST_F(Panels, MarkersPickTheLowerCasedNamesWithAndWithoutInversion) {
    DNAPanel* nose = dnaPanel({"nose"}, false);
    nose->Initialize(avatar);
    EXPECT_EQ(rowLabels(*nose),
              (std::vector<std::string>{"Nose Curve", "Nose Flatten", "Nose Inclination", "Nose Position",
                                        "Nose Pronounced", "Nose Size", "Nose Width"}));
    // The complement of the first selection: 7 nose rows and 39 others make the 46 values of this
    // avatar.
    nose->InvertMarkers = true;
    nose->Initialize(avatar);
    EXPECT_EQ(nose->CreatedObjects.size(), 39u);
    eng.frames(1);
    EXPECT_EQ(panelTexts().size(), 39u) << "a second Initialize leaves only its own rows";

    // No markers select nothing, or everything when inverted. "Nose" finds nothing because the
    // names are lower-cased but the markers are not.
    struct Case {
        std::vector<std::string> markers;
        bool invert;
        size_t rows;
    } cases[] = {{{}, false, 0}, {{}, true, 46}, {{"Nose"}, false, 0}, {{"cheek", "chin"}, false, 7}};
    for (const auto& c : cases) {
        DNAPanel* p = dnaPanel(c.markers, c.invert);
        p->Initialize(avatar);
        // Counted on the panel's own list, since the rows of earlier cases still share the content
        // area.
        EXPECT_EQ(p->CreatedObjects.size(), c.rows) << (c.markers.empty() ? "" : c.markers[0]) << c.invert;
    }
    // The panel is still inverted here, so a name without "nose" belongs to it and one with it
    // does not.
    EXPECT_TRUE(nose->IsThisCategory("headsize"));
    EXPECT_FALSE(nose->IsThisCategory("nosesize"));
}

TEST_F(Panels, RowRangeUsesTheValueNameAndDropsValuesOutsideIt) {
    DNAPanel* p = dnaPanel({"headsize", "headwidth"}, false);
    p->Initialize(avatar);
    // Markers match anywhere in the name: "headsize" is also found in "foreheadsize". That extra
    // row comes first and puts Head Size at index 1.
    ASSERT_EQ(rowLabels(*p), (std::vector<std::string>{"Forehead Size", "Head Size", "Head Width"}));
    eng.frames(1); // the rows show their values
    auto* headSize = p->CreatedObjects[1]->getComponentInChildren<DNAEditor>(true);
    auto* headWidth = p->CreatedObjects[2]->getComponentInChildren<DNAEditor>(true);
    const float start = avatar->GetDNA().at("headSize").Get();
    EXPECT_EQ(headSize->DNAName(), "Head Size");
    EXPECT_TRUE(headSize->Range()) << "found under headSize, not under the label";
    EXPECT_FALSE(headWidth->Range()) << "the range asset lists another value at that index";

    // A value past the upper bound of 0.8 is dropped, not clamped: the old value stays and no
    // rebuild is asked for.
    EXPECT_FALSE(dirtyAfter([&] { headSize->ChangeValue(0.81f); }));
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("headSize").Get(), start);
    EXPECT_TRUE(dirtyAfter([&] { headSize->ChangeValue(0.8f); })) << "the bound is inside";
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("headSize").Get(), 0.8f);
    // With no range there is no limit to apply, so even 1.0 is written.
    EXPECT_TRUE(dirtyAfter([&] { headWidth->ChangeValue(1.0f); }));
}

TEST_F(Panels, RowOfAReplacedRecipeWritesNothing) {
    DNAPanel* p = dnaPanel({"belly"}, false);
    p->Initialize(avatar);
    auto* row = p->CreatedObjects.at(0)->getComponentInChildren<DNAEditor>(true);
    const float start = avatar->GetDNA().at("belly").Get();
    // The row still refers to the record it was made with, which no longer belongs to the avatar.
    // Its write must neither reach the new record nor mark the avatar.
    avatar->BuildCharacter(true, false); // new DNA records
    EXPECT_FALSE(dirtyAfter([&] { row->ChangeValue(0.7f); }));
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("belly").Get(), start);
}

TEST_F(Panels, SlotPickerListsRecipesByDisplayValueOrNameAndCutsLongTexts) {
    auto* slot = eng.createObject("Slot")->addComponent<SlotHandler>();
    slot->Setup(avatar, "Hair", panel);
    slot->WardrobeButtonPrefab = "CustomizerWardrobeButton";
    slot->LabelPrefab = "CustomizerLabel";
    const auto available = avatar->AvailableRecipes();
    // The list is a copy but its recipes are shared, so a label changed through it is seen by the
    // picker.
    auto hair = available.at("Hair");
    ASSERT_GE(hair.size(), 2u);
    // The recipes are shared assets: put their labels back afterwards.
    struct Restore {
        std::vector<std::pair<ZELTextRecipePtr, std::string>> saved;
        // Runs on every way out of the test, including an assertion that returns early, so later
        // tests find the labels unchanged.
        ~Restore() {
            for (auto& [r, v] : saved)
                r->DisplayValue = v;
        }
    } restore{{{hair[0], hair[0]->DisplayValue}, {hair[1], hair[1]->DisplayValue}}};
    hair[0]->DisplayValue = "";                            // listed under its asset name
    hair[1]->DisplayValue = "A very long hair style name"; // 27 characters
    slot->OnClick();
    const auto texts = panelTexts();
    ASSERT_EQ(texts.size(), 2 + hair.size());
    EXPECT_EQ(texts[0], "Hair");
    EXPECT_EQ(texts[1], "Remove");
    EXPECT_EQ(texts[2], ("(L)" + hair[0]->name).substr(0, 20));
    // The mark takes 3 characters and "A very long hair " with its last space takes 17, which
    // makes 20.
    EXPECT_EQ(texts[3], "(L)A very long hair ");

    // The same handler reads its slot name at each click, so a new name is enough to change what
    // it lists.
    slot->SlotName = "WardrobeCollection";
    slot->OnClick();
    eng.frames(1);
    EXPECT_EQ(panelTexts(), (std::vector<std::string>{"WardrobeCollection"})) << "no remover for collections";
}

TEST_F(Panels, ColourPickerOfAnEmptyTableStillHasTitleAndDefault) {
    auto* colors = eng.createObject("Colors")->addComponent<AvailableColorsHandler>();
    colors->Setup(avatar, "Skin", panel, std::make_shared<SharedColorTable>());
    colors->ColorButtonPrefab = "CustomizerColorButton";
    colors->LabelPrefab = "CustomizerLabel";
    colors->OnClick();
    // A second click must replace the entries, not add another title and default.
    colors->OnClick();
    eng.frames(1);
    EXPECT_EQ(panelTexts(), (std::vector<std::string>{"Skin", "<default>"}));
}

TEST_F(Panels, DnaGuiLogsUnknownNamesAndFollowsEveryCreation) {
    auto* o = eng.createObject("Slider");
    auto* slider = o->addComponent<engine::Slider>();
    auto* gui = o->addComponent<DnaGUI>();
    gui->avatar = engine::Handle<DynamicCharacterAvatar>(avatar);
    gui->dnaName = "noSuchValue";
    gui->Initialize(*avatar->zelData);
    // Setting the slider calls the handler, which has no DNA to write for an unknown name and logs
    // that instead of failing.
    slider->setValue(0.3f);
    EXPECT_EQ(eng.messages().back(), "DNA is null!");
    EXPECT_EQ(eng.log().count("dnaName not in dna name list!"), 1);

    gui->dnaName = "belly";
    gui->Initialize(*avatar->zelData);
    // Repeated on purpose: a later creation initialises the control again, and it must go on
    // working.
    gui->Initialize(*avatar->zelData);
    EXPECT_FLOAT_EQ(slider->value(), avatar->GetDNA().at("belly").Get()) << "the slider shows the DNA value";
    EXPECT_TRUE(dirtyAfter([&] { slider->setValue(0.9f); }));
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("belly").Get(), 0.9f);

    avatar->BuildCharacter(true, false); // a wardrobe change: new DNA records, no new creation
    ASSERT_GT(buildAll(), 0);
    // Unlike a DNA row, which drops writes after its record is replaced, this control finds the
    // new record without another Initialize.
    EXPECT_TRUE(dirtyAfter([&] { slider->setValue(0.3f); }));
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("belly").Get(), 0.3f) << "the handle is taken afresh";
}

TEST_F(Panels, SliderControllerTweakerAndToggle) {
    auto* controller = eng.createObject("Controller")->addComponent<SliderController>();
    EXPECT_EQ(controller->DnaName, "headSize");
    controller->SearchMe = engine::Handle<engine::SceneObject>(panel); // holds no avatar
    // The search finds no avatar and the call ends there. The failure is not remembered: the next
    // call searches the new object.
    controller->SetDNA(0.7f);
    EXPECT_FALSE(controller->Avatar);
    controller->SearchMe = engine::Handle<engine::SceneObject>(&avatar->sceneObject());
    EXPECT_TRUE(dirtyAfter([&] { controller->SetDNA(0.7f); }));
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("headSize").Get(), 0.7f);

    auto* screen = eng.createObject("Screen")->addComponent<ZELCustomization>();
    screen->Avatar = engine::Handle<DynamicCharacterAvatar>(avatar);
    auto* tweaker = eng.createObject("Tweaker")->addComponent<ZELDnaTweaker>();
    tweaker->dnaToTweak = "belly";
    const float belly = avatar->GetDNA().at("belly").Get();
    tweaker->TweakDNA(0.2f); // no customiser: nothing
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("belly").Get(), belly);
    tweaker->customizer = engine::Handle<ZELCustomization>(screen);
    // The value is written through the screen, but the avatar is not fully marked for a rebuild.
    EXPECT_FALSE(dirtyAfter([&] { tweaker->TweakDNA(0.2f); })) << "the screen asks for no rebuild";
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("belly").Get(), 0.2f);

    auto* t = eng.createObject("Toggle");
    auto* toggle = t->addComponent<engine::Toggle>();
    auto* options = t->addComponent<OptionsGUI>();
    options->avatar = engine::Handle<DynamicCharacterAvatar>(avatar);
    options->SetRecipeName("FemaleShirt1");
    ASSERT_TRUE(options->wardrobeRecipe);
    eng.frames(1);
    toggle->setIsOn(true);
    // The slot is never given to the control; it follows from the recipe.
    EXPECT_EQ(avatar->GetWardrobeItemName("Chest"), "FemaleShirt1");
    toggle->setIsOn(false);
    EXPECT_EQ(avatar->GetWardrobeItemName("Chest"), "");
    EXPECT_TRUE(dirtyAfter([&] { options->SetWardrobe(false); })) << "an empty slot still rebuilds";
}

} // namespace
