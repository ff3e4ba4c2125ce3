// Writes the app's generated models as glTF files. Run from the repository root:
//   build/tools/meshes/mesh_generator assets/meshes
// The output is committed, so a build never needs to run it.

#include "engine/core/ToolArguments.h"
#include "tools/meshes/GltfWriter.h"
#include "tools/meshes/ShowcaseMeshes.h"

#include <exception>
#include <iostream>
#include <string>

namespace {
const char* Usage = "usage: mesh_generator [FOLDER]\n"
                    "  Writes the generated models (ships, missile, drone, figure, pickups) as glTF files\n"
                    "  into FOLDER (default assets/meshes).\n"
                    "  -h, --help  this text\n";
}

int main(int argc, char** argv) {
    const engine::ToolArguments args(argc, argv, Usage, 1, std::cout, std::cerr);
    if (args.done()) return args.exitCode();
    const std::string dir = args.positional(0, "assets/meshes");
    try {
        for (const auto& mesh : meshgen::showcaseMeshes()) {
            meshgen::writeGltf(*mesh, dir + "/" + mesh->name + ".gltf");
            std::cout << "wrote " << dir << "/" << mesh->name << ".gltf (" << mesh->triangles.size() / 3
                      << " triangles)\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "mesh_generator: " << e.what() << "\n";
        return 1;
    }
}
