/*
 * Plays small timelines built from JSON and counts which clips are processed, at what time and
 * with what weight. A track type registered at start-up lets the JSON name these test classes; its
 * clips count their own frames, or its mixer writes the weights to a shared log. A test loads an
 * asset, calls Play and then steps the engine, 0.1 s a frame. Clip weights and refused assets are
 * also checked without a player.
 */
#include "engine/timeline/TimelinePlayer.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// Counts the frames it processes; each clip instance has its own count.
class CountingBehaviour : public Playable {
public:
    int frames = 0;
    std::vector<float> weights;
    void ProcessFrame(const FrameInfo& frame, SceneObject* bound) override {
        ++frames;
        weights.push_back(frame.weight);
        if (bound) bound->name = "touched";
    }
};

class CountingClip : public TemplateClip<CountingBehaviour> {};

/// A track of counting clips; with "mixer": true it records every frame's inputs instead.
class RecordingMixer : public TrackMixer {
public:
    // Not owned, and without a default: CreateTrackMixer must set it before the first frame.
    std::vector<std::vector<float>>* log;
    void ProcessFrame(const FrameInfo&, const std::vector<MixerInput>& inputs, SceneObject*) override {
        std::vector<float> w;
        for (const auto& in : inputs)
            w.push_back(in.weight);
        log->push_back(w);
    }
};

// Shared by every recording mixer, since the player creates them out of the tests' reach. SetUp
// empties it so that counts start from zero in each test.
std::vector<std::vector<float>> mixerLog;

class CountingTrack : public TimelineTrack {
public:
    bool ownMixer = false;
    void ReadFields(const Json& j) override { ownMixer = j.value("mixer", false); }
    std::unique_ptr<TrackMixer> CreateTrackMixer(int n) const override {
        if (!ownMixer) return TimelineTrack::CreateTrackMixer(n);
        auto m = std::make_unique<RecordingMixer>();
        m->log = &mixerLog;
        return m;
    }
    std::shared_ptr<TimelineClipAsset> ReadClip(const Json& j) const override {
        auto clip = std::make_shared<CountingClip>();
        // Without this flag a clip is fully on or off and its ease times have no effect.
        if (j.value("blend", false)) clip->caps = ClipCaps::Blending;
        return clip;
    }
};

// The comma expression turns the call into an initializer, so the type is registered before main
// runs the tests and FromJson can find it by name.
const bool registered =
    (TimelineAsset::RegisterTrackType("CountingTrack", [] { return std::make_unique<CountingTrack>(); }),
     true);

struct TimelineTest : ::testing::Test {
    testing_support::TestEngine eng{1, 0.1f};
    TimelinePlayer* player = nullptr;
    SceneObject* target = nullptr;

    void SetUp() override {
        target = eng.createObject("Target");
        player = eng.createObject("Director")->addComponent<TimelinePlayer>();
        player->playOnAwake = false;
        mixerLog.clear();
    }
    void load(Json tracks) { player->asset = TimelineAsset::FromJson({{"name", "T"}, {"tracks", tracks}}); }
    // The cast holds only for tracks of CountingClip. Fetch the reference again after Play, which
    // replaces the behaviours.
    CountingBehaviour& clip(size_t track, size_t i) {
        return *static_cast<CountingBehaviour*>(player->clipBehaviours(track).at(i));
    }
};

TEST(TimelineClip, WeightsFadeOverTheEaseTimesOfBlendingClipsOnly) {
    TimelineClip c;
    c.start = 1, c.duration = 2, c.easeIn = 0.5, c.easeOut = 1;
    c.asset = std::make_shared<CountingClip>();
    // The clip covers 1 to 3 with the end left out, so 3.0 already weighs 0.
    EXPECT_EQ(c.WeightAt(1.25), 1.0f); // no blending: on or off
    EXPECT_EQ(c.WeightAt(0.99), 0.0f);
    EXPECT_EQ(c.WeightAt(3.0), 0.0f);
    static_cast<CountingClip&>(*c.asset).caps = ClipCaps::Blending;
    // Fading in: (1.25 - 1) / 0.5 = 0.5. At 1.75 the fade in is over and the fade out, which
    // begins at 2, has not started; at 2.5 it gives (3 - 2.5) / 1 = 0.5.
    EXPECT_FLOAT_EQ(c.WeightAt(1.25), 0.5f);
    EXPECT_FLOAT_EQ(c.WeightAt(1.75), 1.0f);
    EXPECT_FLOAT_EQ(c.WeightAt(2.5), 0.5f);
    EXPECT_FLOAT_EQ(c.WeightAt(3.0, true), 0.0f);
}

TEST_F(TimelineTest, DefaultMixingRunsOnlyActiveClipsEachWithItsOwnCopy) {
    load({{{"type", "CountingTrack"},
           {"binding", "Target"},
           {"clips", {{{"start", 0}, {"duration", 0.5}}, {{"start", 0.3}, {"duration", 0.5}}}}}});
    player->Play();
    eng.frames(6); // times 0.1 .. 0.6
    // The first clip runs at 0.1, 0.2, 0.3 and 0.4, as its end at 0.5 is left out; the second runs
    // at 0.3, 0.4, 0.5 and 0.6.
    EXPECT_EQ(clip(0, 0).frames, 4);
    EXPECT_EQ(clip(0, 1).frames, 4);
    EXPECT_EQ(target->name, "touched");
    EXPECT_NE(&clip(0, 0), &clip(0, 1));
    // Playing again builds a new graph: fresh copies of the template.
    player->Play();
    EXPECT_EQ(clip(0, 0).frames, 0);
}

TEST_F(TimelineTest, AMixerGetsEveryClipWithItsWeight) {
    load({{{"type", "CountingTrack"},
           {"mixer", true},
           {"clips",
            {{{"start", 0}, {"duration", 1}, {"easeOut", 0.5}, {"blend", true}},
             {{"start", 0.5}, {"duration", 1}, {"easeIn", 0.5}, {"blend", true}}}}}});
    player->Play();
    eng.frames(7); // t = 0.7
    ASSERT_EQ(mixerLog.size(), 7u);
    // The first clip fades out with (1 - 0.7) / 0.5 = 0.6 while the second fades in with (0.7 -
    // 0.5) / 0.5 = 0.4.
    EXPECT_NEAR(mixerLog[6][0], 0.6f, 1e-5f);
    EXPECT_NEAR(mixerLog[6][1], 0.4f, 1e-5f);
    // A clip that has not begun still has its place in the inputs, so indices match the clip
    // order.
    EXPECT_EQ(mixerLog[0][1], 0.0f);
}

TEST_F(TimelineTest, TheEndHoldsLoopsOrStops) {
    const Json tracks = {{{"type", "CountingTrack"}, {"clips", {{{"start", 0}, {"duration", 0.35}}}}}};
    load(tracks);
    player->Play();
    eng.frames(5);
    // Five steps would reach 0.5, but by default the time stops at the end of the last clip.
    EXPECT_DOUBLE_EQ(player->time(), 0.35);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(clip(0, 0).frames, 5); // held at the end, still evaluated
    player->wrapMode = "Loop";
    player->setTime(0);
    player->Play();
    eng.frames(4);
    // Four steps make 0.4, which wraps to 0.4 - 0.35.
    EXPECT_NEAR(player->time(), 0.05, 1e-6);
    player->wrapMode = "None";
    // Going on from 0.05, these steps pass 0.35; the player then stops and its time returns to 0.
    eng.frames(4);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
}

TEST_F(TimelineTest, BadAssetsAreRefusedWithAClearReason) {
    EXPECT_THROW(TimelineAsset::FromJson({{"tracks", {{{"type", "NoSuchTrack"}}}}}), std::invalid_argument);
    EXPECT_THROW(
        TimelineAsset::FromJson({{"tracks", {{{"type", "CountingTrack"}, {"clips", {{{"duration", -1}}}}}}}}),
        std::invalid_argument);
    // A name that climbs out of the folder is a bad argument, while a plain name with no asset
    // behind it is a run-time failure.
    EXPECT_THROW(TimelineAsset::Load(engine::Folders::processDefaults().assets, "../scenes/build"),
                 std::invalid_argument);
    EXPECT_THROW(TimelineAsset::Load(engine::Folders::processDefaults().assets, "NoSuchTimeline"),
                 std::runtime_error);
}

} // namespace
