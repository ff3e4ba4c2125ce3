/*
 * Turns JSON scene and template files into live objects of a Scene, checks such files without
 * running creation hooks, and writes a live scene back as JSON. A load has two passes: a Builder
 * first creates the objects and reads their fields while collecting references, then resolves
 * those references, so a path may point to an object that comes later in the file. A template
 * entry goes back through JsonContent::instantiate, which runs a Builder of its own. If either
 * pass fails, the objects made so far are destroyed and the error leaves with the file's name in
 * front. Creation hooks run last.
 */
#include "engine/serial/JsonContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Numbers.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <set>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

Json parseJson(const std::string& text, const std::string& fileName) {
    // The parser itself does not recurse, but everything that walks the values afterwards does;
    // refusing deep nesting here keeps every reader of data files off the stack's edge.
    const Json::parser_callback_t limitDepth = [&fileName](int depth, Json::parse_event_t, Json&) {
        if (depth > JsonContent::MaxJsonDepth)
            throw EngineError(fileName + ": values nest deeper than " +
                              std::to_string(JsonContent::MaxJsonDepth) + " levels");
        // Returning true keeps the parsed value; false would make the parser drop it silently from
        // the result.
        return true;
    };
    // Only the parser's own errors are reworded here. The depth error thrown by the callback is
    // already an EngineError with the file name, so it passes through unchanged.
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::parse_error& e) {
        throw EngineError(fileName + ": not valid JSON: " + e.what());
    }
}

Json readJsonFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EngineError(file.string() + ": cannot be read");
    std::stringstream text;
    // An empty file gives an empty text, which the parser then rejects as invalid JSON, so it
    // needs no check of its own.
    text << in.rdbuf();
    return parseJson(text.str(), file.string());
}

namespace {

/// Resolves reference paths of one scene file or one template instance.
class PathResolver : public ReferenceResolver {
public:
    PathResolver(Scene& scene, SceneObject* base) : scene_(scene), base_(base) {}

    SceneObject* resolve(const std::string& path) override {
        // Inside a template the search goes from the nearest meaning to the widest: the root
        // itself, a path below the root, the root's own name, then a path that starts with that
        // name. With a root called "Door", "Door/Handle" is first looked up as it stands below the
        // root, then as "Handle" once the prefix "Door/" is cut. A child that has the root's name
        // therefore wins over the root.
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
        // For "Panel/Ok/Label" the root name is "Panel" and the rest is "Ok/Label". Without a
        // slash, substr takes the whole path as the root name. Root objects may share a name: a
        // path with a slash tries the next namesake when the first has no such descendant, while a
        // bare name gives the first match.
        const std::string rootName = path.substr(0, slash);
        for (SceneObject* root : scene_.rootObjects()) {
            if (root->name != rootName) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->sceneObject();
        }
        throw EngineError("no object at path '" + path + "'");
    }
    std::filesystem::path assetsFolder() const override { return scene_.engine().folders().assets; }

private:
    Scene& scene_;
    SceneObject* base_;
};

/// The references of one component: resolved by the file's resolver, remembered with the
/// object and component they belong to so that a dangling one is reported with both.
struct ComponentReferences : ReferenceResolver {
    // The resolver and the object are held by reference, so both must live until the references
    // have been resolved; the type name is a copy of its own.
    ComponentReferences(ReferenceResolver& paths, const SceneObject& object, std::string type)
        : paths(paths), object(object), type(std::move(type)) {}
    SceneObject* resolve(const std::string& path) override { return paths.resolve(path); }
    std::string pathOf(const SceneObject& target) const override { return paths.pathOf(target); }
    std::filesystem::path assetsFolder() const override { return paths.assetsFolder(); }

    ReferenceResolver& paths;
    const SceneObject& object;
    std::string type;
};

// The complete set of keys an object entry may have. Builder::build refuses others, so a misspelt
// key is an error and not a setting that is quietly ignored. A new key must be added here as well
// as read there.
const std::set<std::string> ObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                          "rotation", "scale", "components", "children", "template"};

std::string textOf(const Json& j) {
    if (!j.is_string()) throw std::invalid_argument("expected a string, got " + jsonPreview(j));
    return j.get<std::string>();
}

bool switchOf(const Json& j) {
    if (!j.is_boolean()) throw std::invalid_argument("expected true or false, got " + jsonPreview(j));
    return j.get<bool>();
}

const Json& listOf(const Json& j) {
    // Returns the same list by reference, and Builder::key passes that reference on, so the loops
    // over components and children walk the parsed data in place without copying it.
    if (!j.is_array()) throw std::invalid_argument("expected a list, got " + jsonPreview(j));
    return j;
}

/// A UI event's listener as scene data writes it: {"target": path, "operation": "Type.Operation"}.
bool isListener(const Json& j) {
    // The "target" key is not required here, so that checkListeners can report a listener without
    // one. Another key beside the two makes the value ordinary data: {"operation": "Door.Open",
    // "delay": 1} is not taken for a listener.
    if (!j.is_object() || !j.contains("operation") || !j["operation"].is_string()) return false;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "operation" && it.key() != "target") return false;
    return true;
}

/// Depth of an object made under `parent` (1 for a root object).
int depthUnder(const Transform* parent) {
    // Counts the live parent chain and not the nesting of the file, so objects inside a template
    // instance are measured from where the instance stands. A parent that is itself a root object
    // gives 2.
    int depth = 1;
    for (const Transform* t = parent; t; t = t->parent())
        ++depth;
    return depth;
}

// Meant for error messages, so it must cope with malformed entries: a "name" that is not a string
// is passed over here and reported later by the code that reads it.
std::string nameOf(const Json& o) {
    if (o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
    if (o.contains("template") && o["template"].is_string()) return o["template"].get<std::string>();
    return "Object";
}

/// An object as messages name it: its path, worked out only when a message needs it.
struct Where {
    const Transform* parent = nullptr; ///< where the object is being made
    const Json* data = nullptr;        ///< its entry, until the object exists
    const SceneObject* object = nullptr;

    // Before the object exists, the path is put together from the parent and the entry: under
    // "Hud/Menu", an entry {"template": "Button"} is named "Hud/Menu/Button". Without an entry the
    // parent's path has to do, and for a root that is an empty text, which makes fail leave out
    // the object part.
    std::string path() const {
        if (object) return object->transform().path();
        if (!data) return parent ? parent->path() : "";
        return (parent ? parent->path() + "/" : "") + nameOf(*data);
    }
};

// Serves one scene file or one template instance. References from the whole tree gather in the
// builder during build, so resolveAll must be called after the last build call and while the
// resolver given to the constructor still exists.
class Builder {
public:
    Builder(JsonContent& content, Scene& scene, std::string file, ReferenceResolver& paths)
        : content_(content), scene_(scene), file_(std::move(file)), paths_(paths) {}

    [[noreturn]] void fail(const std::string& what, const Where& where) const {
        const std::string object = where.path();
        throw EngineError(file_ + (object.empty() ? "" : ": object '" + object + "'") + ": " + what);
    }

    template <class V> static V as(const Json& j) { return j.get<V>(); }

    /// The value of object key `name` read by `read`; its failure names the object and key.
    template <class Read> decltype(auto) key(const Json& o, const char* name, const Where& label, Read read) {
        try {
            return read(o[name]);
        } catch (const std::exception& e) {
            fail(std::string("field '") + name + "': " + e.what(), label);
        }
    }

    /// Builds one object (or template instance) with its descendants; no hooks run yet.
    SceneObject* build(const Json& o, Transform* parent) {
        if (!o.is_object())
            fail("an object entry must be a JSON object, got " + jsonPreview(o), Where{parent});
        Where label{parent, &o};
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!ObjectKeys.count(it.key())) fail("unknown key '" + it.key() + "'", label);
        if (depthUnder(parent) > JsonContent::MaxDepth)
            fail("objects nest deeper than " + std::to_string(JsonContent::MaxDepth) + " levels", label);

        SceneObject* obj = nullptr;
        if (o.contains("template")) {
            const std::string name = key(o, "template", label, textOf);
            if (o.contains("components") || o.contains("children"))
                fail("a template instance may override name, tag, layer, active and transform only", label);
            try {
                // The instance comes back with its own references already resolved, so the
                // overrides below, a new name included, cannot disturb paths written inside the
                // template. The error is wrapped with this object's label, so a fault deep in
                // nested templates shows the chain of files and objects that led to it.
                obj = content_.instantiate(name, scene_, parent);
            } catch (const std::exception& e) {
                fail("template '" + name + "': " + e.what(), label);
            }
            if (!obj) fail("the template '" + name + "' does not exist", label);
        } else {
            obj = scene_.createObject(o.contains("name") ? key(o, "name", label, textOf) : "Object", parent);
        }
        if (o.contains("name")) obj->name = key(o, "name", label, textOf);
        // From here on messages take the path of the live object instead of guessing it from the
        // entry. This follows the renaming, so the path has the final name.
        label.object = obj;
        if (o.contains("tag")) obj->tag = key(o, "tag", label, textOf);
        if (o.contains("layer"))
            obj->layer = static_cast<int>(
                key(o, "layer", label, [](const Json& j) { return jsonInteger(j, "a layer", 0, 31); }));
        if (o.contains("position")) obj->transform().setLocalPosition(key(o, "position", label, as<Vector3>));
        if (o.contains("rotation"))
            obj->transform().setLocalRotation(key(o, "rotation", label, as<Quaternion>));
        if (o.contains("scale")) obj->transform().setLocalScale(key(o, "scale", label, as<Vector3>));
        if (o.contains("components"))
            for (const Json& c : key(o, "components", label, listOf))
                addComponent(*obj, c, label);
        if (o.contains("children"))
            for (const Json& child : key(o, "children", label, listOf))
                build(child, &obj->transform());
        // Inactive objects are switched off once their subtree exists; creation hooks wait.
        if (o.contains("active") && !key(o, "active", label, switchOf)) obj->setActive(false);
        return obj;
    }

    /// Resolves every reference read so far; a dangling one names its object, component and field.
    void resolveAll() {
        for (ComponentReferences& refs : references_) {
            try {
                refs.resolveAll();
            } catch (const std::exception& e) {
                fail(refs.type + " " + e.what(), Where{nullptr, nullptr, &refs.object});
            }
        }
    }

private:
    void addComponent(SceneObject& obj, const Json& c, const Where& label) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail("a component entry needs a \"type\", got " + jsonPreview(c), label);
        const std::string type = c["type"].get<std::string>();
        // The type is looked up before the component is created, so an unknown name fails with a
        // clear message and adds nothing to the object.
        const TypeInfo* info = ComponentRegistry::instance().find(type);
        if (!info) fail("unknown component type '" + type + "'", label);
        Component* comp = obj.addComponentDeferred(type);
        ComponentReferences& refs = references_.emplace_back(paths_, obj, type);
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            // "enabled" is the switch of a Behaviour unless the type declares a field of that
            // name; then the declared field wins and is read like the others below.
            if (it.key() == "enabled" && !info->field("enabled")) {
                auto* b = dynamic_cast<Behaviour*>(comp);
                if (!b || !it.value().is_boolean())
                    fail(type + " field 'enabled': a true/false switch of behaviours", label);
                b->setEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* field = info->field(it.key());
            if (!field) fail("unknown field '" + it.key() + "' of " + type, label);
            try {
                // Both steps see the same JSON value: the field's reader stores it in the
                // component, then the listener check looks at its raw form. Errors from either get
                // the component type and field name here.
                field->read(*comp, it.value(), refs);
                checkListeners(it.value(), it.key(), refs);
            } catch (const std::exception& e) {
                fail(type + " field '" + it.key() + "': " + e.what(), label);
            }
        }
    }

    /// A listener must call an operation that exists, on a target that has its component, so
    /// that a bad binding is refused at load instead of failing at click time.
    static void checkListeners(const Json& value, const std::string& field, ComponentReferences& refs) {
        if (value.is_array()) {
            for (const Json& e : value)
                checkListeners(e, field, refs);
            return;
        }
        if (!isListener(value)) return;
        const std::string op = value["operation"].get<std::string>();
        // The split is at the first dot: "Door.Open" gives type "Door" and operation "Open".
        // Without a dot the whole text is the type and the operation name is empty.
        const size_t dot = op.find('.');
        const std::string typeName = op.substr(0, dot),
                          name = dot == std::string::npos ? "" : op.substr(dot + 1);
        const TypeInfo* target = ComponentRegistry::instance().find(typeName);
        if (!target)
            throw std::invalid_argument("operation '" + op + "': unknown component type '" + typeName + "'");
        if (!target->operations.count(name))
            throw std::invalid_argument("operation '" + op + "': " + typeName + " has no operation '" + name +
                                        "'");
        if (!value.contains("target") || !value["target"].is_string())
            throw std::invalid_argument("operation '" + op + "' has no target object");
        const std::string path = value["target"].get<std::string>();
        // The target may not be built yet, so its check waits for resolveAll. The strings are
        // captured by value because the locals are gone by then, while refs is captured by
        // reference and must not move. That is why references_ is a list: growing a vector would
        // relocate its entries.
        refs.defer(field, [&refs, path, op, typeName] {
            if (!refs.resolve(path)->getComponent(typeName))
                throw EngineError("the target '" + path + "' of '" + op + "' has no " + typeName +
                                  " component");
        });
    }

    JsonContent& content_;
    Scene& scene_;
    std::string file_;
    ReferenceResolver& paths_;
    std::list<ComponentReferences> references_; // stable addresses; empty costs nothing
};

/// A resolver whose template root is known only once the template is built.
struct TemplateResolver : ReferenceResolver {
    Scene& scene;
    SceneObject* base = nullptr;
    explicit TemplateResolver(Scene& s) : scene(s) {}
    // A PathResolver is made afresh for each call, so it picks up the base of that moment. While
    // base is null, paths are searched from the scene's root objects.
    SceneObject* resolve(const std::string& path) override { return PathResolver(scene, base).resolve(path); }
    std::filesystem::path assetsFolder() const override { return scene.engine().folders().assets; }
};

/// Undoes a failed build: destroys every object made since the scene had `before` objects
/// whose parent is older (the tops of what was made, root objects or not).
void destroyMadeSince(Scene& scene, size_t before) {
    std::set<const SceneObject*> made;
    for (size_t i = before; i < scene.objects().size(); ++i)
        made.insert(scene.objects()[i].get());
    std::vector<SceneObject*> tops;
    for (size_t i = before; i < scene.objects().size(); ++i) {
        const Transform* parent = scene.objects()[i]->transform().parent();
        if (!parent || !made.count(&parent->sceneObject())) tops.push_back(scene.objects()[i].get());
    }
    for (SceneObject* o : tops)
        scene.destroyNow(*o);
}

/// The message of a failed build of `file`, starting with the file's name.
std::string inFile(const std::string& file, const std::exception& e) {
    const std::string msg = e.what();
    return msg.rfind(file, 0) == 0 ? msg : file + ": " + msg;
}
} // namespace

JsonContent::JsonContent(fs::path assetsRoot) : root_(std::move(assetsRoot)) {}

std::vector<SceneEntry> JsonContent::buildOrder() {
    const fs::path file = root_ / "scenes" / "build.json";
    // A missing file means an empty build order, whereas a file of the wrong shape is an error.
    if (!fs::exists(file)) return {};
    const Json data = readJsonFile(file);
    std::vector<SceneEntry> order;
    if (!data.is_object() || !data.contains("scenes") || !data["scenes"].is_array())
        throw EngineError(file.string() + ": expected {\"scenes\": [...]}");
    for (const Json& s : data["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s.contains("path") || !s["name"].is_string() ||
            !s["path"].is_string())
            throw EngineError(file.string() + ": each scene needs a \"name\" and a \"path\" string, got " +
                              jsonPreview(s));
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
    if (data.contains("settings") && !data["settings"].is_object())
        throw EngineError(fileName + ": field 'settings': expected an object, got " +
                          jsonPreview(data["settings"]));
    PathResolver resolver(scene, nullptr);
    Builder builder(*this, scene, fileName, resolver);
    std::vector<SceneObject*> roots;
    // The scene may already hold objects, so the count taken here marks where this build begins
    // and what a failure has to undo.
    const size_t before = scene.objectCount();
    try {
        for (const Json& o : data["objects"])
            roots.push_back(builder.build(o, nullptr));
        builder.resolveAll();
    } catch (const std::exception& e) {
        // Nothing half built stays in the scene.
        destroyMadeSince(scene, before);
        throw EngineError(inFile(fileName, e));
    }
    // Assigned after the build has succeeded, so a failed one leaves the scene's previous settings
    // in place.
    if (data.contains("settings")) scene.settings = data["settings"];
    // Hooks start once all roots are built and their references resolved, so a hook can reach
    // objects that come later in the file.
    if (awaken)
        for (SceneObject* r : roots)
            scene.awaken(*r);
}

fs::path JsonContent::templatePath(const std::string& name) const {
    return root_ / "templates" / (name + ".json");
}

bool JsonContent::hasTemplate(const std::string& name) {
    // Resource names are names inside the templates folder, never paths out of it.
    if (name.empty() || name.find("..") != std::string::npos || fs::path(name).has_root_path() ||
        name.find('\0') != std::string::npos)
        return false;
    // A template that was read once stays known from the cache. No entry is dropped during the
    // life of this object, so later changes to the file are not seen.
    return templates_.count(name) || fs::exists(templatePath(name));
}

const JsonContent::Template& JsonContent::templateData(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    const fs::path file = templatePath(name);
    // The right side is evaluated first, so a file that fails to read leaves no empty entry in the
    // cache. Map entries keep their address, so the returned reference stays valid while nested
    // templates add more.
    return templates_[name] = Template{readJsonFile(file), file.string()};
}

// Gives nullptr for an unknown name and throws when a known template fails to build. The new
// objects are not awakened here; that is left to the caller.
SceneObject* JsonContent::instantiate(const std::string& name, Scene& scene, Transform* parent) {
    if (!hasTemplate(name)) return nullptr;
    const Template& t = templateData(name);
    const Json& data = t.data;
    const std::string& file = t.file;
    // A template that contains itself, directly or through others, would never end.
    const auto self = std::find(instantiating_.begin(), instantiating_.end(), name);
    if (self != instantiating_.end()) {
        std::string chain;
        for (auto it = self; it != instantiating_.end(); ++it)
            chain += *it + " -> ";
        throw EngineError(file + ": the template '" + name + "' instantiates itself (" + chain + name + ")");
    }
    instantiating_.push_back(name);
    // Takes the name off the stack on return and on an exception alike. A name left behind would
    // make the next use of this template look like a loop.
    struct Pop {
        std::vector<std::string>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{instantiating_};

    TemplateResolver resolver(scene);
    Builder builder(*this, scene, file, resolver);
    SceneObject* root = nullptr;
    const size_t before = scene.objectCount();
    try {
        root = builder.build(data, parent);
        // The name and the base must both be set before resolveAll, since paths inside the
        // template may start with the root's name and are searched from that root.
        if (!data.contains("name")) root->name = name;
        resolver.base = root;
        builder.resolveAll();
    } catch (const std::exception& e) {
        destroyMadeSince(scene, before);
        throw EngineError(inFile(file, e));
    }
    return root;
}

std::vector<std::string> JsonContent::validateAll(Engine& scratch) {
    std::vector<std::string> errors;
    try {
        const fs::path file = root_ / "scenes" / "build.json";
        // Checked here because buildOrder treats a missing file as an empty list, which would give
        // a less exact message.
        if (!fs::exists(file))
            throw EngineError(file.string() + ": cannot be read (no build order of scenes)");
        const std::vector<SceneEntry> order = buildOrder();
        if (order.empty()) throw EngineError(file.string() + ": the build order lists no scenes");
        for (const SceneEntry& entry : order) {
            Scene scene(scratch, entry.name, -1);
            // Errors are caught per scene, so one bad scene does not hide the faults of the next.
            // Each scene gets a Scene of its own and is built without awakening.
            try {
                const fs::path sceneFile = root_ / entry.path;
                buildScene(readJsonFile(sceneFile), sceneFile.string(), scene, false);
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
        // Turns a file back into the name that instantiate expects: "Ui/Button.json" below the
        // folder becomes "Ui/Button", with forward slashes on every platform.
        std::string name = fs::relative(entry.path(), dir).replace_extension().generic_string();
        // A new scene per template keeps references that fall back to the scene from finding
        // objects left by another template.
        Scene scene(scratch, "validation", -1);
        try {
            instantiate(name, scene, nullptr);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

// Uses the same keys that Builder::build reads. Template instances are written out as ordinary
// objects with their components and children, with no mention of the template. Numbers keep their
// full precision here; dumpScene does the rounding.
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
    // Writing a field turns an object into a path, not the reverse, so a request to resolve one is
    // treated as an error.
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
        // The key is written for a switched-off behaviour alone; when it is absent, loading leaves
        // the switch as the component was created.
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

namespace {
// Rounds by printing and parsing back: 0.30000000000000004 becomes 0.3, and 1234567.8 becomes
// 1234570, since the digits count from the first significant one. Integers are left alone. The
// comparison with 0.0 also holds for negative zero, which is replaced by plain zero.
void fixDigits(Json& j) {
    if (j.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", DumpDigits, j.get<double>());
        const double fixed = std::strtod(text, nullptr);
        j = fixed == 0.0 ? 0.0 : fixed;
    } else if (j.is_structured()) {
        for (Json& item : j)
            fixDigits(item);
    }
}
} // namespace

Json dumpScene(const Scene& scene) {
    Json s;
    s["name"] = scene.name();
    s["buildIndex"] = scene.buildIndex();
    if (!scene.settings.empty()) s["settings"] = scene.settings;
    Json objects = Json::array();
    for (const SceneObject* root : scene.rootObjects())
        objects.push_back(dumpObject(*root));
    s["objects"] = std::move(objects);
    // Runs once over the finished tree, so the settings are rounded along with the objects.
    fixDigits(s);
    return s;
}

} // namespace engine
