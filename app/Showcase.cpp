#include "app/Showcase.h"

#include "app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/serial/JsonContent.h"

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

fs::path findAssets(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("SHOWCASE_ASSETS")) return env;
    if (fs::exists("assets/scenes/build.json")) return "assets";
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    for (fs::path p = exe.parent_path(); !ec && !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "assets/scenes/build.json")) return p / "assets";
    return "assets";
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

int startIndex(const Options& o, engine::Engine& e) {
    if (o.scene.empty()) return 0;
    const bool numeric = o.scene.find_first_not_of("-0123456789") == std::string::npos;
    if (numeric) return std::stoi(o.scene);
    return e.scenes().indexOf(o.scene);
}

} // namespace

int runShowcase(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << usage();
        return 0;
    }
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

    const fs::path assets = findAssets(options);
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

    const int index = startIndex(options, engine);
    if (index < 0 || index >= engine.scenes().sceneCount()) {
        err << "showcase: no scene '" << options.scene << "' in the build order ("
            << engine.scenes().sceneCount() << " scenes)\n";
        return 1;
    }
    engine.scenes().loadScene(index);

    const long frames = options.frames >= 0 ? options.frames : (options.headless ? 600 : -1);
    if (!options.headless) {
        err << "showcase: no window system is linked into this build; running headless.\n";
    }
    using Clock = std::chrono::steady_clock;
    for (long frame = 1; frames < 0 || frame <= frames; ++frame) {
        script.apply(engine, frame);
        const auto begin = Clock::now();
        engine.step(options.dt);
        if (frame == 1 && !engine.scenes().lastError().empty()) {
            err << "showcase: " << engine.scenes().lastError() << "\n";
            return 1;
        }
        if (engine.quitRequested()) break;
        if (!options.headless) {
            // Keep wall-clock pace when a person is watching.
            std::this_thread::sleep_until(begin + std::chrono::duration<float>(options.dt));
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

} // namespace showcase
