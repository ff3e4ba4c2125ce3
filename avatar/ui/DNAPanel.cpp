/*
 * Lists an avatar's DNA values as rows of sliders. Initialize takes the avatar's DNA records,
 * keeps the values whose lower-cased names pass the marker test, sorts them by name and makes one
 * row for each under ContentArea. Every row's DNAEditor receives the record and the index it
 * writes to, so sorting the rows does not change which value a slider moves. CreatedObjects holds
 * the rows so that the next Initialize can destroy them first.
 */
#include "avatar/ui/DNAPanel.h"

#include "avatar/core/ZELExtensions.h"
#include "avatar/core/ZELUtils.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/ui/DNAEditor.h"
#include "avatar/ui/PanelEntries.h"
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cctype>

namespace avatar {

namespace {
const auto reg = engine::ComponentType<DNAPanel>("DNAPanel")
                     .field("Markers", &DNAPanel::Markers)
                     .field("InvertMarkers", &DNAPanel::InvertMarkers)
                     .field("DnaEditor", &DNAPanel::DnaEditor)
                     .field("ContentArea", &DNAPanel::ContentArea);

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

// For "arm" and "Arm" the lower-cased forms are equal, and "arm" is the greater string because 'a'
// (97) follows 'A' (65), so the result is -1 and "arm" comes first.
int DNAPanel::DNAHolder::CompareTo(const DNAHolder& other) const {
    const std::string a = lower(name), b = lower(other.name);
    if (a != b) return a < b ? -1 : 1;
    // Lower case first where the words are the same, as a culture-aware comparison has it.
    return name == other.name ? 0 : (name > other.name ? -1 : 1);
}

// The caller passes a lower-cased name and the markers are compared as they stand, so a marker
// with a capital letter matches nothing. With no markers nothing hits, so inverting then accepts
// every name.
bool DNAPanel::IsThisCategory(const std::string& name) const {
    bool hit = false;
    for (const std::string& m : Markers)
        if (name.find(m) != std::string::npos) {
            hit = true;
            break;
        }
    return InvertMarkers ? !hit : hit;
}

// A null avatar just empties the list.
void DNAPanel::Initialize(DynamicCharacterAvatar* Avatar) {
    for (const auto& h : CreatedObjects)
        if (engine::SceneObject* o = h.get()) ZELUtils::DestroySceneObject(o);
    CreatedObjects.clear();
    shown_.clear();
    if (!Avatar) return;

    std::vector<DNAHolder> holders;
    shown_ = Avatar->GetAllDNA();
    for (ZELDnaBase* record : shown_) {
        const std::vector<std::string> names = record->Names();
        const std::vector<float> values = record->Values();
        for (size_t j = 0; j < names.size() && j < values.size(); ++j)
            if (IsThisCategory(lower(names[j])))
                holders.push_back({names[j], values[j], static_cast<int>(j), record});
    }
    std::stable_sort(holders.begin(), holders.end());

    // Without a content area no rows are made, though ShownRecords already holds the new records.
    engine::SceneObject* area = ContentArea.get();
    if (!area) return;
    for (const DNAHolder& h : holders) {
        engine::SceneObject& row = PanelEntries::Add(*area, DnaEditor);
        if (auto* editor = row.getComponentInChildren<DNAEditor>(true))
            editor->Initialize(ZELExtensions::BreakupCamelCase(h.name), h.index, h.dnaBase, Avatar, h.value);
        row.setActive(true);
        CreatedObjects.emplace_back(&row);
    }
}

} // namespace avatar
