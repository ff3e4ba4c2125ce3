#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace avatar {

class DynamicCharacterAvatar;
class ZELDnaBase;

/// A list of DNA slider rows: one row per DNA value of the avatar whose lower-cased name
/// contains one of the markers (or none of them, inverted), sorted by name.
class DNAPanel : public engine::Behaviour {
public:
    /// One DNA value the panel shows.
    struct DNAHolder {
        std::string name;
        float value = 0.0f;
        int index = 0;
        ZELDnaBase* dnaBase = nullptr;

        /// Orders by name the way people sort words: letters before case, then exactly.
        int CompareTo(const DNAHolder& other) const;
        bool operator<(const DNAHolder& other) const { return CompareTo(other) < 0; }
    };

    std::vector<std::string> Markers;
    bool InvertMarkers = false;
    /// Template of one row; the row (or a child) carries a DNAEditor.
    std::string DnaEditor;
    /// Receives the rows.
    engine::Handle<engine::SceneObject> ContentArea;
    std::vector<engine::Handle<engine::SceneObject>> CreatedObjects;

    /// Rebuilds the rows for the avatar's current DNA.
    void Initialize(DynamicCharacterAvatar* Avatar);
    bool IsThisCategory(const std::string& name) const;
    /// The DNA records the rows were last made from, in the avatar's order.
    const std::vector<ZELDnaBase*>& ShownRecords() const { return shown_; }

private:
    std::vector<ZELDnaBase*> shown_;
};

} // namespace avatar
