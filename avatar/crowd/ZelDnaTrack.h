#pragma once

#include "engine/timeline/TimelineAsset.h"

#include <string>
#include <vector>

namespace avatar {

class DynamicCharacterAvatar;

struct DnaTuple {
    std::string Name;
    float Value = 0.0f;
};

/// A DNA clip's behaviour: the DNA values it blends towards.
class ZelDnaBehaviour : public engine::Playable {
public:
    bool rebuildImmediately = true;
    std::vector<DnaTuple> dnaValues;
};

class ZelDnaClip : public engine::TemplateClip<ZelDnaBehaviour> {
public:
    ZelDnaClip() { caps = engine::ClipCaps::Blending; }
};

/// Blends each clip's DNA values into the avatar's, input over input, by weight.
class ZelDnaMixerBehaviour : public engine::TrackMixer {
public:
    DynamicCharacterAvatar* avatar = nullptr;

    void ProcessFrame(const engine::FrameInfo& frame, const std::vector<engine::MixerInput>& inputs,
                      engine::SceneObject* bound) override;
};

class ZelDnaTrack : public engine::TimelineTrack {
public:
    std::unique_ptr<engine::TrackMixer> CreateTrackMixer(int inputCount) const override;
    std::shared_ptr<engine::TimelineClipAsset> ReadClip(const engine::Json& j) const override;
};

} // namespace avatar
