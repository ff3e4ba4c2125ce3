#include "effects/SineWaveAnimator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace showcase {

namespace {
const auto reg = engine::ComponentType<SineWaveAnimator>("SineWaveAnimator")
                     .field("phaseSpeed", &SineWaveAnimator::phaseSpeed);
}

void SineWaveAnimator::onFirstFrame() {
    wave = sceneObject().getComponent<SineWave>();
}

void SineWaveAnimator::onFrame() {
    // The filter writes its defaults at its own start; from then on the phase moves.
    if (wave && wave->material()) wave->setVerticalOffset(engine().time().time() * phaseSpeed);
}

} // namespace showcase
