#include "engine/core/Json.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "tests/support/Command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int run(const std::string& args, std::string& output) {
    // The software rasteriser, where the golden pictures come from, whatever GPU the machine has.
    const std::string cmd = "LIBGL_ALWAYS_SOFTWARE=1 " + std::string(SHOWCASE_BINARY) + " " + args + " 2>&1";
    const auto r = testing_support::runCommand(cmd);
    output += r.output;
    return r.code;
}

/// Distinct colours in the picture, counted on a coarse grid of quantised values.
size_t distinctColours(const engine::Texture& t) {
    std::set<int> seen;
    for (int y = 0; y < t.height(); y += 2)
        for (int x = 0; x < t.width(); x += 2) {
            engine::Color32 c = t.getPixel(x, y);
            // Each channel keeps its upper four bits, and the three are packed into one 12-bit
            // key. The colour (200, 100, 50) becomes 12, 6, 3 and the key 0xC63, so slight shading
            // differences mostly fall together.
            seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return seen.size();
}

std::string bytes(const fs::path& file) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so a file missing from one tour counts as different from a filled one.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A short small tour into `dir`.
int tourInto(const fs::path& dir, std::string& output) {
    return run("--headless --tour " + dir.string() + " --frames 30 --size 320x180", output);
}

} // namespace

TEST(ShowcaseTour, EverySceneOfTheBuildOrderLeavesANonBlankPictureAndALog) {
    const fs::path dir = fs::temp_directory_path() / ("showcase-tour-" + std::to_string(::getpid()));
    std::string out;
    ASSERT_EQ(run("--headless --tour " + dir.string() + " --frames 20 --size 320x180", out), 0) << out;
    std::string listing;
    // The list goes into a string of its own, because its newlines are counted as scenes and the
    // tour's output would add to them.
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
    // Equality catches a scene without a picture as well as a picture too many.
    EXPECT_EQ(pictures, scenes) << out;
    fs::remove_all(dir);
}

TEST(ShowcaseTour, TwoToursGiveTheSameBytes) {
    const fs::path base = fs::temp_directory_path() / ("showcase-tours-" + std::to_string(::getpid()));
    std::string out;
    // Each tour is a process of its own with its own folder. The loop variable hides the function
    // run in here, so the call goes through tourInto.
    for (const char* run : {"a", "b"})
        ASSERT_EQ(tourInto(base / run, out), 0) << out;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(base / "a")) {
        const std::string name = entry.path().filename().string();
        // The web page is drawn by a separate process whose timing the tour does not control
        // (the golden pictures leave it out for the same reason).
        if (name.find("-WebView.") != std::string::npos) continue;
        ++files;
        // Compared whole, reported by name: the bytes of a picture are no help in a report.
        EXPECT_TRUE(bytes(entry.path()) == bytes(base / "b" / entry.path().filename())) << name << " differs";
    }
    // Guards against a loop that compared nothing. A scene leaves two files, so more than two
    // means that at least two scenes were compared.
    EXPECT_GT(files, 2u);
    fs::remove_all(base);
}

TEST(ShowcaseTour, SceneTakesOneSceneByIndexOrNameAndRefusesOthers) {
    const fs::path dir = fs::temp_directory_path() / ("showcase-tour-one-" + std::to_string(::getpid()));
    std::string out;
    ASSERT_EQ(run("--headless --tour " + dir.string() + " --scene SharpText --frames 2 --size 64x36", out), 0)
        << out;
    // Goes into the same folder as the tour before it. The count of four below holds only because
    // a tour leaves existing files in place.
    ASSERT_EQ(run("--headless --tour " + dir.string() + " --scene 0 --frames 2 --size 64x36", out), 0) << out;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names.size(), 4u) << "a picture and a log of each of the two scenes";
    // The file name is the build index in two digits, a dash and the scene name.
    EXPECT_TRUE(names.count("00-Menu.png")) << out;
    // The earlier runs have appended their output, and the message looked for must come from the
    // next one.
    out.clear();
    EXPECT_EQ(run("--headless --tour " + dir.string() + " --scene Nowhere --frames 2 --size 64x36", out), 1);
    EXPECT_NE(out.find("no scene 'Nowhere'"), std::string::npos) << out;
    fs::remove_all(dir);
}

TEST(ShowcaseTour, ScreenshotNeedsAWritablePlace) {
    std::string out;
    EXPECT_NE(run("--headless --frames 1 --screenshot /nonexistent-dir/x.png", out), 0);
    EXPECT_NE(out.find("/nonexistent-dir/x.png"), std::string::npos) << out;
}

// Golden pictures: each scene's tour picture against tests/goldens/<scene>.png, within the
// tolerances of tests/goldens/tolerances.json. `make goldens` (SHOWCASE_UPDATE_GOLDENS=1) writes
// the pictures instead of comparing them.
namespace {

const char* const UpdateCommand = "make goldens";

/// Beside the assets ctest names, else in the working folder or one above it.
fs::path goldenFolder() {
    // With SHOWCASE_ASSETS set to /src/assets the result is /src/tests/goldens.
    if (const char* assets = std::getenv("SHOWCASE_ASSETS"))
        return fs::absolute(assets).parent_path() / "tests" / "goldens";
    // Climbs from the working folder until tolerances.json marks the right place, so the tests
    // also work from a build folder inside the source tree.
    for (fs::path p = fs::current_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "tests" / "goldens" / "tolerances.json")) return p / "tests" / "goldens";
        // The parent of the root is the root itself, so without this the loop would never end.
        if (p == p.root_path()) break;
    }
    return "tests/goldens";
}

/// The scenes of the build order, by name, from the app itself.
std::vector<std::string> sceneNames() {
    std::string listing;
    if (run("--list-scenes", listing) != 0) return {};
    std::vector<std::string> names;
    // The name is what follows the first tab. Lines without a tab are skipped, which matters
    // because error output is mixed into the listing.
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (auto tab = line.find('\t'); tab != std::string::npos) names.push_back(line.substr(tab + 1));
    return names;
}

struct Tolerance {
    /// A pixel differs when one of its channels is off by more than this.
    int pixelDifference = 0;
    /// The share of differing pixels a picture may have.
    double share = 0;
    /// Why the scene is left out, when it is.
    std::string excluded;
};

// The default entry must hold both values, or at throws. A scene's own entry replaces just the
// values it names: with only a share given, the pixelDifference stays at the default.
Tolerance toleranceOf(const std::string& scene) {
    std::ifstream in(goldenFolder() / "tolerances.json");
    const engine::Json j = engine::Json::parse(in);
    Tolerance t{j.at("default").at("pixelDifference").get<int>(), j.at("default").at("share").get<double>(),
                ""};
    if (j.contains("scenes") && j["scenes"].contains(scene)) {
        const engine::Json& s = j["scenes"][scene];
        t.pixelDifference = s.value("pixelDifference", t.pixelDifference);
        t.share = s.value("share", t.share);
        t.excluded = s.value("exclude", "");
    }
    return t;
}

struct Golden : testing::TestWithParam<std::string> {};

// GoogleTest allows only letters, digits and underscores here, so Sharp-Text would become
// Sharp_Text. The results must be unique, so two scenes may not differ in such characters alone.
std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string n;
    // isalnum is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast.
    for (char c : info.param)
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
}

} // namespace

// An empty scene list would generate no golden tests at all, so this test makes sure there was
// something to generate from.
TEST(GoldenPictures, EverySceneHasAGoldenTest) {
    EXPECT_FALSE(sceneNames().empty()) << "the app lists no scenes";
}

namespace {

/// A picture's pixels, top row first, shrunk by a whole factor (each
/// pixel the mean of a shrink x shrink block).
struct Picture {
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels;
};

Picture load(const fs::path& file, int shrink) {
    auto t = engine::Texture::loadFile(file.string());
    Picture p{t->width() / shrink, t->height() / shrink, {}};
    p.pixels.reserve(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < shrink; ++dy)
                for (int dx = 0; dx < shrink; ++dx) {
                    const engine::Color32 c = t->getPixel(x * shrink + dx, y * shrink + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                }
            const int n = shrink * shrink;
            p.pixels.push_back({static_cast<std::uint8_t>((sum[0] + n / 2) / n),
                                static_cast<std::uint8_t>((sum[1] + n / 2) / n),
                                static_cast<std::uint8_t>((sum[2] + n / 2) / n), 255});
        }
    return p;
}

/// Writes a picture as a PNG (whose writer takes the rows from the bottom, as GL reads them).
void save(const fs::path& file, const std::vector<engine::Color32>& topFirst, int width, int height) {
    std::vector<engine::Color32> bottomFirst;
    bottomFirst.reserve(topFirst.size());
    for (int y = height - 1; y >= 0; --y)
        bottomFirst.insert(bottomFirst.end(), topFirst.begin() + static_cast<std::ptrdiff_t>(y) * width,
                           topFirst.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
    engine::writePng(file.string(), bottomFirst, width, height);
}

/// Checks the tour's picture of a scene against tests/goldens/<name>.png, or writes it there
/// when the goldens are being made.
void checkGolden(const std::string& scene, const std::string& name, const std::string& args, int shrink) {
    const Tolerance tolerance = toleranceOf(name);
    if (!tolerance.excluded.empty()) GTEST_SKIP() << name << " has no golden picture: " << tolerance.excluded;
    const fs::path dir = fs::temp_directory_path() / ("showcase-golden-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string out;
    ASSERT_EQ(run("--headless --tour " + dir.string() + " --scene " + scene + args, out), 0) << out;
    fs::path picture;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png") picture = entry.path();
    ASSERT_FALSE(picture.empty()) << out;
    const fs::path golden = goldenFolder() / (name + ".png");
    const Picture actual = load(picture, shrink);
    if (std::getenv("SHOWCASE_UPDATE_GOLDENS")) {
        if (shrink == 1)
            fs::copy_file(picture, golden, fs::copy_options::overwrite_existing);
        else
            save(golden, actual.pixels, actual.width, actual.height);
        fs::remove_all(dir);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << "no golden picture " << golden.string() << " for " << name << ": run `"
                                    << UpdateCommand << "` to make it, look at it, and commit it";
    const Picture expected = load(golden, 1);
    ASSERT_EQ(actual.width, expected.width) << name;
    ASSERT_EQ(actual.height, expected.height) << name;
    // Differing pixels, and a picture of them (red where they differ) for the reviewer.
    size_t differing = 0;
    std::vector<engine::Color32> diff(actual.pixels.size());
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        const engine::Color32 a = actual.pixels[i], e = expected.pixels[i];
        const int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)});
        const bool off = d > tolerance.pixelDifference;
        differing += off;
        diff[i] =
            off ? engine::Color32{255, 0, 0, 255}
                : engine::Color32{static_cast<std::uint8_t>(e.r / 3), static_cast<std::uint8_t>(e.g / 3),
                                  static_cast<std::uint8_t>(e.b / 3), 255};
    }
    const double share = static_cast<double>(differing) / static_cast<double>(diff.size());
    if (share > tolerance.share) {
        const fs::path keep = fs::temp_directory_path() / "showcase-golden-failures";
        fs::create_directories(keep);
        save(keep / (name + ".png"), actual.pixels, actual.width, actual.height);
        save(keep / (name + ".diff.png"), diff, actual.width, actual.height);
        ADD_FAILURE() << std::fixed << std::setprecision(2) << name << ": " << differing << " pixels ("
                      << share * 100 << " %) differ by more than " << tolerance.pixelDifference << " from "
                      << golden.string() << "; at most " << tolerance.share * 100
                      << " % may. The picture and the differences are in " << keep.string()
                      << ". If the change is meant, run `" << UpdateCommand
                      << "` and commit the new picture.";
    }
    fs::remove_all(dir);
}

/// A scene's golden picture on another screen: tests/goldens/<scene>@<W>x<H>.png, the tour's
/// picture shrunk by a whole factor (so that a 4K one stays small).
struct OtherScreen {
    std::string scene, size;
    int shrink = 1;
};

std::vector<OtherScreen> otherScreens() {
    std::ifstream in(goldenFolder() / "tolerances.json");
    const engine::Json j = engine::Json::parse(in);
    std::vector<OtherScreen> out;
    if (j.contains("screens"))
        for (const auto& [scene, sizes] : j["screens"].items())
            for (const auto& [size, shrink] : sizes.items())
                out.push_back({scene, size, shrink.get<int>()});
    return out;
}

void PrintTo(const OtherScreen& s, std::ostream* os) {
    *os << s.scene << " at " << s.size;
}

struct GoldenOnScreen : testing::TestWithParam<OtherScreen> {};

std::string screenTestName(const testing::TestParamInfo<OtherScreen>& info) {
    return testName({info.param.scene, info.index}) + "_" + info.param.size;
}

} // namespace

TEST_P(Golden, TourPictureMatchesTheGoldenPicture) {
    checkGolden(GetParam(), GetParam(), "", 1);
}

TEST_P(GoldenOnScreen, TourPictureMatchesTheGoldenPicture) {
    const OtherScreen& s = GetParam();
    checkGolden(s.scene, s.scene + "@" + s.size, " --size " + s.size, s.shrink);
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenOnScreen, testing::ValuesIn(otherScreens()), screenTestName);
INSTANTIATE_TEST_SUITE_P(Scenes, Golden, testing::ValuesIn(sceneNames()), testName);
