#pragma once

#include "engine/math/Color.h"
#include "engine/timeline/TimelineAsset.h"

#include <string>

namespace avatar {

class DynamicCharacterAvatar;

/// A colour clip's behaviour: the shared colour it sets.
class ZelColorBehaviour : public engine::Playable {
public:
    std::string sharedColorName;
    engine::Color color = engine::Color::white();
};

class ZelColorClip : public engine::TemplateClip<ZelColorBehaviour> {
public:
    ZelColorClip() { caps = engine::ClipCaps::Blending; }
};

/// Blends the colour clips by weight over the avatar's colour and writes the result to the avatar
/// at most once per timeStep seconds of sequence time.
class ZelColorMixerBehaviour : public engine::TrackMixer {
public:
    DynamicCharacterAvatar* avatar = nullptr;
    float elapsedTime = 0.0f;
    float timeStep = 0.2f;

    void ProcessFrame(const engine::FrameInfo& frame, const std::vector<engine::MixerInput>& inputs,
                      engine::SceneObject* bound) override;
};

/// Blends one shared colour of its avatar.
class ZelColorTrack : public engine::TimelineTrack {
public:
    float timeStep = 0.2f;

    std::unique_ptr<engine::TrackMixer> CreateTrackMixer(int inputCount) const override;
    void ReadFields(const engine::Json& j) override;
    std::shared_ptr<engine::TimelineClipAsset> ReadClip(const engine::Json& j) const override;
};

} // namespace avatar
