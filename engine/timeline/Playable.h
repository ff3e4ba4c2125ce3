#pragma once

#include <memory>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

/// What a timeline frame hands to its mixers and clip behaviours.
struct FrameInfo {
    /// Sequence time, seconds.
    double time = 0.0;
    /// Sequence time passed since the last frame, seconds.
    float deltaTime = 0.0f;
    /// The weight of the clip that receives the frame (1 for a mixer).
    float weight = 1.0f;
    /// False when the sequence is evaluated without running (a scrubbed preview).
    bool isPlaying = true;
    /// The engine the sequence plays in (for its log and time).
    Engine* engine = nullptr;
};

/// The behaviour of one clip instance: made from the clip's template when the sequence graph is
/// built, it lives as long as that graph.
class Playable {
public:
    virtual ~Playable() = default;
    /// Called every frame the clip is active, by the track's default mixing.
    virtual void ProcessFrame(const FrameInfo& /*frame*/, SceneObject* /*bound*/) {}
};

/// One input of a mixer: a clip instance and its weight this frame (0 when inactive).
struct MixerInput {
    Playable* behaviour = nullptr;
    float weight = 0.0f;
};

/// Combines a track's clip instances each frame and applies the result to the bound object.
class TrackMixer {
public:
    virtual ~TrackMixer() = default;
    virtual void ProcessFrame(const FrameInfo& frame, const std::vector<MixerInput>& inputs,
                              SceneObject* bound) = 0;
};

/// The mixing of tracks without a mixer of their own: every active clip processes the frame.
class DefaultMixer : public TrackMixer {
public:
    void ProcessFrame(const FrameInfo& frame, const std::vector<MixerInput>& inputs,
                      SceneObject* bound) override {
        for (const MixerInput& in : inputs) {
            if (in.weight <= 0.0f || !in.behaviour) continue;
            FrameInfo f = frame;
            f.weight = in.weight;
            in.behaviour->ProcessFrame(f, bound);
        }
    }
};

} // namespace engine
