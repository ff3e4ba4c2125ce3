/*
 * Runs scene-data listeners one after another. The try block sits inside the loop, so a listener
 * that throws is logged with its operation name and does not stop the next one.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Engine.h"

namespace engine {

void invokeAll(Engine& engine, const std::vector<PersistentCall>& calls, const std::string& where) {
    for (const PersistentCall& call : calls) {
        try {
            SceneObject* target = call.target.get();
            if (!target) throw MissingReferenceError("the listener's target is not set or was destroyed");
            ComponentRegistry::callOperation(*target, call.operation);
        } catch (const std::exception& e) {
            engine.log().error(where + ": " + call.operation + ": " + e.what());
        }
    }
}

} // namespace engine
