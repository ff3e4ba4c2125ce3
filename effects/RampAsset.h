#pragma once

#include "engine/core/Json.h"
#include "engine/math/Gradient.h"

#include <string>

namespace showcase {

/// Settings of a colour ramp texture for the effects' authoring tools (no code of the app reads
/// it while running). Stored as JSON under assets/effects/.
struct RampAsset {
    engine::Gradient gradient;
    /// Texture size in pixels.
    int size = 16;
    /// Vertical ramp when true, horizontal otherwise.
    bool up = false;
    bool overwriteExisting = true;

    bool operator==(const RampAsset&) const = default;
    /// Reads a ramp record; throws EngineError naming the file when it cannot.
    static RampAsset load(const std::string& file);
};

void to_json(engine::Json& j, const RampAsset& r);
/// Missing keys keep their defaults; present ones must have the right type.
void from_json(const engine::Json& j, RampAsset& r);

} // namespace showcase
