#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"
#include "engine/render/Shader.h"
#include "engine/serial/JsonContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// An assets folder with a shader "Flat" and a material "Tint" of its own colour.
fs::path makeAssets(const std::string& name, const std::string& red) {
    const fs::path root = fs::path(testing::TempDir()) / ("resources-" + name);
    fs::remove_all(root);
    fs::create_directories(root / "shaders");
    fs::create_directories(root / "materials");
    std::ofstream(root / "shaders/Flat.vert") << "// vertex of " << name << "\n";
    std::ofstream(root / "shaders/Flat.frag") << "// fragment of " << name << "\n";
    std::ofstream(root / "materials/Tint.json")
        << R"({"shader": "Flat", "colors": {"_Color": [)" << red << R"(, 0, 0, 1]}})";
    return root;
}

} // namespace

// Two engines of one process on two assets folders: each reads its own files under the same
// names, through its scene files' asset fields as well as by name, and neither cache hides the
// other's.
TEST(Resources, EnginesOnDifferentFoldersReadTheirOwnFiles) {
    const fs::path a = makeAssets("a", "0.25"), b = makeAssets("b", "0.75");
    Engine first, second;
    first.folders().assets = a;
    second.folders().assets = b;

    const auto tintA = Resources::loadMaterial(first.folders().assets, "Tint");
    const auto tintB = Resources::loadMaterial(second.folders().assets, "Tint");
    ASSERT_TRUE(tintA && tintB);
    EXPECT_FLOAT_EQ(tintA->getColor("_Color").r, 0.25f);
    EXPECT_FLOAT_EQ(tintB->getColor("_Color").r, 0.75f);
    EXPECT_EQ(tintA->shader()->fragmentSource, "// fragment of a\n");
    EXPECT_EQ(tintB->shader()->fragmentSource, "// fragment of b\n");
    EXPECT_EQ(Shader::find(b, "Flat"), tintB->shader());
    // The same folder, written another way, is the same cache.
    EXPECT_EQ(Resources::loadMaterial(a / "shaders" / "..", "Tint"), tintA);

    // A scene's material field reads from the folder of the engine the scene belongs to.
    auto fieldOf = [](Engine& e) {
        const Json scene = Json::parse(R"({"objects": [{"name": "r", "components": [
                                              {"type": "MeshRenderer", "materials": ["Tint"]}]}]})");
        JsonContent(e.folders().assets).buildScene(scene, "scene", e.scene());
        return e.find("r")->getComponent<MeshRenderer>()->materials.at(0);
    };
    EXPECT_EQ(fieldOf(first), tintA);
    EXPECT_EQ(fieldOf(second), tintB);

    fs::remove_all(a);
    fs::remove_all(b);
}
