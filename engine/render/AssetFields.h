#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Resources.h"

// Asset fields of components are written in data as resource names and shared once loaded.

namespace engine {

template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void read(std::shared_ptr<Material>& value, const Json& j, ReferenceResolver&,
                     const std::string&) {
        if (j.is_null()) return value.reset();
        value = Resources::loadMaterial(j.get<std::string>());
        if (!value) throw EngineError("no material named '" + j.get<std::string>() + "'");
    }
    static Json write(const std::shared_ptr<Material>& value, const ReferenceResolver&) {
        return value ? Json(value->name) : Json(nullptr);
    }
};

template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static void read(std::shared_ptr<Mesh>& value, const Json& j, ReferenceResolver&, const std::string&) {
        if (j.is_null()) return value.reset();
        value = Resources::loadMesh(j.get<std::string>());
        if (!value) throw EngineError("no mesh named '" + j.get<std::string>() + "'");
    }
    static Json write(const std::shared_ptr<Mesh>& value, const ReferenceResolver&) {
        return value ? Json(value->name) : Json(nullptr);
    }
};

template <> struct FieldCodec<std::shared_ptr<Texture>> {
    static void read(std::shared_ptr<Texture>& value, const Json& j, ReferenceResolver&, const std::string&) {
        if (j.is_null()) return value.reset();
        value = Resources::loadTexture(j.get<std::string>());
        if (!value) throw EngineError("no texture named '" + j.get<std::string>() + "'");
    }
    static Json write(const std::shared_ptr<Texture>& value, const ReferenceResolver&) {
        return value ? Json(value->name) : Json(nullptr);
    }
};

template <> struct FieldCodec<std::shared_ptr<Shader>> {
    static void read(std::shared_ptr<Shader>& value, const Json& j, ReferenceResolver&, const std::string&) {
        if (j.is_null()) return value.reset();
        value = Shader::find(j.get<std::string>());
        if (!value) throw EngineError("no shader named '" + j.get<std::string>() + "'");
    }
    static Json write(const std::shared_ptr<Shader>& value, const ReferenceResolver&) {
        return value ? Json(value->name) : Json(nullptr);
    }
};

} // namespace engine
