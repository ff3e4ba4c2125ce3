#pragma once

#include "app/InputScript.h"
#include "avatar/core/ZELGeneratorBase.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/SystemRegistry.h"
#include "engine/serial/JsonContent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

/// The customiser scene of the build order, run in-process with the app's systems; the user's
/// clicks and drags go in as input scripts, aimed at the centre of a UI object on screen.
struct CustomizerScene : ::testing::Test {
    TestEngine eng;
    avatar::DynamicCharacterAvatar* avatar = nullptr;
    long frame = 0;

    void SetUp() override {
        const char* assets = std::getenv("SHOWCASE_ASSETS");
        eng.setContent(std::make_unique<engine::JsonContent>(assets ? assets : "assets"));
        eng.log().developmentBuild = true;
        engine::SystemRegistry::instance().installAll(eng);
        eng.scenes().loadScene("Customizer");
        step(1);
        ASSERT_EQ(eng.scene().name(), "Customizer");
        avatar = find("Turntable/Avatar")->getComponent<avatar::DynamicCharacterAvatar>();
        ASSERT_TRUE(avatar);
        ASSERT_GT(settle(), 0) << "the avatar is built";
    }

    engine::SceneObject* find(const std::string& path) { return eng.scene().find(path); }
    /// Runs frames, applying the script's entries of each frame first.
    void step(int n, const showcase::InputScript* script = nullptr) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            if (script) script->apply(eng, frame);
            eng.step(eng.dt());
        }
    }
    /// Runs a script whose frames count from the next frame (1 = next).
    void play(const std::string& eventsJson, int extraFrames = 2) {
        engine::Json events = engine::Json::parse(eventsJson);
        long last = 0;
        for (auto& e : events) {
            e["frame"] = e["frame"].get<long>() + frame;
            last = std::max(last, e["frame"].get<long>());
        }
        const showcase::InputScript script = showcase::InputScript::parse({{"events", events}}, "test");
        step(static_cast<int>(last - frame) + extraFrames, &script);
    }
    /// Frames until the avatar's generator is idle (at most `limit`); -1 when it never is.
    int settle(int limit = 60) {
        for (int i = 1; i <= limit; ++i) {
            step(1);
            auto* gen = avatar && avatar->zelGenerator ? avatar->zelGenerator.get() : nullptr;
            if (avatar && avatar->zelData && avatar->zelData->hasBeenBuilt() && !avatar->zelData->dirty &&
                (!gen || gen->IsIdle()))
                return i;
        }
        return -1;
    }

    /// The centre of an object's rectangle in input coordinates (from the bottom-left).
    engine::Vector2 centreOf(const engine::SceneObject& o) {
        const engine::Rect r = o.requireComponent<engine::RectTransform>().screenRect();
        return {r.x + r.width / 2, 720.0f - (r.y + r.height / 2)};
    }
    static std::string at(engine::Vector2 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
    }
    /// A left click on the object: press in one frame, release in the next.
    void click(const engine::SceneObject& o) {
        const std::string p = at(centreOf(o));
        play(R"([{"frame": 1, "mouseMove": )" + p + R"(}, {"frame": 1, "mouseDown": 0, "at": )" + p +
             R"(}, {"frame": 2, "mouseUp": 0, "at": )" + p + "}]");
    }
    /// A touch tap on the object.
    void tap(const engine::SceneObject& o) { play(R"([{"frame": 1, "tap": )" + at(centreOf(o)) + "}]"); }

    /// The live children of a panel, in order.
    static std::vector<engine::SceneObject*> entries(engine::SceneObject& panel) {
        std::vector<engine::SceneObject*> out;
        for (engine::Transform* c : panel.transform().children())
            if (c->sceneObject().alive()) out.push_back(&c->sceneObject());
        return out;
    }
    static std::string textOf(engine::SceneObject& o) {
        auto* t = o.getComponentInChildren<engine::Text>(true);
        return t ? t->text : "";
    }
    /// The live child of a panel whose text is `text`; fails the test when there is none.
    engine::SceneObject& entry(const std::string& panelPath, const std::string& text) {
        for (engine::SceneObject* o : entries(*find(panelPath)))
            if (textOf(*o) == text) return *o;
        ADD_FAILURE() << "no entry '" << text << "' in " << panelPath;
        return *find(panelPath);
    }
};

} // namespace testing_support
