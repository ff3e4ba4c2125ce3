#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace avatar {

class DNAPanel;
class DynamicCharacterAvatar;

/// The customisation screen of one avatar: a button per wardrobe slot of its race and per
/// shared colour of its colour tables (each opens its picker panel), a DNA panel showing the
/// head, body or all values, and the race switch (the new race wears its own default wardrobe and
/// keeps the DNA and colours). Whenever the avatar's recipe is assembled
/// anew (a wardrobe or race change) the DNA rows are made again for the new DNA records.
class ZELCustomization : public engine::Behaviour {
public:
    enum class Category { Head, Body, All };

    engine::Handle<DynamicCharacterAvatar> Avatar;
    /// Receives the slot and colour buttons.
    engine::Handle<engine::SceneObject> SlotArea;
    engine::Handle<engine::SceneObject> WardrobePanel;
    engine::Handle<engine::SceneObject> ColorPanel;
    engine::Handle<DNAPanel> DnaPanel;
    /// Shows the name of the DNA category on screen, when set.
    engine::Handle<engine::SceneObject> CategoryLabel;
    /// Shows the avatar's race on screen, when set.
    engine::Handle<engine::SceneObject> RaceLabel;
    /// Templates: a plain button with a text (slot and colour buttons), the picker entries and titles.
    std::string SlotButtonPrefab;
    std::string WardrobeButtonPrefab;
    std::string ColorButtonPrefab;
    std::string LabelPrefab;
    /// Shared colour tables by asset name; each gives a colour button for its shared colour.
    std::vector<std::string> ColorTables;
    /// Colours (by their names in those tables) the avatar starts in, each under its table's
    /// shared colour; put on at the first build.
    std::vector<std::string> StartingColors;
    /// Lower-case parts of the names of the head's DNA values; the body is everything else.
    std::vector<std::string> HeadMarkers{"head", "neck",  "ears",     "nose", "chin",  "mandible",
                                         "jaws", "cheek", "forehead", "lips", "mouth", "eye"};
    std::string FemaleRace = "HumanFemale";
    std::string MaleRace = "HumanMale";

    /// Sets the value in every DNA record of the avatar's recipe that has that name; no rebuild.
    void PerformDNAChange(const std::string& dnaName, float dnaValue);
    void ShowHeadDNA() { show(Category::Head); }
    void ShowBodyDNA() { show(Category::Body); }
    void ShowAllDNA() { show(Category::All); }
    void SetFemale() { changeRace(FemaleRace); }
    void SetMale() { changeRace(MaleRace); }
    Category category() const { return category_; }

    void onFirstFrame() override;
    void onFrame() override;

private:
    void show(Category c);
    void changeRace(const std::string& race);
    /// The avatar's recipe was assembled: new DNA records, perhaps a new race.
    void recipeChanged();
    void makeButtons();
    void fillDnaPanel();
    void putOnStartingColors();

    Category category_ = Category::Head;
    std::string buttonsRace_;
    bool startingColorsOn_ = false;
    std::vector<engine::Handle<engine::SceneObject>> buttons_;
};

} // namespace avatar
