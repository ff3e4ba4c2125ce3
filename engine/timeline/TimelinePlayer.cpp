/*
 * Drives a timeline from the frame loop. Play loads the asset if needed and builds one graph entry
 * per track; each frame then advances the time, applies the wrap mode at the end and calls
 * Evaluate, which hands every mixer its clip weights. The graph points into the asset's tracks, so
 * the asset must stay alive and unchanged while a graph exists.
 */
#include "engine/timeline/TimelinePlayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const auto reg = ComponentType<TimelinePlayer>("TimelinePlayer")
                     .field("timelineAsset", &TimelinePlayer::timelineAsset)
                     .field("playOnAwake", &TimelinePlayer::playOnAwake)
                     .field("wrapMode", &TimelinePlayer::wrapMode)
                     .operation("Play", &TimelinePlayer::Play)
                     .operation("Stop", &TimelinePlayer::Stop);
} // namespace

WrapMode TimelinePlayer::wrap() const {
    if (wrapMode == "Loop") return WrapMode::Loop;
    if (wrapMode == "None") return WrapMode::None;
    // Any unrecognised text also means Hold.
    return WrapMode::Hold;
}

void TimelinePlayer::onFirstFrame() {
    if (playOnAwake) Play();
}

void TimelinePlayer::Play() {
    // The name is used only while no asset is set, so an asset assigned directly wins and a later
    // Play reuses the loaded one.
    if (!asset && !timelineAsset.empty())
        asset = TimelineAsset::Load(engine().folders().assets, timelineAsset);
    if (!asset) throw EngineError("TimelinePlayer on '" + sceneObject().name + "' has no timeline");
    buildGraph();
    playing_ = true;
}

void TimelinePlayer::Stop() {
    playing_ = false;
    graph_.clear();
    time_ = 0.0;
}

void TimelinePlayer::setTime(double t) {
    const double d = asset ? asset->duration() : 0.0;
    time_ = std::clamp(t, 0.0, d);
}

void TimelinePlayer::buildGraph() {
    graph_.clear();
    for (const auto& track : asset->tracks) {
        TrackGraph g{track.get(), track->CreateTrackMixer(static_cast<int>(track->clips.size())), {}, {}};
        // A clip without an asset still gets a null entry, because Evaluate pairs behaviours and
        // clips by index.
        for (const auto& clip : track->clips)
            g.clips.push_back(clip.asset ? clip.asset->CreatePlayable() : nullptr);
        if (!track->binding.empty()) g.bound = Handle<SceneObject>(engine().find(track->binding));
        graph_.push_back(std::move(g));
    }
}

void TimelinePlayer::onFrame() {
    if (!playing_) return;
    const float dt = engine().time().deltaTime();
    const double duration = asset->duration();
    time_ += dt;
    if (time_ >= duration) {
        switch (wrap()) {
        case WrapMode::Loop:
            // The remainder keeps the overshoot: with a duration of 4, time 4.1 becomes 0.1. An
            // empty sequence stays at 0, as fmod by zero would give NaN.
            time_ = duration > 0.0 ? std::fmod(time_, duration) : 0.0;
            break;
        case WrapMode::Hold:
            time_ = duration;
            break;
        case WrapMode::None:
            Stop();
            // Stop has already dropped the graph and reset the time, so there is nothing left to
            // evaluate.
            return;
        }
    }
    Evaluate(dt);
}

void TimelinePlayer::Evaluate(float deltaTime) {
    if (!asset) return;
    // Clips normally exclude their end time. Counting it at the end of the sequence keeps a last
    // clip without a fade out at weight 1 while the player holds there.
    const bool atEnd = time_ >= asset->duration();
    FrameInfo frame{time_, deltaTime, 1.0f, true, &engine()};
    for (TrackGraph& g : graph_) {
        std::vector<MixerInput> inputs;
        for (size_t i = 0; i < g.clips.size(); ++i)
            inputs.push_back({g.clips[i].get(), g.track->clips[i].WeightAt(time_, atEnd)});
        g.mixer->ProcessFrame(frame, inputs, g.bound.get());
    }
}

std::vector<Playable*> TimelinePlayer::clipBehaviours(size_t track) const {
    std::vector<Playable*> out;
    if (track < graph_.size())
        for (const auto& c : graph_[track].clips)
            out.push_back(c.get());
    return out;
}

TrackMixer* TimelinePlayer::mixer(size_t track) const {
    return track < graph_.size() ? graph_[track].mixer.get() : nullptr;
}

} // namespace engine
