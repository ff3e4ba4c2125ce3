/*
 * Turns resource names into shared materials, textures and meshes, keeping one name-to-object map
 * per kind. A load looks in its map first, then on disk under the assets folder, and stores what
 * it finds. Loading a material also pulls in its shader through Shader::find and its textures
 * through loadTexture, so materials naming the same texture share one object. Names that are not
 * found are not remembered, so a file added later is picked up by the next call.
 */
#include "engine/render/Resources.h"

#include "engine/core/AssetsFolder.h"

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/ProceduralMesh.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine::Resources {

namespace {
namespace fs = std::filesystem;

// A static inside a function is built on first use, so the map is ready even when another file's
// static initialiser loads a material.
std::map<std::string, std::shared_ptr<Material>>& materials() {
    static std::map<std::string, std::shared_ptr<Material>> m;
    return m;
}
std::map<std::string, std::shared_ptr<Texture>>& textures() {
    static std::map<std::string, std::shared_ptr<Texture>> m;
    return m;
}
std::map<std::string, std::shared_ptr<Mesh>>& meshes() {
    static std::map<std::string, std::shared_ptr<Mesh>> m;
    return m;
}

/// The kind of resource other than a material that carries `name`, or "" when none does.
std::string otherKindOf(const std::string& name) {
    // These paths mirror the ones loadTexture and loadMesh try, so a new file type there has to be
    // added here too.
    if (fs::exists(path("textures/" + name + ".png")) || fs::is_directory(path("textures/" + name)))
        return "texture";
    if (fs::exists(path("meshes/" + name + ".gltf")) || fs::exists(path("meshes/" + name + ".glb")))
        return "mesh";
    if (fs::exists(path("templates/" + name + ".json"))) return "template";
    return "";
}

/// A named object of a material file, or an empty one when absent.
const Json& section(const Json& j, const char* key) {
    // Static because a reference to it is returned; a local object would be gone by the time the
    // caller loops over it.
    static const Json empty = Json::object();
    auto it = j.find(key);
    return it == j.end() ? empty : *it;
}

// Parses the file and builds the material, rethrowing any failure as an EngineError that carries
// the material's name and file. "shader" is the one required key; absent sections count as empty.
Material readMaterial(const std::string& name, const std::string& file) {
    std::ifstream in(file);
    Json j;
    try {
        j = Json::parse(in);
    } catch (const std::exception& e) {
        throw EngineError("material '" + name + "' (" + file + "): " + e.what());
    }
    try {
        const std::string shaderName = j.at("shader").get<std::string>();
        auto shader = Shader::find(shaderName);
        if (!shader) throw EngineError("unknown shader '" + shaderName + "'");
        Material m(shader);
        m.name = name;
        for (auto& [k, v] : section(j, "floats").items())
            m.setFloat(k, v.get<float>());
        for (auto& [k, v] : section(j, "colors").items())
            m.setColor(k, v.get<Color>());
        for (auto& [k, v] : section(j, "offsets").items())
            m.setTextureOffset(k, v.get<Vector2>());
        for (auto& [k, v] : section(j, "scales").items())
            m.setTextureScale(k, v.get<Vector2>());
        // A missing texture fails the whole material, where loadTexture itself would just return
        // null.
        for (auto& [k, v] : section(j, "textures").items()) {
            auto t = loadTexture(v.get<std::string>());
            if (!t) throw EngineError("texture '" + v.get<std::string>() + "' of " + k + " not found");
            m.setTexture(k, t);
        }
        return m;
    } catch (const std::exception& e) {
        throw EngineError("material '" + name + "' (" + file + "): " + e.what());
    }
}
} // namespace

std::string root() {
    return assetsFolder().string();
}
// The cache is cleared because the same names now stand for files in another folder.
void setRoot(const std::string& folder) {
    setAssetsFolder(folder);
    clearCache();
}
std::string path(const std::string& relative) {
    return (assetsFolder() / relative).string();
}

std::shared_ptr<Material> loadMaterial(const std::string& name) {
    auto& cache = materials();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string file = path("materials/" + name + ".json");
    if (!fs::exists(file)) {
        // Looks for the name among the other kinds only after the material file is missing, so a
        // name used by both a material and a texture loads as the material. If only
        // textures/rock.png exists, asking for material "rock" throws, while a name found nowhere
        // gives null.
        std::string other = otherKindOf(name);
        if (!other.empty()) throw EngineError("resource '" + name + "' is a " + other + ", not a material");
        return nullptr;
    }
    // readMaterial throws before the map is touched, so a broken file leaves no entry and is read
    // again on the next call.
    auto m = std::make_shared<Material>(readMaterial(name, file));
    cache[name] = m;
    return m;
}

std::shared_ptr<Texture> loadTexture(const std::string& name) {
    auto& cache = textures();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Texture> t;
    // A single .png wins over a folder of the same name.
    if (fs::exists(path("textures/" + name + ".png")))
        t = Texture::loadFile(path("textures/" + name + ".png"));
    else if (fs::is_directory(path("textures/" + name)))
        t = Texture::loadCube(path("textures/" + name));
    else
        return nullptr;
    t->name = name;
    cache[name] = t;
    return t;
}

std::shared_ptr<Mesh> loadMesh(const std::string& name) {
    // Built-in names are tried first, so a mesh file with such a name is never reached, and these
    // meshes do not enter the map here.
    if (auto m = ProceduralMesh::byName(name)) return m;
    auto& cache = meshes();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // The order matters when both files exist: .gltf is taken and .glb ignored.
    for (const char* ext : {".gltf", ".glb"}) {
        const std::string file = path("meshes/" + name + ext);
        if (fs::exists(file)) {
            auto m = GltfLoader::load(file);
            m->name = name;
            cache[name] = m;
            return m;
        }
    }
    return nullptr;
}

// Drops only the maps' references. Objects still held elsewhere live on, and a later load of the
// same name makes a separate object.
void clearCache() {
    materials().clear();
    textures().clear();
    meshes().clear();
}

} // namespace engine::Resources
