#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Joins a folder and a file name the way the platform does ("/" between, none doubled).
std::string joinPath(const std::string& folder, const std::string& name);

/// The bytes of a whole file; throws EngineError naming the file when it cannot be read.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& file);
/// Writes a whole file, replacing any file there and making its folders; throws EngineError
/// naming the file when it cannot be written.
void writeWholeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

} // namespace engine
