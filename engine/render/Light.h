#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point };
NLOHMANN_JSON_SERIALIZE_ENUM(LightType,
                             {{LightType::Directional, "Directional"}, {LightType::Point, "Point"}})

/// A light: directional lights shine along their object's +z; point lights fade to nothing at
/// `range`.
class Light : public Component {
public:
    bool enabled = true;
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    /// World units (point lights).
    float range = 10.0f;
};

} // namespace engine
