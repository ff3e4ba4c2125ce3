/*
 * Drives the menu operations through four scenes built in code and checks which build index is
 * active afterwards. A load is only requested by the operation and happens as the next frame
 * starts, so a frame has to run between request and check. Loading replaces the scene's objects,
 * so the menu is looked up afresh for each call.
 */
#include "app/Main_menu.h"
#include "engine/core/Engine.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using showcase::Main_menu;
using testing_support::CodeScenes;
using testing_support::TestEngine;

namespace {
struct MenuTest : testing::Test {
    TestEngine engine;
    CodeScenes* scenes = nullptr;

    void SetUp() override {
        auto withMenu = [](engine::Scene& s) { s.createObject("Canvas")->addComponent<Main_menu>(); };
        auto c = std::make_unique<CodeScenes>();
        // The order of the add calls sets the build indices: Menu 0, Space 1, WebView 2, Walker 3.
        c->add("Menu", withMenu).add("Space", withMenu).add("WebView", withMenu).add("Walker", withMenu);
        // Taken before the move, which leaves c empty. The engine owns the scenes from then on.
        scenes = c.get();
        engine.setContent(std::move(c));
        engine.scenes().loadScene(0);
        engine.frames(1);
    }
    // Dereferences without a check, so the active scene must have a Canvas with a menu, as all
    // four do.
    Main_menu& menu() { return *engine.find("Canvas")->getComponent<Main_menu>(); }
    int index() { return engine.scenes().activeBuildIndex(); }
};
} // namespace

TEST_F(MenuTest, PlayAndBackMoveToTheNeighboursAtTheNextFrame) {
    menu().PlayGame();
    EXPECT_EQ(index(), 0); // the load happens at the start of the next frame
    engine.frames(1);
    EXPECT_EQ(index(), 1);
    menu().PlayGame();
    engine.frames(1);
    EXPECT_EQ(index(), 2);
    menu().GoBack();
    engine.frames(1);
    EXPECT_EQ(index(), 1);
    menu().GoBack();
    engine.frames(1);
    EXPECT_EQ(index(), 0);
}

TEST_F(MenuTest, WebViewSceneLoadsIndexTwoAfreshEvenFromItself) {
    menu().WebViewScene();
    engine.frames(1);
    EXPECT_EQ(index(), 2);
    // The index is 2 before and after, so only a handle to an old object can show that the scene
    // was really rebuilt.
    engine::Handle<engine::SceneObject> old(engine.find("Canvas"));
    menu().WebViewScene();
    engine.frames(1);
    EXPECT_EQ(index(), 2);
    EXPECT_FALSE(old); // the old scene's objects are gone
    EXPECT_EQ(scenes->loads["WebView"], 2);
}

TEST_F(MenuTest, AnIndexOutsideTheBuildOrderKeepsTheSceneAndLogsTheIndex) {
    engine::Handle<engine::SceneObject> canvas(engine.find("Canvas"));
    menu().GoBack(); // -1
    engine.frames(1);
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(canvas);
    EXPECT_EQ(engine.log().countContaining("build index -1"), 1);
    // Three steps lead from 0 to 3, the last index, so the next PlayGame asks for 4.
    for (int i = 0; i < 3; ++i) {
        engine.find("Canvas")->getComponent<Main_menu>()->PlayGame();
        engine.frames(1);
    }
    menu().PlayGame(); // past the end
    engine.frames(1);
    EXPECT_EQ(index(), 3);
    EXPECT_EQ(engine.log().countContaining("build index 4"), 1);
    engine.frames(5); // and the app goes on
}

TEST_F(MenuTest, QuitAsksTheEngineToEnd) {
    EXPECT_FALSE(engine.quitRequested());
    menu().QuitGame();
    EXPECT_TRUE(engine.quitRequested());
}
