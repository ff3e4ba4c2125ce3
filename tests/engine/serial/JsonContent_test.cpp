/*
 * Checks how JSON scenes and templates become live objects, how a live scene is written back as
 * JSON, and how bad data is refused. Each test writes the files it needs into a folder of its own.
 * loadError() takes the long way through a file and the scene loading of the engine, while
 * buildError() hands parsed text straight to JsonContent. Templates go through
 * engine.instantiate(). The refusal tests look for the parts of the message that locate the
 * mistake, and check that the scene holds what it held before.
 */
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

// Covers the kinds of field the tests write as JSON: a number, a vector, a string, handles to an
// object, a transform and a component, and a list of handles.
struct Linked : Behaviour {
    float speed = 1.5f;
    Vector3 offset;
    std::string label;
    Handle<SceneObject> target;
    Handle<Transform> view;
    Handle<Linked> peer;
    std::vector<Handle<SceneObject>> many;
    // Records whether the target was already set when onCreated() ran. Looking at the target after
    // loading could not show that order.
    bool sawTargetAtCreation = false;
    void onCreated() override { sawTargetAtCreation = static_cast<bool>(target); }
};

// Runs during static initialisation, so the type is known before a test starts. The strings are
// the names used in the JSON: "TestLinked" is the value of "type", not the name of the C++ struct.
// sawTargetAtCreation is left out, so it is not part of the data.
const auto reg = ComponentType<Linked>("TestLinked")
                     .field("speed", &Linked::speed)
                     .field("offset", &Linked::offset)
                     .field("label", &Linked::label)
                     .field("target", &Linked::target)
                     .field("view", &Linked::view)
                     .field("peer", &Linked::peer)
                     .field("many", &Linked::many);

/// A component with a UI event's listeners as scene data writes them.
struct Clicky : Behaviour {
    // Stays in JSON form in the component. The targets and operations named in it are still
    // checked when a scene is built.
    Json onClick;
    int clicks = 0;
    void Click() { ++clicks; }
};

// The operation's name joins the type's name in a listener, as in "TestClicky.Click".
const auto clickyReg =
    ComponentType<Clicky>("TestClicky").field("onClick", &Clicky::onClick).operation("Click", &Clicky::Click);

/// An assets folder of its own for each test.
struct ContentTest : testing::Test {
    // The process id and the test's name keep runs side by side from sharing a folder. The current
    // test is already known when the fixture's members are initialised.
    fs::path root =
        fs::temp_directory_path() / ("showcase-content-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    testing_support::TestEngine engine;
    // Not owned here. SetUp() moves the unique_ptr into the engine, and the object itself stays
    // where it is, so the pointer remains valid.
    JsonContent* content = nullptr;

    void SetUp() override {
        // The folders have to come first, because opening an ofstream does not create missing
        // directories.
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        auto c = std::make_unique<JsonContent>(root);
        content = c.get();
        // Lists the one scene that loadError() loads as number 0. The scene file itself is written
        // later by each test that needs it.
        write("scenes/build.json", R"({"scenes": [{"name": "A", "path": "scenes/a.json"}]})");
        engine.setContent(std::move(c));
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    void clearScene() {
        for (SceneObject* r : engine.scene().rootObjects())
            engine.scene().destroyNow(*r);
    }
    /// The message of building `sceneText` into the live scene; "" when it builds.
    std::string buildError(const std::string& sceneText) {
        // Only an EngineError becomes text. An exception of another type gets out of here and
        // fails the test.
        try {
            content->buildScene(Json::parse(sceneText), "scenes/a.json", engine.scene());
        } catch (const EngineError& e) {
            return e.what();
        }
        return "";
    }
    std::string loadError(const std::string& sceneText) {
        write("scenes/a.json", sceneText);
        // The scene file is written first, then the build order is set and scene 0 is asked for.
        // The message is read after a frame has been stepped; a failed load is reported through
        // lastError() and not by an exception here.
        engine.scenes().setBuildOrder(content->buildOrder());
        engine.scenes().loadScene(0);
        engine.frames(1);
        return engine.scenes().lastError();
    }
};

// Player refers to Canvas, which comes before it, and to Other, which comes after it and is
// inactive. References can therefore be resolved only once all the objects have been made.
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
    // find() passes over inactive objects, although the handle in peer reaches this same one.
    EXPECT_EQ(scene.find("Other"), nullptr);
}

TEST_F(ContentTest, DumpWritesTheLiveSceneBackOut) {
    loadError(SceneText);
    // The file gives Player no position, so the value in the dump below can come only from the
    // live object.
    engine.find("Player")->transform().setPosition({5, 0, 0});
    const Json dump = dumpScene(engine.scene());
    // Relies on the dump keeping the root objects in the order of the file: Canvas, Player, Other.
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
    // Covers the disabled component too, since it was switched off before the dump. Only the
    // objects are compared, not the name or settings of the scene.
    EXPECT_EQ(dumpScene(copy)["objects"], dumpScene(engine.scene())["objects"]);
}

TEST_F(ContentTest, BadDataIsRefusedNamingFileObjectAndField) {
    struct Case {
        const char* scene;
        // Pieces that must occur somewhere in the message; the words between them are free to
        // change.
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
    // The cases cover an unknown component type, a misspelt field, a value of the wrong type, a
    // path to no object, an object without the wanted component (P2 exists but has no TestLinked),
    // an unknown object key, a missing template and text that breaks off.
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
    // In a template, paths start at the root of the instance: "Core" is its child and "." is the
    // root itself. In a scene they start from the root objects.
    EXPECT_EQ(l->target.get(), &rock->transform().find("Core")->sceneObject());
    EXPECT_EQ(l->view.get(), &rock->transform());
    EXPECT_EQ(rock->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(engine.findWithTag("Asteroid").size(), 1u);
    SceneObject* second = engine.instantiate("Rock", {}, Quaternion::identity());
    // The second instance must point to its own Core and not to that of the first.
    EXPECT_NE(second->getComponent<Linked>()->target.get(), l->target.get());
    EXPECT_TRUE(engine.templateExists("Rock"));
    // scenes/build.json does exist, so the answer must come from the name leaving the templates
    // folder and not from a missing file.
    EXPECT_FALSE(engine.templateExists("../scenes/build"));
    EXPECT_THROW(engine.instantiate("Nope", {}, Quaternion::identity()), EngineError);
    write("templates/Broken.json",
          R"({"name": "B", "components": [{"type": "TestLinked", "target": "Nowhere"}]})");
    // The two rocks are still in the scene, so the count is compared with the one before and not
    // with zero.
    const size_t before = engine.scene().objectCount();
    EXPECT_THROW(engine.instantiate("Broken", {}, Quaternion::identity()), EngineError);
    EXPECT_EQ(engine.scene().objectCount(), before);
    // Rock passes and Broken does not, which leaves one entry.
    EXPECT_EQ(content->validateTemplates(engine).size(), 1u);
}

TEST_F(ContentTest, AFieldOfTheWrongTypeLeavesNothingBehindAndIsNamed) {
    // An object and a setting that were there before show that a failed build neither removes nor
    // replaces what the scene already holds. An empty scene could not show this.
    engine.createObject("Kept");
    engine.scene().settings = Json{{"gravity", 1}};
    // The mistake is inside the template, so when a scene uses it the message has to name both
    // places: 'A/Rock' in the scene file and 'A/Rock/Core' from Rock.json.
    write("templates/Rock.json", R"({"name": "Rock", "children": [{"name": "Core", "tag": 5}]})");
    struct Case {
        const char* scene;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"objects": [{"name": "A"}, {"name": 5}]})", {"'Object'", "'name'", "string"}},
        {R"({"objects": [{"name": "A"}, {"name": "B", "tag": ["x"]}]})", {"'B'", "'tag'"}},
        {R"({"objects": [{"name": "A"}, {"template": 5}]})", {"'template'", "string"}},
        {R"({"objects": [{"name": "A", "children": [{"name": "C", "active": "no"}]}]})",
         {"'A/C'", "'active'", "true or false"}},
        {R"({"objects": [{"name": "A", "components": 5}]})", {"'A'", "'components'", "list"}},
        {R"({"objects": [{"name": "A", "children": {"name": "C"}}]})", {"'A'", "'children'", "list"}},
        {R"({"objects": [{"name": "A", "layer": 1e30}]})", {"'A'", "'layer'", "0 to 31", "1e+30"}},
        {R"({"objects": [{"name": "A", "layer": 32}]})", {"'layer'", "32"}},
        {R"({"objects": [{"name": "A", "layer": 2.5}]})", {"'layer'", "2.5"}},
        {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", {"'A'", "'position'", "finite"}},
        {R"({"objects": [{"name": "A", "scale": [1, "2", 3]}]})", {"'A'", "'scale'"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestLinked", "offset": [1e39, 0, 0]}]}]})",
         {"'A'", "TestLinked field 'offset'"}},
        {R"({"objects": [{"name": "A", "children": [{"template": "Rock"}]}]})",
         {"scenes/a.json", "'A/Rock'", "Rock.json", "'A/Rock/Core'", "'tag'"}},
        {R"({"settings": 3, "objects": []})", {"'settings'"}},
    };
    // Many cases begin with a good object, so the failure comes with part of the data already
    // accepted. A layer must be a whole number from 0 to 31, which rules out 32, 2.5 and 1e30. The
    // offset 1e39 is finite as a double but too large for a float, whose limit is about 3.4e38.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string err = buildError(c.scene);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the file name.
        EXPECT_EQ(err.rfind("scenes/a.json: ", 0), 0u) << err;
        for (const auto& m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << err;
        // Stops the test on failure, because the next line takes the first object of the list.
        ASSERT_EQ(engine.scene().objectCount(), 1u);
        EXPECT_EQ(engine.scene().objects()[0]->name, "Kept");
        EXPECT_EQ(engine.scene().settings, Json({{"gravity", 1}}));
    }
}

TEST_F(ContentTest, AFailedInstanceUnderAParentLeavesNothingBehind) {
    write("templates/Bad.json", R"({"name": "Bad", "children": [{"name": "Core", "layer": -1}]})");
    SceneObject* parent = engine.createObject("Parent");
    try {
        engine.instantiate("Bad", {}, Quaternion::identity(), &parent->transform());
        FAIL() << "a layer of -1 was accepted";
    } catch (const EngineError& e) {
        // The path begins at the parent the instance was to be placed under, not at the template's
        // root.
        EXPECT_NE(std::string(e.what()).find("Bad.json: object 'Parent/Bad/Core': field 'layer'"),
                  std::string::npos)
            << e.what();
    }
    // Both lists matter: an instance removed from the scene but still listed under its parent
    // would leave a child that no longer exists.
    EXPECT_EQ(engine.scene().objectCount(), 1u);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(ContentTest, ADanglingReferenceNamesItsObjectComponentAndField) {
    const std::string err =
        buildError(R"({"objects": [{"name": "Ship", "children": [{"name": "Gun", "components": [
                        {"type": "TestLinked", "target": "Ghost"}]}]}]})");
    // The message goes from the outside in: file, object, component, field and then the reason.
    // The object named is the one that holds the reference, with its full path.
    EXPECT_NE(
        err.find("scenes/a.json: object 'Ship/Gun': TestLinked field 'target': no object at path 'Ghost'"),
        std::string::npos)
        << err;
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(ContentTest, ListenersMustCallAnOperationTheirTargetHas) {
    EXPECT_EQ(buildError(R"({"objects": [{"name": "Button", "components": [{"type": "TestClicky",
                 "onClick": [{"target": "Button", "operation": "TestClicky.Click"}]}]}]})"),
              "");
    // The good build left its Button in the live scene. Without clearing it, the counts of zero
    // below would fail.
    clearScene();
    struct Case {
        const char* listener;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"target": "Button", "operation": "TestClicky.Clack"})", {"TestClicky has no operation 'Clack'"}},
        {R"({"target": "Button", "operation": "Nobody.Click"})", {"unknown component type 'Nobody'"}},
        {R"({"target": "Other", "operation": "TestClicky.Click"})",
         {"the target 'Other' of 'TestClicky.Click' has no TestClicky component"}},
        {R"({"target": "Nowhere", "operation": "TestClicky.Click"})", {"'Nowhere'"}},
        {R"({"operation": "TestClicky.Click"})", {"has no target"}},
    };
    // Each listener is put into the same scene, where Button has the component and Other does not.
    // This tells apart a wrong operation, a wrong type, a target without the component, a target
    // that is not there, and none at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listener);
        const std::string err = buildError(
            std::string(
                R"({"objects": [{"name": "Other"}, {"name": "Button", "components": [{"type": "TestClicky",
                 "onClick": [)") +
            c.listener + "]}]}]}");
        EXPECT_NE(err.find("object 'Button': TestClicky field 'onClick'"), std::string::npos) << err;
        for (const auto& m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << err;
        EXPECT_EQ(engine.scene().objectCount(), 0u);
    }
}

TEST_F(ContentTest, TemplatesThatInstantiateThemselvesAreRefused) {
    write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    write("templates/Ping.json", R"({"name": "Ping", "children": [{"template": "Pong"}]})");
    write("templates/Pong.json", R"({"template": "Ping"})");
    // The chain in the message starts at the template that was asked for, so the same loop reads
    // differently from Ping and from Pong. Pong refers to Ping at its root and not through a
    // child, and that has to count as well.
    const std::pair<const char*, const char*> cases[] = {
        {"Loop", "the template 'Loop' instantiates itself (Loop -> Loop)"},
        {"Ping", "the template 'Ping' instantiates itself (Ping -> Pong -> Ping)"},
        {"Pong", "the template 'Pong' instantiates itself (Pong -> Ping -> Pong)"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        try {
            engine.instantiate(name);
            FAIL();
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine.scene().objectCount(), 0u);
    }
    // Validation has to come to an end on these loops too, and reports each of the three files.
    EXPECT_EQ(content->validateTemplates(engine).size(), 3u);
    EXPECT_NE(buildError(R"({"objects": [{"template": "Loop"}]})").find("instantiates itself"),
              std::string::npos);
}

TEST_F(ContentTest, NestingIsLimitedInFilesObjectsAndTemplateChains) {
    // 20,000 levels of children in a file: refused while parsing.
    std::string deep = R"({"objects": [)";
    // Each level opens an object and a list, so this makes about 40,000 levels of JSON nesting.
    for (int i = 0; i < 20000; ++i)
        deep += R"({"name": "N", "children": [)";
    for (int i = 0; i < 20000; ++i)
        deep += "]}";
    deep += "]}";
    // The first check goes through a scene file and the second calls the parser directly; both
    // have to refuse with an error and not run out of stack.
    EXPECT_NE(loadError(deep).find("nest deeper than"), std::string::npos);
    EXPECT_THROW(parseJson(deep, "deep.json"), EngineError);

    // Data made in memory, one level past the limit of objects.
    Json object = {{"name", "Leaf"}};
    // The leaf is level 1 and each pass adds a level around it, so 128 passes make 129 levels.
    for (int i = 1; i <= JsonContent::MaxDepth; ++i)
        object = Json{{"name", "N"}, {"children", Json::array({std::move(object)})}};
    const std::string err = buildError(Json{{"objects", Json::array({object})}}.dump());
    EXPECT_NE(err.find("objects nest deeper than 128 levels"), std::string::npos) << err;
    EXPECT_EQ(engine.scene().objectCount(), 0u);
    // Taking the children of the outermost object drops one level, which leaves 128.
    EXPECT_EQ(buildError(Json{{"objects", object["children"]}}.dump()), "") << "exactly the limit builds";
    // That last build succeeded, so its objects have to go before the count of zero below.
    clearScene();

    // A chain of distinct templates, each a level deeper than the last.
    for (int i = 0; i < 200; ++i)
        write("templates/Step" + std::to_string(i) + ".json",
              R"({"name": "S", "children": [{"template": "Step)" + std::to_string(i + 1) + R"("}]})");
    // Step199 refers to this one, which has no children and so ends the chain.
    write("templates/Step200.json", R"({"name": "End"})");
    // No template repeats here, so only the depth can be refused. From Step0 the chain is 201
    // templates long, past the limit of 128. From Step100 it is 101 long and fits.
    EXPECT_THROW(engine.instantiate("Step0"), EngineError);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
    EXPECT_NO_THROW(engine.instantiate("Step100"));
}

TEST_F(ContentTest, TemplateNamesStayInsideTheTemplatesFolder) {
    // A well-formed template in the wrong folder, so it can be refused only for where it lies.
    write("scenes/Secret.json", R"({"name": "Secret"})");
    // A path that climbs out, an absolute path and an empty name. The absolute one needs its own
    // case because joining it to a folder with std::filesystem's slash operator drops the folder.
    for (const std::string& name :
         std::vector<std::string>{"../scenes/Secret", (root / "scenes/Secret").string(), ""})
        EXPECT_FALSE(engine.templateExists(name)) << name;
}
