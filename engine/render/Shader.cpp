/*
 * Loads a shader's two source texts by name and shares the result through a cache that lives as
 * long as the program.
 */
#include "engine/render/Shader.h"

#include "engine/render/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {
// Leaves `out` untouched when the file cannot be opened, which lets find() try a second path into
// the same string.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
} // namespace

std::shared_ptr<Shader> Shader::find(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Shader>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto s = std::make_shared<Shader>();
    s->name = name;
    const std::string base = Resources::path("shaders/" + name);
    if (!readFile(base + ".frag", s->fragmentSource)) return nullptr;
    if (!readFile(base + ".vert", s->vertexSource) &&
        !readFile(Resources::path("shaders/FullScreen.vert"), s->vertexSource))
        return nullptr;
    // Reached only with both sources read, so a failed name is tried on disk again next time.
    cache[name] = s;
    return s;
}

} // namespace engine
