/*
 * Renders a flat quad under a single sun and compares the brightness of its middle with different
 * normal maps. Both tests turn the sun and then call the fixture's shade, which sets the map,
 * draws a frame and reads back one pixel. Results are compared with one another, not with fixed
 * brightness values, so only relative shading matters.
 */
#include "engine/core/Folders.h"
#include "tests/engine/render/gl/GlFixture.h"

using namespace engine;
using testing_support::GlFixture;

namespace {

/// A matte quad facing the camera, u to the right and v up, lit by one sun.
struct NormalMap : GlFixture {
    Camera* camera = nullptr;
    SceneObject* sun = nullptr;
    std::shared_ptr<Mesh> quad = std::make_shared<Mesh>();
    std::shared_ptr<Material> surface =
        std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Standard"));

    void SetUp() override {
        GlFixture::SetUp();
        camera = addCamera({0, 0, -4});
        sun = eng.createObject("Sun");
        sun->addComponent<Light>();
        quad->vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
        quad->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        quad->triangles = {0, 3, 2, 0, 2, 1};
        quad->recalculateNormals();
        quad->recalculateTangents();
        quad->markModified();
        auto* r = eng.createObject("Quad")->addComponent<MeshRenderer>();
        r->mesh = quad;
        r->materials = {surface};
        surface->setColor(Color{0.6f, 0.6f, 0.6f, 1});
    }
    /// The brightness of the quad's middle with this normal map (none: nullptr).
    int shade(std::shared_ptr<Texture> bumpMap) {
        surface->setTexture("_BumpMap", std::move(bumpMap));
        frame();
        return brightness(at(camera->worldToScreenPoint({0, 0, 0})));
    }
    /// A map of one tangent-space normal.
    static std::shared_ptr<Texture> normals(Vector3 n) {
        n = n.normalized();
        // Packs a component from -1..1 into 0..255, rounding to nearest: 0 gives 128, 1 gives 255
        // and -1 gives 0. The input must be normalized first or the cast could overflow.
        auto byte = [](float v) { return static_cast<std::uint8_t>((v * 0.5f + 0.5f) * 255.0f + 0.5f); };
        return Texture::solid({byte(n.x), byte(n.y), byte(n.z), 255});
    }
};

TEST_F(NormalMap, TiltedNormalsTurnTheSurfaceTowardsOrAwayFromTheLight) {
    // Both lean 30 degrees from the surface normal. With the sun 45 degrees off, leaning towards
    // it leaves 15 degrees between normal and light (cosine about 0.97), leaning away leaves 75
    // (about 0.26), against 0.71 when flat.
    const Vector3 right{0.5f, 0, 0.866f}, up{0, 0.5f, 0.866f};
    struct Case {
        const char* what;
        Vector3 sunAngles;
        Vector3 tilt;
        bool brighter;
    };
    const Case cases[] = {
        {"light from the right, normals to the right", {0, -45, 0}, right, true},
        {"light from the left, normals to the right", {0, 45, 0}, right, false},
        {"light from above, normals up", {45, 0, 0}, up, true},
        {"light from below, normals up", {-45, 0, 0}, up, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sun->transform().setEulerAngles(c.sunAngles);
        const int flat = shade(normals({0, 0, 1}));
        EXPECT_NEAR(shade(nullptr), flat, 6) << "a flat map shades as the mesh's own normals do";
        const int tilted = shade(normals(c.tilt));
        if (c.brighter)
            EXPECT_GT(tilted, flat + 30);
        else
            EXPECT_LT(tilted, flat - 30);
    }
}

TEST_F(NormalMap, WithoutTangentsTheMapIsNotUsed) {
    sun->transform().setEulerAngles({0, -45, 0});
    const int plain = shade(nullptr);
    // The renderer was given this same mesh, so the edit reaches what is drawn.
    quad->tangents.clear();
    quad->markModified();
    EXPECT_NEAR(shade(normals({0.5f, 0, 0.866f})), plain, 3);
}

} // namespace
