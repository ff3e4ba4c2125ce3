#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {

/// A sound on a scene object: play() starts its clip through the engine's AudioSystem, and a
/// new play overlaps any that still sound.
class AudioSource : public Component {
public:
    /// The sound file, relative to the assets folder ("sounds/fire.wav").
    std::string clip;
    /// 0 to 1.
    float volume = 1.0f;

    void play();
    /// Plays asked for so far.
    long playCount() const { return plays_; }

private:
    long plays_ = 0;
};

} // namespace engine
