#pragma once

#include "engine/core/ComponentRegistry.h"

#include <string>

namespace showcase {

/// Registers a web view script class (WebViewScript or a copy of it) with its editor-set fields
/// and its start routine.
template <class T> engine::ComponentType<T> registerWebViewScriptType(const std::string& name) {
    engine::ComponentType<T> type(name);
    type.template field<std::string>("Url", &T::Url)
        .template field<engine::Handle<engine::Text>>("status", &T::status)
        .routine("Start", static_cast<engine::Routine (T::*)()>(&T::Start));
    return type;
}

} // namespace showcase
