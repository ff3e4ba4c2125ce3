/*
 * Refills a panel with the choices for one shared colour when that colour's button is clicked. The
 * avatar, colour name, panel and table come from Setup or from scene data. OnClick passes the
 * avatar and colour name on to a ColorHandler on each button it creates, and those handlers change
 * the avatar later, on their own clicks.
 */
#include "avatar/ui/AvailableColorsHandler.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "avatar/ui/ColorHandler.h"
#include "avatar/ui/PanelEntries.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<AvailableColorsHandler>("AvailableColorsHandler")
                     .field("Avatar", &AvailableColorsHandler::Avatar)
                     .field("ColorPanel", &AvailableColorsHandler::ColorPanel)
                     .field("ColorButtonPrefab", &AvailableColorsHandler::ColorButtonPrefab)
                     .field("ColorName", &AvailableColorsHandler::ColorName)
                     .field("LabelPrefab", &AvailableColorsHandler::LabelPrefab)
                     .property<std::string>("Colors", &AvailableColorsHandler::ColorsName,
                                            &AvailableColorsHandler::SetColorsName)
                     .operation("OnClick", &AvailableColorsHandler::OnClick);
} // namespace

// Leaves ColorButtonPrefab and LabelPrefab alone; they must be set separately before OnClick uses
// them.
void AvailableColorsHandler::Setup(DynamicCharacterAvatar* avatar, const std::string& colorName,
                                   engine::SceneObject* colorPanel, SharedColorTablePtr colorTable) {
    Avatar = engine::Handle<DynamicCharacterAvatar>(avatar);
    ColorName = colorName;
    ColorPanel = engine::Handle<engine::SceneObject>(colorPanel);
    Colors = std::move(colorTable);
}

std::string AvailableColorsHandler::ColorsName() const {
    return Colors ? Colors->name : "";
}

// An empty name clears the table without a lookup. Other names go to the process-wide indexer
// directly, so an override given to ZELGlobalContext::SetIndexer has no effect here.
void AvailableColorsHandler::SetColorsName(std::string name) {
    Colors = name.empty() ? nullptr : ZELAssetIndexer::Instance().GetAsset<SharedColorTable>(name);
}

void AvailableColorsHandler::OnClick() {
    engine::SceneObject* panel = ColorPanel.get();
    if (!panel) return;
    // Entries from an earlier click, perhaps by another colour's handler on the same panel, must
    // go first or the lists would pile up.
    PanelEntries::Clear(*panel);
    PanelEntries::AddTitle(*panel, LabelPrefab, ColorName);

    engine::SceneObject& remover = PanelEntries::Add(*panel, ColorButtonPrefab);
    remover.requireComponent<ColorHandler>().SetupRemover(Avatar.get(), ColorName);
    if (auto* img = remover.getComponentInChildren<engine::Image>(true)) img->color = engine::Color::white();
    if (engine::Text* t = PanelEntries::FirstText(remover)) t->text = "<default>";

    // Without a table the panel still offers its title and the default button.
    if (!Colors) return;
    // Iterates by reference because each handler keeps the address of the element; a loop copy
    // would be gone after its pass. A table of 3 colours gives 4 buttons, counting the default
    // one.
    for (OverlayColorData& c : Colors->colors) {
        engine::SceneObject& button = PanelEntries::Add(*panel, ColorButtonPrefab);
        auto& handler = button.requireComponent<ColorHandler>();
        // Set explicitly, since the flag is a registered field that a prefab could carry switched
        // on.
        handler.IsRemover = false;
        handler.Avatar = Avatar;
        handler.ColorName = ColorName;
        // The table's own colour object, not a copy: the table keeps it alive.
        handler.ColorValue = OverlayColorDataPtr(Colors, &c);
        if (auto* img = button.getComponentInChildren<engine::Image>(true)) img->color = c.color();
    }
}

} // namespace avatar
