/*
 * Turns resource names into shared materials, textures and meshes, reading files of an assets
 * folder and remembering the results in that folder's Cache. loadMaterial parses a JSON file
 * through readMaterial, which finds the shader and calls loadTexture for the textures it names, so
 * loading a material also fills the texture cache. Absent names are not remembered, and a material
 * that throws leaves no entry for itself, so a later call looks at the disk again. Cached objects
 * are shared: a change made through one pointer shows through the others.
 */
#include "engine/render/Resources.h"

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/PerFolder.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/ProceduralMesh.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine::Resources {

namespace {
namespace fs = std::filesystem;

/// What has been read from one assets folder.
struct Cache {
    // The folder is not kept: the maps are keyed by resource name alone, so one Cache must serve
    // one folder only.
    explicit Cache(const fs::path&) {}
    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
};

std::string path(const fs::path& assets, const std::string& relative) {
    return (assets / relative).string();
}

/// The kind of resource other than a material that carries `name`, or "" when none does.
std::string otherKindOf(const fs::path& assets, const std::string& name) {
    // The order decides when a name fits several kinds: with both textures/rock.png and
    // meshes/rock.glb, "rock" is reported as a texture.
    if (fs::exists(path(assets, "textures/" + name + ".png")) ||
        fs::is_directory(path(assets, "textures/" + name)))
        return "texture";
    if (fs::exists(path(assets, "meshes/" + name + ".gltf")) ||
        fs::exists(path(assets, "meshes/" + name + ".glb")))
        return "mesh";
    if (fs::exists(path(assets, "templates/" + name + ".json"))) return "template";
    return "";
}

/// A named object of a material file, or an empty one when absent.
const Json& section(const Json& j, const char* key) {
    // Static because callers loop over the returned reference: a local object would be gone before
    // the first step.
    static const Json empty = Json::object();
    auto it = j.find(key);
    return it == j.end() ? empty : *it;
}

Material readMaterial(const fs::path& assets, const std::string& name, const std::string& file) {
    std::ifstream in(file);
    Json j;
    try {
        j = Json::parse(in);
    } catch (const std::exception& e) {
        throw EngineError("material '" + name + "' (" + file + "): " + e.what());
    }
    try {
        // The one required key: at() throws when "shader" is missing, while section() lets the
        // other groups be left out.
        const std::string shaderName = j.at("shader").get<std::string>();
        auto shader = Shader::find(assets, shaderName);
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
        for (auto& [k, v] : section(j, "textures").items()) {
            auto t = loadTexture(assets, v.get<std::string>());
            // loadTexture answers a missing name with nullptr; here that becomes an error, so no
            // half-filled material is returned.
            if (!t) throw EngineError("texture '" + v.get<std::string>() + "' of " + k + " not found");
            m.setTexture(k, t);
        }
        return m;
    } catch (const std::exception& e) {
        throw EngineError("material '" + name + "' (" + file + "): " + e.what());
    }
}
} // namespace

std::shared_ptr<Material> loadMaterial(const fs::path& assets, const std::string& name) {
    auto& cache = perFolder<Cache>(assets).materials;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string file = path(assets, "materials/" + name + ".json");
    if (!fs::exists(file)) {
        std::string other = otherKindOf(assets, name);
        // With only textures/rock.png on disk, asking for material "rock" throws here; a name
        // found nowhere gives nullptr instead.
        if (!other.empty()) throw EngineError("resource '" + name + "' is a " + other + ", not a material");
        return nullptr;
    }
    auto m = std::make_shared<Material>(readMaterial(assets, name, file));
    cache[name] = m;
    return m;
}

std::shared_ptr<Texture> loadTexture(const fs::path& assets, const std::string& name) {
    auto& cache = perFolder<Cache>(assets).textures;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Texture> t;
    // The .png wins over a folder of the same name. otherKindOf tests the same two paths, so a new
    // texture format has to be added in both places.
    if (fs::exists(path(assets, "textures/" + name + ".png")))
        t = Texture::loadFile(path(assets, "textures/" + name + ".png"));
    else if (fs::is_directory(path(assets, "textures/" + name)))
        t = Texture::loadCube(path(assets, "textures/" + name));
    else
        return nullptr;
    t->name = name;
    cache[name] = t;
    return t;
}

std::shared_ptr<Mesh> loadMesh(const fs::path& assets, const std::string& name) {
    // Built-in names are tried before the cache and the disk, so a file with such a name is not
    // reached.
    if (auto m = ProceduralMesh::byName(name)) return m;
    auto& cache = perFolder<Cache>(assets).meshes;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // When both files exist, .gltf is the one loaded.
    for (const char* ext : {".gltf", ".glb"}) {
        const std::string file = path(assets, "meshes/" + name + ext);
        if (fs::exists(file)) {
            auto m = GltfLoader::load(file);
            m->name = name;
            cache[name] = m;
            return m;
        }
    }
    return nullptr;
}

void clearCache(const fs::path& assets) {
    Cache& cache = perFolder<Cache>(assets);
    // The three maps are emptied together: a material read again while textures stayed cached
    // would pick up the old texture objects. Pointers already handed out keep their objects alive.
    cache.materials.clear();
    cache.textures.clear();
    cache.meshes.clear();
}

} // namespace engine::Resources
