#pragma once

#include "avatar/core/ZELGeneratorBuiltin.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace testing_support {

/// An engine with the global avatar context, one generator and avatars of the real assets.
struct AvatarFixture : ::testing::Test {
    TestEngine eng;
    avatar::ZELGeneratorBuiltin* generator = nullptr;

    void SetUp() override {
        eng.log().developmentBuild = true;
        eng.createObject("ZELContext")->addComponent<avatar::ZELGlobalContext>();
        generator = static_cast<avatar::ZELGeneratorBuiltin*>(avatar::ZELAvatarBase::FindOrMakeGenerator(eng));
        eng.frames(1); // the context becomes current
    }
    avatar::DynamicCharacterAvatar* addAvatar(const std::string& race, const std::string& name = "Avatar") {
        auto* a = eng.createObject(name)->addComponent<avatar::DynamicCharacterAvatar>();
        a->RacePreset(race);
        return a;
    }
    /// Steps until the generator is idle (at most `limit` frames); returns the frames taken.
    int buildAll(int limit = 50) {
        for (int i = 1; i <= limit; ++i) {
            eng.frames(1);
            if (generator->IsIdle()) return i;
        }
        return -1;
    }
};

} // namespace testing_support
