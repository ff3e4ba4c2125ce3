#include "app/InputScript.h"
#include "app/Main_menu.h"
#include "engine/core/Engine.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using engine::Json;
using showcase::InputScript;

TEST(InputScript, EventsArriveInTheirFrames) {
    testing_support::TestEngine engine;
    const InputScript script = InputScript::parse(Json::parse(R"({"events": [
        {"frame": 1, "keyDown": "W"}, {"frame": 3, "keyUp": "W"},
        {"frame": 2, "tap": [100, 50], "finger": 2}, {"frame": 4, "key": "LeftShift"}]})"),
                                                  "in.json");
    // The latest entry is the key press in frame 4, but its release falls one frame later, so the
    // script ends at 5.
    EXPECT_EQ(script.lastFrame(), 5);
    std::vector<std::string> seen;
    for (long f = 1; f <= 5; ++f) {
        script.apply(engine, f);
        engine.frames(1);
        auto& in = engine.input();
        seen.push_back(std::string(in.getKey(engine::KeyCode::W) ? "W" : "-") +
                       (in.touchCount() ? "T" : "-") + (in.getKey(engine::KeyCode::LeftShift) ? "S" : "-"));
    }
    // W is held through 1 and 2, the tap is counted in 2 and still in 3, and LeftShift shows in 4
    // alone. Frame 3 stands before frame 2 in the JSON, so the frame number decides and not the
    // place in the list.
    EXPECT_EQ(seen, (std::vector<std::string>{"W--", "WT-", "-T-", "--S", "---"}));
}

TEST(InputScript, CallsRunOperationsAndReportFailures) {
    testing_support::TestEngine engine;
    engine.createObject("Canvas")->addComponent<showcase::Main_menu>();
    const InputScript script = InputScript::parse(
        Json::parse(
            R"({"events": [{"frame": 1, "call": "Main_menu.QuitGame"}, {"frame": 1, "call": "Main_menu.Fly"},
                                   {"frame": 1, "call": "Main_menu.QuitGame", "on": "Nowhere"}]})"),
        "in.json");
    // All three calls belong to frame 1. The failing second one must not keep the third from being
    // tried, which is why two failures come back.
    const auto failures = script.apply(engine, 1);
    EXPECT_TRUE(engine.quitRequested());
    ASSERT_EQ(failures.size(), 2u);
    // Events are counted from 0, so the second entry is event 1.
    EXPECT_NE(failures[0].find("in.json: event 1: scripted call Main_menu.Fly in frame 1 failed"),
              std::string::npos)
        << failures[0];
    EXPECT_NE(failures[1].find("in.json: event 2: "), std::string::npos) << failures[1];
    EXPECT_EQ(engine.log().countContaining("Fly"), 1);
    EXPECT_EQ(engine.log().countContaining("Nowhere"), 1);
}

TEST(InputScript, MalformedEntriesAreRefusedNamingTheEntry) {
    const char* bad[] = {
        R"([])", R"({"events": [{"keyDown": "W"}]})", R"({"events": [{"frame": 0, "keyDown": "W"}]})",
        R"({"events": [{"frame": 1, "keyDown": "Hyper"}]})", R"({"events": [{"frame": 1}]})",
        R"({"events": [{"frame": 1, "tap": [1]}]})", R"({"events": [{"frame": 1, "call": "NoDot"}]})",
        // Numbers out of their range, which a cast would turn into anything.
        R"({"events": [{"frame": 1.5, "keyDown": "W"}]})",
        R"({"events": [{"frame": 9223372036854775807, "key": "W"}]})",
        R"({"events": [{"frame": 1e30, "keyDown": "W"}]})",
        R"({"events": [{"frame": 1, "tap": [1, 2], "finger": 1e30}]})",
        R"({"events": [{"frame": 1, "tap": [1, 2], "finger": -1}]})",
        R"({"events": [{"frame": 1, "touchBegin": [1, 2], "finger": 0.5}]})",
        R"({"events": [{"frame": 1, "mouseDown": 1e30}]})", R"({"events": [{"frame": 1, "mouseUp": 3}]})",
        R"({"events": [{"frame": 1, "wheel": 1e39}]})",
        R"({"events": [{"frame": 1, "mouseMove": [1e39, 0]}]})",
        R"({"events": [{"frame": 1, "keyDown": 5}]})",
        R"({"events": [{"frame": 1, "call": "Main_menu.PlayGame", "on": 5}]})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            InputScript::parse(Json::parse(text), "in.json");
            // Reached only when parse returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const engine::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("in.json"), std::string::npos) << e.what();
        }
    }
}

// Key names are read without regard to case, a bare digit is its number key, and a name no key
// has is refused with the file, the event and the name.
TEST(InputScript, KeyNamesIgnoreCaseTakeBareDigitsAndRefuseUnknownNames) {
    const InputScript script = InputScript::parse(
        Json::parse(R"({"events": [{"frame": 1, "keyDown": "leftshift"}, {"frame": 1, "keyDown": "7"},
                                   {"frame": 1, "keyDown": "SPACE"}]})"),
        "keys.json");
    testing_support::TestEngine engine;
    EXPECT_TRUE(script.apply(engine, 1).empty());
    engine.frames(1);
    EXPECT_TRUE(engine.input().getKey(engine::KeyCode::LeftShift));
    EXPECT_TRUE(engine.input().getKey(engine::KeyCode::Alpha7));
    EXPECT_TRUE(engine.input().getKey(engine::KeyCode::Space));
    try {
        InputScript::parse(
            Json::parse(R"({"events": [{"frame": 1, "key": "W"}, {"frame": 2, "keyUp": "Shift"}]})"),
            "keys.json");
        ADD_FAILURE() << "accepted";
    } catch (const engine::EngineError& e) {
        EXPECT_STREQ(e.what(), "keys.json: event 1: unknown key 'Shift'");
    }
}

TEST(InputScript, TheLastFrameLeavesRoomForEventsOneFrameLater) {
    // A tap ends one frame after it starts, so 9223372036854775805 gives a last frame of
    // 9223372036854775806. That is one below the largest signed 64-bit value, so adding 1 to it
    // still cannot overflow. The finger is the largest 32-bit int.
    const InputScript script = InputScript::parse(
        Json::parse(R"({"events": [{"frame": 9223372036854775805, "tap": [1, 2], "finger": 2147483647}]})"),
        "in.json");
    EXPECT_EQ(script.lastFrame(), InputScript::MaxFrame);
}
