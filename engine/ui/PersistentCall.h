#pragma once

#include "engine/core/ComponentRegistry.h"

#include <string>
#include <vector>

namespace engine {

/// A UI event's listener written in scene data: a registered operation ("Main_menu.PlayGame")
/// called on a target object.
struct PersistentCall {
    Handle<SceneObject> target;
    std::string operation;
};

/// Calls each listener in order; a missing target or operation is reported through the log of
/// the engine and the others still run.
void invokeAll(Engine& engine, const std::vector<PersistentCall>& calls, const std::string& where);

template <> struct FieldCodec<PersistentCall> {
    static void read(PersistentCall& value, const Json& j, ReferenceResolver& r, const std::string& where) {
        if (!j.is_object() || !j.contains("operation"))
            throw std::invalid_argument(
                "a listener is {\"target\": path, \"operation\": \"Type.Operation\"}, got " + j.dump());
        value.operation = j.at("operation").get<std::string>();
        if (value.operation.find('.') == std::string::npos)
            throw std::invalid_argument("operation '" + value.operation +
                                        "' is not of the form Type.Operation");
        FieldCodec<Handle<SceneObject>>::read(value.target, j.value("target", Json(nullptr)), r, where);
    }
    static Json write(const PersistentCall& value, const ReferenceResolver& r) {
        return Json{{"target", FieldCodec<Handle<SceneObject>>::write(value.target, r)},
                    {"operation", value.operation}};
    }
};

} // namespace engine
