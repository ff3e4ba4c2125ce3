#pragma once

#include "engine/core/Json.h"

#include <string>
#include <vector>

namespace showcase {

/// A titled list of text sections that documents the effects samples for their authors (no
/// code of the app reads it while running). Stored as JSON under assets/effects/.
struct Readme {
    struct Section {
        std::string heading, text, linkText, url;
        bool operator==(const Section&) const = default;
    };
    /// Resource name of the icon texture.
    std::string icon;
    std::string title;
    std::vector<Section> sections;
    bool loadedLayout = false;

    bool operator==(const Readme&) const = default;
    /// Reads a readme record; throws EngineError naming the file when it cannot.
    static Readme load(const std::string& file);
};

void to_json(engine::Json& j, const Readme& r);
void from_json(const engine::Json& j, Readme& r);

} // namespace showcase
