#pragma once

#include "engine/core/Content.h"
#include "engine/core/Json.h"

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Scene;
class SceneObject;

/// Scenes and templates as JSON data files under an assets folder:
///   scenes/build.json        the build order: {"scenes": [{"name": ..., "path": "scenes/x.json"}]}
///   scenes/<x>.json          {"name": ..., "settings": {...}, "objects": [object...]}
///   templates/<name>.json    one object: the template's root
/// An object is {"name", "tag", "layer", "active", "position", "rotation", "scale",
/// "components": [{"type": "TypeName", "enabled": bool, field: value...}], "children": [object...]}, or
/// {"template": "Resource Name", ...overrides of name/tag/layer/active/position/rotation/scale}.
/// A field value {"target": path, "operation": "Type.Operation"} (or a list of them) is a UI
/// event's listener: the type must have that operation and the target object that component.
/// Objects nest at most MaxDepth levels (template instances count where they stand), a template
/// may not instantiate itself, and JSON values nest at most MaxJsonDepth levels.
/// References are paths: from the scene's root objects in a scene, from the template's root
/// in a template ("" or "." is the root itself; paths that do not start inside the template
/// fall back to the scene).
class JsonContent : public ContentSource {
public:
    static constexpr int MaxDepth = 128;
    static constexpr int MaxJsonDepth = 512;

    explicit JsonContent(std::filesystem::path assetsRoot);

    std::vector<SceneEntry> buildOrder() override;
    void loadScene(const std::string& path, Scene& scene) override;
    bool hasTemplate(const std::string& name) override;
    SceneObject* instantiate(const std::string& name, Scene& scene, Transform* parent) override;

    /// Builds the objects of parsed scene data into `scene` (used for files and by tests);
    /// without `awaken` no creation hook runs (for validation). A failure throws EngineError
    /// naming the file, the object and the field, and leaves nothing of the data in the scene.
    void buildScene(const Json& data, const std::string& fileName, Scene& scene, bool awaken = true);
    /// Checks every scene of the build order and every template: parse, types, fields,
    /// references. Returns the error messages (empty when all load).
    std::vector<std::string> validateAll(class Engine& scratch);
    /// Checks every template file under templates/.
    std::vector<std::string> validateTemplates(class Engine& scratch);

    const std::filesystem::path& root() const { return root_; }

private:
    struct Template {
        Json data;
        std::string file;
    };
    const Template& templateData(const std::string& name);
    std::filesystem::path templatePath(const std::string& name) const;

    std::filesystem::path root_;
    std::map<std::string, Template> templates_;
    std::vector<std::string> instantiating_; ///< templates being built, outermost first
};

/// Parses JSON text of `fileName`; throws EngineError naming the file when it does not parse or
/// nests deeper than JsonContent::MaxJsonDepth.
Json parseJson(const std::string& text, const std::string& fileName);
/// Reads a whole JSON file; throws EngineError naming the file on a read or parse failure.
Json readJsonFile(const std::filesystem::path& file);

/// The live scene as data: objects, tags, transforms, components and their fields. Fractional
/// numbers are written with DumpDigits significant digits and no negative zero, so that a run
/// gives the same text wherever the last bits of its arithmetic differ, and the text reads back
/// as the same scene.
Json dumpScene(const Scene& scene);
inline constexpr int DumpDigits = 6;
/// One object and its descendants as data.
Json dumpObject(const SceneObject& object);

} // namespace engine
