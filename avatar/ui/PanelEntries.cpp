/*
 * Makes and removes the entries of the picker panels. A caller empties a panel with Clear and then
 * fills it through Add or AddTitle, which instantiate templates as children of the panel.
 */
#include "avatar/ui/PanelEntries.h"

#include "avatar/core/ZELUtils.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

#include <vector>

namespace avatar {

void PanelEntries::Clear(engine::SceneObject& panel) {
    // The children are copied to a list first, so destroying them cannot disturb the list being
    // walked.
    std::vector<engine::SceneObject*> children;
    for (engine::Transform* c : panel.transform().children())
        children.push_back(&c->sceneObject());
    for (engine::SceneObject* c : children)
        ZELUtils::DestroySceneObject(c);
}

engine::SceneObject& PanelEntries::Add(engine::SceneObject& panel, const std::string& prefab) {
    engine::SceneObject* o = panel.engine().instantiate(prefab, panel.transform().position(),
                                                        panel.transform().rotation(), &panel.transform());
    // Resets the entry's own scale, so that it is sized by its parent's scale alone.
    o->transform().setLocalScale({1, 1, 1});
    return *o;
}

engine::SceneObject& PanelEntries::AddTitle(engine::SceneObject& panel, const std::string& labelPrefab,
                                            const std::string& text) {
    engine::SceneObject& title = Add(panel, labelPrefab);
    // A template without a text component still yields a title object, only with no text set.
    if (engine::Text* t = FirstText(title)) t->text = text;
    return title;
}

engine::Text* PanelEntries::FirstText(engine::SceneObject& o) {
    return o.getComponentInChildren<engine::Text>(true);
}

} // namespace avatar
