/*
 * Loads the vertex and fragment sources of a named shader and pastes in the files they include, so
 * the stored text is complete. Shader::find looks in the folder's cache, reads both stages,
 * expands each one separately and only then stores the result. A missing stage gives nullptr and a
 * missing include throws; neither is cached, so the next call tries again.
 */
#include "engine/render/Shader.h"

#include "engine/core/Object.h"
#include "engine/core/PerFolder.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace engine {

namespace {
/// The shaders read from one assets folder.
struct Cache {
    explicit Cache(const std::filesystem::path&) {}
    std::map<std::string, std::shared_ptr<Shader>> shaders;
};

// Leaves `out` untouched when the file cannot be opened. An empty file counts as read and gives an
// empty string.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

/// Replaces each line `#include "File"` with the text of assets/shaders/File, which may include
/// further files; a file already taken in is not taken in again. Throws EngineError naming a
/// file that is missing.
std::string resolveIncludes(const std::filesystem::path& assets, const std::string& source,
                            const std::string& shaderName, std::set<std::string>& included) {
    std::istringstream lines(source);
    std::string out, line;
    while (std::getline(lines, line)) {
        const std::string directive = "#include \"";
        const size_t start = line.find_first_not_of(" \t");
        // Only lines that begin with exactly this text after spaces or tabs count; other
        // spellings, such as angle brackets, pass through unchanged.
        if (start == std::string::npos || line.compare(start, directive.size(), directive) != 0) {
            out += line + "\n";
            continue;
        }
        const size_t nameStart = start + directive.size();
        const size_t nameEnd = line.find('"', nameStart);
        const std::string file =
            line.substr(nameStart, nameEnd == std::string::npos ? std::string::npos : nameEnd - nameStart);
        // The name is recorded before its text is expanded, so files that include each other end
        // here instead of recursing forever.
        if (!included.insert(file).second) continue;
        std::string text;
        if (!readFile((assets / "shaders" / file).string(), text))
            throw EngineError("shader '" + shaderName + "' includes '" + file + "', which is missing");
        out += resolveIncludes(assets, text, shaderName, included);
    }
    return out;
}

std::string withIncludes(const std::filesystem::path& assets, const std::string& source,
                         const std::string& shaderName) {
    // A new set for each call, so the vertex and fragment stages can both take in the same file.
    std::set<std::string> included;
    return resolveIncludes(assets, source, shaderName, included);
}
} // namespace

std::shared_ptr<Shader> Shader::find(const std::filesystem::path& assets, const std::string& name) {
    auto& cache = perFolder<Cache>(assets).shaders;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto s = std::make_shared<Shader>();
    s->name = name;
    const std::string base = (assets / "shaders" / name).string();
    if (!readFile(base + ".frag", s->fragmentSource)) return nullptr;
    // FullScreen.vert is tried only when the shader has no .vert of its own. The fragment stage
    // has no such fallback.
    if (!readFile(base + ".vert", s->vertexSource) &&
        !readFile((assets / "shaders/FullScreen.vert").string(), s->vertexSource))
        return nullptr;
    s->vertexSource = withIncludes(assets, s->vertexSource, name);
    s->fragmentSource = withIncludes(assets, s->fragmentSource, name);
    cache[name] = s;
    return s;
}

} // namespace engine
