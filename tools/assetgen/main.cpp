/*
 * Runs the asset generator on one optional folder, assets/avatar when none is named, and turns a
 * std::exception into a message on stderr with exit status 1.
 */
#include "AssetGenerator.h"

#include "engine/core/ToolArguments.h"

#include <exception>
#include <iostream>

namespace {
const char* Usage = "usage: assetgen [FOLDER]\n"
                    "  Writes the human rig, its slot meshes, overlays, races and wardrobe into FOLDER\n"
                    "  (default assets/avatar).\n"
                    "  -h, --help  this text\n";
}

int main(int argc, char** argv) {
    const engine::ToolArguments args(argc, argv, Usage, 1, std::cout, std::cerr);
    // Arguments that settle the run by themselves end it here, before any folder is touched.
    if (args.done()) return args.exitCode();
    try {
        const std::filesystem::path folder = args.positional(0, "assets/avatar");
        assetgen::writeHumanAssets(folder);
        std::cout << "avatar assets written to " << folder.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
}
