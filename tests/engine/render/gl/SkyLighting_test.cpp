#include "tests/engine/render/gl/GlFixture.h"

using namespace engine;
using testing_support::GlFixture;

namespace {

/// A scene with no lights of its own: a sphere lit only by a sky of one colour per cube face.
struct SkyLighting : GlFixture {
    Camera* camera = nullptr;
    std::shared_ptr<Material> sky =
        std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Skybox"));
    std::shared_ptr<Material> surface =
        std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Standard"));

    void SetUp() override {
        GlFixture::SetUp();
        camera = addCamera({0, 0, -4});
        camera->clearFlags = ClearFlags::Skybox;
        render->settings().skybox = sky;
        sky->setColor("_Tint", Color{0.5f, 0.5f, 0.5f, 1});
        sky->setFloat("_Exposure", 1);
        SceneObject* ball = eng.createObject("Ball");
        ball->transform().setLocalScale({2.5f, 2.5f, 2.5f});
        auto* r = ball->addComponent<MeshRenderer>();
        r->mesh = ProceduralMesh::sphere();
        r->materials = {surface};
    }
    void skyFaces(const std::array<Color32, 6>& faces) {
        auto t = std::make_shared<Texture>(8, 8, Texture::Kind::Cube);
        for (int f = 0; f < 6; ++f)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    t->setPixel(x, y, faces[static_cast<size_t>(f)], f);
        sky->setTexture("_Tex", t);
    }
    void evenSky(Color32 c) { skyFaces({c, c, c, c, c, c}); }
    Vector3 onBall(float x, float y) { return camera->worldToScreenPoint({x, y, -1.0f}); }
};

} // namespace

TEST_F(SkyLighting, AMatteBallIsDarkerUnderANightSkyThanAtNoon) {
    evenSky({230, 230, 235, 255});
    frame();
    const int noon = brightness(at(onBall(0, 0)));
    evenSky({12, 14, 30, 255});
    frame();
    const int night = brightness(at(onBall(0, 0)));
    EXPECT_GT(noon, 450);
    EXPECT_LT(night, noon / 4) << "the irradiance is worked out again for the new sky";

    // Switched off, the flat ambient colour lights both the same.
    render->features().skyLighting = false;
    frame();
    const int flatNight = brightness(at(onBall(0, 0)));
    evenSky({230, 230, 235, 255});
    frame();
    EXPECT_NEAR(brightness(at(onBall(0, 0))), flatNight, 3);
}

TEST_F(SkyLighting, AChromeBallReflectsTheSkyAboveAndBelow) {
    const Color32 red{220, 30, 20, 255}, blue{20, 40, 200, 255};
    skyFaces({blue, blue, red, blue, blue, blue}); // red overhead
    surface->setFloat("_Glossiness", 1);
    surface->setFloat("_Metallic", 1);
    frame();
    // Near its top the ball mirrors the sky overhead; its middle mirrors what is behind the camera.
    const Color32 top = at(onBall(0, 0.85f)), middle = at(onBall(0, 0));
    EXPECT_GT(top.r, top.b + 40) << "red from above";
    EXPECT_GT(middle.b, middle.r + 40) << "blue from the side";
    // Turning the sky turns the reflection with it: red behind the ball comes round to the front.
    skyFaces({blue, blue, blue, blue, red, blue}); // red towards +z, behind the ball
    frame();
    const Color32 before = at(onBall(0, 0));
    sky->setFloat("_Rotation", 180);
    frame();
    const Color32 turned = at(onBall(0, 0));
    EXPECT_GT(turned.r, before.r + 60) << "the front mirrors the red now behind the camera";

    render->features().skyLighting = false;
    frame();
    const Color32 off = at(onBall(0, 0));
    EXPECT_LT(off.r, off.b) << "no reflection of the red when switched off";
}

// A sky seen the same way for two frames is copied in from a picture of it from then on: the
// copy must look as drawn, and every change to what the sky shows must be seen at once.
TEST_F(SkyLighting, AStillSkyLooksAsDrawnAndFollowsEveryChange) {
    const Color32 red{220, 30, 20, 255}, green{30, 200, 40, 255}, blue{20, 40, 200, 255};
    skyFaces({red, green, blue, red, green, blue});
    const Vector3 skyPixel{8, Height - 8.0f, 0}; // a corner, past the ball
    auto still = [&](const char* change) {
        SCOPED_TRACE(change);
        frame();
        const auto first = pixels;
        frame();
        frame();
        EXPECT_EQ(pixels, first) << "a still sky drawn from its picture looks as drawn";
        return first;
    };
    auto before = still("first sight");
    auto changed = [&](const char* change, auto&& make) {
        make();
        const Color32 was = at(skyPixel);
        const auto now = still(change);
        EXPECT_NE(now, before) << change;
        pixels = now;
        EXPECT_GT(distance(at(skyPixel), was), 20) << change << ": the sky shows it the next frame";
        before = now;
    };
    changed("tint", [&] { sky->setColor("_Tint", Color{0.25f, 0.25f, 0.25f, 1}); });
    changed("exposure", [&] { sky->setFloat("_Exposure", 2); });
    changed("rotation", [&] { sky->setFloat("_Rotation", 90); });
    changed("another cube", [&] { skyFaces({blue, red, green, blue, red, green}); });
    changed("new pixels in the same cube", [&] {
        const auto cube = sky->getTexture("_Tex");
        for (int f = 0; f < 6; ++f)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    cube->setPixel(x, y, {static_cast<std::uint8_t>(40 * f), 250, 120, 255}, f);
        cube->apply();
    });
    changed("the camera turned", [&] { camera->transform().setRotation(Quaternion::euler(0, 180, 0)); });
    changed("another field of view", [&] { camera->fieldOfView = 100; });

    // Moving the camera does not move the sky, so its picture still serves.
    camera->transform().setPosition({0.3f, 0.2f, -4});
    frame();
    EXPECT_EQ(at(skyPixel), Color32(before[static_cast<size_t>(Height - 8) * Width + 8]));
}
