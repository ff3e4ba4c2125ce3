#pragma once

#include "engine/core/Json.h"
#include "engine/timeline/Playable.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a clip lets the sequencer do with it.
enum class ClipCaps { None = 0, Blending = 1 };

/// A clip's own data and the behaviour it makes for each instance of the sequence.
class TimelineClipAsset {
public:
    virtual ~TimelineClipAsset() = default;
    /// A new behaviour for one clip instance (a copy of the clip's template, typically).
    virtual std::unique_ptr<Playable> CreatePlayable() const = 0;
    virtual ClipCaps clipCaps() const { return ClipCaps::None; }
};

/// A clip on a track: when it plays, how it fades, and its asset.
struct TimelineClip {
    double start = 0.0;
    double duration = 1.0;
    /// Seconds of fade at each end; used by blending clips only.
    double easeIn = 0.0;
    double easeOut = 0.0;
    std::shared_ptr<TimelineClipAsset> asset;

    double end() const { return start + duration; }
    /// The clip's weight at sequence time t: 0 outside [start, end), else 1, faded in and out
    /// over its ease times when it blends. `inclusiveEnd` keeps a clip ending at t active.
    float WeightAt(double t, bool inclusiveEnd = false) const;
};

/// A track: its clips, the scene object it drives, and how its clips are mixed.
class TimelineTrack {
public:
    virtual ~TimelineTrack() = default;
    std::string name;
    /// Path of the bound scene object ("Avatar", "Crowd/Avatar"); empty: none.
    std::string binding;
    std::vector<TimelineClip> clips;

    /// The mixer of one graph; the default mixing unless a track has its own.
    virtual std::unique_ptr<TrackMixer> CreateTrackMixer(int /*inputCount*/) const {
        return std::make_unique<DefaultMixer>();
    }
    /// Reads the track's own fields.
    virtual void ReadFields(const Json& /*j*/) {}
    /// A clip asset from its data record (the clip entry without its timing).
    virtual std::shared_ptr<TimelineClipAsset> ReadClip(const Json& j) const = 0;
};

/// A sequence: tracks of clips over time, authored as data.
class TimelineAsset {
public:
    std::string name;
    std::vector<std::unique_ptr<TimelineTrack>> tracks;

    /// The end of the last clip.
    double duration() const;

    using TrackFactory = std::function<std::unique_ptr<TimelineTrack>()>;
    /// Makes track types known by name; a name registered twice keeps the later factory.
    static void RegisterTrackType(const std::string& type, TrackFactory factory);
    /// A sequence from its record: {"name", "tracks": [{"type", "name", "binding", "clips":
    /// [{"start", "duration", "easeIn", "easeOut", ...}], ...}]}; throws std::invalid_argument.
    static std::shared_ptr<TimelineAsset> FromJson(const Json& j);
    /// The sequence <assets>/timelines/<name>.json; the name is a plain file name (letters,
    /// digits, '_', '-', '.'), so it cannot reach outside that folder.
    static std::shared_ptr<TimelineAsset> Load(const std::filesystem::path& assets, const std::string& name);
};

/// A track type made from a template clip behaviour: each clip reads "template" into a copy of
/// B and hands out copies of it.
template <class B> class TemplateClip : public TimelineClipAsset {
public:
    B templateBehaviour;
    ClipCaps caps = ClipCaps::None;
    std::unique_ptr<Playable> CreatePlayable() const override {
        return std::make_unique<B>(templateBehaviour);
    }
    ClipCaps clipCaps() const override { return caps; }
};

} // namespace engine
