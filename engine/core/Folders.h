#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The folders an engine reads and writes. Every engine holds its own, so that two engines on
/// different folders in one process each read their own files; caches of what is read from a
/// folder are kept per folder (engine/core/PerFolder.h).
struct Folders {
    /// The app's data: scenes, templates, materials, shaders, meshes, textures, settings, avatar
    /// assets.
    std::filesystem::path assets = "assets";
    /// The read-only files shipped with the app for its web pages; empty for "web" in the assets
    /// folder. On a platform that packs these files into its installer it may be a URL
    /// ("jar:file://...").
    std::string packaged;
    /// The app's writable data folder, kept between runs.
    std::filesystem::path data;

    /// `packaged`, or "web" in the assets folder when it is empty.
    std::string packagedFolder() const;

    /// What a new engine starts with: the assets folder findAssetsFolder() finds for this
    /// program, $SHOWCASE_DATA or defaultDataFolder(). The avatar asset context, which is
    /// process-wide, reads these assets too.
    static const Folders& processDefaults();
    /// Replaces what new engines start with (the app does so once from its command line).
    static void setProcessDefaults(Folders folders);
};

/// The data folder of a user: "showcase" in $XDG_DATA_HOME, else in ~/.local/share, else
/// "showcase-data" in the temporary folder.
std::filesystem::path defaultDataFolder();

/// The assets folder of the program at `program` (its argv[0]; the running binary when that is
/// a bare name or empty): `given` when not empty, else $SHOWCASE_ASSETS, else the first
/// "assets" folder with a scenes/build.json in the binary's folder or one above it, else
/// ../share/showcase/assets beside an installed binary in bin/, else "assets".
std::filesystem::path findAssetsFolder(std::string_view program, const std::filesystem::path& given = {});

} // namespace engine
