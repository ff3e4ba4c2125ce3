/*
 * Runs the asset generator again into a temporary folder and compares each file it writes with the
 * one at the same relative path in the built assets.
 */
#include "tests/tools/assetgen/SlotFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A second run of the generator writes every file byte for byte as the build's run did.
TEST(AssetgenRun, TwoRunsWriteTheSameBytes) {
    const fs::path out = fs::temp_directory_path() / ("assetgen-twice-" + std::to_string(::getpid()));
    fs::remove_all(out);
    // Writing into an "avatar" subfolder makes the relative paths line up with those below the
    // assets folder.
    const std::string command =
        std::string(ASSETGEN_BINARY) + " " + (out / "avatar").string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path built = assetgen_test::assetsFolder();
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        const fs::path relative = fs::relative(e.path(), out);
        SCOPED_TRACE(relative.string());
        EXPECT_TRUE(bytesOf(e.path()) == bytesOf(built / relative));
        ++files;
    }
    // Keeps a run that wrote little or nothing from passing.
    EXPECT_GT(files, 150);
    fs::remove_all(out);
}

} // namespace
