/*
 * Checks that the index file of an avatar folder decides which folders are searched for records,
 * and that a broken index or record stops loading. One test holds the committed assets against
 * what AvatarAssetReader::ReadIndex lists. The others write a small folder in the temp directory
 * and load it through a local ZELAssetIndexer, which leaves the process-wide instance alone. The
 * index has to be on disk before LoadFolder runs, because loading without one is itself an
 * expected failure.
 */
#include "avatar/registry/AvatarAssetReader.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/Folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace avatar;
namespace fs = std::filesystem;

namespace {

TEST(AssetIndex, TheCommittedIndexListsEveryFolderThatHoldsAvatarRecords) {
    const fs::path avatar = engine::Folders::processDefaults().assets / "avatar";
    const std::vector<fs::path> listed = AvatarAssetReader::ReadIndex(avatar);
    for (const auto& e : fs::recursive_directory_iterator(avatar)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const bool indexed = std::any_of(listed.begin(), listed.end(), [&](const fs::path& f) {
            // For a listed folder F, the file F/a/b.json gives a/b.json, while a file outside F
            // gives a path that starts with "..". The result is empty when no relative path can be
            // formed, and begin() must not be dereferenced then.
            const auto rel = e.path().lexically_relative(f);
            return !rel.empty() && *rel.begin() != "..";
        });
        EXPECT_TRUE(indexed) << e.path() << " lies in no folder of AssetIndexer.index";
    }
    EXPECT_FALSE(ZELAssetIndexer::Instance().GetAllAssets<RaceData>().empty());
}

/// An avatar folder of its own with one race under "races" and one under "extra".
struct IndexFolder : ::testing::Test {
    // One folder per test: ctest runs the tests of this file side by side.
    fs::path folder = fs::temp_directory_path() /
                      ("showcase-asset-index-" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        // Clears what an aborted run may have left, since its TearDown never ran and its records
        // would be loaded too.
        fs::remove_all(folder);
        write("races/Listed.json", R"({"type": "RaceData", "raceName": "Listed"})");
        write("extra/Unlisted.json", R"({"type": "RaceData", "raceName": "Unlisted"})");
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& file, const std::string& text) {
        fs::create_directories((folder / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk when
        // write returns.
        std::ofstream(folder / file) << text;
    }
};

TEST_F(IndexFolder, OnlyTheListedFoldersAreIndexed) {
    write("AssetIndexer.index", R"({"type": "ZELAssetIndexer", "folders": ["races"]})");
    ZELAssetIndexer indexer;
    indexer.LoadFolder(folder);
    EXPECT_TRUE(indexer.HasAsset<RaceData>("Listed"));
    EXPECT_FALSE(indexer.HasAsset<RaceData>("Unlisted"));
}

TEST_F(IndexFolder, ABadIndexOrRecordFailsNamingItsFile) {
    const struct {
        const char* index;  // nullptr: no index file
        const char* record; // written as races/Bad.json when set
        const char* named;
    } cases[] = {
        {nullptr, nullptr, "AssetIndexer.index"},
        {"not json", nullptr, "AssetIndexer.index"},
        {R"({"type": "RaceData", "folders": ["races"]})", nullptr, "AssetIndexer.index"},
        {R"({"type": "ZELAssetIndexer"})", nullptr, "AssetIndexer.index"},
        {R"({"type": "ZELAssetIndexer", "folders": "races"})", nullptr, "AssetIndexer.index"},
        {R"({"type": "ZELAssetIndexer", "folders": ["races", "missing"]})", nullptr, "missing"},
        {R"({"type": "ZELAssetIndexer", "folders": ["../extra"]})", nullptr, "AssetIndexer.index"},
        {R"({"type": "ZELAssetIndexer", "folders": [""]})", nullptr, "AssetIndexer.index"},
        {R"({"type": "ZELAssetIndexer", "folders": ["races"]})", R"({"type": "Nonsense"})", "Bad.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index ? c.index : "(no index)");
        // Removing a file that is absent does nothing, so each case starts from the same folder
        // and a Bad.json cannot leak into the next one.
        fs::remove(folder / "AssetIndexer.index");
        fs::remove(folder / "races/Bad.json");
        if (c.index) write("AssetIndexer.index", c.index);
        if (c.record) write("races/Bad.json", c.record);
        ZELAssetIndexer indexer;
        try {
            indexer.LoadFolder(folder);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

} // namespace
