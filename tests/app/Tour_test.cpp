#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int run(const std::string& args, std::string& output) {
    const std::string cmd = std::string(SHOWCASE_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        output.append(buf, n);
    return WEXITSTATUS(pclose(pipe));
}

/// Distinct colours in the picture, counted on a coarse grid of quantised values.
size_t distinctColours(const engine::Texture& t) {
    std::set<int> seen;
    for (int y = 0; y < t.height(); y += 2)
        for (int x = 0; x < t.width(); x += 2) {
            engine::Color32 c = t.getPixel(x, y);
            seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return seen.size();
}

} // namespace

TEST(ShowcaseTour, EverySceneOfTheBuildOrderLeavesANonBlankPictureAndALog) {
    const fs::path dir = fs::temp_directory_path() / ("showcase-tour-" + std::to_string(::getpid()));
    std::string out;
    ASSERT_EQ(run("--headless --tour " + dir.string() + " --frames 20 --size 320x180", out), 0) << out;
    std::string listing;
    ASSERT_EQ(run("--list-scenes", listing), 0);
    const size_t scenes = static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n'));
    ASSERT_GT(scenes, 0u);
    size_t pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        auto picture = engine::Texture::loadFile(entry.path().string());
        EXPECT_EQ(picture->width(), 320);
        EXPECT_EQ(picture->height(), 180);
        // A scene drawn with a sky, lit meshes or text has far more than a handful of colours.
        EXPECT_GT(distinctColours(*picture), 12u) << entry.path().filename() << " looks blank";
        fs::path log = entry.path();
        log.replace_extension(".log");
        EXPECT_TRUE(fs::exists(log)) << log;
    }
    EXPECT_EQ(pictures, scenes) << out;
    fs::remove_all(dir);
}

TEST(ShowcaseTour, ScreenshotNeedsAWritablePlace) {
    std::string out;
    EXPECT_NE(run("--headless --frames 1 --screenshot /nonexistent-dir/x.png", out), 0);
    EXPECT_NE(out.find("/nonexistent-dir/x.png"), std::string::npos) << out;
}
