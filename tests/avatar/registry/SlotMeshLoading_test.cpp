/*
 * Checks that slot meshes are read on demand. LoadFolder takes in the records and insists that
 * each mesh file exists, meshData() does the reading, and MeshLoaded() tells whether that has
 * happened. A missing file therefore fails while indexing, and a damaged one when its mesh is
 * first asked for. MeshLoaded() has to be asked before meshData(), since the latter changes the
 * answer.
 */
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/Folders.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace avatar;

namespace {

TEST(SlotMeshLoading, TheIndexReadsNoMeshUntilASlotsMeshIsUsed) {
    // A fresh indexer, because in the process-wide one some other code may already have loaded a
    // mesh.
    ZELAssetIndexer indexer;
    indexer.LoadFolder(engine::Folders::processDefaults().assets / "avatar");
    const auto slots = indexer.GetAllAssets<SlotDataAsset>();
    ASSERT_EQ(slots.size(), 38u);
    for (const auto& s : slots) {
        EXPECT_FALSE(s->MeshLoaded()) << s->slotName;
        // Binary glTF: the file begins with the magic "glTF".
        std::ifstream in(engine::Folders::processDefaults().assets / "avatar" / s->meshFile,
                         std::ios::binary);
        // Zeroed so that a file shorter than four bytes compares unequal instead of leaving stray
        // characters.
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_EQ(std::string(magic, 4), "glTF") << s->meshFile;
    }
    auto torso = indexer.GetAsset<SlotDataAsset>("FemaleTorso");
    EXPECT_GT(torso->meshData().vertexCount(), 100u);
    EXPECT_TRUE(torso->MeshLoaded());
    EXPECT_FALSE(indexer.GetAsset<SlotDataAsset>("MaleTorso")->MeshLoaded());
}

struct BrokenSlotFolder : ::testing::Test {
    // One folder per test: ctest runs the tests of this file side by side.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("showcase-slot-mesh-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        std::filesystem::remove_all(folder);
        // The index lists "slots" alone; mesh files are reached through each record's meshFile,
        // taken relative to the avatar folder.
        std::filesystem::create_directories(folder / "slots");
        std::filesystem::create_directories(folder / "meshes");
        std::ofstream(folder / "AssetIndexer.index")
            << R"({"type": "ZELAssetIndexer", "folders": ["slots"]})";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Both strings are pasted into the JSON unescaped, so they must hold no quotes or backslashes.
    void slot(const std::string& name, const std::string& meshFile) {
        std::ofstream(folder / "slots" / (name + ".json"))
            << R"({"type": "SlotDataAsset", "slotName": ")" << name << R"(", "meshFile": ")" << meshFile
            << R"("})";
    }
};

TEST_F(BrokenSlotFolder, AMissingMeshFileFailsTheIndexNamingIt) {
    slot("Ghost", "meshes/Ghost.glb");
    ZELAssetIndexer indexer;
    try {
        indexer.LoadFolder(folder);
        ADD_FAILURE() << "a slot without its mesh file was indexed";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Ghost.json"), std::string::npos) << what;
        EXPECT_NE(what.find("meshes/Ghost.glb"), std::string::npos) << what;
    }
}

TEST_F(BrokenSlotFolder, AnUnreadableMeshFailsAtEveryUseNamingTheFile) {
    // The first four bytes are the right magic, so the damage shows only when more of the file is
    // read.
    std::ofstream(folder / "meshes" / "Torn.glb", std::ios::binary) << "glTF but not really";
    slot("Torn", "meshes/Torn.glb");
    ZELAssetIndexer indexer;
    ASSERT_NO_THROW(indexer.LoadFolder(folder));
    auto torn = indexer.GetAsset<SlotDataAsset>("Torn");
    // The second round shows that a failed read is not remembered as a mesh: it throws again
    // instead of handing out an empty one.
    for (int use = 0; use < 2; ++use) {
        try {
            (void)torn->meshData();
            ADD_FAILURE() << "an unreadable mesh gave a mesh at use " << use;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Torn.glb"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(torn->MeshLoaded());
    }
}

} // namespace
