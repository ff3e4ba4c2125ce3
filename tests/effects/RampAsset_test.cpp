/*
 * Parses ramp assets from JSON and checks both the values read and the refusal of values the
 * fields cannot hold.
 */
#include "effects/RampAsset.h"

#include <gtest/gtest.h>

using engine::Json;
using showcase::RampAsset;

TEST(RampAsset, ReadsKeysAndSize) {
    const auto r = Json::parse(R"({"gradient": {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0.5}],
                                                "alphaKeys": [{"alpha": 0.25, "time": 1}]}, "size": 64})")
                       .get<RampAsset>();
    ASSERT_EQ(r.gradient.colorKeys.size(), 1u);
    EXPECT_FLOAT_EQ(r.gradient.colorKeys[0].time, 0.5f);
    EXPECT_FLOAT_EQ(r.gradient.alphaKeys[0].alpha, 0.25f);
    EXPECT_EQ(r.size, 64);
}

TEST(RampAsset, RefusesNumbersItsFieldsCannotHold) {
    // In turn: too large for an integer, not whole, below and above the accepted sizes, too large
    // for a float, and text in place of a number. All must end in the same exception type.
    for (const char* bad : {R"({"size": 1e30})", R"({"size": 2.5})", R"({"size": 0})", R"({"size": 100000})",
                            R"({"gradient": {"colorKeys": [{"color": [1, 0, 0], "time": 1e300}]}})",
                            R"({"gradient": {"alphaKeys": [{"alpha": "half", "time": 0}]}})"}) {
        EXPECT_THROW(Json::parse(bad).get<RampAsset>(), std::invalid_argument) << bad;
    }
}
