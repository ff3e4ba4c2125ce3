#include "avatar/core/ZELGeneratorBuiltin.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/motion/SwayBone.h"
#include "avatar/motion/ZELDynamicBoneJiggle.h"
#include "avatar/motion/ZEL_JiggleBelly.h"
#include "avatar/motion/ZEL_JiggleBreasts.h"
#include "avatar/motion/ZEL_JiggleButt.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "tests/support/TestEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace avatar;

namespace {

/// `count` built female avatars in a row, each walking with its region jiggle and ponytail sway.
struct Crowd {
    testing_support::TestEngine eng;
    std::vector<DynamicCharacterAvatar*> avatars;

    Crowd(int count, bool animated) {
        eng.createObject("ZELContext")->addComponent<ZELGlobalContext>();
        auto* generator = static_cast<ZELGeneratorBuiltin*>(ZELAvatarBase::FindOrMakeGenerator(eng));
        generator->atlasResolution = 256;
        eng.frames(1);
        for (int i = 0; i < count; ++i) {
            auto* o = eng.createObject("Avatar");
            o->transform().setPosition({static_cast<float>(i), 0, 0});
            auto* a = o->addComponent<DynamicCharacterAvatar>();
            a->RacePreset("HumanFemale");
            if (animated) {
                auto* s = o->addComponent<engine::SkeletonAnimation>();
                s->clipFile = "animations/HumanLocomotion.json";
                s->onCreated();
                s->crossFade("Walk", 0);
            }
            o->addComponent<ZEL_JiggleBelly>();
            o->addComponent<ZEL_JiggleBreasts>();
            o->addComponent<ZEL_JiggleButt>();
            avatars.push_back(a);
        }
        eng.frames(2); // the builds start at the avatars' first frame
        for (int i = 0; i < 400 && !generator->IsIdle(); ++i)
            eng.frames(1);
        auto* ponytail = eng.createObject("Ponytail")->addComponent<ZELDynamicBoneJiggle>();
        ponytail->jiggleBoneName = "Ponytail01";
        ponytail->reduceEffect = 0.75f;
        for (auto* a : avatars)
            ponytail->AddJiggle(*a->zelData);
        eng.frames(2);
    }
};

// The jiggle of belly, breasts and buttocks of one avatar for one frame.
void BM_RegionJiggleFrame(benchmark::State& state) {
    Crowd c(1, false);
    // Finds the three region components through their shared base class, once, so the search is
    // not timed.
    auto regions = c.avatars[0]->sceneObject().getComponents<ZELJiggleRegion>();
    for (auto _ : state)
        for (ZELJiggleRegion* r : regions)
            r->onAfterFrame();
}
BENCHMARK(BM_RegionJiggleFrame);

// One physics step of the ponytail chain of one avatar.
void BM_SwayStep(benchmark::State& state) {
    Crowd c(1, false);
    // Used without a null test, so it relies on Crowd having added the ponytail sway already.
    auto* root = c.avatars[0]->sceneObject().getComponentInChildren<SwayRootBone>();
    for (auto _ : state)
        root->onPhysicsStep();
}
BENCHMARK(BM_SwayStep);

// One physics step of a 9 x 12 cape against four body capsules.
void BM_ClothStep(benchmark::State& state) {
    testing_support::TestEngine eng(1, engine::Time::DefaultFixedDeltaTime);
    auto* body = eng.createObject("Body");
    auto* capsule = body->addComponent<engine::CapsuleCollider>();
    capsule->setRadius(0.15f);
    auto* cape = eng.createObject("Cape");
    cape->transform().setPosition({0, 0.6f, -0.2f});
    auto* cloth = cape->addComponent<engine::Cloth>();
    cloth->resolutionY = 12;
    cloth->capsules.emplace_back(capsule);
    // Comes after the resolution and the capsules are set, so that the cloth is built with them.
    cloth->Rebuild();
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        // Swings the cape one unit to either side so that the cloth never comes to rest. At 0.02
        // per step a full swing takes about 314 steps.
        cape->transform().setPosition({std::sin(t), 0.6f, -0.2f});
        cloth->onPhysicsStep();
    }
}
BENCHMARK(BM_ClothStep);

// A whole frame (animation, jiggle, sway on the physics step) of 20 walking avatars.
void BM_TwentyAnimatedAvatarsFrame(benchmark::State& state) {
    Crowd c(20, true);
    for (auto _ : state)
        c.eng.frames(1);
}
BENCHMARK(BM_TwentyAnimatedAvatarsFrame)->Unit(benchmark::kMillisecond);

} // namespace
