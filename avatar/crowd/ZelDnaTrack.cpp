/*
 * Blends DNA clips from a timeline into an avatar's DNA while the sequence plays. ReadClip fills
 * each clip's list of names and target values, and ProcessFrame writes the weighted result through
 * the setters that GetDNA returns. A clip may then ask for an immediate rebuild.
 */
#include "avatar/crowd/ZelDnaTrack.h"

#include "avatar/crowd/ZelTrackBinding.h"
#include "engine/core/Numbers.h"

namespace avatar {

namespace {
// The comma expression runs the registration during static initialisation and gives the constant a
// value.
const bool registered =
    (engine::TimelineAsset::RegisterTrackType("ZelDnaTrack", [] { return std::make_unique<ZelDnaTrack>(); }),
     true);
} // namespace

void ZelDnaMixerBehaviour::ProcessFrame(const engine::FrameInfo& frame,
                                        const std::vector<engine::MixerInput>& inputs,
                                        engine::SceneObject* bound) {
    avatar = BoundAvatar(bound);
    if (!avatar || !frame.isPlaying) return;
    std::map<std::string, DnaSetter> dna = avatar->GetDNA();
    for (const engine::MixerInput& in : inputs) {
        const auto& behaviour = *static_cast<const ZelDnaBehaviour*>(in.behaviour);
        for (const DnaTuple& t : behaviour.dnaValues) {
            auto it = dna.find(t.Name);
            // Names the avatar's DNA lacks are skipped, not added.
            if (it == dna.end()) continue;
            const float v = it->second.Value;
            // The rest of the weight stays with the avatar's value: a stored 0.4, target 0.8 and
            // weight 0.25 give 0.2 + 0.3 = 0.5.
            it->second.Set(in.weight * t.Value + (1.0f - in.weight) * v);
        }
        if (behaviour.rebuildImmediately) avatar->ForceUpdate(true, false, false);
    }
}

std::unique_ptr<engine::TrackMixer> ZelDnaTrack::CreateTrackMixer(int) const {
    return std::make_unique<ZelDnaMixerBehaviour>();
}

std::shared_ptr<engine::TimelineClipAsset> ZelDnaTrack::ReadClip(const engine::Json& j) const {
    auto clip = std::make_shared<ZelDnaClip>();
    const engine::Json t = j.value("template", engine::Json::object());
    clip->templateBehaviour.rebuildImmediately = t.value("rebuildImmediately", true);
    for (const engine::Json& d : t.value("dnaValues", engine::Json::array()))
        clip->templateBehaviour.dnaValues.push_back(
            {d.at("Name").get<std::string>(), engine::jsonFloat(d.at("Value"), "Value")});
    return clip;
}

} // namespace avatar
