/*
 * Checks the scalar helpers and the colour conversion against values worked out by hand, mainly
 * where rounding, clamping and wrap-around could go either way.
 */
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Mathf, RoundToIntTakesHalvesToEven) {
    struct Case {
        float in;
        // Rounding halves up would give 1 for 0.5 and 3 for 2.5, so these cases tell the two rules
        // apart.
        int out;
    } cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
                 {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::roundToInt(c.in), c.out) << c.in;
}

TEST(Mathf, InterpolationClampsItsFactor) {
    EXPECT_FLOAT_EQ(Mathf::lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Mathf::lerp(2, 4, 2.0f), 4);
    EXPECT_FLOAT_EQ(Mathf::lerp(2, 4, -1.0f), 2);
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(Vector3::lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::lerp(a, b, -3.0f), a);
    // The short way round: 10 - 350 = -340, and adding a full turn gives 20.
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(10, 350), -20);
}

TEST(Color, ToColor32ClampsScalesAndRoundsHalvesToEven) {
    // 0.5 * 255 = 127.5, which rounds to the even 128; 0.2 * 255 = 51.
    EXPECT_EQ(toColor32({0.5f, 0.2f, 1.0f, 1.0f}), Color32(128, 51, 255, 255));
    // Clamped before scaling, so -0.2 gives 0 and 1.7 gives 255; 0.25 * 255 = 63.75 rounds to 64.
    EXPECT_EQ(toColor32({-0.2f, 1.7f, 0.0f, 0.25f}), Color32(0, 255, 0, 64));
    EXPECT_EQ(toColor(Color32(255, 0, 51, 255)), Color(1.0f, 0.0f, 0.2f, 1.0f));
}
