#pragma once

#include "engine/math/Quaternion.h"

#include <string>
#include <vector>

namespace engine {

class Scene;
class SceneObject;
class Transform;

/// One scene of the build order.
struct SceneEntry {
    std::string name;
    std::string path;
};

/// Where scenes and templates come from (data files, in the app). The engine asks it to build
/// a scene or a template's objects; a failure throws with a message naming file, object, field.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual std::vector<SceneEntry> buildOrder() = 0;
    /// Creates the objects of the scene file at `path` in `scene`.
    virtual void loadScene(const std::string& path, Scene& scene) = 0;
    /// True when a template of that resource name exists.
    virtual bool hasTemplate(const std::string& name) = 0;
    /// Creates the objects of the template in `scene`, under `parent`, and returns its root
    /// without running creation hooks (the engine places the root, then awakens it); nullptr
    /// when no template has that name.
    virtual SceneObject* instantiate(const std::string& name, Scene& scene, Transform* parent) = 0;
};

} // namespace engine
