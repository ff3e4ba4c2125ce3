/*
 * Keeps a running texture offset that starts from the material's own offset and is written back in
 * each physics step, so the scrolling continues from the authored position.
 */
#include "scenes/walker/LavaAnimator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace showcase {

static const auto reg = engine::ComponentType<LavaAnimator>("LavaAnimator")
                            .field("speedX", &LavaAnimator::speedX)
                            .field("speedY", &LavaAnimator::speedY);

void LavaAnimator::onFirstFrame() {
    const engine::Vector2 offset = requireComponent<engine::Renderer>().material().mainTextureOffset();
    curX = offset.x;
    curY = offset.y;
}

void LavaAnimator::onPhysicsStep() {
    const float dt = engine().time().fixedDeltaTime();
    // The fixed step time makes the scroll rate independent of the frame rate. With a step of 0.02
    // seconds the default speeds add 20 to each coordinate, and the sum is not wrapped.
    curX += dt * speedX;
    curY += dt * speedY;
    requireComponent<engine::Renderer>().material().setTextureOffset("_MainTex", {curX, curY});
}

} // namespace showcase
