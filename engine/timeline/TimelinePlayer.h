#pragma once

#include "engine/core/Behaviour.h"
#include "engine/timeline/TimelineAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a player does when the sequence reaches its end.
enum class WrapMode { Hold = 0, Loop = 1, None = 2 };

/// Plays a timeline asset on the frame loop: builds a graph of one mixer per track and one
/// behaviour per clip instance, advances sequence time by the frame time and hands every
/// track's mixer its clips' weights and the track's bound object each frame.
class TimelinePlayer : public Behaviour {
public:
    /// The asset name (<assets>/timelines/<name>.json); or set `asset` directly.
    std::string timelineAsset;
    std::shared_ptr<TimelineAsset> asset;
    bool playOnAwake = true;
    /// "Hold" (stay at the end, still evaluated), "Loop" or "None" (stop at the end).
    std::string wrapMode = "Hold";

    void onFirstFrame() override;
    void onFrame() override;

    /// Starts from the current time with a new graph (clip behaviours copied afresh).
    void Play();
    /// Stops and drops the graph; the time goes back to 0.
    void Stop();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    /// Moves to a sequence time (clamped to the duration); evaluated at the next frame.
    void setTime(double t);
    /// Evaluates the graph at the current time without advancing it.
    void Evaluate(float deltaTime = 0.0f);

    /// The clip instances of track `track` in the current graph (empty without one).
    std::vector<Playable*> clipBehaviours(size_t track) const;
    TrackMixer* mixer(size_t track) const;

private:
    struct TrackGraph {
        const TimelineTrack* track;
        std::unique_ptr<TrackMixer> mixer;
        std::vector<std::unique_ptr<Playable>> clips;
        Handle<SceneObject> bound;
    };
    WrapMode wrap() const;
    void buildGraph();

    std::vector<TrackGraph> graph_;
    double time_ = 0.0;
    bool playing_ = false;
};

} // namespace engine
