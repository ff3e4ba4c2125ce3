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
        generator =
            static_cast<avatar::ZELGeneratorBuiltin*>(avatar::ZELAvatarBase::FindOrMakeGenerator(eng));
        eng.frames(1); // the context becomes current
    }
    avatar::DynamicCharacterAvatar* addAvatar(const std::string& race, const std::string& name = "Avatar") {
        auto* a = eng.createObject(name)->addComponent<avatar::DynamicCharacterAvatar>();
        a->RacePreset(race);
        return a;
    }
    /// Gives the built avatar's slots a copy of their asset whose mesh has `levels` levels of
    /// detail (level k keeps the first 1/2^k of the full mesh's triangles), each with a tangent
    /// (0, 0, 1, -1) per vertex when `tangents`, else none; the next mesh build uses them.
    /// Returns the new mesh of the last slot named `slotName` ("" for every slot).
    const avatar::SkinnedMeshData* setSlotLevels(avatar::DynamicCharacterAvatar& a,
                                                 const std::string& slotName, int levels, bool tangents) {
        const avatar::SkinnedMeshData* made = nullptr;
        for (auto& slot : a.zelData->zelRecipe.slotDataList) {
            if (!slot || (!slotName.empty() && slot->slotName() != slotName)) continue;
            avatar::SkinnedMeshData mesh = slot->asset->meshData();
            mesh.coarserLevels.clear();
            mesh.tangents.assign(tangents ? mesh.vertexCount() : 0, engine::Vector4{0, 0, 1, -1});
            for (int k = 1; k < levels; ++k) {
                avatar::SkinnedMeshGeometry level = mesh;
                level.indices.resize((mesh.triangleCount() >> k) * 3);
                mesh.coarserLevels.push_back(std::move(level));
            }
            auto asset = std::make_shared<avatar::SlotDataAsset>(*slot->asset);
            asset->SetMeshData(std::move(mesh));
            slot->asset = asset;
            made = &asset->meshData();
        }
        EXPECT_TRUE(made) << "no slot " << slotName;
        return made;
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
