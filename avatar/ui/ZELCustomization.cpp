/*
 * Runs the character customization screen. The avatar's RecipeUpdated event leads to
 * recipeChanged, which applies the starting colours once, remakes the slot and colour buttons when
 * the race differs from the one they were made for, and refills the DNA panel. The buttons open
 * their choices in the wardrobe and colour panels through their own handlers. The DNA category and
 * race operations go through show and changeRace.
 */
#include "avatar/ui/ZELCustomization.h"

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELUtils.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "avatar/ui/AvailableColorsHandler.h"
#include "avatar/ui/DNAPanel.h"
#include "avatar/ui/PanelEntries.h"
#include "avatar/ui/SlotHandler.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZELCustomization>("ZELCustomization")
                     .field("Avatar", &ZELCustomization::Avatar)
                     .field("SlotArea", &ZELCustomization::SlotArea)
                     .field("WardrobePanel", &ZELCustomization::WardrobePanel)
                     .field("ColorPanel", &ZELCustomization::ColorPanel)
                     .field("DnaPanel", &ZELCustomization::DnaPanel)
                     .field("CategoryLabel", &ZELCustomization::CategoryLabel)
                     .field("RaceLabel", &ZELCustomization::RaceLabel)
                     .field("SlotButtonPrefab", &ZELCustomization::SlotButtonPrefab)
                     .field("WardrobeButtonPrefab", &ZELCustomization::WardrobeButtonPrefab)
                     .field("ColorButtonPrefab", &ZELCustomization::ColorButtonPrefab)
                     .field("LabelPrefab", &ZELCustomization::LabelPrefab)
                     .field("ColorTables", &ZELCustomization::ColorTables)
                     .field("StartingColors", &ZELCustomization::StartingColors)
                     .field("HeadMarkers", &ZELCustomization::HeadMarkers)
                     .field("FemaleRace", &ZELCustomization::FemaleRace)
                     .field("MaleRace", &ZELCustomization::MaleRace)
                     .operation("ShowHeadDNA", &ZELCustomization::ShowHeadDNA)
                     .operation("ShowBodyDNA", &ZELCustomization::ShowBodyDNA)
                     .operation("ShowAllDNA", &ZELCustomization::ShowAllDNA)
                     .operation("SetFemale", &ZELCustomization::SetFemale)
                     .operation("SetMale", &ZELCustomization::SetMale);

// Head and Body have their own captions; every other category reads "All".
const char* categoryName(ZELCustomization::Category c) {
    switch (c) {
    case ZELCustomization::Category::Head:
        return "Head";
    case ZELCustomization::Category::Body:
        return "Body";
    default:
        return "All";
    }
}
} // namespace

// Sets the value in every record that has this exact name, so a name shared by two records is
// changed in both. It only stores the value and asks for no rebuild itself.
void ZELCustomization::PerformDNAChange(const std::string& dnaName, float dnaValue) {
    DynamicCharacterAvatar* a = Avatar.get();
    if (!a || !a->zelData) return;
    for (ZELDnaBase* record : a->zelData->zelRecipe.GetAllDna()) {
        const std::vector<std::string> names = record->Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == dnaName) record->SetValue(static_cast<int>(i), dnaValue);
    }
}

// The listener goes through a handle, so an update raised after the screen is gone is ignored.
void ZELCustomization::onFirstFrame() {
    DynamicCharacterAvatar* a = Avatar.get();
    if (!a) return;
    a->RecipeUpdated->AddListener([h = engine::Handle<ZELCustomization>(this)](ZELData&) {
        if (ZELCustomization* self = h.get()) self->recipeChanged();
    });
    if (a->zelData) recipeChanged(); // the avatar began its first build before this screen started
}

void ZELCustomization::onFrame() {
    // While the pointer is over the panels the orbit camera leaves the wheel to them: it zooms
    // only while no UI object is selected.
    auto* ui = engine().system<engine::UiSystem>();
    if (!ui) return;
    engine::EventSystem& events = ui->eventSystem();
    // A left button or touch still held after leaving the panels keeps the selection, so a slider
    // dragged off its panel does not hand control to the camera until release.
    const bool pressed = engine().input().getMouseButton(0) || engine().input().touchCount() > 0;
    if (events.isPointerOverGameObject())
        events.setSelectedGameObject(&sceneObject());
    else if (!pressed)
        events.setSelectedGameObject(nullptr);
}

void ZELCustomization::show(Category c) {
    category_ = c;
    fillDnaPanel();
}

// Choosing the race already active does nothing. On a real change the DNA and body colours are
// carried over.
void ZELCustomization::changeRace(const std::string& race) {
    DynamicCharacterAvatar* a = Avatar.get();
    if (!a || a->activeRace.name == race) return;
    // What one race wears the other mostly cannot: start it in its own defaults.
    a->ChangeRace(race, keepDNA | keepBodyColors);
}

// Runs on each recipe update, so the one-time and per-race work is guarded by startingColorsOn_
// and buttonsRace_, while the DNA rows are refilled every time because an update may have replaced
// the records they point to.
void ZELCustomization::recipeChanged() {
    DynamicCharacterAvatar* a = Avatar.get();
    if (!a) return;
    if (!startingColorsOn_) putOnStartingColors();
    if (a->activeRace.name != buttonsRace_) {
        makeButtons();
        // The pickers showed the other race's choices.
        if (engine::SceneObject* p = WardrobePanel.get()) PanelEntries::Clear(*p);
        // One object may serve as both panels. It is then cleared only once, as its children live
        // until the end of the frame and would be found again.
        if (engine::SceneObject* p = ColorPanel.get(); p && p != WardrobePanel.get()) PanelEntries::Clear(*p);
    }
    fillDnaPanel();
}

// Without a slot area it returns before recording the race, so the next recipe update tries again.
void ZELCustomization::makeButtons() {
    DynamicCharacterAvatar* a = Avatar.get();
    engine::SceneObject* area = SlotArea.get();
    if (!a || !area) return;
    // buttons_ holds the titles as well as the buttons, so both go before the new set is made.
    for (const auto& b : buttons_)
        if (engine::SceneObject* o = b.get()) ZELUtils::DestroySceneObject(o);
    buttons_.clear();
    buttonsRace_ = a->activeRace.name;
    if (engine::SceneObject* l = RaceLabel.get())
        if (engine::Text* t = PanelEntries::FirstText(*l)) t->text = "Race: " + buttonsRace_;
    const RaceDataPtr race = a->activeRace.data();

    // Every button made here is recorded in buttons_, which is how the next race change finds it
    // to destroy.
    auto addButton = [&](const std::string& text) -> engine::SceneObject& {
        engine::SceneObject& o = PanelEntries::Add(*area, SlotButtonPrefab);
        if (engine::Text* t = PanelEntries::FirstText(o)) t->text = text;
        buttons_.emplace_back(&o);
        return o;
    };
    // Connects a click to the handler's OnClick. The generic parameter serves both handler types,
    // and the handle turns a click into nothing once the handler is gone.
    auto bind = [](engine::SceneObject& o, auto* handler) {
        if (auto* b = o.getComponent<engine::Button>())
            b->onClick.add([h = engine::Handle<std::remove_pointer_t<decltype(handler)>>(handler)] {
                if (auto* self = h.get()) self->OnClick();
            });
    };

    // Titles are optional: with an empty LabelPrefab the buttons follow one another without
    // headings.
    if (!LabelPrefab.empty()) buttons_.emplace_back(&PanelEntries::AddTitle(*area, LabelPrefab, "Wardrobe"));
    if (race)
        for (const std::string& slot : race->wardrobeSlots) {
            engine::SceneObject& o = addButton(slot);
            auto* h = o.addComponent<SlotHandler>();
            h->Setup(a, slot, WardrobePanel.get());
            // The handler was added in code, so it has no templates from scene data and gets the
            // screen's own before it can be clicked.
            h->WardrobeButtonPrefab = WardrobeButtonPrefab;
            h->LabelPrefab = LabelPrefab;
            bind(o, h);
        }
    if (!LabelPrefab.empty()) buttons_.emplace_back(&PanelEntries::AddTitle(*area, LabelPrefab, "Colours"));
    for (const std::string& name : ColorTables) {
        SharedColorTablePtr table = ZELAssetIndexer::Instance().GetAsset<SharedColorTable>(name);
        // A missing table costs only its own button; the remaining tables are still listed.
        if (!table) {
            engine().log().devWarning("ZELCustomization: no colour table called " + name);
            continue;
        }
        // The button shows the shared colour's name rather than the table's asset name, and the
        // handler is given the same name.
        engine::SceneObject& o = addButton(table->sharedColorName);
        auto* h = o.addComponent<AvailableColorsHandler>();
        h->Setup(a, table->sharedColorName, ColorPanel.get(), table);
        h->ColorButtonPrefab = ColorButtonPrefab;
        h->LabelPrefab = LabelPrefab;
        bind(o, h);
    }
}

// Looks each wanted colour up by name in the tables, in ColorTables order, and sets it as the
// shared colour of the table that has it. If two tables hold the same name, the earlier one wins.
void ZELCustomization::putOnStartingColors() {
    DynamicCharacterAvatar* a = Avatar.get();
    if (!a || !a->zelData) return;
    // Set before any colour is applied, so a recipeChanged raised from the calls below would not
    // start this again. It also stays set when no colour matches, so the warnings are given once.
    startingColorsOn_ = true;
    bool any = false;
    for (const std::string& wanted : StartingColors) {
        bool found = false;
        for (const std::string& name : ColorTables) {
            SharedColorTablePtr table = ZELAssetIndexer::Instance().GetAsset<SharedColorTable>(name);
            if (!table) continue;
            for (OverlayColorData& c : table->colors)
                if (c.name == wanted) {
                    // A copy: the table's colours keep their own names for the next choice.
                    a->SetColor(table->sharedColorName, std::make_shared<OverlayColorData>(c), false);
                    found = any = true;
                    break;
                }
            if (found) break;
        }
        if (!found)
            engine().log().devWarning("ZELCustomization: no colour called " + wanted +
                                      " in the colour tables");
    }
    // One update after the loop covers all the colours set above, and is skipped if none was
    // found.
    if (any) a->UpdateColors(true);
}

// Also gives the caption its row count, for example "Head (12)" when 12 values match.
void ZELCustomization::fillDnaPanel() {
    DNAPanel* panel = DnaPanel.get();
    DynamicCharacterAvatar* a = Avatar.get();
    if (!panel || !a || !a->zelData) return;
    // Head keeps names that contain a head marker and Body inverts the same markers to get the
    // rest. All inverts an empty list: nothing hits, so every name passes.
    panel->Markers = category_ == Category::All ? std::vector<std::string>{} : HeadMarkers;
    panel->InvertMarkers = category_ != Category::Head;
    panel->Initialize(a);
    // The count is read after Initialize because that call replaces CreatedObjects.
    if (engine::SceneObject* l = CategoryLabel.get())
        if (engine::Text* t = PanelEntries::FirstText(*l))
            t->text = std::string(categoryName(category_)) + " (" +
                      std::to_string(panel->CreatedObjects.size()) + ")";
}

} // namespace avatar
