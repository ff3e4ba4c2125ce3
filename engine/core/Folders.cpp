#include "engine/core/Folders.h"

#include <cstdlib>
#include <optional>

namespace engine {

namespace fs = std::filesystem;

namespace {

/// Made on first use; replaced in place, so that references to it stay good.
std::optional<Folders>& defaults() {
    static std::optional<Folders> folders;
    return folders;
}

/// The binary a program path names, links resolved (an installed binary may be reached through
/// one); a bare name was found on the PATH, so the system is asked for the running binary.
fs::path binaryOf(std::string_view program) {
    std::error_code ec;
    if (program.find('/') != std::string_view::npos) {
        fs::path real = fs::weakly_canonical(fs::absolute(fs::path(program), ec), ec);
        if (!ec) return real;
    }
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

} // namespace

std::string Folders::packagedFolder() const {
    return packaged.empty() ? (assets / "web").string() : packaged;
}

const Folders& Folders::processDefaults() {
    auto& folders = defaults();
    if (!folders) {
        folders.emplace();
        folders->assets = findAssetsFolder("");
        const char* data = std::getenv("SHOWCASE_DATA");
        folders->data = data && *data ? fs::path(data) : defaultDataFolder();
    }
    return *folders;
}

void Folders::setProcessDefaults(Folders folders) {
    defaults() = std::move(folders);
}

fs::path defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "showcase";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/showcase";
    return fs::temp_directory_path() / "showcase-data";
}

fs::path findAssetsFolder(std::string_view program, const fs::path& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("SHOWCASE_ASSETS"); env && *env) return env;
    const fs::path binary = binaryOf(program);
    std::error_code ec;
    for (fs::path dir = binary.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "assets/scenes/build.json", ec)) return dir / "assets";
        if (dir == dir.root_path()) break;
    }
    const fs::path installed = binary.parent_path().parent_path() / "share/showcase/assets";
    if (!binary.empty() && fs::exists(installed / "scenes/build.json", ec)) return installed;
    return "assets";
}

} // namespace engine
