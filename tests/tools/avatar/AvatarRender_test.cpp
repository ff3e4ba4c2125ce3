#include "engine/core/Json.h"
#include "tests/tools/avatar/AvatarToolRun.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

using namespace avatar_tool_test;

namespace {

/// A rendered picture and where the figure stands in it: pixels unlike the corner's background.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::array<int, 3>> pixels;
    int top = -1, bottom = -1, left = -1, right = -1;

    explicit Picture(const std::string& file) {
        int n = 0;
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &n, 3);
        if (!data) return;
        for (int i = 0; i < width * height; ++i)
            pixels.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2]});
        stbi_image_free(data);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (figure(x, y)) {
                    if (top < 0) top = y;
                    bottom = y;
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
    }
    const std::array<int, 3>& at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    bool figure(int x, int y) const {
        const auto &p = at(x, y), &bg = pixels.front();
        return std::abs(p[0] - bg[0]) > 12 || std::abs(p[1] - bg[1]) > 12 || std::abs(p[2] - bg[2]) > 12;
    }
    /// Warm light pixels, red over green over blue: skin under the light.
    bool skin(int x, int y) const {
        const auto& p = at(x, y);
        return p[0] > p[1] && p[1] > p[2] && p[0] > 110 && p[0] - p[2] > 40;
    }
    /// Pale grey pixels: an avatar whose atlas was never tinted is drawn in them.
    int untinted() const {
        int n = 0;
        for (const auto& p : pixels)
            n += std::min({p[0], p[1], p[2]}) > 150 &&
                 std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 25;
        return n;
    }
    int figureHeight() const { return bottom - top; }
    int skinInTopFifth() const {
        int n = 0;
        for (int y = top; y < top + figureHeight() / 5; ++y)
            for (int x = 0; x < width; ++x)
                n += skin(x, y);
        return n;
    }
    /// The lowest figure row between two columns.
    int lowest(int x0, int x1) const {
        for (int y = height - 1; y >= 0; --y)
            for (int x = x0; x < x1; ++x)
                if (figure(x, y)) return y;
        return -1;
    }
};

} // namespace

TEST(AvatarRender, TheFrontViewShowsTheWholeFigureFaceUpAndStandingOnBothFeet) {
    ScratchFolder dir("avatar-render");
    const RunResult front = avatarTool("render assets/avatar/samples/Sample.txt " + dir / "front.png");
    ASSERT_EQ(front.code, 0) << front.output;
    const RunResult back =
        avatarTool("render assets/avatar/samples/Sample.txt " + dir / "back.png --view back");
    ASSERT_EQ(back.code, 0) << back.output;
    const Picture p(dir / "front.png"), b(dir / "back.png");
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 800);
    ASSERT_GE(p.top, 0);

    // Head to toe: the figure fills most of the height with a little room at both ends.
    EXPECT_LT(p.top, p.height / 8);
    EXPECT_GT(p.bottom, p.height * 7 / 8);
    EXPECT_LT(p.bottom, p.height - 1);
    // The face looks at the camera: the head shows skin in front, and far less from behind.
    EXPECT_GT(p.skinInTopFifth(), 300);
    EXPECT_GT(p.skinInTopFifth(), 2 * b.skinInTopFifth()) << "back: " << b.skinInTopFifth();
    // From the chest to the hips the middle of the body is solid.
    const int centre = (p.left + p.right) / 2, half = std::max(2, (p.right - p.left) / 20);
    for (int y = p.top + p.figureHeight() / 4; y < p.top + p.figureHeight() * 45 / 100; ++y)
        for (int x = centre - half; x <= centre + half; ++x)
            ASSERT_TRUE(p.figure(x, y)) << "background at " << x << "," << y;
    // Both feet on the same floor.
    EXPECT_NEAR(p.lowest(0, centre), p.lowest(centre, p.width), p.height / 50);
}

TEST(AvatarRender, ASceneIsDrawnOnceItsAvatarsHaveTheirColours) {
    // The viewer scene tints its avatars from a listener of their first build, and reshapes them
    // a second on; the tint must show without the reshape's rebuild too.
    ScratchFolder dir("avatar-render-scene");
    engine::Json scene = engine::Json::parse(readBytes("assets/scenes/avatar_viewer.json"));
    int demos = 0;
    for (auto& object : scene["objects"])
        if (object.contains("components"))
            for (auto& component : object["components"])
                if (component["type"] == "AvatarViewerDemo") component["reshapeAfterSeconds"] = 1000, ++demos;
    ASSERT_EQ(demos, 2);
    std::ofstream(dir / "unshaped.json") << scene.dump();
    for (const std::string& file : {std::string("assets/scenes/avatar_viewer.json"), dir / "unshaped.json"}) {
        SCOPED_TRACE(file);
        const RunResult r = avatarTool("render " + file + " " + dir / "scene.png --width 160 --height 200");
        ASSERT_EQ(r.code, 0) << r.output;
        const Picture p(dir / "scene.png");
        ASSERT_EQ(p.width, 160);
        EXPECT_LT(p.untinted(), p.width * p.height / 50) << "white avatars";
    }
}

TEST(AvatarRender, ViewsAndSheetsDrawWhatTheyName) {
    ScratchFolder dir("avatar-render-views");
    for (const char* view : {"side", "portrait"}) {
        SCOPED_TRACE(view);
        const RunResult r = avatarTool("render assets/avatar/samples/Sample.txt " + dir / view +
                                       ".png --view " + view + " --width 160 --height 200");
        ASSERT_EQ(r.code, 0) << r.output;
    }
    const Picture side(dir / "side.png"), portrait(dir / "portrait.png");
    // From the side the figure is narrow; the portrait's head and shoulders overfill the frame.
    EXPECT_LT(side.right - side.left, side.width / 3);
    EXPECT_LT(portrait.top, portrait.height / 5);
    EXPECT_EQ(portrait.bottom, portrait.height - 1) << "cut at the chest";
    EXPECT_GT(portrait.skinInTopFifth(), 0);

    const std::string sheet = "render --sheet 3 --width 60 --height 80 --seed ";
    const RunResult a = avatarTool(sheet + "5 " + dir / "a.png"),
                    again = avatarTool(sheet + "5 " + dir / "b.png"),
                    other = avatarTool(sheet + "6 " + dir / "c.png");
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(other.code, 0) << other.output;
    const Picture s(dir / "a.png");
    EXPECT_EQ(s.width, 120) << "two columns";
    EXPECT_EQ(s.height, 160) << "two rows";
    EXPECT_EQ(std::count(a.output.begin(), a.output.end(), '\n'), 4) << "a definition per avatar:\n"
                                                                     << a.output;
    EXPECT_EQ(readBytes(dir / "a.png"), readBytes(dir / "b.png")) << "the same seed, the same avatars";
    EXPECT_NE(readBytes(dir / "a.png"), readBytes(dir / "c.png"));
}

TEST(AvatarRender, BadViewsAndSheetsAreRefused) {
    struct Case {
        std::string args, mentions;
    } cases[] = {
        {"render 'AA*|R:HumanMale|' /tmp/x.png --view top", "--view must be front, back, side or portrait"},
        {"render --sheet 0 /tmp/x.png", "--sheet"},
        {"render --sheet 2 --seed -1 /tmp/x.png", "--seed"},
        {"render --sheet 2", "render --sheet N needs OUT.png"},
        {"render assets/scenes/avatar_viewer.json /tmp/x.png --view back",
         "a scene is drawn through its own cameras"},
        {"render 'AA*|R:Elf|' /tmp/x.png --frames 4", "Avatar (no race named 'Elf') not done after 4 frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = avatarTool(c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}
