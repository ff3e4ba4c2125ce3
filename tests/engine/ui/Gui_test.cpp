/*
 * Exercises the immediate-mode GUI through a panel that issues its controls anew in each GUI pass
 * and stores whatever they return. Simulated mouse, key and text events are queued on the engine,
 * a frame is run, and the panel's counters and values show how the controls responded. The state
 * of a press, a drag or text focus has to outlast single calls, so the tests spread input over
 * several frames or squeeze it into one.
 */
#include "engine/ui/Gui.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// Two buttons side by side (the right one disabled), a slider and a text field.
class Panel : public Behaviour {
public:
    int leftClicks = 0, rightClicks = 0;
    float value = 0.25f;
    std::string text = "ab";
    bool rightEnabled = false;
    void onGuiPass() override {
        Gui& gui = Gui::of(engine());
        if (gui.button({10, 10, 100, 30}, "Left")) ++leftClicks;
        // The flag applies to the controls issued after it, so it is set back to true before the
        // slider and the text field.
        gui.enabled = rightEnabled;
        if (gui.button({120, 10, 100, 30}, "Right")) ++rightClicks;
        gui.enabled = true;
        // The control keeps no value for the caller: it takes the current one and returns the new
        // one, so dropping the assignment would lose the user's change.
        value = gui.horizontalSlider({10, 100, 214, 20}, value, 0, 360);
        text = gui.textField({10, 150, 200, 30}, text);
    }
};

struct GuiFixture : ::testing::Test {
    testing_support::TestEngine eng;
    Panel* panel = nullptr;
    void SetUp() override {
        eng.addSystem(std::make_unique<RenderSystem>(eng)).setScreenSize(800, 600);
        eng.addSystem(std::make_unique<UiSystem>(eng));
        panel = eng.createObject("Panel")->addComponent<Panel>();
        // Runs the panel once before any input arrives.
        eng.frames(1);
    }
    /// GUI pixels run from the top-left; input from the bottom-left.
    static Vector2 at(float x, float y) { return {x, 600 - y}; }
    void click(float x, float y) {
        eng.mouseDown(0, at(x, y));
        eng.frames(1);
        eng.mouseUp(0, at(x, y));
        eng.frames(1);
    }
};

TEST_F(GuiFixture, AClickActsOnceAndOnlyOnEnabledControls) {
    click(50, 20);
    EXPECT_EQ(panel->leftClicks, 1);
    click(150, 20);
    EXPECT_EQ(panel->rightClicks, 0) << "disabled";
    panel->rightEnabled = true;
    // The same spot is clicked twice, first disabled and then enabled, so the difference in the
    // count comes from the flag alone.
    click(150, 20);
    EXPECT_EQ(panel->rightClicks, 1);
    EXPECT_EQ(panel->leftClicks, 1);
    // Holding the button down for several frames still makes one click.
    eng.mouseDown(0, at(50, 20));
    eng.frames(5);
    eng.mouseUp(0, at(50, 20));
    eng.frames(5);
    EXPECT_EQ(panel->leftClicks, 2);
}

TEST_F(GuiFixture, PressAndReleaseInOneFrameIsOneClick) {
    eng.mouseDown(0, at(50, 20));
    // Both events are queued before the frame runs. Looking just at the button's state at the end
    // of the frame would miss the click.
    eng.mouseUp(0, at(50, 20));
    eng.frames(1);
    EXPECT_EQ(panel->leftClicks, 1);
}

TEST_F(GuiFixture, ReleasingElsewhereOrPressingElsewhereIsNoClick) {
    eng.mouseDown(0, at(50, 20));
    eng.frames(1);
    eng.mouseMove(at(400, 400));
    eng.mouseUp(0, at(400, 400));
    eng.frames(1);
    // x 400 lies right of both buttons, which end at 110 and 220, so this press belongs to no
    // control.
    eng.mouseDown(0, at(400, 20));
    eng.frames(1);
    eng.mouseUp(0, at(50, 20)); // released over the button, pressed elsewhere
    eng.frames(1);
    EXPECT_EQ(panel->leftClicks, 0);
}

TEST_F(GuiFixture, SliderStoresBackTheValueUnderThePointer) {
    // The thumb's centre runs from x = 17 to x = 217 over [0, 360].
    eng.mouseDown(0, at(117, 110));
    eng.frames(1);
    // (117 - 17) / 200 is halfway, hence 180 of 360.
    EXPECT_NEAR(panel->value, 180, 0.5);
    eng.mouseMove(at(500, 110)); // dragged past the end
    eng.frames(1);
    EXPECT_NEAR(panel->value, 360, 1e-3);
    // The release still moves the thumb: x 10 lies left of 17 and is clamped to 0, although the
    // last drag had left the value at 360.
    eng.mouseUp(0, at(10, 110));
    eng.frames(1);
    EXPECT_NEAR(panel->value, 0, 1e-3);
    // Once released, moving the mouse leaves the value alone.
    eng.mouseMove(at(117, 110));
    eng.frames(2);
    EXPECT_NEAR(panel->value, 0, 1e-3);
}

TEST_F(GuiFixture, TextFieldTakesTypingOnlyWithFocus) {
    InputEvent typed{InputEvent::Kind::Text};
    typed.text = "c";
    eng.input().queue(typed);
    eng.frames(1);
    // Text typed without focus is dropped and not saved for later, as the single "c" after the
    // click confirms.
    EXPECT_EQ(panel->text, "ab");
    click(50, 160);
    eng.input().queue(typed);
    eng.frames(1);
    EXPECT_EQ(panel->text, "abc");
    eng.keyDown(KeyCode::Backspace);
    eng.frames(1);
    eng.keyUp(KeyCode::Backspace);
    eng.frames(1);
    EXPECT_EQ(panel->text, "ab");
}

TEST_F(GuiFixture, ReadoutTogglesWithF3) {
    auto* ui = eng.system<UiSystem>();
    EXPECT_FALSE(ui->readoutVisible());
    eng.keyDown(UiSystem::ReadoutKey);
    eng.frames(1);
    EXPECT_TRUE(ui->readoutVisible());
    EXPECT_NE(ui->readoutText().find("ms"), std::string::npos);
    eng.keyUp(UiSystem::ReadoutKey);
    // Releasing and pressing again within one frame must still count as a second press, which
    // hides the readout.
    eng.keyDown(UiSystem::ReadoutKey);
    eng.frames(1);
    EXPECT_FALSE(ui->readoutVisible());
}

} // namespace
