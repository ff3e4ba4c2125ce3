#include "AssetGenerator.h"

#include <exception>
#include <iostream>

// Usage: assetgen [FOLDER]   (default: assets/avatar)
int main(int argc, char** argv) {
    try {
        const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/avatar";
        assetgen::writeHumanAssets(folder);
        std::cout << "avatar assets written to " << folder.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
}
