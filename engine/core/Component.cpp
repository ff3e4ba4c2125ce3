#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

std::string Component::typeName() const {
    if (typeInfo_) return typeInfo_->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace engine
