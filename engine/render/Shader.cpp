#include "engine/render/Shader.h"

#include "engine/core/PerFolder.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {
/// The shaders read from one assets folder.
struct Cache {
    explicit Cache(const std::filesystem::path&) {}
    std::map<std::string, std::shared_ptr<Shader>> shaders;
};

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
} // namespace

std::shared_ptr<Shader> Shader::find(const std::filesystem::path& assets, const std::string& name) {
    auto& cache = perFolder<Cache>(assets).shaders;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto s = std::make_shared<Shader>();
    s->name = name;
    const std::string base = (assets / "shaders" / name).string();
    if (!readFile(base + ".frag", s->fragmentSource)) return nullptr;
    if (!readFile(base + ".vert", s->vertexSource) &&
        !readFile((assets / "shaders/FullScreen.vert").string(), s->vertexSource))
        return nullptr;
    cache[name] = s;
    return s;
}

} // namespace engine
