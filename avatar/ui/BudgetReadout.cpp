/*
 * Measures what an avatar costs to draw and to build, and shows it as text against the budget
 * fields. Two paths feed the figures: the avatar's begin and update events time the build, while
 * onFrame has Measure walk the current renderers. The same AvatarCost then goes to Describe for
 * the text and to OverBudget for the colour. Both use strict comparisons, which must stay in step;
 * a figure equal to its limit is within budget.
 */
#include "avatar/ui/BudgetReadout.h"

#include "avatar/core/ZELData.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <set>

namespace avatar {

namespace {
const auto reg = engine::ComponentType<BudgetReadout>("BudgetReadout")
                     .field("Avatar", &BudgetReadout::Avatar)
                     .field("maxTriangles", &BudgetReadout::maxTriangles)
                     .field("maxBones", &BudgetReadout::maxBones)
                     .field("maxDrawCalls", &BudgetReadout::maxDrawCalls)
                     .field("maxAtlasMB", &BudgetReadout::maxAtlasMB)
                     .field("maxBuildMs", &BudgetReadout::maxBuildMs);

// For example, 80 bones against 75 gives "Bones  80 / 75   OVER" and a line break.
std::string line(const char* what, const std::string& value, const std::string& budget, bool over) {
    return std::string(what) + "  " + value + " / " + budget + (over ? "   OVER" : "") + "\n";
}
// snprintf cuts the text to 31 characters plus the terminator, so a huge value is shortened rather
// than written past the buffer.
std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
} // namespace

// Subscribes only to the avatar set at this point; one assigned later is still measured, but its
// builds are not timed.
void BudgetReadout::onFirstFrame() {
    DynamicCharacterAvatar* a = Avatar.get();
    if (!a) return;
    // The listeners hold a handle instead of this, so an event raised after the readout is
    // destroyed finds null and does nothing.
    const engine::Handle<BudgetReadout> h(this);
    a->CharacterBegun->AddListener([h](ZELData&) {
        if (BudgetReadout* self = h.get()) self->begun_ = self->engine().time().wallClock();
    });
    a->CharacterUpdated->AddListener([h](ZELData&) {
        BudgetReadout* self = h.get();
        // An update whose beginning was not seen has no start time, so it is skipped.
        if (!self || self->begun_ < 0) return;
        self->lastBuildMs_ = (self->engine().time().wallClock() - self->begun_) * 1000.0;
    });
}

// Without an avatar or its data every figure but the build time stays zero. Atlas size is reckoned
// at 4 bytes a pixel, so a 1024 by 1024 texture adds 4 MB.
AvatarCost BudgetReadout::Measure() const {
    AvatarCost c;
    c.buildMs = lastBuildMs_;
    const DynamicCharacterAvatar* a = Avatar.get();
    const ZELData* d = a ? a->zelData.get() : nullptr;
    if (!d) return c;
    // A set, because renderers can share bones: two renderers on the same 60 bones count 60, not
    // 120.
    std::set<const engine::Transform*> bones;
    for (const engine::SkinnedMeshRenderer* r : d->GetRenderers()) {
        if (!r->enabled || !r->sharedMesh) continue;
        c.triangles += r->sharedMesh->triangles.size() / 3;
        // A renderer without materials still counts as one draw call, so renderers with 0 and 3
        // materials add up to 4.
        c.drawCalls += std::max<size_t>(1, r->materials.size());
        for (const auto& b : r->bones)
            if (b) bones.insert(b.get());
        // The atlases the renderer samples now (a smaller set at a far level of detail).
        for (const auto& m : r->materials)
            if (m)
                for (const auto& [name, tex] : m->textures())
                    if (tex)
                        c.atlasMB +=
                            static_cast<double>(tex->width()) * tex->height() * 4 / (1024.0 * 1024.0);
    }
    c.bones = bones.size();
    return c;
}

// Each comparison adds 0 or 1, so the result runs from 0 to 5; with the default limits, 16000
// triangles and 80 bones alone give 2.
int BudgetReadout::OverBudget(const AvatarCost& c) const {
    return (c.triangles > maxTriangles) + (c.bones > maxBones) + (c.drawCalls > maxDrawCalls) +
           (c.atlasMB > maxAtlasMB) + (c.buildMs > maxBuildMs);
}

// The flags compare unrounded values, so 4.004 MB against 4 reads "4.00 MB / 4.0 MB" and is still
// marked OVER.
std::string BudgetReadout::Describe(const AvatarCost& c) const {
    std::string s = "Mobile budget\n";
    s += line("Triangles", std::to_string(c.triangles), std::to_string(maxTriangles),
              c.triangles > maxTriangles);
    s += line("Bones", std::to_string(c.bones), std::to_string(maxBones), c.bones > maxBones);
    s += line("Draw calls", std::to_string(c.drawCalls), std::to_string(maxDrawCalls),
              c.drawCalls > maxDrawCalls);
    s += line("Atlas", fixed(c.atlasMB, 2) + " MB", fixed(maxAtlasMB, 1) + " MB", c.atlasMB > maxAtlasMB);
    s +=
        line("Last build", fixed(c.buildMs, 2) + " ms", fixed(maxBuildMs, 0) + " ms", c.buildMs > maxBuildMs);
    return s;
}

void BudgetReadout::onFrame() {
    auto* text = getComponent<engine::Text>();
    // Without a text component there is nowhere to show the result, so the measuring is skipped as
    // well.
    if (!text) return;
    const AvatarCost c = Measure();
    text->text = Describe(c);
    text->color = OverBudget(c) ? engine::Color{1.0f, 0.62f, 0.45f, 1} : engine::Color{0.8f, 0.92f, 1.0f, 1};
}

} // namespace avatar
