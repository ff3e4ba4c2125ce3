#include "app/Showcase.h"

#include "app/Graphics.h"
#include "app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Numbers.h"
#include "engine/core/SystemRegistry.h"
#include "engine/platform/AudioSystem.h"
#include "engine/serial/JsonContent.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

namespace showcase {

namespace fs = std::filesystem;

namespace {

/// The folders of this run, from the command line. They become the process's defaults, so that
/// every engine of the run, the renderer and the process-wide avatar assets use them.
void useFolders(const Options& o) {
    engine::Folders folders = engine::Folders::processDefaults();
    folders.assets = engine::findAssetsFolder(o.program, o.assets);
    if (!o.packaged.empty()) folders.packaged = o.packaged;
    if (!o.data.empty()) folders.data = o.data;
    engine::Folders::setProcessDefaults(std::move(folders));
}

std::string lineFor(const engine::LogEntry& e) {
    switch (e.level) {
    case engine::LogLevel::Info:
        return e.message;
    case engine::LogLevel::Warning:
        return "warning: " + e.message;
    default:
        return "error: " + e.message;
    }
}

/// The build index `--scene` names: a whole number is an index, any other text a scene name;
/// -1 when the build order has no such scene.
int startIndex(const Options& o, engine::Engine& e) {
    if (o.scene.empty()) return 0;
    try {
        return static_cast<int>(engine::parseInteger(o.scene, "--scene", 0, e.scenes().sceneCount() - 1));
    } catch (const std::invalid_argument&) {
        return e.scenes().indexOf(o.scene);
    }
}

/// Frames each scene of a tour runs at least (4 seconds at 60 frames a second) ...
constexpr long TourFrames = 240;
/// ... and past its script's last event, so that the picture shows what the input did.
constexpr long TourFramesAfterScript = 60;
/// Seed of tours, so that every tour shows the same pictures.
constexpr unsigned long long TourSeed = 7;

/// One run of one scene (or a listing or validation when those options are set); `gfx` draws
/// the frames, or nothing is drawn when it is null.
int runSession(const Options& options, Graphics* gfx, std::ostream& out, std::ostream& err) {
    engine::Engine engine;
    std::ofstream logFile;
    std::ostream* logOut = &out;
    if (!options.logFile.empty()) {
        logFile.open(options.logFile);
        if (!logFile) {
            err << "showcase: cannot write the log file " << options.logFile << "\n";
            return 1;
        }
        logOut = &logFile;
    }
    engine.log().addSink([logOut](const engine::LogEntry& e) { *logOut << lineFor(e) << "\n"; });
    engine.log().keepEntries = false;
    engine.log().developmentBuild = options.development;
    engine.random().setSeed(options.seed ? *options.seed : std::random_device{}());

    const fs::path assets = engine.folders().assets;
    auto content = std::make_unique<engine::JsonContent>(assets);
    engine::JsonContent& data = *content;
    try {
        engine.setContent(std::move(content));
    } catch (const std::exception& e) {
        err << "showcase: " << e.what() << "\n";
        return 1;
    }
    if (options.listScenes) {
        const auto& order = engine.scenes().buildOrder();
        for (size_t i = 0; i < order.size(); ++i)
            out << i << "\t" << order[i].name << "\n";
        return 0;
    }
    // Refuse bad data before anything runs, naming the file, the object and the field.
    {
        engine::Engine scratch;
        auto errors = data.validateAll(scratch);
        auto templateErrors = data.validateTemplates(scratch);
        errors.insert(errors.end(), templateErrors.begin(), templateErrors.end());
        for (const auto& e : errors)
            err << "showcase: " << e << "\n";
        if (!errors.empty()) return 1;
        if (options.validate) {
            out << "All " << engine.scenes().sceneCount() << " scenes and their templates load.\n";
            return 0;
        }
    }
    InputScript script;
    if (!options.inputFile.empty()) {
        try {
            script = InputScript::load(options.inputFile);
        } catch (const std::exception& e) {
            err << "showcase: " << e.what() << "\n";
            return 1;
        }
    }
    engine::SystemRegistry::instance().installAll(engine);
    if (gfx) gfx->attach(engine);

    const int index = startIndex(options, engine);
    if (index < 0 || index >= engine.scenes().sceneCount()) {
        err << "showcase: no scene '" << options.scene << "' in the build order ("
            << engine.scenes().sceneCount() << " scenes)\n";
        return 1;
    }
    engine.scenes().loadScene(index);

    const bool windowed = gfx && gfx->windowed();
    // Without a window the run is stepped on a fixed frame time: readouts of elapsed work read
    // the frame clock too, so the same run gives the same pictures on any machine.
    engine.time().setWallClockPinned(!windowed);
    const long frames = options.frames >= 0 ? options.frames : (windowed ? -1 : 600);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 1; frames < 0 || frame <= frames; ++frame) {
        if (gfx && !gfx->beginFrame(engine)) break;
        // A scripted call that fails makes the whole run fail: the script no longer does what it says.
        const auto failures = script.apply(engine, frame);
        for (const auto& f : failures)
            err << "showcase: " << f << "\n";
        if (!failures.empty()) return 1;
        // A window runs on the wall clock (paced by the display); headless runs on the fixed dt.
        const auto now = Clock::now();
        const float dt = windowed && frame > 1
                             ? std::min(std::chrono::duration<float>(now - last).count(), 0.1f)
                             : options.dt;
        last = now;
        engine.step(dt);
        if (frame == 1 && !engine.scenes().lastError().empty()) {
            err << "showcase: " << engine.scenes().lastError() << "\n";
            return 1;
        }
        if (gfx) gfx->endFrame();
        if (engine.quitRequested()) break;
    }
    if (!options.screenshot.empty()) {
        if (!gfx) {
            err << "showcase: no picture to write to " << options.screenshot << "\n";
            return 1;
        }
        try {
            gfx->screenshot(options.screenshot);
        } catch (const std::exception& e) {
            err << "showcase: " << e.what() << "\n";
            return 1;
        }
    }
    if (!options.dumpSceneFile.empty()) {
        std::ofstream dump(options.dumpSceneFile);
        if (!dump) {
            err << "showcase: cannot write " << options.dumpSceneFile << "\n";
            return 1;
        }
        dump << engine::dumpScene(engine.scene()).dump(2) << "\n";
    }
    logOut->flush();
    return 0;
}

/// Each scene of the build order (or the one --scene names) for a few seconds with its scripted
/// input (assets/tour/<scene name>.json where there is one), one picture and one log per scene.
int runTour(const Options& options, Graphics& gfx, std::ostream& out, std::ostream& err) {
    const fs::path dir = options.tour;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        err << "showcase: cannot make the tour folder " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    const fs::path assets = engine::Folders::processDefaults().assets;
    std::vector<engine::SceneEntry> order;
    try {
        order = engine::JsonContent(assets).buildOrder();
    } catch (const std::exception& e) {
        err << "showcase: " << e.what() << "\n";
        return 1;
    }
    // With --scene the tour takes that scene alone (as the golden-picture test does, one scene a test).
    size_t first = 0, last = order.size();
    if (!options.scene.empty()) {
        auto named = std::find_if(order.begin(), order.end(),
                                  [&](const engine::SceneEntry& e) { return e.name == options.scene; });
        try {
            first = static_cast<size_t>(
                engine::parseInteger(options.scene, "--scene", 0, static_cast<long long>(order.size()) - 1));
        } catch (const std::invalid_argument&) {
            if (named == order.end()) {
                err << "showcase: no scene '" << options.scene << "' in the build order (" << order.size()
                    << " scenes)\n";
                return 1;
            }
            first = static_cast<size_t>(named - order.begin());
        }
        last = first + 1;
    }
    int failures = 0;
    for (size_t i = first; i < last; ++i) {
        Options o = options;
        o.tour.clear();
        o.scene = std::to_string(i);
        o.seed = options.seed ? options.seed : std::optional<unsigned long long>(TourSeed);
        o.dumpSceneFile.clear();
        char stem[128];
        std::snprintf(stem, sizeof stem, "%02zu-%s", i, order[i].name.c_str());
        o.logFile = (dir / (std::string(stem) + ".log")).string();
        o.screenshot = (dir / (std::string(stem) + ".png")).string();
        if (o.inputFile.empty() && fs::exists(assets / "tour" / (order[i].name + ".json")))
            o.inputFile = (assets / "tour" / (order[i].name + ".json")).string();
        o.frames = options.frames;
        if (o.frames < 0) {
            o.frames = TourFrames;
            // A script that cannot be read fails in the session, with its message.
            try {
                if (!o.inputFile.empty())
                    o.frames = std::max(o.frames,
                                        InputScript::load(o.inputFile).lastFrame() + TourFramesAfterScript);
            } catch (const std::exception&) {
            }
        }
        const int rc = runSession(o, &gfx, out, err);
        failures += rc != 0;
        out << "scene " << i << " " << order[i].name << ": " << (rc == 0 ? o.screenshot : "FAILED")
            << "  (log " << o.logFile << ")\n";
    }
    return failures ? 1 : 0;
}

} // namespace

int runShowcase(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << usage();
        return 0;
    }
    useFolders(options);
    if (options.listScenes || options.validate) return runSession(options, nullptr, out, err);
    std::unique_ptr<Graphics> gfx;
    try {
        gfx = std::make_unique<Graphics>(options, err);
    } catch (const std::exception& e) {
        err << "showcase: cannot render: " << e.what() << "\n";
        return 1;
    }
    // Runs without a window make no sound.
    if (!gfx->windowed()) engine::AudioSystem::useSilentDriver();
    if (!options.tour.empty()) return runTour(options, *gfx, out, err);
    return runSession(options, gfx.get(), out, err);
}

} // namespace showcase
