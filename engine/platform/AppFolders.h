#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The read-only folder of files shipped inside the app (local web pages and their pictures
/// and scripts). The app sets it at start; until then it is "web" in the assets folder. On a
/// platform that packs these files into its installer it may be a URL ("jar:file://...").
std::string packagedAssetsFolder();
void setPackagedAssetsFolder(std::string folder);

/// The app's writable data folder, kept between runs. The app sets it at start; until then it
/// is $SHOWCASE_DATA, else "showcase" in the user's data directory ($XDG_DATA_HOME, else
/// ~/.local/share), else "showcase-data" in the temporary folder.
const std::filesystem::path& persistentDataFolder();
void setPersistentDataFolder(std::filesystem::path folder);
/// The data folder used when the app is given none.
std::filesystem::path defaultPersistentDataFolder();

/// Joins a folder and a file name the way the platform does ("/" between, none doubled).
std::string joinPath(const std::string& folder, const std::string& name);

/// The bytes of a whole file; throws EngineError naming the file when it cannot be read.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& file);
/// Writes a whole file, replacing any file there and making its folders; throws EngineError
/// naming the file when it cannot be written.
void writeWholeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

} // namespace engine
