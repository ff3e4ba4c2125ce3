/*
 * Holds the timing maths of clips and turns timeline records into ready sequences. Load checks the
 * name, opens the file and passes the parsed JSON to FromJson, which looks up a factory for each
 * track's type and lets the new track read its own fields and clips. The factories live in one
 * table shared by the whole process, so a type has to be registered before a record that names it
 * is read.
 */
#include "engine/timeline/TimelineAsset.h"

#include "engine/core/Numbers.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace engine {

float TimelineClip::WeightAt(double t, bool inclusiveEnd) const {
    if (t < start || t > end() || (t == end() && !inclusiveEnd)) return 0.0f;
    if (!asset || asset->clipCaps() != ClipCaps::Blending) return 1.0f;
    double w = 1.0;
    if (easeIn > 0.0) w = std::min(w, (t - start) / easeIn);
    if (easeOut > 0.0) w = std::min(w, (end() - t) / easeOut);
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

double TimelineAsset::duration() const {
    double d = 0.0;
    for (const auto& track : tracks)
        for (const auto& clip : track->clips)
            d = std::max(d, clip.end());
    return d;
}

namespace {
// The table is built on first use, so registrations made from static initialisers work whichever
// source file is initialised first.
std::map<std::string, TimelineAsset::TrackFactory>& trackTypes() {
    static std::map<std::string, TimelineAsset::TrackFactory> types;
    return types;
}
} // namespace

void TimelineAsset::RegisterTrackType(const std::string& type, TrackFactory factory) {
    trackTypes()[type] = std::move(factory);
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const Json& j) {
    auto asset = std::make_shared<TimelineAsset>();
    asset->name = j.value("name", "");
    for (const Json& t : j.at("tracks")) {
        const std::string type = t.at("type").get<std::string>();
        auto it = trackTypes().find(type);
        if (it == trackTypes().end())
            throw std::invalid_argument("unknown timeline track type '" + type + "'");
        std::unique_ptr<TimelineTrack> track = it->second();
        track->name = t.value("name", type);
        track->binding = t.value("binding", "");
        // The track's own fields are read before its clips, so ReadClip can rely on them.
        track->ReadFields(t);
        for (const Json& c : t.value("clips", Json::array())) {
            TimelineClip clip;
            clip.start = jsonDouble(c.value("start", Json(0.0)), "start");
            clip.duration = jsonDouble(c.value("duration", Json(1.0)), "duration");
            clip.easeIn = jsonDouble(c.value("easeIn", Json(0.0)), "easeIn");
            clip.easeOut = jsonDouble(c.value("easeOut", Json(0.0)), "easeOut");
            if (clip.start < 0 || clip.duration <= 0 || clip.easeIn < 0 || clip.easeOut < 0)
                throw std::invalid_argument("track '" + track->name +
                                            "': a clip needs start >= 0, duration > 0 and ease times >= 0");
            clip.asset = track->ReadClip(c);
            track->clips.push_back(std::move(clip));
        }
        asset->tracks.push_back(std::move(track));
    }
    return asset;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Load(const std::filesystem::path& assets,
                                                   const std::string& name) {
    // A leading dot is refused, which rules out "..", while "intro.v2" passes; path separators
    // fail the character test. The cast matters because isalnum is undefined for negative char
    // values.
    const bool plain =
        !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        });
    if (!plain) throw std::invalid_argument("timeline name '" + name + "' is not a plain file name");
    const auto file = assets / "timelines" / (name + ".json");
    std::ifstream in(file);
    if (!in) throw std::runtime_error("timeline not found: " + file.string());
    try {
        // Parse and record errors alike leave here as runtime_error carrying the file path.
        return FromJson(Json::parse(in));
    } catch (const std::exception& e) {
        throw std::runtime_error("timeline " + file.string() + ": " + e.what());
    }
}

} // namespace engine
