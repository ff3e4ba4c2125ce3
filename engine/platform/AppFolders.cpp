/*
 * Chooses the folders for packaged assets and persistent data, and joins paths and reads or writes
 * whole files. Both folders live in function-local statics that the setters replace, so a getter
 * returns the latest value set or else a default. File failures are thrown as EngineError.
 */
#include "engine/platform/AppFolders.h"

#include "engine/core/AssetsFolder.h"
#include "engine/core/Object.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::optional<std::string>& packagedOverride() {
    static std::optional<std::string> f;
    return f;
}
fs::path& dataFolder() {
    // Runs once, on the first call, so later changes to SHOWCASE_DATA have no effect. An empty
    // variable counts as unset.
    static fs::path f = [] {
        const char* env = std::getenv("SHOWCASE_DATA");
        return env && *env ? fs::path(env) : defaultPersistentDataFolder();
    }();
    return f;
}
} // namespace

std::string packagedAssetsFolder() {
    // Tests whether an override was set, not its text, so an empty string also replaces the
    // default.
    if (packagedOverride()) return *packagedOverride();
    return (assetsFolder() / "web").string();
}

void setPackagedAssetsFolder(std::string folder) {
    packagedOverride() = std::move(folder);
}

const fs::path& persistentDataFolder() {
    // The reference is to the shared static, so a later setPersistentDataFolder changes what it
    // refers to.
    return dataFolder();
}

void setPersistentDataFolder(fs::path folder) {
    dataFolder() = std::move(folder);
}

fs::path defaultPersistentDataFolder() {
    // A relative XDG_DATA_HOME is skipped and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "showcase";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/showcase";
    return fs::temp_directory_path() / "showcase-data";
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    const bool folderSlash = folder.back() == '/', nameSlash = name.front() == '/';
    // Keeps one slash of the two: "a/" and "/b" give "a/b".
    if (folderSlash && nameSlash) return folder + name.substr(1);
    if (folderSlash || nameSlash) return folder + name;
    return folder + "/" + name;
}

std::vector<std::uint8_t> readWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EngineError("cannot read '" + file.string() + "': " + std::strerror(errno));
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeWholeFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) throw EngineError("cannot make the folder of '" + file.string() + "': " + ec.message());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a failure at that late point still shows in the check
    // below.
    out.close();
    if (!out) throw EngineError("cannot write '" + file.string() + "': " + std::strerror(errno));
}

} // namespace engine
