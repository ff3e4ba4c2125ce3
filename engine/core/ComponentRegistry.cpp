/*
 * Holds the lookup side of component metadata and the second phase of reference loading. Types are
 * added once and then found by name or by C++ type, both leading to the same record. Field readers
 * queue their reference work, which resolveAll runs when the objects exist.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

void ReferenceResolver::resolveAll() {
    // The queue is emptied first, so work deferred by a running item waits for the next resolveAll
    // instead of changing the list being walked. After an error the remaining items are dropped.
    auto work = std::move(deferred_);
    deferred_.clear();
    for (auto& d : work) {
        try {
            d.work();
        } catch (const std::exception& e) {
            throw EngineError("field '" + d.where + "': " + e.what());
        }
    }
}

const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

TypeInfo& ComponentRegistry::add(TypeInfo info) {
    // Replacing the record would leave the by-type entry of the first class pointing at freed memory.
    if (auto it = byName_.find(info.name); it != byName_.end())
        throw EngineError("component type name '" + info.name + "' is registered twice (by " +
                          it->second->type.name() + " and by " + info.type.name() +
                          "): each component class needs a name of its own");
    // A heap record keeps its address when the map grows or the pointer moves, so the by-type
    // entry and the returned reference stay valid.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo& ref = *owned;
    // One class registered under two names is found by type as the later one.
    byType_[ref.type] = &ref;
    byName_[ref.name] = std::move(owned);
    return ref;
}

const TypeInfo* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> ComponentRegistry::all() const {
    std::vector<const TypeInfo*> out;
    // The map yields the records sorted by type name.
    for (const auto& [name, info] : byName_)
        out.push_back(info.get());
    return out;
}

void ComponentRegistry::callOperation(SceneObject& object, const std::string& qualifiedName) {
    // Splits at the first dot: "Timer.Run" gives type "Timer" and operation "Run".
    size_t dot = qualifiedName.find('.');
    if (dot == std::string::npos)
        throw EngineError("operation '" + qualifiedName + "' must be written Type.Operation");
    const std::string typeName = qualifiedName.substr(0, dot), op = qualifiedName.substr(dot + 1);
    const TypeInfo* info = instance().find(typeName);
    if (!info) throw EngineError("unknown component type '" + typeName + "'");
    auto it = info->operations.find(op);
    if (it == info->operations.end()) throw EngineError(typeName + " has no operation '" + op + "'");
    Component* c = object.getComponent(typeName);
    if (!c) throw EngineError("object '" + object.name + "' has no " + typeName + " component");
    it->second(*c);
}

} // namespace engine
