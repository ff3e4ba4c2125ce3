/*
 * Forwards a new value, under the DNA name set on the component, to the customisation screen, and
 * registers both fields by name.
 */
#include "avatar/ui/ZELDnaTweaker.h"

#include "avatar/ui/ZELCustomization.h"
#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZELDnaTweaker>("ZELDnaTweaker")
                     .field("dnaToTweak", &ZELDnaTweaker::dnaToTweak)
                     .field("customizer", &ZELDnaTweaker::customizer);
}

void ZELDnaTweaker::TweakDNA(float newValue) {
    ZELCustomization* c = customizer.get();
    // An unset name or screen drops the change.
    if (dnaToTweak.empty() || !c) return;
    c->PerformDNAChange(dnaToTweak, newValue);
}

} // namespace avatar
