#include "app/Options.h"

#include <stdexcept>

namespace showcase {

const char* usage() {
    return "usage: showcase [options]\n"
           "  --scene N|NAME     start in the scene with that build index or name (default 0)\n"
           "  --headless         run without a window, with a fixed frame time\n"
           "  --frames N         run N frames, then exit (headless default 600)\n"
           "  --dt SECONDS       frame time of headless runs (default 0.0166667)\n"
           "  --seed N           seed of the random source (default: from the clock)\n"
           "  --input FILE       scripted input: keys, mouse, touches, operation calls per frame\n"
           "  --log FILE         write the log to FILE instead of stdout\n"
           "  --dump-scene FILE  write the scene as JSON after the last frame\n"
           "  --assets DIR       the assets folder\n"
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
           "  F3 in the app shows and hides the frame time.\n";
}

Options parseOptions(int argc, char** argv) {
    Options o;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    auto number = [&](const std::string& flag, const std::string& text) -> double {
        try {
            size_t used = 0;
            double v = std::stod(text, &used);
            if (used != text.size()) throw std::invalid_argument(text);
            return v;
        } catch (const std::exception&) {
            throw std::invalid_argument(flag + " needs a number, got '" + text + "'");
        }
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scene") {
            o.scene = value(i);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            double n = number(a, value(i));
            if (n < 0) throw std::invalid_argument("--frames must be 0 or more");
            o.frames = static_cast<long>(n);
        } else if (a == "--dt") {
            o.dt = static_cast<float>(number(a, value(i)));
            if (!(o.dt > 0.0f)) throw std::invalid_argument("--dt must be above 0");
        } else if (a == "--seed") {
            double n = number(a, value(i));
            if (n < 0) throw std::invalid_argument("--seed must be 0 or more");
            o.seed = static_cast<unsigned long long>(n);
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
            const size_t x = v.find('x');
            if (x == std::string::npos)
                throw std::invalid_argument("--size is WIDTHxHEIGHT, got '" + v + "'");
            const double w = number(a, v.substr(0, x)), h = number(a, v.substr(x + 1));
            if (w < 16 || h < 16 || w > 8192 || h > 8192)
                throw std::invalid_argument("--size must be between 16x16 and 8192x8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            throw std::invalid_argument("unknown option '" + a + "' (see --help)");
        }
    }
    return o;
}

} // namespace showcase
