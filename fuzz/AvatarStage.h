#pragma once

#include "avatar/core/ZELGeneratorBase.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"

#include <memory>
#include <vector>

namespace fuzz {

/// One avatar of the real assets, built once per process, that definitions are loaded into.
/// Loading changes its colours; they are put back after each input, so that every input starts
/// from the same avatar.
class AvatarStage {
public:
    static AvatarStage& get() {
        static AvatarStage stage;
        return stage;
    }

    /// Runs `load` (given the avatar) as a reader of the input, then restores the colours.
    template <class Load> void load(Load&& load) {
        std::vector<avatar::OverlayColorDataPtr> saved;
        for (const auto& c : avatar_->characterColors)
            saved.push_back(std::make_shared<avatar::OverlayColorData>(*c));
        readOrRefuse([&] { load(*avatar_); });
        avatar_->characterColors = std::move(saved);
    }

private:
    AvatarStage() {
        engine_.log().keepEntries = false;
        engine_.createObject("ZELContext")->addComponent<avatar::ZELGlobalContext>();
        avatar::ZELGeneratorBase* generator = avatar::ZELAvatarBase::FindOrMakeGenerator(engine_);
        engine_.step(Dt); // the context becomes current
        avatar_ = engine_.createObject("Avatar")->addComponent<avatar::DynamicCharacterAvatar>();
        avatar_->RacePreset("HumanFemale");
        engine_.step(Dt); // the avatar's first frame starts its build
        for (int frame = 0; frame < 500 && !generator->IsIdle(); ++frame)
            engine_.step(Dt);
        if (!generator->IsIdle()) fail("the avatar did not build");
    }

    static constexpr float Dt = 1.0f / 60.0f;
    engine::Engine engine_;
    avatar::DynamicCharacterAvatar* avatar_ = nullptr;
};

} // namespace fuzz
