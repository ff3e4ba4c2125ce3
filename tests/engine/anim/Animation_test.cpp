/*
 * Plays keyed clips on an object's transform in steps of 0.25 s and checks the interpolated pose,
 * the end of a clip and the wrap of a looping one. Clips are read from JSON, where a key is its
 * time followed by three values. Malformed clips must be refused while reading, before a component
 * can play them.
 */
#include "engine/anim/Animation.h"

#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AnimationTest, PlaysTheDefaultClipAndInterpolatesKeys) {
    testing_support::TestEngine engine(1, 0.25f);
    auto* a = engine.createObject("Door")->addComponent<Animation>();
    a->clips = {
        Json::parse(R"({"name": "Open", "length": 1,
                                "position": [[0, 0, 0, 0], [1, 0, 2, 0]],
                                "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]})")
            .get<AnimationClip>(),
        Json::parse(
            R"({"name": "Spin", "length": 1, "loop": true, "rotation": [[0, 0, 0, 0], [1, 0, 360, 0]]})")
            .get<AnimationClip>()};
    // No play call is needed: the first clip starts by itself. Two frames reach 0.5 s, halfway
    // between the keys, so y is 1 of 2 and the turn 45 of 90 degrees.
    engine.frames(2);
    EXPECT_TRUE(a->isPlaying("Open"));
    EXPECT_NEAR(a->transform().localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(a->transform().localEulerAngles().y, 45.0f, 1e-3f);
    // At 1.25 s the clip is past its length of 1 s; the object keeps the pose of the last key and
    // does not return to the first.
    engine.frames(3);
    EXPECT_FALSE(a->isPlaying()) << "a clip that does not loop ends";
    EXPECT_NEAR(a->transform().localPosition().y, 2.0f, 1e-5f);

    EXPECT_FALSE(a->play("Missing"));
    EXPECT_TRUE(a->play("Spin"));
    // Five frames are 1.25 s, which wraps to 0.25 s, a quarter of the 360 degree turn.
    engine.frames(5);
    EXPECT_TRUE(a->isPlaying("Spin"));
    EXPECT_NEAR(a->transform().localEulerAngles().y, 90.0f, 1e-3f) << "1.25 s of a 1 s loop";
}

TEST(AnimationTest, BadClipsAreRefused) {
    // The first four lack a name, have no length, have a key with too few numbers, or have keys
    // that run backwards in time.
    for (const char* bad :
         {R"({"length": 1})", R"({"name": "a", "length": 0})", R"({"name": "a", "position": [[0, 1, 2]]})",
          R"({"name": "a", "position": [[1, 0, 0, 0], [0, 0, 0, 0]]})",
          // Numbers no float holds.
          R"({"name": "a", "length": 1e300})", R"({"name": "a", "scale": [[0, 1e39, 1, 1]]})",
          R"({"name": "a", "rotation": [[-1e300, 0, 0, 0]]})"})
        EXPECT_THROW(Json::parse(bad).get<AnimationClip>(), std::exception) << bad;
    // The message must name the clip and the track, so that the bad key can be found in a large
    // data file.
    try {
        Json::parse(R"({"name": "Open", "scale": [[0, 1e39, 1, 1]]})").get<AnimationClip>();
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("clip 'Open': a scale key's value"), std::string::npos)
            << e.what();
    }
}
