/*
 * Builds one avatar without drawing it and writes it as a binary glTF file. The arguments give a
 * definition and an output path; the definition is placed on a stage, the engine is stepped until
 * the avatar settles, and only then is its skeleton reset and serialised. Bad arguments and failed
 * writes leave as exceptions, so 0 is the only value returned.
 */
#include "tools/avatar/AvatarExport.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/export/AvatarGlb.h"
#include "engine/core/Engine.h"
#include "engine/core/Numbers.h"
#include "tools/avatar/AvatarStage.h"

#include <chrono>
#include <climits>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace avatar {

int ExportAvatarCommand(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> positional;
    int frames = 600;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--frames") {
            // The number is consumed by ++i, so it never lands among the positionals: in "a.txt
            // --frames 30 b.glb" the two positionals are a.txt and b.glb.
            if (i + 1 >= args.size()) throw std::invalid_argument("--frames needs a number");
            frames = static_cast<int>(engine::parseInteger(args[++i], "--frames", 1, INT_MAX));
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) throw std::invalid_argument("export needs DEFINITION and OUT.glb");

    engine::Engine eng;
    eng.log().addSink([](const engine::LogEntry& e) {
        if (e.level != engine::LogLevel::Info) std::cerr << e.message << "\n";
    });
    AvatarStage stage(eng);
    const AvatarDefinition adf = readDefinitionArgument(positional[0], stage.context());
    DynamicCharacterAvatar& avatar = stage.add(adf);
    settleAvatars(eng, frames);
    ZELData& data = *avatar.zelData;
    // The file holds the rest pose the DNA gives, whatever the animator did since the build.
    data.skeleton->ResetAll();
    data.GotoTPose();
    data.ApplyDNA();
    const std::string glb = AvatarToGlb(data, adf);

    std::ofstream out(positional[1], std::ios::binary);
    out << glb;
    // Closing before the test flushes the buffer, so a failed flush is caught by the same check as
    // a failed open.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + positional[1]);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << "wrote " << positional[1] << " (" << glb.size() << " bytes, race " << avatar.activeRace.name
              << ", " << data.skeleton->BoneCount() << " bones, " << static_cast<long>(ms) << " ms)\n";
    return 0;
}

} // namespace avatar
