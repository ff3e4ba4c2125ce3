/*
 * Reaches the transform and engine through the owning object, so both calls need an attached
 * component, and works out a readable type name. A registered name wins; otherwise the C++ name is
 * demangled and its namespaces are cut off.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

std::string componentTypeName(const std::type_info& type) {
    if (const TypeInfo* info = ComponentRegistry::instance().find(std::type_index(type))) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // For example, "engine::Timer" becomes "Timer".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Component::typeName() const {
    return typeInfo_ ? typeInfo_->name : componentTypeName(typeid(*this));
}

} // namespace engine
