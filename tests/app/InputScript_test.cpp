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
    EXPECT_EQ(script.lastFrame(), 5);
    std::vector<std::string> seen;
    for (long f = 1; f <= 5; ++f) {
        script.apply(engine, f);
        engine.frames(1);
        auto& in = engine.input();
        seen.push_back(std::string(in.getKey(engine::KeyCode::W) ? "W" : "-") +
                       (in.touchCount() ? "T" : "-") + (in.getKey(engine::KeyCode::LeftShift) ? "S" : "-"));
    }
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
    script.apply(engine, 1);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.log().countContaining("Fly"), 1);
    EXPECT_EQ(engine.log().countContaining("Nowhere"), 1);
}

TEST(InputScript, MalformedEntriesAreRefusedNamingTheEntry) {
    const char* bad[] = {R"([])",
                         R"({"events": [{"keyDown": "W"}]})",
                         R"({"events": [{"frame": 0, "keyDown": "W"}]})",
                         R"({"events": [{"frame": 1, "keyDown": "Hyper"}]})",
                         R"({"events": [{"frame": 1}]})",
                         R"({"events": [{"frame": 1, "tap": [1]}]})",
                         R"({"events": [{"frame": 1, "call": "NoDot"}]})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            InputScript::parse(Json::parse(text), "in.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("in.json"), std::string::npos) << e.what();
        }
    }
}
