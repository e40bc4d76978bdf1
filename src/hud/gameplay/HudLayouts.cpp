/*
 * Turns named layouts into HUD objects, over either the project's shared layouts or a private set.
 * The source is settled when the object is made; later builds and row templates go through that
 * same shared pointer.
 */
#include "hud/gameplay/HudLayouts.h"

#include <utility>

#include "engine/text/TextLayout.h"
#include "foundation/di/ProjectContext.h"
#include "hud/gameplay/HudComponents.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::hud {

std::shared_ptr<HudLayouts> HudLayouts::Make() {
    // The container is asked only once the project is ready; a null binding falls through to Own.
    if (zarvo::ProjectContext::Ready())
        if (auto bound = zarvo::ProjectContext::ProjectContainer().Get<ui::UiLayouts>())
            return std::make_shared<HudLayouts>(std::move(bound));
    return Own();
}

std::shared_ptr<HudLayouts> HudLayouts::Own() {
    ui::UiBuildServices services;
    services.Fonts = [](std::string_view) { return engine::Font::Default(); };
    services.Localizer = &ui::UiCatalogueLocalizer();
    auto layouts = std::make_shared<ui::UiLayouts>(std::move(services));
    // Registered before the set is handed out, so its first build can already use HUD components.
    RegisterHudComponents(layouts->Registry());
    return std::make_shared<HudLayouts>(std::move(layouts));
}

HudLayouts::HudLayouts(std::shared_ptr<ui::UiLayouts> layouts) : _layouts(std::move(layouts)) {}

bool HudLayouts::BuildOnto(std::string_view layout, engine::GameObject& root) const {
    return _layouts->InstantiateOnto(layout, root, ui::UiRootRect::Keep);
}

engine::GameObject* HudLayouts::Instantiate(std::string_view layout, engine::Transform& parent) const {
    return _layouts->Instantiate(layout, parent);
}

// Templates are keyed by layout alone: a second call with the same layout and another name returns
// the first template, first name included. The map holds pointers, so a returned reference
// survives further insertions.
const engine::Prefab& HudLayouts::RowTemplate(std::string_view layout, std::string_view name) {
    auto& made = _rows[std::string(layout)];
    if (!made)
        made = std::make_unique<engine::Prefab>(
            std::string(name), [layouts = _layouts, layout = std::string(layout)](engine::GameObject& copy) {
                layouts->InstantiateOnto(layout, copy, ui::UiRootRect::Apply);
            });
    return *made;
}

engine::Prefab OwnRowTemplate(std::string layout, std::string name) {
    return engine::Prefab(std::move(name), [layout = std::move(layout)](engine::GameObject& copy) {
        HudLayouts::Own()->Layouts().InstantiateOnto(layout, copy, ui::UiRootRect::Apply);
    });
}

}  // namespace skyrend::hud
