/*
 * Connects a behaviour to the scene for activation changes and to the engine's routine scheduler,
 * which is given the behaviour as owner of each routine it starts.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

bool Behaviour::isActiveAndEnabled() const {
    // The order matters: sceneObject() dereferences the owner, so it comes last.
    return enabled_ && alive() && sceneObject().activeInHierarchy();
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before creation only the flag is stored.
    if (created_) sceneObject().scene().updateActivation(*this);
}

RoutineId Behaviour::startRoutine(const std::string& name, Routine routine) {
    return engine().routines().start(*this, name, std::move(routine));
}

RoutineId Behaviour::startRoutine(const std::string& name) {
    const TypeInfo* info = typeInfo();
    // Without type info the iterator is a placeholder; the !info test below keeps it from being
    // compared.
    auto it = info ? info->routines.find(name) : decltype(info->routines.end()){};
    if (!info || it == info->routines.end())
        throw EngineError(typeName() + " has no routine named '" + name + "'");
    return startRoutine(name, it->second(*this));
}

void Behaviour::stopRoutine(const std::string& name) {
    engine().routines().stop(*this, name);
}

void Behaviour::stopRoutine(RoutineId id) {
    engine().routines().stop(id);
}

void Behaviour::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

} // namespace engine
