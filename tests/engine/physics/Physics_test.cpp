/*
 * Checks the layer names read for an assets folder, the refusal of bad layer files, and the table
 * of layer pairs that collide. The names and the table are reached through static calls, so what
 * one test changes can reach the next.
 */
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

#include "engine/core/Folders.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
const std::filesystem::path& appAssets() {
    return Folders::processDefaults().assets;
}
} // namespace

TEST(LayerMaskTest, NamesComeFromTheProjectSettings) {
    EXPECT_EQ(LayerMask::nameToLayer(appAssets(), "Default"), 0);
    EXPECT_EQ(LayerMask::nameToLayer(appAssets(), "Ignore Raycast"), Physics::IgnoreRaycastLayer);
    EXPECT_EQ(LayerMask::nameToLayer(appAssets(), "Enemy"), 9);
    EXPECT_EQ(LayerMask::layerToName(appAssets(), 9), "Enemy");
    // Names match exactly: case and a trailing space count, and an unknown name gives -1.
    for (const char* unknown : {"", "enemy", "Nope", "Enemy "})
        EXPECT_EQ(LayerMask::nameToLayer(appAssets(), unknown), -1) << unknown;
    EXPECT_EQ(LayerMask::layerToName(appAssets(), 40), "");
    // The unknown name adds no bit, so the mask is 1 + 512 = 513.
    EXPECT_EQ(LayerMask::getMask(appAssets(), {"Default", "Enemy", "Nope"}), (1 << 0) | (1 << 9));
}

TEST(LayerMaskTest, BadLayerFilesAreRefusedAndKeepTheNames) {
    const std::string path = testing::TempDir() + "layers_test.json";
    // In turn: text that is no JSON, names that are no array, entries that are no strings, and a
    // root that is no object.
    for (const char* text : {"{not json", R"({"layers": "Default"})", R"({"layers": [1, 2]})", R"([])"}) {
        std::ofstream(path) << text;
        EXPECT_THROW(LayerMask::loadNames(appAssets(), path), EngineError) << text;
        // A failed load must not leave the names half replaced.
        EXPECT_EQ(LayerMask::nameToLayer(appAssets(), "Enemy"), 9) << text;
    }
    EXPECT_THROW(LayerMask::loadNames(appAssets(), testing::TempDir() + "missing.json"), EngineError);
    std::remove(path.c_str());
}

TEST(LayerMatrixTest, IgnoringIsSymmetricAndReversible) {
    EXPECT_TRUE(Physics::layersCollide(3, 7));
    Physics::ignoreLayerCollision(3, 7);
    EXPECT_FALSE(Physics::layersCollide(7, 3));
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(7, 3));
    EXPECT_TRUE(Physics::layersCollide(3, 3));
    Physics::ignoreLayerCollision(7, 3, false);
    EXPECT_TRUE(Physics::layersCollide(3, 7));
    // A layer can ignore itself. 31 is the highest layer; 32 throws below.
    Physics::ignoreLayerCollision(31, 31);
    EXPECT_FALSE(Physics::layersCollide(31, 31));
    // Puts the pair 31, 31 back, which would otherwise stay ignored for later tests in this
    // process.
    Physics::resetLayerCollisions();
    EXPECT_THROW(Physics::ignoreLayerCollision(32, 0), std::out_of_range);
    EXPECT_THROW(Physics::ignoreLayerCollision(0, -1), std::out_of_range);
}
