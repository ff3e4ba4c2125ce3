#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace avatar {

class DynamicCharacterAvatar;

/// Viewer sample on an avatar's object: colours the avatar once it is built, then, after
/// `reshapeAfterSeconds`, sets its height and belly DNA and asks for a shape rebuild. Either
/// may be destroyed before the other: the demo then does nothing more.
class AvatarViewerDemo : public engine::Behaviour {
public:
    engine::Color skinColor{0.86f, 0.66f, 0.52f, 1.0f};
    engine::Color hairColor{0.25f, 0.15f, 0.08f, 1.0f};
    engine::Color shirtColor{0.2f, 0.45f, 0.8f, 1.0f};
    engine::Color pantsColor{0.15f, 0.2f, 0.35f, 1.0f};
    /// Seconds after the first build.
    float reshapeAfterSeconds = 1.0f;
    float height = 0.8f;
    float belly = 0.9f;

    void onFirstFrame() override;
    void onFrame() override;
    bool reshaped() const { return reshaped_; }

private:
    engine::Handle<DynamicCharacterAvatar> avatar_;
    float builtAt_ = -1.0f;
    bool reshaped_ = false;
};

} // namespace avatar
