/*
 * Joins path strings and moves whole files between disk and byte vectors, turning open, folder and
 * write failures into EngineError.
 */
#include "engine/platform/AppFolders.h"

#include "engine/core/Object.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    const bool folderSlash = folder.back() == '/', nameSlash = name.front() == '/';
    // Both sides bring a slash, so one is dropped: "a/" and "/b" give "a/b".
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
    // A bare file name has no parent to create; folders that already exist leave ec clear.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) throw EngineError("cannot make the folder of '" + file.string() + "': " + ec.message());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a failure that appears only then still shows in the check
    // below.
    out.close();
    if (!out) throw EngineError("cannot write '" + file.string() + "': " + std::strerror(errno));
}

} // namespace engine
