/*
 * Runs the showcase crowd scene as a separate program and reads its JSON output, to check that the
 * seed decides the avatars and that a tap reaches the stress test switch.
 */
#include "tests/support/ShowcaseRun.h"

#include <gtest/gtest.h>

using testing_support::ShowcaseRun;

namespace {

engine::Json crowdOf(const std::string& seed) {
    const auto run =
        ShowcaseRun::run(SHOWCASE_BINARY, "--scene Crowd --frames 60 --seed " + seed, R"({"events": []})");
    EXPECT_EQ(run.code, 0) << run.output;
    const engine::Json* crowd = run.object("Crowd");
    // A missing crowd or component gives JSON null, so the caller's array check fails instead of
    // two nulls comparing equal.
    if (!crowd) return nullptr;
    const engine::Json* c = ShowcaseRun::component(*crowd, "ZELCrowd");
    return c ? (*c)["avatarDefinitions"] : engine::Json();
}

TEST(CrowdScene, TheSameSeedGivesTheSameAvatarsOnEveryRun) {
    // Seed 12 guards against a crowd that ignores its seed, which would pass the equality check
    // alone.
    const engine::Json a = crowdOf("11"), b = crowdOf("11"), other = crowdOf("12");
    ASSERT_TRUE(a.is_array());
    EXPECT_GE(a.size(), 3u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
}

TEST(CrowdScene, TheStressTestButtonSwitchesTheStressTestOn) {
    // The "Stress test" button, the sixth along the bottom edge (y counts from the bottom).
    const auto run = ShowcaseRun::run(SHOWCASE_BINARY, "--scene Crowd --frames 10 --seed 1",
                                      R"({"events": [{"frame": 5, "tap": [876, 30]}]})");
    ASSERT_EQ(run.code, 0) << run.output;
    const engine::Json* crowd = run.object("Crowd");
    ASSERT_TRUE(crowd);
    EXPECT_EQ((*ShowcaseRun::component(*crowd, "ZELCrowd"))["stressTest"], true);
}

} // namespace
