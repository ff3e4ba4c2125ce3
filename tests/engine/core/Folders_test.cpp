#include "engine/core/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// Sets or clears an environment variable for one test and puts it back afterwards.
struct EnvironmentVariable {
    std::string name;
    std::optional<std::string> old;
    EnvironmentVariable(std::string n, const char* value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }
    ~EnvironmentVariable() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
};

void makeAssets(const fs::path& folder) {
    fs::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes/build.json") << R"({"scenes": []})";
}

} // namespace

TEST(Folders, TheAssetsAreFoundAboveTheBinaryOrBesideAnInstalledOne) {
    const fs::path root = fs::path(testing::TempDir()) / "folders-lookup";
    fs::remove_all(root);
    EnvironmentVariable noAssets("SHOWCASE_ASSETS", nullptr);
    // A build tree: the binary two folders below the checkout's assets.
    makeAssets(root / "checkout/assets");
    fs::create_directories(root / "checkout/build/tools");
    EXPECT_EQ(findAssetsFolder((root / "checkout/build/tools/avatar").string()), root / "checkout/assets");
    // An installed binary in bin/ with its assets in share/showcase/assets.
    makeAssets(root / "prefix/share/showcase/assets");
    fs::create_directories(root / "prefix/bin");
    EXPECT_EQ(findAssetsFolder((root / "prefix/bin/showcase").string()),
              root / "prefix/share/showcase/assets");
    // Nothing to find: the plain name, which the caller's check then refuses.
    fs::create_directories(root / "bare/bin");
    EXPECT_EQ(findAssetsFolder((root / "bare/bin/showcase").string()), fs::path("assets"));
    // The variable, then the option, win over every lookup.
    {
        EnvironmentVariable assets("SHOWCASE_ASSETS", "/from/the/environment");
        EXPECT_EQ(findAssetsFolder((root / "prefix/bin/showcase").string()),
                  fs::path("/from/the/environment"));
        EXPECT_EQ(findAssetsFolder("showcase", "/given"), fs::path("/given"));
    }
    fs::remove_all(root);
}

TEST(Folders, PackagedFilesDefaultToTheWebFolderOfTheAssets) {
    Folders f;
    f.assets = "/app/assets";
    EXPECT_EQ(f.packagedFolder(), "/app/assets/web");
    f.packaged = "jar:file:///app.apk!/assets";
    EXPECT_EQ(f.packagedFolder(), "jar:file:///app.apk!/assets");
}
