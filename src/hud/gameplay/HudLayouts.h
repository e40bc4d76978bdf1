#pragma once
// The layouts the HUD is built from (content/Ui/Hud*.json): the project's UiLayouts when the project has one
// (its registry holds the HUD's components beside the menus'), else a set of the HUD's own with the engine's
// and the HUD's components, the shipped typeface and the term catalogue. It also keeps the templates of the
// HUD's pooled rows, whose copies are their row layouts built onto each copy's own object.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Prefab.h"

namespace skyrend::ui {
class UiLayouts;
}

namespace skyrend::hud {

class HudLayouts {
public:
    // The project's layouts when the project is up and has bound them, else a set of the HUD's own.
    static std::shared_ptr<HudLayouts> Make();
    // A set of the HUD's own, reading the shipped table, skin and layouts from now on.
    static std::shared_ptr<HudLayouts> Own();

    explicit HudLayouts(std::shared_ptr<ui::UiLayouts> layouts);
    HudLayouts(const HudLayouts&) = delete;
    HudLayouts& operator=(const HudLayouts&) = delete;

    ui::UiLayouts& Layouts() const { return *_layouts; }

    // Builds the layout's nodes under `root`, for which the layout's root stands (the HUD's canvas keeps its
    // own rect and components); false (logged by the layouts) when the layout cannot be read.
    bool BuildOnto(std::string_view layout, engine::GameObject& root) const;
    // Builds the layout under `parent`; nullptr (logged) when it cannot be read.
    engine::GameObject* Instantiate(std::string_view layout, engine::Transform& parent) const;
    // The template of a pool's row: each copy, named after `name`, is `layout` built onto it (its root's rect
    // and components on the copy). It lives as long as this.
    const engine::Prefab& RowTemplate(std::string_view layout, std::string_view name);

private:
    std::shared_ptr<ui::UiLayouts> _layouts;
    std::map<std::string, std::unique_ptr<engine::Prefab>, std::less<>> _rows;
};

// A row template over a set of the HUD's own layouts read for each copy: for pools made without a HUD.
engine::Prefab OwnRowTemplate(std::string layout, std::string name);

// A layout's parts, declared once on its root: the layout names each part's node, the registry links the
// parts, and the builder takes them from the root. `Parts` is a plain record of pointers.
template <class Parts>
class LayoutParts final : public engine::MonoBehaviour, public Parts {};

// The parts the layout declared on `root`; false (and `made` as it was) when it declared none.
template <class Parts>
bool TakeParts(const engine::GameObject& root, Parts& made) {
    const auto* parts = root.GetComponent<LayoutParts<Parts>>();
    if (parts == nullptr) return false;
    made = static_cast<const Parts&>(*parts);
    return true;
}

}  // namespace skyrend::hud
