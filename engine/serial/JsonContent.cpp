#include "engine/serial/JsonContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

Json readJsonFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EngineError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw EngineError(file.string() + ": not valid JSON: " + e.what());
    }
}

namespace {

/// Resolves reference paths of one scene file or one template instance.
class PathResolver : public ReferenceResolver {
public:
    PathResolver(Scene& scene, SceneObject* base) : scene_(scene), base_(base) {}

    SceneObject* resolve(const std::string& path) override {
        if (base_) {
            if (path.empty() || path == ".") return base_;
            if (Transform* t = base_->transform().find(path)) return &t->sceneObject();
            if (path == base_->name) return base_;
            const std::string prefix = base_->name + "/";
            if (path.rfind(prefix, 0) == 0)
                if (Transform* t = base_->transform().find(path.substr(prefix.size())))
                    return &t->sceneObject();
        }
        // Scene-wide, inactive objects included.
        const size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (SceneObject* root : scene_.rootObjects()) {
            if (root->name != rootName) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->sceneObject();
        }
        throw EngineError("no object at path '" + path + "'");
    }

private:
    Scene& scene_;
    SceneObject* base_;
};

const std::set<std::string> ObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                          "rotation", "scale", "components", "children", "template"};

class Builder {
public:
    Builder(JsonContent& content, Scene& scene, std::string file)
        : content_(content), scene_(scene), file_(std::move(file)) {}

    /// Builds one object (or template instance) with its descendants; no hooks run yet.
    SceneObject* build(const Json& o, Transform* parent, ReferenceResolver& resolver) {
        if (!o.is_object()) fail("an object entry must be a JSON object, got " + o.dump(), "");
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!ObjectKeys.count(it.key())) fail("unknown key '" + it.key() + "'", nameOf(o));

        SceneObject* obj = nullptr;
        if (o.contains("template")) {
            const std::string name = o["template"].get<std::string>();
            obj = content_.instantiate(name, scene_, parent);
            if (!obj) fail("the template '" + name + "' does not exist", nameOf(o));
            if (o.contains("components") || o.contains("children"))
                fail("a template instance may override name, tag, layer, active and transform only",
                     nameOf(o));
        } else {
            obj = scene_.createObject(o.value("name", std::string("Object")), parent);
        }
        const std::string where = obj->name;
        try {
            if (o.contains("name")) obj->name = o["name"].get<std::string>();
            if (o.contains("tag")) obj->tag = o["tag"].get<std::string>();
            if (o.contains("layer")) obj->layer = o["layer"].get<int>();
            if (o.contains("position")) obj->transform().setLocalPosition(o["position"].get<Vector3>());
            if (o.contains("rotation")) obj->transform().setLocalRotation(o["rotation"].get<Quaternion>());
            if (o.contains("scale")) obj->transform().setLocalScale(o["scale"].get<Vector3>());
        } catch (const EngineError&) {
            throw;
        } catch (const std::exception& e) {
            fail(e.what(), where);
        }
        if (o.contains("components")) {
            for (const Json& c : o["components"])
                addComponent(*obj, c, resolver);
        }
        if (o.contains("children")) {
            for (const Json& child : o["children"])
                build(child, &obj->transform(), resolver);
        }
        // Inactive objects are switched off once their subtree exists; creation hooks wait.
        if (o.contains("active") && !o["active"].get<bool>()) obj->setActive(false);
        return obj;
    }

    [[noreturn]] void fail(const std::string& what, const std::string& object) const {
        throw EngineError(file_ + (object.empty() ? "" : ": object '" + object + "'") + ": " + what);
    }

private:
    static std::string nameOf(const Json& o) {
        if (o.is_object() && o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
        if (o.is_object() && o.contains("template") && o["template"].is_string())
            return o["template"].get<std::string>();
        return "";
    }

    void addComponent(SceneObject& obj, const Json& c, ReferenceResolver& resolver) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail("a component entry needs a \"type\"", obj.name);
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = ComponentRegistry::instance().find(type);
        if (!info) fail("unknown component type '" + type + "'", obj.name);
        Component* comp = obj.addComponentDeferred(type);
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled" && !info->field("enabled")) {
                auto* b = dynamic_cast<Behaviour*>(comp);
                if (!b || !it.value().is_boolean())
                    fail("\"enabled\" is a true/false switch of behaviours", obj.name);
                b->setEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* field = info->field(it.key());
            if (!field) fail("unknown field '" + it.key() + "' of " + type, obj.name);
            try {
                field->read(*comp, it.value(), resolver);
            } catch (const std::exception& e) {
                fail("field '" + it.key() + "' of " + type + ": " + e.what(), obj.name);
            }
        }
    }

    JsonContent& content_;
    Scene& scene_;
    std::string file_;
};

} // namespace

namespace {
/// A resolver whose template root is known only once the template is built.
struct TemplateResolver : ReferenceResolver {
    Scene& scene;
    SceneObject* base = nullptr;
    explicit TemplateResolver(Scene& s) : scene(s) {}
    SceneObject* resolve(const std::string& path) override { return PathResolver(scene, base).resolve(path); }
};

/// Undoes a failed build: destroys every root object made since the scene had `before` objects.
void destroyMadeSince(Scene& scene, size_t before) {
    std::vector<SceneObject*> made;
    for (size_t i = before; i < scene.objects().size(); ++i)
        if (!scene.objects()[i]->transform().parent()) made.push_back(scene.objects()[i].get());
    for (SceneObject* o : made)
        scene.destroyNow(*o);
}
} // namespace

JsonContent::JsonContent(fs::path assetsRoot) : root_(std::move(assetsRoot)) {}

std::vector<SceneEntry> JsonContent::buildOrder() {
    const fs::path file = root_ / "scenes" / "build.json";
    if (!fs::exists(file)) return {};
    const Json data = readJsonFile(file);
    std::vector<SceneEntry> order;
    if (!data.contains("scenes") || !data["scenes"].is_array())
        throw EngineError(file.string() + ": expected {\"scenes\": [...]}");
    for (const Json& s : data["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s.contains("path"))
            throw EngineError(file.string() + ": each scene needs \"name\" and \"path\"");
        order.push_back({s["name"].get<std::string>(), s["path"].get<std::string>()});
    }
    return order;
}

void JsonContent::loadScene(const std::string& path, Scene& scene) {
    const fs::path file = root_ / path;
    buildScene(readJsonFile(file), file.string(), scene, true);
}

void JsonContent::buildScene(const Json& data, const std::string& fileName, Scene& scene, bool awaken) {
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
        throw EngineError(fileName + ": a scene needs an \"objects\" list");
    if (data.contains("settings")) scene.settings = data["settings"];
    Builder builder(*this, scene, fileName);
    PathResolver resolver(scene, nullptr);
    std::vector<SceneObject*> roots;
    const size_t before = scene.objectCount();
    try {
        for (const Json& o : data["objects"])
            roots.push_back(builder.build(o, nullptr, resolver));
        resolver.resolveAll();
    } catch (const EngineError& e) {
        // Nothing half built stays in the scene.
        destroyMadeSince(scene, before);
        std::string msg = e.what();
        if (msg.rfind(fileName, 0) != 0) msg = fileName + ": " + msg;
        throw EngineError(msg);
    }
    if (awaken)
        for (SceneObject* r : roots)
            scene.awaken(*r);
}

fs::path JsonContent::templatePath(const std::string& name) const {
    return root_ / "templates" / (name + ".json");
}

bool JsonContent::hasTemplate(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return templates_.count(name) || fs::exists(templatePath(name));
}

const JsonContent::Template& JsonContent::templateData(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    const fs::path file = templatePath(name);
    return templates_[name] = Template{readJsonFile(file), file.string()};
}

SceneObject* JsonContent::instantiate(const std::string& name, Scene& scene, Transform* parent) {
    // Resource names are names, never paths out of the templates folder.
    if (!hasTemplate(name)) return nullptr;
    const Template& t = templateData(name);
    const Json& data = t.data;
    const std::string& file = t.file;
    Builder builder(*this, scene, file);
    TemplateResolver resolver(scene);
    SceneObject* root = nullptr;
    const size_t before = scene.objectCount();
    try {
        root = builder.build(data, parent, resolver);
        if (!data.contains("name")) root->name = name;
        resolver.base = root;
        resolver.resolveAll();
    } catch (const EngineError& e) {
        if (root && root->transform().parent()) scene.destroyNow(*root);
        destroyMadeSince(scene, before);
        std::string msg = e.what();
        if (msg.rfind(file, 0) != 0) msg = file + ": " + msg;
        throw EngineError(msg);
    }
    return root;
}

std::vector<std::string> JsonContent::validateAll(Engine& scratch) {
    std::vector<std::string> errors;
    try {
        for (const SceneEntry& entry : buildOrder()) {
            Scene scene(scratch, entry.name, -1);
            try {
                const fs::path file = root_ / entry.path;
                buildScene(readJsonFile(file), file.string(), scene, false);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        }
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
    return errors;
}

std::vector<std::string> JsonContent::validateTemplates(Engine& scratch) {
    std::vector<std::string> errors;
    const fs::path dir = root_ / "templates";
    if (!fs::exists(dir)) return errors;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string name = fs::relative(entry.path(), dir).replace_extension().generic_string();
        Scene scene(scratch, "validation", -1);
        try {
            instantiate(name, scene, nullptr);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

Json dumpObject(const SceneObject& object) {
    Json o;
    o["name"] = object.name;
    o["tag"] = object.tag;
    o["layer"] = object.layer;
    o["active"] = object.activeSelf();
    o["position"] = object.transform().localPosition();
    o["rotation"] = object.transform().localRotation();
    o["scale"] = object.transform().localScale();
    Json comps = Json::array();
    struct Writer : ReferenceResolver {
        SceneObject* resolve(const std::string& path) override {
            throw EngineError("no resolving here: " + path);
        }
    } writer;
    for (const auto& c : object.components()) {
        if (!c->alive()) continue;
        Json cj;
        cj["type"] = c->typeName();
        if (const TypeInfo* info = c->typeInfo())
            for (const FieldInfo& f : info->fields)
                cj[f.name] = f.write(*c, writer);
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    Json children = Json::array();
    for (const Transform* t : object.transform().children())
        if (t->sceneObject().alive()) children.push_back(dumpObject(t->sceneObject()));
    o["children"] = std::move(children);
    return o;
}

Json dumpScene(const Scene& scene) {
    Json s;
    s["name"] = scene.name();
    s["buildIndex"] = scene.buildIndex();
    if (!scene.settings.empty()) s["settings"] = scene.settings;
    Json objects = Json::array();
    for (const SceneObject* root : scene.rootObjects())
        objects.push_back(dumpObject(*root));
    s["objects"] = std::move(objects);
    return s;
}

} // namespace engine
