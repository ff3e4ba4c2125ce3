/*
 * Polls the held keys in each frame and shifts its object. W wins over S and D wins over A when
 * both are held. The axes are tested separately, so W with D moves 0.1 on each, about 0.14 along
 * the diagonal.
 */
#include "scenes/shooter/Temp_Code.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

static const auto reg = engine::ComponentType<Temp_Code>("Temp_Code");

void Temp_Code::onFrame() {
    using engine::KeyCode;
    const engine::Input& in = engine().input();
    if (in.getKey(KeyCode::W)) {
        transform().translate(0, 0, StepUnits);
    } else if (in.getKey(KeyCode::S)) {
        transform().translate(0, 0, -StepUnits);
    }
    if (in.getKey(KeyCode::D)) {
        transform().translate(StepUnits, 0, 0);
    } else if (in.getKey(KeyCode::A)) {
        transform().translate(-StepUnits, 0, 0);
    }
}

} // namespace showcase
