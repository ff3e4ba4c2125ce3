#pragma once

#include <optional>
#include <string>
#include <vector>

namespace showcase {

/// The showcase's command line.
struct Options {
    std::string program;     ///< argv[0], from which the assets folder is found
    std::string scene;       ///< build index or scene name; empty = index 0
    bool headless = false;   ///< no window: frames are stepped with a fixed dt
    long frames = -1;        ///< frames to run; -1 = until quit (600 when headless)
    float dt = 1.0f / 60.0f; ///< seconds per frame for headless runs
    std::optional<unsigned long long> seed;
    std::string inputFile;     ///< scripted input (see InputScript)
    std::string logFile;       ///< log lines go here instead of stdout
    std::string dumpSceneFile; ///< the scene as JSON after the last frame
    std::string assets;        ///< the assets folder; default: engine::findAssetsFolder
    std::string packaged;      ///< files shipped with the app for its web pages; default: <assets>/web
    std::string data; ///< the writable data folder; default: SHOWCASE_DATA, else ~/.local/share/showcase
    bool development = false; ///< development build: extra diagnostics in the log
    bool validate = false;    ///< check every scene and template file, then exit
    bool listScenes = false;  ///< print the build order ("index<TAB>name" lines), then exit
    bool window = false;      ///< insist on a window (fail without a display)
    std::string screenshot;   ///< PNG of the last frame goes here
    std::string tour;         ///< a folder: each scene for a few seconds, a picture and a log each
    int width = 1280;         ///< screen size in pixels (headless), initial window size
    int height = 720;
    bool help = false;
};

/// Parses argv; throws std::invalid_argument with a message for bad options (every number is
/// read whole and checked: whole counts, finite times).
Options parseOptions(int argc, char** argv);
const char* usage();

} // namespace showcase
