#include "effects/SineWave.h"

#include "engine/core/Folders.h"
#include "tests/engine/render/gl/GlFixture.h"

using namespace engine;
using showcase::SineWave;
using testing_support::GlFixture;

namespace {

/// A camera looking at vertical stripes: any sideways shift of rows shows as changed pixels.
struct SineWaveFixture : GlFixture {
    Camera* cam = nullptr;
    void SetUp() override {
        GlFixture::SetUp();
        cam = addCamera({0, 0, -10}, Color{0, 0, 0, 1});
        eng.createObject("Sun")->addComponent<Light>();
        // Bars 0.6 wide stand 1.2 apart, from x = -7.2 to 7.2, so bars and gaps have equal width
        // and a shifted row changes at the edges of both.
        for (int i = -6; i <= 6; ++i) {
            SceneObject* bar = eng.createObject("Bar");
            bar->transform().setPosition({static_cast<float>(i) * 1.2f, 0, 0});
            bar->transform().setLocalScale({0.6f, 12, 0.6f});
            bar->addComponent<MeshRenderer>()->mesh = ProceduralMesh::box();
        }
    }
    // Counts positions whose colours lie more than 60 apart, which ignores slight shading
    // differences. The second image must be at least as large as the first, because it is indexed
    // by the first one's size.
    int changedPixels(const std::vector<Color32>& a, const std::vector<Color32>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += distance(a[i], b[i]) > 60;
        return n;
    }
};

TEST_F(SineWaveFixture, FilterDisplacesRowsAndKeepsTheColours) {
    frame();
    const auto plain = pixels;
    auto* wave = cam->sceneObject().addComponent<SineWave>();
    wave->SineWaveShader = Shader::find(engine::Folders::processDefaults().assets, "SineWave");
    wave->setAmplitude(1.0f); // before start: kept, and reset at start
    frame();
    ASSERT_NE(wave->material(), nullptr);
    EXPECT_FLOAT_EQ(wave->material()->getFloat("_Amplitude"), 0.1f);
    EXPECT_FLOAT_EQ(wave->material()->getFloat("_Frequency"), 60);
    EXPECT_FLOAT_EQ(wave->material()->getFloat("_XAxis"), 0);
    const int moved = changedPixels(plain, pixels);
    EXPECT_GT(moved, Width * Height / 50) << "rows shift sideways";
    // The picture is moved, not recoloured: the same share of bright pixels.
    auto bright = [&](const std::vector<Color32>& p) {
        int n = 0;
        for (auto c : p)
            n += brightness(c) > 200;
        return n;
    };
    EXPECT_NEAR(bright(pixels), bright(plain), bright(plain) * 0.1);

    wave->setAmplitude(0.3f);
    EXPECT_FLOAT_EQ(wave->material()->getFloat("_Amplitude"), 0.3f) << "in the same call";
    frame();
    EXPECT_GT(changedPixels(plain, pixels), moved);

    wave->setAmplitude(0.0f);
    frame();
    EXPECT_LT(changedPixels(plain, pixels), Width * Height / 500) << "no amplitude, no wave";
}

TEST_F(SineWaveFixture, AlongTheXAxisColumnsMoveUpAndDownInsteadOfRows) {
    // A bar across the stripes: its edges show columns moving up and down.
    SceneObject* across = eng.createObject("Across");
    across->transform().setPosition({0, 0, -1});
    across->transform().setLocalScale({20, 1, 0.6f});
    across->addComponent<MeshRenderer>()->mesh = ProceduralMesh::box();
    frame();
    const auto plain = pixels;
    auto* wave = cam->sceneObject().addComponent<SineWave>();
    wave->SineWaveShader = Shader::find(engine::Folders::processDefaults().assets, "SineWave");
    frame();
    wave->setAmplitude(0.3f);
    frame();
    const int rowsMoved = changedPixels(plain, pixels);
    wave->setXAxis(true);
    frame();
    // Columns moved along their own length leave the stripes in place and bend the bar.
    const int columnsMoved = changedPixels(plain, pixels);
    EXPECT_LT(columnsMoved, rowsMoved / 2);
    EXPECT_GT(columnsMoved, Width) << "the bar's edges move";
}

TEST_F(SineWaveFixture, BeforeStartTheDestinationIsLeftUntouched) {
    auto* wave = eng.createObject("Lone")->addComponent<SineWave>();
    wave->SineWaveShader = Shader::find(engine::Folders::processDefaults().assets, "SineWave");
    wave->setEnabled(false); // never started
    auto source = backend->acquireImage(32, 32);
    auto destination = backend->acquireImage(32, 32);
    blit(*source, *destination); // something known in the destination: the cleared source
    const auto before = destination->readPixels();
    wave->onImageFilter(*source, *destination);
    EXPECT_EQ(destination->readPixels(), before);
    backend->releaseImage(*source);
    backend->releaseImage(*destination);
}

} // namespace
