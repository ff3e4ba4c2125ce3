/*
 * Runs the showcase program for two different lengths of the same seeded timeline scene and
 * compares the avatar's race and height reported after each.
 */
#include "tests/support/ShowcaseRun.h"

#include <gtest/gtest.h>

using testing_support::ShowcaseRun;

namespace {

struct Sample {
    std::string race;
    double height = 0;
};

// Starts a fresh run for each call. If the avatar or a component is missing from the output, the
// race stays empty and the height zero, which fails the caller's checks.
Sample at(int frames) {
    const auto run = ShowcaseRun::run(SHOWCASE_BINARY,
                                      "--scene AvatarTimeline --seed 1 --frames " + std::to_string(frames),
                                      R"({"events": []})");
    EXPECT_EQ(run.code, 0) << run.output;
    Sample s;
    if (const engine::Json* avatar = run.object("Avatar")) {
        if (auto* a = ShowcaseRun::component(*avatar, "DynamicCharacterAvatar")) s.race = (*a)["activeRace"];
        if (auto* d = ShowcaseRun::component(*avatar, "ZELData")) s.height = (*d)["characterHeight"];
    }
    EXPECT_EQ(run.log.find("Error"), std::string::npos) << run.log;
    return s;
}

TEST(AvatarTimelineScene, TheSequenceReshapesTheAvatarAndSwitchesItsRace) {
    const Sample early = at(40), late = at(380);
    EXPECT_EQ(early.race, "HumanFemale");
    EXPECT_EQ(late.race, "HumanMale");
    EXPECT_GT(early.height, 0.0);
    EXPECT_GT(late.height, early.height * 1.2);
}

} // namespace
