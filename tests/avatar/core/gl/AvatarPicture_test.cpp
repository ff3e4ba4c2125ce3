#include "avatar/core/ZELGeneratorBuiltin.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/gl/GlFixture.h"

#include <algorithm>

using namespace avatar;

namespace {

/// Pixel box, x and y from the bottom-left, inclusive.
struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
    int height() const { return y1 - y0 + 1; }
    int width() const { return x1 - x0 + 1; }
    void add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

/// A built avatar at the origin, facing a camera six metres in front of it, drawn through GL.
struct AvatarPicture : testing_support::GlFixture {
    static constexpr engine::Color Background{0.2f, 0.3f, 0.4f, 1.0f};
    engine::Camera* camera = nullptr;
    ZELGeneratorBase* generator = nullptr;

    void SetUp() override {
        GlFixture::SetUp();
        eng.createObject("ZELContext")->addComponent<ZELGlobalContext>();
        generator = ZELAvatarBase::FindOrMakeGenerator(eng);
        camera = addCamera({0, 1.4f, 6.0f}, Background);
        camera->fieldOfView = 30.0f;
        camera->transform().lookAt({0, 1.4f, 0});
        eng.createObject("Sun")->addComponent<engine::Light>()->transform().setEulerAngles({35, 200, 0});
        eng.frames(1); // the context becomes current
    }
    DynamicCharacterAvatar* build(const std::string& race) {
        auto* a = eng.createObject("Avatar")->addComponent<DynamicCharacterAvatar>();
        a->RacePreset(race);
        settle();
        return a;
    }
    /// Frames until the generator has nothing left to do, then one more that draws the result.
    void settle() {
        for (int i = 0; i < 50 && !HasFatalFailure(); ++i) {
            frame();
            if (generator->IsIdle()) break;
        }
        frame();
    }
    /// Where pixels differ from the background.
    Box covered() const {
        Box b;
        const engine::Color32 bg = engine::toColor32(Background);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (distance(at(x, y), bg) > 12) b.add(x, y);
        return b;
    }
    /// The screen box of the avatar's skinned renderers' world bounds.
    Box expected(const DynamicCharacterAvatar& a) const {
        Box b;
        for (const auto* r : a.zelData->GetRenderers()) {
            const engine::Bounds w = r->bounds();
            for (int c = 0; c < 8; ++c) {
                const engine::Vector3 corner{c & 1 ? w.max().x : w.min().x, c & 2 ? w.max().y : w.min().y,
                                             c & 4 ? w.max().z : w.min().z};
                const engine::Vector3 s = camera->worldToScreenPoint(corner);
                b.add(static_cast<int>(s.x), static_cast<int>(s.y));
            }
        }
        return b;
    }
};

TEST_F(AvatarPicture, BuiltAvatarCoversWhereItsBodyProjectsAndIsOpaqueThroughout) {
    for (const char* race : {"HumanFemale", "HumanMale"}) {
        SCOPED_TRACE(race);
        if (engine::SceneObject* old = eng.scene().find("Avatar")) eng.scene().destroyNow(*old);
        DynamicCharacterAvatar* a = build(race);
        ASSERT_TRUE(a->zelData && a->zelData->hasBeenBuilt());
        // The body stands on the ground and is a person's height.
        engine::Bounds body = a->zelData->GetRenderers().front()->bounds();
        EXPECT_NEAR(body.min().y, 0.0f, 0.05f);
        EXPECT_GT(body.size().y, 1.4f);
        EXPECT_LT(body.size().y, 2.3f);

        const Box seen = covered(), want = expected(*a);
        ASSERT_FALSE(seen.empty()) << "nothing of the avatar was drawn";
        constexpr int Tolerance = 3;
        EXPECT_NEAR(seen.x0, want.x0, Tolerance);
        EXPECT_NEAR(seen.x1, want.x1, Tolerance);
        EXPECT_NEAR(seen.y0, want.y0, Tolerance);
        EXPECT_NEAR(seen.y1, want.y1, Tolerance);
        // A T-pose: arms make it wider than a third of its height.
        EXPECT_GT(seen.width() * 3, seen.height());

        // Every drawn surface samples painted texels: no hole shows through to the clear colour's
        // alpha, and nothing is drawn from an unpainted (transparent black) part of the atlas.
        int holes = 0;
        for (int y = seen.y0; y <= seen.y1; ++y)
            for (int x = seen.x0; x <= seen.x1; ++x)
                holes += at(x, y).a != 255;
        EXPECT_EQ(holes, 0);
    }
}

TEST_F(AvatarPicture, DnaChangesReshapeThePictureWhereExpected) {
    DynamicCharacterAvatar* a = build("HumanFemale");
    const Box before = covered();
    ASSERT_FALSE(before.empty());
    struct Case {
        const char* dna;
        float value;
        bool taller;
    };
    for (const Case c : {Case{"height", 1.0f, true}, Case{"armLength", 1.0f, false}}) {
        SCOPED_TRACE(c.dna);
        auto dna = a->GetDNA();
        ASSERT_TRUE(dna.count(c.dna));
        dna.at(c.dna).Set(c.value);
        a->ForceUpdate(true, false, false);
        settle();
        const Box after = covered();
        EXPECT_NEAR(after.y0, before.y0, 2) << "the feet stay on the ground";
        if (c.taller) {
            EXPECT_GT(after.height(), before.height() * 11 / 10);
        } else {
            EXPECT_NEAR(after.height(), before.height(), 2);
            EXPECT_GT(after.width(), before.width() * 21 / 20);
        }
        dna.at(c.dna).Set(0.5f);
        a->ForceUpdate(true, false, false);
        settle();
        const Box back = covered();
        EXPECT_NEAR(back.height(), before.height(), 1);
        EXPECT_NEAR(back.width(), before.width(), 1);
    }
}

} // namespace
