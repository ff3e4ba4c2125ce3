/*
 * Renders the showcase's sky materials through a camera that clears to the skybox and judges the
 * pictures by their colours. Each test puts a material into the render settings, draws a frame and
 * then reads the fixture's pixels, which the next frame replaces. One test compares average
 * colours between skies, the other checks the material's rotation pixel by pixel.
 */
#include "scenes/camera/examplescene.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/Resources.h"
#include "tests/engine/render/gl/GlFixture.h"

using namespace engine;
using testing_support::GlFixture;

namespace {

struct SkyFixture : GlFixture {
    Camera* cam = nullptr;
    void SetUp() override {
        GlFixture::SetUp();
        cam = addCamera({0, 0, 0});
        cam->clearFlags = ClearFlags::Skybox;
    }
    std::shared_ptr<Material> sky(int n) {
        auto m = Resources::loadMaterial(engine::Folders::processDefaults().assets,
                                         showcase::examplescene::skyName(n));
        EXPECT_NE(m, nullptr);
        m->setFloat("_Rotation", 0);
        return m;
    }
    /// Mean colour over the picture, per channel.
    Color mean() const {
        // Dividing by 255 and the pixel count brings each channel to 0..1: a picture filled with
        // red 51 gives r = 0.2.
        double r = 0, g = 0, b = 0;
        for (auto c : pixels)
            r += c.r, g += c.g, b += c.b;
        const double n = 255.0 * static_cast<double>(pixels.size());
        return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)};
    }
    // Sum of the three channel gaps, from 0 to 3 for colours within 0..1; a threshold of 0.02 is
    // about five 8-bit steps in total.
    static float difference(Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
};

TEST_F(SkyFixture, EverySkyLooksDifferentFromTheOthersAndFromTheClearColour) {
    std::vector<Color> means;
    for (int n = 1; n <= showcase::examplescene::SkyCount; ++n) {
        RenderSettings::of(eng).skybox = sky(n);
        frame();
        means.push_back(mean());
        EXPECT_GT(difference(means.back(), Color{0, 0, 0}), 0.02f) << "sky " << n << " drew something";
    }
    for (size_t i = 0; i < means.size(); ++i)
        for (size_t j = i + 1; j < means.size(); ++j)
            EXPECT_GT(difference(means[i], means[j]), 0.03f) << "skies " << i + 1 << " and " << j + 1;
    // Without a sky the camera's colour shows.
    RenderSettings::of(eng).skybox = nullptr;
    cam->backgroundColor = Color{0, 1, 0, 1};
    frame();
    EXPECT_LE(distance(at(80, 60), Color32{0, 255, 0}), 3);
}

TEST_F(SkyFixture, RotationOf180ShowsWhatWasBehind) {
    auto m = sky(1);
    RenderSettings::of(eng).skybox = m;
    // Looking up towards the first sky's sun, and the opposite way.
    cam->transform().setEulerAngles({-45, 210, 0});
    frame();
    const auto behind = pixels;
    cam->transform().setEulerAngles({-45, 30, 0});
    frame();
    const auto ahead = pixels;
    // The camera stays at yaw 30. Turning the sky by 180 should bring up what yaw 210 showed,
    // since the two yaws are 180 apart.
    m->setFloat("_Rotation", 180);
    frame();
    int same = 0, differ = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        same += distance(pixels[i], behind[i]) <= 12;
        differ += distance(pixels[i], ahead[i]) > 12;
    }
    EXPECT_GT(same, static_cast<int>(pixels.size() * 95 / 100)) << "turned sky = the view behind";
    // A sky that looks alike in every direction would pass the first check, so more than a tenth
    // of the picture also has to differ from the view ahead.
    EXPECT_GT(differ, static_cast<int>(pixels.size() / 10)) << "and not the view ahead";
}

} // namespace
