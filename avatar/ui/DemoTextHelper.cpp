/*
 * Passes the registered Show and Hide operations on to Activate, which switches the panel's object
 * on or off and does nothing when the panel handle is empty.
 */
#include "avatar/ui/DemoTextHelper.h"

#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<DemoTextHelper>("DemoTextHelper")
                     .field("Panel", &DemoTextHelper::Panel)
                     .operation("Show", &DemoTextHelper::Show)
                     .operation("Hide", &DemoTextHelper::Hide);
}

void DemoTextHelper::Activate(bool active) {
    if (engine::SceneObject* p = Panel.get()) p->setActive(active);
}

} // namespace avatar
