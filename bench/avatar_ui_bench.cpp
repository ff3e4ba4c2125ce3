// What a user of the customiser waits for, at 1280x720 on the GL backend: from a change in the
// UI to the frame that shows the rebuilt avatar (every frame until the generator is idle, the
// GPU work included). The "frames" counter is how many frames that took.

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELGeneratorBase.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/ui/DNAEditor.h"
#include "avatar/ui/SlotHandler.h"
#include "avatar/ui/WardrobeHandler.h"
#include "bench/HeadlessGl.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/serial/JsonContent.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace avatar;

std::string assetsFolder() {
    const char* env = std::getenv("SHOWCASE_ASSETS");
    return env && *env ? env : SHOWCASE_SOURCE_ASSETS;
}

struct Customizer {
    bench_support::HeadlessGl gl;
    engine::Engine eng;
    DynamicCharacterAvatar* avatar = nullptr;

    Customizer() {
        eng.log().keepEntries = false;
        eng.setContent(std::make_unique<engine::JsonContent>(assetsFolder()));
        engine::SystemRegistry::instance().installAll(eng);
        gl.attach(eng);
        eng.scenes().loadScene("Customizer");
        frame();
        avatar = eng.scene().find("Turntable/Avatar")->getComponent<DynamicCharacterAvatar>();
        untilShown();
        for (int i = 0; i < 30; ++i)
            frame(); // past the first uploads
    }
    void frame() {
        eng.step(1.0f / 60.0f);
        gl.backend.finish();
    }
    bool idle() {
        ZELData* d = avatar->zelData.get();
        ZELGeneratorBase* g = avatar->zelGenerator.get();
        return d && d->hasBeenBuilt() && !d->dirty && (!g || g->IsIdle());
    }
    /// Frames until the rebuilt avatar has been drawn.
    int untilShown() {
        int n = 0;
        do {
            frame();
            ++n;
        } while (!idle() && n < 600);
        return n;
    }
    engine::SceneObject* child(const std::string& panel, const std::string& text) {
        for (engine::Transform* c : eng.scene().find(panel)->transform().children())
            if (auto* t = c->sceneObject().getComponentInChildren<engine::Text>(true); t && t->text == text)
                return &c->sceneObject();
        return nullptr;
    }
};

// A DNA slider of the panel moved (the slider's own value change, as a drag makes it): the
// DNA-only rebuild and the frame that shows it.
void BM_SliderChangeToScreen(benchmark::State& state) {
    Customizer c;
    engine::SceneObject* row = c.child("Canvas/DNA/Rows/Content", "Head Width");
    if (!row) return state.SkipWithError("no Head Width row");
    auto* slider = row->getComponentInChildren<engine::Slider>(true); // the row may be scrolled out of view
    float v = 0.3f;
    int frames = 0;
    for (auto _ : state) {
        slider->setValue(v = 1.0f - v);
        frames += c.untilShown();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SliderChangeToScreen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A wardrobe button of the picker clicked, jeans on and off in turn: recipe, atlas, mesh and
// shape rebuild, and the frame that shows it.
void BM_WardrobeChangeToScreen(benchmark::State& state) {
    Customizer c;
    c.child("Canvas/Wardrobe/Slots/Content", "Legs")->getComponent<SlotHandler>()->OnClick();
    c.frame();
    WardrobeHandler* jeans = nullptr;
    WardrobeHandler* remove = nullptr;
    for (engine::Transform* t : c.eng.scene().find("Canvas/Picker/Entries/Content")->transform().children())
        if (auto* h = t->sceneObject().getComponent<WardrobeHandler>()) {
            if (!h->Recipe)
                remove = h;
            else if (h->Recipe->name == "FemaleJeans1")
                jeans = h;
        }
    if (!jeans || !remove) return state.SkipWithError("no jeans and remove buttons");
    bool on = false;
    int frames = 0;
    for (auto _ : state) {
        ((on = !on) ? jeans : remove)->OnClick();
        frames += c.untilShown();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WardrobeChangeToScreen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
