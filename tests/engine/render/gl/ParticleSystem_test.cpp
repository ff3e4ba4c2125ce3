/*
 * Checks particle emission and motion by stepping the simulation by hand, and the look of additive
 * sprites by drawing them. The first two tests call simulate with chosen steps and need no camera;
 * the last goes through frame and reads pixels. Rate is set to 0 wherever a test needs an exact
 * number of particles from emit.
 */
#include "engine/render/ParticleSystem.h"

#include "tests/engine/render/gl/GlFixture.h"

using namespace engine;
using testing_support::GlFixture;

namespace {

struct ParticleSystemTest : GlFixture {
    ParticleSystem* make() {
        SceneObject* o = eng.createObject("Fire");
        auto* ps = o->addComponent<ParticleSystem>();
        auto m =
            std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Particle"));
        m->setFloat("_Blend", static_cast<float>(BlendMode::Additive));
        m->setColor(Color{0.3f, 0.3f, 0.3f, 1});
        ps->materials = {m};
        return ps;
    }
};

TEST_F(ParticleSystemTest, RateBurstsLifetimeAndLimit) {
    ParticleSystem* ps = make();
    ps->rate = 10;
    ps->bursts = {{0.5f, 7}};
    ps->lifetime = {1, 1};
    ps->duration = 2;
    ps->looping = false;
    ps->simulate(0.25f);
    EXPECT_EQ(ps->particles().size(), 2u) << "2.5 due: the half waits";
    ps->simulate(0.25f);
    EXPECT_EQ(ps->particles().size(), 12u) << "five of the rate and the burst at 0.5 s";
    // The clock goes from 0.5 to 1.5 s, still inside the duration of 2, so a rate of 10 gives ten
    // more.
    ps->simulate(1.0f);
    // In one long step all twelve reach their second of life and die; ten are born.
    EXPECT_EQ(ps->particles().size(), 10u);
    for (int i = 0; i < 12; ++i)
        ps->simulate(0.25f); // past the duration and every lifetime
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_FALSE(ps->isAlive());

    ParticleSystem* capped = make();
    capped->maxParticles = 5;
    // Asking for more than maxParticles fills the system up to the limit.
    capped->emit(20);
    EXPECT_EQ(capped->particles().size(), 5u);
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheConeAndFallWithGravity) {
    ParticleSystem* ps = make();
    ps->rate = 0;
    ps->spreadAngle = 0;
    ps->speed = {2, 2};
    ps->lifetime = {5, 5};
    ps->gravity = -10;
    ps->transform().setEulerAngles({0, 90, 0}); // +z turned to +x
    ps->emit(1);
    // One step: the fall speed becomes -10 * 0.5 = -5, then the move is -5 * 0.5 = -2.5. Moving
    // first would leave y at 0.
    ps->simulate(0.5f);
    const Vector3 p = ps->particles().at(0).position;
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, -2.5f, 1e-3f); // velocity changes before the move each step
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, AdditiveSpritesFaceTheCameraAndAddUp) {
    addCamera({0, 0, -10}, Color{0.2f, 0, 0, 1});
    ParticleSystem* ps = make();
    ps->rate = 0;
    // Without speed both sprites stay at the same spot, so they overlap fully.
    ps->speed = {0, 0};
    ps->lifetime = {100, 100};
    ps->startSize = ps->endSize = 3;
    ps->startColor = ps->endColor = Color::white();
    ps->emit(1);
    frame();
    const Color32 one = at(80, 60);
    EXPECT_GT(one.g, 40) << "the sprite shows";
    // The sprite is grey, so it adds as much red as green; the background's red is 0.2 * 255 = 51.
    EXPECT_GE(one.r, 51 + one.g - 3) << "added to the background";
    ps->emit(1);
    frame();
    EXPECT_NEAR(at(80, 60).g, 2 * one.g, 4) << "two sprites add up";
    EXPECT_LE(brightness(at(5, 5)), 60) << "small sprites, not the whole screen";
}

} // namespace
