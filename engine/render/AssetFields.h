#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Resources.h"
#include "engine/render/Shader.h"

// Asset fields of components are written in data as resource names and shared once loaded.

namespace engine {

/// A field holding a shared asset, read by resource name through `load` from the assets folder
/// of the reader, and written as the asset's name; `kind` names the asset in errors.
template <class Asset, std::shared_ptr<Asset> (*load)(const std::filesystem::path&, const std::string&),
          const char* kind>
struct AssetFieldCodec {
    static void read(std::shared_ptr<Asset>& value, const Json& j, ReferenceResolver& r, const std::string&) {
        if (j.is_null()) return value.reset();
        value = load(r.assetsFolder(), j.get<std::string>());
        if (!value) throw EngineError(std::string("no ") + kind + " named '" + j.get<std::string>() + "'");
    }
    static Json write(const std::shared_ptr<Asset>& value, const ReferenceResolver&) {
        return value ? Json(value->name) : Json(nullptr);
    }
};

namespace asset_kinds {
inline constexpr char material[] = "material", mesh[] = "mesh", texture[] = "texture", shader[] = "shader";
} // namespace asset_kinds

template <>
struct FieldCodec<std::shared_ptr<Material>>
    : AssetFieldCodec<Material, &Resources::loadMaterial, asset_kinds::material> {};
template <>
struct FieldCodec<std::shared_ptr<Mesh>> : AssetFieldCodec<Mesh, &Resources::loadMesh, asset_kinds::mesh> {};
template <>
struct FieldCodec<std::shared_ptr<Texture>>
    : AssetFieldCodec<Texture, &Resources::loadTexture, asset_kinds::texture> {};
template <>
struct FieldCodec<std::shared_ptr<Shader>> : AssetFieldCodec<Shader, &Shader::find, asset_kinds::shader> {};

} // namespace engine
