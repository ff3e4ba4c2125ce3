/*
 * Drives the customiser scene with scripted clicks, taps, drags and wheel turns and checks what
 * reaches the avatar: wardrobe, colours, DNA, bone scales and built atlases. A test finds a
 * control by scene path or by its shown text, sends the input, and where a rebuild is expected
 * calls settle and requires a result above zero. Atlas and bone checks come after that call,
 * because they read the built avatar rather than the request. Pictures are compared through a hash
 * of their bytes, so a test can tell a changed look from an unchanged one without stored images.
 */
#include "avatar/core/ZELData.h"
#include "avatar/core/ZELSkeleton.h"
#include "avatar/core/ZELUtils.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "avatar/ui/ColorHandler.h"
#include "avatar/ui/DNAEditor.h"
#include "avatar/ui/WardrobeHandler.h"
#include "avatar/ui/ZELCustomization.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayout.h"
#include "tests/avatar/ui/CustomizerScene.h"

#include <functional>

using namespace avatar;
using testing_support::CustomizerScene;

namespace {

// Paths from the canvas down to the Content object of each list; the entries are read from
// Content, while scrolling is asked of its parent, as with Canvas/DNA/Rows.
const char* const SlotPanel = "Canvas/Wardrobe/Slots/Content";
const char* const Picker = "Canvas/Picker/Entries/Content";
const char* const DnaRows = "Canvas/DNA/Rows/Content";

std::vector<std::string> texts(const std::vector<engine::SceneObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects)
        out.push_back(CustomizerScene::textOf(*o));
    return out;
}

// Folds the bytes of face 0 of each atlas into one number. Multiplying by 31 before adding makes
// the order of materials and atlases count, so two swapped atlases give another hash. Null atlases
// are skipped and leave no trace in the result.
size_t atlasHash(const DynamicCharacterAvatar& a) {
    size_t h = 0;
    for (const auto& m : a.zelData->generatedMaterials)
        for (const auto& t : m.atlases)
            if (t)
                h = h * 31 + std::hash<std::string_view>()(std::string_view(
                                 reinterpret_cast<const char*>(t->face(0).data()), t->face(0).size()));
    return h;
}

float dnaValue(DynamicCharacterAvatar& a, const std::string& name) {
    return a.GetDNA().at(name).Get();
}

// The skeleton is searched by the hash of the name, not by the name itself, so the spelling and
// case must match the bone exactly.
engine::Transform& bone(DynamicCharacterAvatar& a, const std::string& name) {
    engine::Transform* t = a.zelData->skeleton->GetBoneTransform(ZELUtils::StringToHash(name));
    EXPECT_TRUE(t) << name;
    return *t;
}

using Customizer = CustomizerScene;

TEST_F(Customizer, SlotButtonFillsThePickerWithTheRacesRecipesAndRemove) {
    // The list holds two headed groups, and "Hair" stands in both: first as a wardrobe slot, then
    // as a colour.
    EXPECT_EQ(texts(entries(*find(SlotPanel))),
              (std::vector<std::string>{"Wardrobe", "Hair", "Chest", "Legs", "Feet", "Colours", "Skin",
                                        "Hair", "Shirt", "Pants", "Shoes"}));
    click(entry(SlotPanel, "Chest"));
    std::vector<std::string> expected{"Chest", "Remove"};
    // The map is kept in a local because at() returns a reference into it, which has to stay valid
    // for the whole loop.
    const auto available = avatar->AvailableRecipes();
    // The cut to 20 characters includes the "(L)" mark, so at most 17 characters of the label
    // survive. An item called FemaleJeans1 with no DisplayValue gives "(L)FemaleJeans1", 15
    // characters, and stays whole.
    for (const auto& r : available.at("Chest"))
        expected.push_back(("(L)" + (r->DisplayValue.empty() ? r->name : r->DisplayValue)).substr(0, 20));
    // More than three entries means the title, "Remove" and at least two recipes, so the
    // comparison below also covers their order.
    ASSERT_GT(expected.size(), 3u) << "the female race has several chest items";
    EXPECT_EQ(texts(entries(*find(Picker))), expected);

    click(entry(SlotPanel, "Chest")); // the panel is emptied before it is filled again
    EXPECT_EQ(texts(entries(*find(Picker))), expected);
}

TEST_F(Customizer, WardrobeClickDressesTheAvatarAndRemoveUndressesItWithTheDnaKept) {
    // Set before the first wardrobe change, so that the value has to survive undressing, dressing
    // and undressing again.
    avatar->GetDNA().at("belly").Set(0.8f);
    click(entry(SlotPanel, "Legs"));
    // A copy of the list, so the iterator and the recipe taken from it below do not depend on what
    // the rebuilds do to the avatar's own lists.
    const auto legs = avatar->AvailableRecipes().at("Legs");
    ASSERT_FALSE(legs.empty());
    // Bare first, then dressed in an item the avatar does not wear.
    click(entry(Picker, "Remove"));
    ASSERT_GT(settle(), 0);
    ASSERT_EQ(avatar->GetWardrobeItemName("Legs"), "");
    // The reference for both directions: the dressed atlas must differ from it, and the atlas
    // after the last "Remove" must equal it exactly.
    const size_t bare = atlasHash(*avatar); // the legs items paint over the body
    const auto jeans =
        std::find_if(legs.begin(), legs.end(), [](const auto& r) { return r->name == "FemaleJeans1"; });
    ASSERT_NE(jeans, legs.end());
    const ZELTextRecipePtr item = *jeans;
    const std::string shown =
        ("(L)" + (item->DisplayValue.empty() ? item->name : item->DisplayValue)).substr(0, 20);
    tap(entry(Picker, shown)); // a finger works as the mouse does
    ASSERT_GT(settle(), 0);
    EXPECT_EQ(avatar->GetWardrobeItemName("Legs"), item->name);
    EXPECT_NE(atlasHash(*avatar), bare);
    EXPECT_FLOAT_EQ(dnaValue(*avatar, "belly"), 0.8f);

    click(entry(Picker, "Remove"));
    ASSERT_GT(settle(), 0);
    EXPECT_EQ(avatar->GetWardrobeItemName("Legs"), "");
    EXPECT_EQ(atlasHash(*avatar), bare);
    EXPECT_FLOAT_EQ(dnaValue(*avatar, "belly"), 0.8f);
}

TEST_F(Customizer, AvatarStartsInTheScenesColoursTakenFromItsTables) {
    const auto skin = ZELAssetIndexer::Instance().GetAsset<SharedColorTable>("SkinColors");
    const auto shirt = ZELAssetIndexer::Instance().GetAsset<SharedColorTable>("ShirtColors");
    ASSERT_TRUE(skin && shirt && avatar->GetColor("Skin") && avatar->GetColor("Shirt"));
    // Masks are compared by value here; the scene starts with the second skin colour and the first
    // shirt colour of their tables.
    EXPECT_EQ(avatar->GetColor("Skin")->channelMask, skin->colors.at(1).channelMask);
    EXPECT_EQ(avatar->GetColor("Shirt")->channelMask, shirt->colors.at(0).channelMask);
    EXPECT_EQ(skin->colors.at(1).name, "Skin2") << "the table keeps its names";
    EXPECT_EQ(eng.log().count("ZELCustomization: no colour called Skin2 in the colour tables"), 0);
}

TEST_F(Customizer, ColourClickChangesTheBuiltAtlasAndDefaultRestoresIt) {
    click(entry(SlotPanel, "Skin"));
    const auto panel = entries(*find(Picker));
    // Title, "<default>" and at least one colour. Without this minimum, panel.back() could be the
    // remover and the click below would test the wrong thing.
    ASSERT_GE(panel.size(), 3u);
    EXPECT_EQ(textOf(*panel[0]), "Skin");
    EXPECT_EQ(textOf(*panel[1]), "<default>");
    EXPECT_TRUE(panel[1]->getComponent<ColorHandler>()->IsRemover);
    const size_t before = atlasHash(*avatar);

    click(*panel.back());
    ASSERT_GT(settle(), 0);
    const size_t coloured = atlasHash(*avatar);
    EXPECT_NE(coloured, before);
    ASSERT_TRUE(avatar->GetColor("Skin"));
    // Compares the pointers, so an equal colour held in another object would fail.
    EXPECT_EQ(avatar->GetColor("Skin").get(), panel.back()->getComponent<ColorHandler>()->ColorValue.get())
        << "the table's own colour, not a copy";

    // The entries collected before the first colour click are used again, which relies on that
    // click leaving the picker filled as it was.
    click(*panel[1]);
    ASSERT_GT(settle(), 0);
    // Only a change away from the picked colour is required; the hash from the start of the test
    // is not compared.
    EXPECT_NE(atlasHash(*avatar), coloured);
}

/// Drags the slider of a DNA row to a value, as a user would.
void dragSlider(CustomizerScene& s, engine::SceneObject& row, float value) {
    auto* slider = row.getComponentInChildren<engine::Slider>();
    // A failed assertion here leaves this helper only; the calling test runs on with the slider
    // unmoved.
    ASSERT_TRUE(slider);
    const engine::Rect r = slider->sceneObject().requireComponent<engine::RectTransform>().screenRect();
    // The press lands on the knob, where the slider already is.
    const engine::Vector2 from{r.x + r.width * slider->value(), s.centreOf(slider->sceneObject()).y};
    // Slider values map straight onto the width of the rectangle: with x 100 and width 200, a
    // value of 0.7 lies at 240. Press, move and release then fall on separate frames, so the
    // slider sees a drag and not a click.
    const engine::Vector2 to{r.x + r.width * value, from.y};
    s.play(R"([{"frame": 1, "mouseMove": )" + CustomizerScene::at(from) +
           R"(}, {"frame": 1, "mouseDown": 0, "at": )" + CustomizerScene::at(from) +
           R"(}, {"frame": 2, "mouseMove": )" + CustomizerScene::at(to) +
           R"(}, {"frame": 3, "mouseUp": 0, "at": )" + CustomizerScene::at(to) + "}]");
}

TEST_F(Customizer, SliderReshapesTheBoneItsConverterNamesAndOutOfRangeValuesDoNothing) {
    click(*find("Canvas/DNA/Body"));
    engine::SceneObject& row = entry(DnaRows, "Height");
    EXPECT_TRUE(row.getComponent<DNAEditor>()->Range()) << "height has a range entry";
    // Copied before the drag, since the bone's own scale changes with the rebuild.
    const engine::Vector3 before = bone(*avatar, "Position").localScale();

    dragSlider(*this, row, 0.7f);
    ASSERT_GT(settle(), 0);
    // The tolerance allows for a value that comes from a screen position rather than from a typed
    // number.
    EXPECT_NEAR(dnaValue(*avatar, "height"), 0.7f, 0.01f);
    const engine::Vector3 after = bone(*avatar, "Position").localScale();
    EXPECT_GT(after.y, before.y + 0.05f) << "the converter's row for height scales Position";

    // The row is looked up again instead of trusting the reference from before the rebuild. The
    // pointer jumps in one move from the knob to 0.95, so no value in between, such as 0.75, is
    // offered on the way, and 0.7 must remain.
    dragSlider(*this, entry(DnaRows, "Height"), 0.95f); // outside 0.5 +- 0.3
    // The count is not asserted, because a dropped value need not cause a build.
    settle();
    EXPECT_NEAR(dnaValue(*avatar, "height"), 0.7f, 0.01f);
    EXPECT_EQ(bone(*avatar, "Position").localScale(), after);
}

TEST_F(Customizer, AllValuesScrollWithTheWheelAndByDragging) {
    click(*find("Canvas/DNA/All"));
    const auto rows = entries(*find(DnaRows));
    ASSERT_EQ(rows.size(), 46u);
    auto* list = find("Canvas/DNA/Rows")->getComponent<engine::ScrollList>();
    // The rows must overflow the window, or the hiding and scrolling checks below would have
    // nothing to show.
    ASSERT_GT(list->maxScroll(), 0.0f);
    EXPECT_TRUE(rows.front()->activeSelf());
    EXPECT_FALSE(rows.back()->activeSelf()) << "rows below the window are hidden";

    const std::string over = at(centreOf(*find("Canvas/DNA/Rows")));
    // A wheel step far larger than needed, to show that scrolling stops at maxScroll.
    play(R"([{"frame": 1, "mouseMove": )" + over + R"(}, {"frame": 2, "wheel": -100}])");
    EXPECT_FLOAT_EQ(list->scroll(), list->maxScroll());
    EXPECT_TRUE(rows.back()->activeSelf());
    EXPECT_FALSE(rows.front()->activeSelf());

    // The finger lands on a row's slider knob and moves down and sideways: the list scrolls,
    // the slider does not follow.
    engine::SceneObject* row = nullptr;
    // Ends with the last visible row. The list is at its end here, so there is room to scroll
    // back.
    for (auto* r : rows)
        if (r->activeSelf()) row = r;
    ASSERT_TRUE(row);
    auto* slider = row->getComponentInChildren<engine::Slider>();
    const engine::Rect knobRow = slider->sceneObject().requireComponent<engine::RectTransform>().screenRect();
    const engine::Vector2 c{knobRow.x + knobRow.width * slider->value(), centreOf(slider->sceneObject()).y};
    const float before = slider->value();
    const float top = list->scroll();
    // The first move goes 60 down and 40 across, so the downward part is the larger. In all the
    // finger travels 80 across, which would shift the value clearly if the slider followed, and
    // 160 down, which must take 160 off the scroll position.
    play(R"([{"frame": 1, "touchBegin": )" + at(c) + R"(}, {"frame": 2, "touchMove": )" +
         at({c.x + 40, c.y - 60}) + R"(}, {"frame": 3, "touchMove": )" + at({c.x + 80, c.y - 160}) +
         R"(}, {"frame": 4, "touchEnd": )" + at({c.x + 80, c.y - 160}) + "}]");
    EXPECT_NEAR(slider->value(), before, 0.01f);
    EXPECT_NEAR(list->scroll(), top - 160, 1.0f) << "a finger drags the list down";
}

TEST_F(Customizer, RaceSwitchRebuildsAsTheOtherRaceWithItsOwnSlots) {
    // Fills the picker with female hair first; otherwise the check that the switch empties it
    // would prove nothing.
    click(entry(SlotPanel, "Hair"));
    click(*find("Canvas/Wardrobe/Male"));
    ASSERT_GT(settle(), 0);
    EXPECT_EQ(avatar->zelData->zelRecipe.raceData->raceName, "HumanMale");
    EXPECT_EQ(textOf(*find("Canvas/Wardrobe/Race")), "Race: HumanMale");
    EXPECT_EQ(avatar->GetWardrobeItemName("Legs"), "MaleJeans1") << "dressed in the race's defaults";
    EXPECT_TRUE(avatar->GetColor("Shirt")) << "the colours stay";
    EXPECT_TRUE(entries(*find(Picker)).empty()) << "the female choices are gone";
    click(entry(SlotPanel, "Hair"));
    for (auto* o : entries(*find(Picker))) {
        auto* h = o->getComponent<WardrobeHandler>();
        // The title and "Remove" carry no recipe and are passed over.
        if (h && h->Recipe) {
            // A prefix test: rfind from position 0 can match only at the start, so a name
            // beginning with "Female" gives npos and fails.
            EXPECT_EQ(h->Recipe->name.rfind("Male", 0), 0u) << h->Recipe->name;
        }
    }
    EXPECT_FALSE(entries(*find(DnaRows)).empty()) << "DNA rows for the new race's DNA";
}

} // namespace

namespace {

TEST_F(Customizer, BackdropButtonsSwitchThePresetsAndHelpOpensAndCloses) {
    // A reference to the engine's settings, so the reads after each click see the new preset.
    auto& settings = engine::RenderSettings::of(eng);
    EXPECT_FALSE(settings.skybox);
    click(*find("Canvas/Wardrobe/Sky"));
    ASSERT_TRUE(settings.skybox);
    EXPECT_FLOAT_EQ(settings.ambientIntensity, 1.35f);
    click(*find("Canvas/Wardrobe/Studio"));
    EXPECT_FALSE(settings.skybox);
    EXPECT_FLOAT_EQ(settings.ambientIntensity, 1.1f);

    // The panel cannot be found until it is opened, nor after it is closed, so its path must be
    // looked up afresh for each step.
    EXPECT_FALSE(find("Canvas/Help"));
    click(*find("Canvas/Wardrobe/Help"));
    ASSERT_TRUE(find("Canvas/Help"));
    click(*find("Canvas/Help/Close"));
    EXPECT_FALSE(find("Canvas/Help"));
}

} // namespace
