#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Json.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

/// A clip of local-transform keys. Each key list holds [time, x, y, z] rows in rising time;
/// between keys the values are interpolated linearly, past the ends they hold.
struct AnimationClip {
    std::string name;
    /// Seconds.
    float length = 1.0f;
    bool loop = false;
    std::vector<std::array<float, 4>> position;
    /// Euler angles in degrees.
    std::vector<std::array<float, 4>> rotation;
    std::vector<std::array<float, 4>> scale;
};

void from_json(const Json& j, AnimationClip& c);
void to_json(Json& j, const AnimationClip& c);

/// A simple animation player: named clips, a default clip, play and stop. A playing clip sets
/// its object's local position, rotation and scale every frame.
class Animation : public Behaviour {
public:
    /// Name of the default clip (the first clip when empty).
    std::string clip;
    std::vector<AnimationClip> clips;
    /// Plays the default clip when the object starts.
    bool playAutomatically = true;

    /// Plays the default clip from its start; false when there is none.
    bool play();
    /// Plays the named clip from its start; false (nothing changes) when there is no such clip.
    bool play(const std::string& name);
    void stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool isPlaying(const std::string& name) const;
    /// Seconds into the playing clip.
    float time() const { return time_; }

    void onFirstFrame() override;
    void onFrame() override;

private:
    void apply(const AnimationClip& c, float t);

    int playing_ = -1;
    float time_ = 0.0f;
};

} // namespace engine
