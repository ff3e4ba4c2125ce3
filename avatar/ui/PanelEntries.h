#pragma once

#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace avatar {

/// What the picker panels share: entries made from templates under a panel, and the panel
/// emptied before it is filled again.
struct PanelEntries {
    /// Destroys every child of `panel` (at the end of the frame).
    static void Clear(engine::SceneObject& panel);
    /// A new object from the template `prefab`, made a child of `panel`.
    static engine::SceneObject& Add(engine::SceneObject& panel, const std::string& prefab);
    /// A title from `labelPrefab` under `panel`, its first text showing `text`.
    static engine::SceneObject& AddTitle(engine::SceneObject& panel, const std::string& labelPrefab,
                                         const std::string& text);
    /// The first text component of the object or its descendants, or nullptr.
    static engine::Text* FirstText(engine::SceneObject& o);
};

} // namespace avatar
