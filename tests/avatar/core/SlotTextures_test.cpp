#include "engine/render/Texture.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <algorithm>
#include <cmath>

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

using SlotTexturesTest = AvatarFixture;

/// The texels a linear filter reads for `uv` (v from the bottom) in a texture stored top row first.
bool footprintOpaque(const engine::Texture& t, engine::Vector2 uv) {
    const float fx = uv.x * t.width() - 0.5f, fy = (1.0f - uv.y) * t.height() - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    for (int y = y0; y <= y0 + 1; ++y)
        for (int x = x0; x <= x0 + 1; ++x) {
            const int cx = std::clamp(x, 0, t.width() - 1), cy = std::clamp(y, 0, t.height() - 1);
            if (t.getPixel(cx, cy).a < 255) return false;
        }
    return true;
}

// Every slot whose first overlay is a plain layer must find painted atlas texels wherever its
// surface is, slots that share another slot's overlays (hands, legs, feet) included.
TEST_F(SlotTexturesTest, EverySlotSurfaceSamplesPaintedAtlasTexels) {
    struct Case {
        const char* race;
        const char* wear;
    };
    for (const Case c : {Case{"HumanFemale", ""}, Case{"HumanMale", ""},
                         Case{"HumanFemale", "FemaleUnderwear1"}, Case{"HumanMale", "MaleUnderwear1"}}) {
        SCOPED_TRACE(std::string(c.race) + " " + c.wear);
        auto* a = addAvatar(c.race, std::string(c.race) + c.wear);
        if (*c.wear) {
            WardrobeRecipeListItem item;
            item._recipeName = c.wear;
            a->preloadWardrobeRecipes.recipes.push_back(item);
        }
        ASSERT_GT(buildAll(), 0);
        const ZELData& data = *a->zelData;
        ASSERT_EQ(data.generatedMaterials.size(), 1u);
        const ZELGeneratedMaterial& m = data.generatedMaterials.front();
        const auto& slots = data.zelRecipe.slotDataList;
        int checked = 0;
        for (size_t si = 0; si < slots.size(); ++si) {
            if (!slots[si] || slots[si]->overlayList->empty()) continue;
            if (slots[si]->overlayList->front()->asset->overlayType != "Normal") continue;
            const engine::Rect r = m.slotRects.at(si);
            const SkinnedMeshData& mesh = slots[si]->asset->meshData();
            int bad = 0;
            for (const auto& uv : mesh.uvs)
                bad += !footprintOpaque(*m.atlases.front(), {r.x + uv.x * r.width, r.y + uv.y * r.height});
            EXPECT_EQ(bad, 0) << slots[si]->slotName() << " of " << mesh.vertexCount() << " vertices";
            ++checked;
        }
        EXPECT_GE(checked, 5);
    }
}

} // namespace
