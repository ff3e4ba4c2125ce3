/*
 * Plays colour clips from a timeline onto a shared colour of an avatar. ReadFields and ReadClip
 * load the track, CreateTrackMixer hands its timeStep to a mixer, and ProcessFrame blends the
 * clips. The mixer keeps elapsedTime between frames to space out its writes.
 */
#include "avatar/crowd/ZelColorTrack.h"

#include "avatar/crowd/ZelTrackBinding.h"
#include "engine/core/Engine.h"
#include "engine/core/Numbers.h"

namespace avatar {

namespace {
const bool registered = (engine::TimelineAsset::RegisterTrackType(
                             "ZelColorTrack", [] { return std::make_unique<ZelColorTrack>(); }),
                         true);
} // namespace

void ZelColorMixerBehaviour::ProcessFrame(const engine::FrameInfo& frame,
                                          const std::vector<engine::MixerInput>& inputs,
                                          engine::SceneObject* bound) {
    avatar = BoundAvatar(bound);
    if (!avatar) {
        if (frame.engine)
            frame.engine->log().devWarning("No DynamicCharacterAvatar set for ZelColor Playable!");
        return;
    }
    const int n = static_cast<int>(inputs.size());
    if (n <= 0) return;
    // Unchecked cast: the clips of this track must carry ZelColorBehaviour, as those from ReadClip
    // do.
    auto input = [&](int i) { return static_cast<const ZelColorBehaviour*>(inputs[i].behaviour); };
    engine::Color c = engine::Color::black();
    if (auto start = avatar->GetColor(input(0)->sharedColorName)) c = start->color();
    elapsedTime += frame.deltaTime;
    std::string name;
    for (int i = 0; i < n; ++i) {
        const float w = inputs[i].weight;
        // Each input is laid over the result so far, so order counts. From 0, a clip of 1 and then
        // one of 0, both at weight 0.5, give 0.5 and then 0.25.
        c = c * (1.0f - w) + input(i)->color * w;
        name = input(i)->sharedColorName;
    }
    // With timeStep 0.2 and frames of 0.1 s, every second frame writes. The reset drops any excess
    // over timeStep.
    if (elapsedTime >= timeStep) {
        elapsedTime = 0.0f;
        avatar->SetColor(name, c, {0, 0, 0, 0}, 0.0f, false);
        avatar->UpdateColors(true);
    }
}

std::unique_ptr<engine::TrackMixer> ZelColorTrack::CreateTrackMixer(int) const {
    auto mixer = std::make_unique<ZelColorMixerBehaviour>();
    // Copied once, so ReadFields must have run before the mixer is made.
    mixer->timeStep = timeStep;
    return mixer;
}

void ZelColorTrack::ReadFields(const engine::Json& j) {
    if (j.contains("timeStep")) timeStep = engine::jsonFloat(j.at("timeStep"), "timeStep");
}

std::shared_ptr<engine::TimelineClipAsset> ZelColorTrack::ReadClip(const engine::Json& j) const {
    auto clip = std::make_shared<ZelColorClip>();
    const engine::Json t = j.value("template", engine::Json::object());
    clip->templateBehaviour.sharedColorName = t.value("sharedColorName", "");
    if (t.contains("color")) clip->templateBehaviour.color = t.at("color").get<engine::Color>();
    return clip;
}

} // namespace avatar
