#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/serial/JsonContent.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Linked : Behaviour {
    float speed = 1.5f;
    Vector3 offset;
    std::string label;
    Handle<SceneObject> target;
    Handle<Transform> view;
    Handle<Linked> peer;
    std::vector<Handle<SceneObject>> many;
    bool sawTargetAtCreation = false;
    void onCreated() override { sawTargetAtCreation = static_cast<bool>(target); }
};

const auto reg = ComponentType<Linked>("TestLinked")
                     .field("speed", &Linked::speed)
                     .field("offset", &Linked::offset)
                     .field("label", &Linked::label)
                     .field("target", &Linked::target)
                     .field("view", &Linked::view)
                     .field("peer", &Linked::peer)
                     .field("many", &Linked::many);

/// An assets folder of its own for each test.
struct ContentTest : testing::Test {
    fs::path root =
        fs::temp_directory_path() / ("showcase-content-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    testing_support::TestEngine engine;
    JsonContent* content = nullptr;

    void SetUp() override {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        auto c = std::make_unique<JsonContent>(root);
        content = c.get();
        write("scenes/build.json", R"({"scenes": [{"name": "A", "path": "scenes/a.json"}]})");
        engine.setContent(std::move(c));
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    std::string loadError(const std::string& sceneText) {
        write("scenes/a.json", sceneText);
        engine.scenes().setBuildOrder(content->buildOrder());
        engine.scenes().loadScene(0);
        engine.frames(1);
        return engine.scenes().lastError();
    }
};

const char* SceneText = R"({
  "name": "A",
  "settings": {"ambientIntensity": 0.5},
  "objects": [
    {"name": "Canvas", "children": [{"name": "Score", "tag": "Label", "position": [1, 2, 3]}]},
    {"name": "Player", "rotation": [0, 90, 0], "components": [
      {"type": "TestLinked", "speed": 4, "offset": [1, 0, 0], "label": "p", "target": "Canvas/Score",
       "view": "Canvas", "peer": "Other", "many": ["Canvas", "Canvas/Score"]}]},
    {"name": "Other", "active": false, "components": [{"type": "TestLinked"}]}
  ]
})";

} // namespace

TEST_F(ContentTest, LoadsObjectsFieldsAndReferencesResolvedBeforeCreation) {
    EXPECT_EQ(loadError(SceneText), "");
    Scene& scene = engine.scene();
    EXPECT_EQ(scene.name(), "A");
    EXPECT_EQ(scene.settings["ambientIntensity"], 0.5);
    SceneObject* player = scene.find("Player");
    ASSERT_NE(player, nullptr);
    auto* l = player->getComponent<Linked>();
    EXPECT_FLOAT_EQ(l->speed, 4);
    EXPECT_EQ(l->offset, Vector3(1, 0, 0));
    EXPECT_EQ(l->target.get(), scene.find("Canvas/Score"));
    EXPECT_EQ(l->view.get(), &scene.find("Canvas")->transform());
    EXPECT_NE(l->peer.get(), nullptr); // inactive objects can be referenced
    EXPECT_EQ(l->many.size(), 2u);
    EXPECT_TRUE(l->sawTargetAtCreation);
    EXPECT_EQ(scene.find("Canvas/Score")->tag, "Label");
    EXPECT_EQ(scene.find("Other"), nullptr);
}

TEST_F(ContentTest, DumpWritesTheLiveSceneBackOut) {
    loadError(SceneText);
    engine.find("Player")->transform().setPosition({5, 0, 0});
    const Json dump = dumpScene(engine.scene());
    const Json& player = dump["objects"][1];
    EXPECT_EQ(player["name"], "Player");
    EXPECT_EQ(player["position"], Json::array({5.0, 0.0, 0.0}));
    EXPECT_EQ(player["components"][0]["type"], "TestLinked");
    EXPECT_EQ(player["components"][0]["target"], "Canvas/Score");
    EXPECT_EQ(player["components"][0]["speed"], 4.0);
    EXPECT_EQ(dump["objects"][2]["active"], false);
    // The dump reads back as the same scene.
    engine.find("Player")->getComponent<Linked>()->setEnabled(false);
    Scene copy(engine, "copy", -1);
    content->buildScene(dumpScene(engine.scene()), "dump", copy);
    EXPECT_EQ(dumpScene(copy)["objects"], dumpScene(engine.scene())["objects"]);
}

TEST_F(ContentTest, BadDataIsRefusedNamingFileObjectAndField) {
    struct Case {
        const char* scene;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"objects": [{"name": "P", "components": [{"type": "Nope"}]}]})", {"a.json", "'P'", "Nope"}},
        {R"({"objects": [{"name": "P", "components": [{"type": "TestLinked", "sped": 1}]}]})",
         {"'P'", "sped"}},
        {R"({"objects": [{"name": "P", "components": [{"type": "TestLinked", "speed": "fast"}]}]})",
         {"'P'", "speed"}},
        {R"({"objects": [{"name": "P", "components": [{"type": "TestLinked", "target": "Ghost"}]}]})",
         {"target", "Ghost"}},
        {R"({"objects": [{"name": "P", "components": [{"type": "TestLinked", "peer": "P2"}]}, {"name": "P2"}]})",
         {"peer", "TestLinked"}},
        {R"({"objects": [{"name": "P", "colour": 1}]})", {"'P'", "colour"}},
        {R"({"objects": [{"template": "Missing"}]})", {"Missing"}},
        {R"({"objects": [ )", {"a.json", "JSON"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string err = loadError(c.scene);
        for (const auto& m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << err;
        EXPECT_EQ(engine.scene().objectCount(), 0u); // nothing half loaded
    }
}

TEST_F(ContentTest, TemplatesInstantiateWithReferencesInsideTheInstance) {
    write("templates/Rock.json", R"({"name": "Rock", "tag": "Asteroid", "children": [{"name": "Core"}],
        "components": [{"type": "TestLinked", "target": "Core", "view": "."}]})");
    SceneObject* rock = engine.instantiate("Rock", {1, 2, 3}, Quaternion::euler(0, 90, 0));
    auto* l = rock->getComponent<Linked>();
    EXPECT_EQ(l->target.get(), &rock->transform().find("Core")->sceneObject());
    EXPECT_EQ(l->view.get(), &rock->transform());
    EXPECT_EQ(rock->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(engine.findWithTag("Asteroid").size(), 1u);
    SceneObject* second = engine.instantiate("Rock", {}, Quaternion::identity());
    EXPECT_NE(second->getComponent<Linked>()->target.get(), l->target.get());
    EXPECT_TRUE(engine.templateExists("Rock"));
    EXPECT_FALSE(engine.templateExists("../scenes/build"));
    EXPECT_THROW(engine.instantiate("Nope", {}, Quaternion::identity()), EngineError);
    write("templates/Broken.json",
          R"({"name": "B", "components": [{"type": "TestLinked", "target": "Nowhere"}]})");
    const size_t before = engine.scene().objectCount();
    EXPECT_THROW(engine.instantiate("Broken", {}, Quaternion::identity()), EngineError);
    EXPECT_EQ(engine.scene().objectCount(), before);
    EXPECT_EQ(content->validateTemplates(engine).size(), 1u);
}
