// Writes the app's generated models as glTF files. Run from the repository root:
//   build/tools/meshes/mesh_generator assets/meshes
// The output is committed, so a build never needs to run it.

#include "tools/meshes/GltfWriter.h"
#include "tools/meshes/ShowcaseMeshes.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets/meshes";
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
