#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// Render assets of an assets folder by resource name, read once per folder and shared:
///   materials  "Skybox2_7/Skybox2_7"  -> <assets>/materials/Skybox2_7/Skybox2_7.json
///   textures   "rock"                 -> <assets>/textures/rock.png (a folder of six faces: a cube map)
///   meshes     "box", "rock:3"        -> built in; other names -> <assets>/meshes/<name>.gltf
/// Behaviours pass their engine's folder (engine().folders().assets).
namespace Resources {
/// The material of that name; nullptr when no resource has that name. Throws EngineError when
/// the name belongs to another kind of resource or the file is malformed.
std::shared_ptr<Material> loadMaterial(const std::filesystem::path& assets, const std::string& name);
/// The texture or cube map of that name; nullptr when there is none.
std::shared_ptr<Texture> loadTexture(const std::filesystem::path& assets, const std::string& name);
/// The mesh of that name; nullptr when there is none.
std::shared_ptr<Mesh> loadMesh(const std::filesystem::path& assets, const std::string& name);
/// Forgets every asset cached from `assets` (tests that edit assets use it).
void clearCache(const std::filesystem::path& assets);
} // namespace Resources

} // namespace engine
