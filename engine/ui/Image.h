#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

/// A coloured (optionally textured) rectangle of a canvas; blocks the pointer from what lies
/// behind when raycastTarget.
class Image : public Component {
public:
    bool enabled = true;
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    bool raycastTarget = true;
};

} // namespace engine
