#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

/// The one `T` of a folder, made from the folder on first use and kept for the process. Caches
/// of what is read from the assets folder (render resources, shaders, layer names) are kept
/// this way, so that engines on different folders never see each other's files, and engines on
/// the same folder share what is read. A folder is known by its absolute, normalised path.
template <class T> T& perFolder(const std::filesystem::path& folder) {
    static std::map<std::string, std::unique_ptr<T>> byFolder;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    std::filesystem::path key = std::filesystem::weakly_canonical(absolute, ec);
    if (ec) key = absolute;
    auto& slot = byFolder[key.string()];
    if (!slot) slot = std::make_unique<T>(folder);
    return *slot;
}

} // namespace engine
