#pragma once

#include "engine/core/Json.h"
#include "tests/support/Command.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

/// A headless run of the showcase binary with scripted input; the dumped scene and the log.
struct ShowcaseRun {
    int code = -1;
    std::string output;
    engine::Json scene;
    std::string log;

    /// Runs `binary` on a scene for some frames with the given input script (JSON text).
    static ShowcaseRun run(const std::string& binary, const std::string& args,
                           const std::string& inputScript) {
        namespace fs = std::filesystem;
        const std::string stem = "showcase-run-" + std::to_string(::getpid()) + "-";
        const fs::path input = fs::temp_directory_path() / (stem + "input.json");
        const fs::path dump = fs::temp_directory_path() / (stem + "dump.json");
        const fs::path logFile = fs::temp_directory_path() / (stem + "log.txt");
        std::ofstream(input) << inputScript;
        const std::string cmd = binary + " --headless " + args + " --input " + input.string() +
                                " --dump-scene " + dump.string() + " --log " + logFile.string() + " 2>&1";
        ShowcaseRun r;
        const CommandResult ran = runCommand(cmd);
        r.code = ran.code, r.output = ran.output;
        if (std::ifstream in(dump); in) r.scene = engine::Json::parse(in, nullptr, false);
        if (std::ifstream in(logFile); in) r.log.assign(std::istreambuf_iterator<char>(in), {});
        fs::remove(input), fs::remove(dump), fs::remove(logFile);
        return r;
    }

    /// The dumped object at a path of names ("Canvas/Score"); null when absent.
    const engine::Json* object(const std::string& path) const {
        const engine::Json* list = scene.contains("objects") ? &scene["objects"] : nullptr;
        const engine::Json* found = nullptr;
        size_t start = 0;
        while (list) {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash - start);
            found = nullptr;
            for (const auto& o : *list)
                if (o.value("name", "") == name) found = &o;
            if (!found || slash == std::string::npos) return found;
            start = slash + 1;
            list = found->contains("children") ? &(*found)["children"] : nullptr;
        }
        return nullptr;
    }
    /// A component of a dumped object by type name; null when absent.
    static const engine::Json* component(const engine::Json& object, const std::string& type) {
        if (!object.contains("components")) return nullptr;
        for (const auto& c : object["components"])
            if (c.value("type", "") == type) return &c;
        return nullptr;
    }
};

} // namespace testing_support
