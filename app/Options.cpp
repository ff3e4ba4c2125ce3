/*
 * Turns argv into an Options value in one pass from left to right, and holds the help text. A bad
 * word or value ends the pass with std::invalid_argument, so callers get either a complete Options
 * or none. When an option is repeated, the later value replaces the earlier one.
 */
#include "app/Options.h"

#include "app/InputScript.h"
#include "engine/core/Numbers.h"

#include <climits>
#include <stdexcept>

namespace showcase {

namespace {
/// The longest frame time of headless runs, in seconds: a longer step is no frame.
constexpr float MaxDt = 1.0f;
} // namespace

// The defaults quoted here are plain text: the size and frame time repeat the initialisers in
// Options, and the 600 frames repeat a number in runSession, so a change there needs one here too.
const char* usage() {
    return "usage: showcase [options]\n"
           "  --scene N|NAME     start in the scene with that build index or name (default 0)\n"
           "  --headless         run without a window, with a fixed frame time\n"
           "  --frames N         run N frames, then exit (headless default 600)\n"
           "  --dt SECONDS       frame time of headless runs, above 0 and at most 1 (default 0.0166667)\n"
           "  --seed N           seed of the random source (default: from the clock)\n"
           "  --input FILE       scripted input: keys, mouse, touches, operation calls per frame\n"
           "  --log FILE         write the log to FILE instead of stdout\n"
           "  --dump-scene FILE  write the scene as JSON after the last frame\n"
           "  --assets DIR       the assets folder (default $SHOWCASE_ASSETS, else the assets\n"
           "                     above the binary or in share/showcase beside an installed one)\n"
           "  --packaged DIR     the files shipped with the app for its web pages (default ASSETS/web)\n"
           "  --data DIR         the app's writable data folder (default $XDG_DATA_HOME/showcase,\n"
           "                     else ~/.local/share/showcase)\n"
           "  --dev              development build: extra diagnostics in the log\n"
           "  --validate         check every scene and template file and exit\n"
           "  --list-scenes      print the build order and exit\n"
           "  --window           open a window (default where a display exists, else headless)\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --tour DIR         run each scene of the build order for a few seconds with scripted\n"
           "                     input; one picture and one log per scene in DIR\n"
           "  --size WxH         screen size in pixels (default 1280x720)\n"
           "  -h, --help         print this and exit\n"
           "  F3 in the app shows and hides the frame time.\n";
}

Options parseOptions(int argc, char** argv) {
    Options o;
    if (argc > 0) o.program = argv[0];
    // Takes the word after the option and moves the caller's index onto it, so the loop does not
    // read it again as an option. The word is taken whatever it looks like: "--log --dev" logs to
    // a file called --dev and leaves development off.
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scene") {
            // Kept as text, since telling an index from a name needs the build order, which is
            // loaded later.
            o.scene = value(i);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            // Zero is accepted and runs no frames; the -1 that means "no limit given" cannot be
            // typed. The upper bound lets the run's frame counter step past the last frame without
            // overflowing.
            o.frames = static_cast<long>(engine::parseInteger(value(i), a, 0, InputScript::MaxFrame));
        } else if (a == "--dt") {
            const std::string text = value(i);
            o.dt = engine::parseFloat(text, a);
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is refused too.
            if (!(o.dt > 0.0f) || o.dt > MaxDt)
                throw std::invalid_argument("--dt must be above 0 and at most 1 second, got '" + text + "'");
        } else if (a == "--seed") {
            // A seed of 0 still counts as given, because the optional then holds a value and the
            // random source is not used.
            o.seed = static_cast<unsigned long long>(engine::parseInteger(value(i), a, 0, LLONG_MAX));
        } else if (a == "--input") {
            o.inputFile = value(i);
        } else if (a == "--log") {
            o.logFile = value(i);
        } else if (a == "--dump-scene") {
            o.dumpSceneFile = value(i);
        } else if (a == "--assets") {
            o.assets = value(i);
        } else if (a == "--packaged") {
            o.packaged = value(i);
        } else if (a == "--data") {
            o.data = value(i);
        } else if (a == "--dev") {
            o.development = true;
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--screenshot") {
            o.screenshot = value(i);
        } else if (a == "--tour") {
            o.tour = value(i);
        } else if (a == "--size") {
            const std::string v = value(i);
            // Splits at the first lowercase x: "1280x720" gives x = 4, then "1280" and "720". In
            // "800x600x2" the height text is "600x2", which is refused as not a whole number.
            const size_t x = v.find('x');
            if (x == std::string::npos)
                throw std::invalid_argument("--size is WIDTHxHEIGHT, got '" + v + "'");
            o.width = static_cast<int>(engine::parseInteger(v.substr(0, x), "--size width", 16, 8192));
            o.height = static_cast<int>(engine::parseInteger(v.substr(x + 1), "--size height", 16, 8192));
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad option after --help still throws.
            o.help = true;
        } else {
            throw std::invalid_argument("unknown option '" + a + "' (see --help)");
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (o.window && o.headless) throw std::invalid_argument("--window and --headless exclude each other");
    return o;
}

} // namespace showcase
