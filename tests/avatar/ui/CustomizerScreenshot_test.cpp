#include "engine/render/Texture.h"
#include "tests/support/Command.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

/// A headless run of the customiser scene with scripted input; the picture of its last frame.
std::shared_ptr<engine::Texture> screenshot(const std::string& name, const std::string& events) {
    const fs::path dir = fs::temp_directory_path();
    const std::string stem = "customizer-" + std::to_string(::getpid()) + "-" + name;
    const fs::path input = dir / (stem + ".json"), png = dir / (stem + ".png"), log = dir / (stem + ".log");
    std::ofstream(input) << R"({"events": [)" << events << "]}";
    const std::string cmd = std::string(SHOWCASE_BINARY) +
                            " --headless --scene Customizer --frames 100 --seed 1 --input " + input.string() +
                            " --screenshot " + png.string() + " --log " + log.string() + " 2>&1";
    const auto [code, out] = testing_support::runCommand(cmd);
    EXPECT_EQ(code, 0) << out;
    auto picture = engine::Texture::loadFile(png.string());
    fs::remove(input), fs::remove(png), fs::remove(log);
    return picture;
}

/// Pixels that differ between two pictures inside a rectangle (top-left pixels).
int differing(const engine::Texture& a, const engine::Texture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += !(a.getPixel(x, y) == b.getPixel(x, y));
    return n;
}

// The avatar's part of the screen, clear of the panels and of the budget readout (whose build
// time is measured on the wall clock).
int avatarDiff(const engine::Texture& a, const engine::Texture& b) {
    return differing(a, b, 470, 110, 690, 700);
}

// Screen positions (from the bottom-left) of the scene's fixed 1280x720 layout.
const char* const BodyTab =
    R"({"frame": 50, "mouseMove": [1103, 645]}, {"frame": 50, "mouseDown": 0, "at": [1103, 645]},
                               {"frame": 51, "mouseUp": 0, "at": [1103, 645]})";
// The knob of the first body row (arm length, at 0.5) dragged to the right end.
const char* const ArmLengthDrag =
    R"({"frame": 60, "mouseMove": [1105, 558]}, {"frame": 60, "mouseDown": 0, "at": [1105, 558]},
                                     {"frame": 61, "mouseMove": [1240, 558]}, {"frame": 62, "mouseUp": 0, "at": [1240, 558]})";
// The "Hair" slot button, then the picker's "Remove".
const char* const RemoveHair =
    R"({"frame": 50, "mouseMove": [125, 540]}, {"frame": 50, "mouseDown": 0, "at": [125, 540]},
                                  {"frame": 51, "mouseUp": 0, "at": [125, 540]},
                                  {"frame": 60, "mouseMove": [354, 590]}, {"frame": 60, "mouseDown": 0, "at": [354, 590]},
                                  {"frame": 61, "mouseUp": 0, "at": [354, 590]})";

TEST(CustomizerScreenshot, SliderMoveAndWardrobeChangeShowOnScreen) {
    const auto before = screenshot("before", "");
    ASSERT_TRUE(before);
    ASSERT_EQ(before->width(), 1280);
    EXPECT_EQ(avatarDiff(*screenshot("again", ""), *before), 0)
        << "runs are deterministic: a difference is the user's";
    // The tab alone changes the DNA panel, not the avatar.
    const auto tab = screenshot("tab", BodyTab);
    EXPECT_GT(differing(*tab, *before, 950, 100, 1260, 700), 1000);
    EXPECT_EQ(avatarDiff(*tab, *before), 0);
    EXPECT_GT(avatarDiff(*screenshot("slider", std::string(BodyTab) + "," + ArmLengthDrag), *tab), 500)
        << "longer arms";
    EXPECT_GT(avatarDiff(*screenshot("wardrobe", RemoveHair), *before), 500) << "no hair";
}

} // namespace
