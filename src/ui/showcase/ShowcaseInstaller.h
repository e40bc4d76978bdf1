#pragma once
// The menus' pictures, models and links for the whole run: the items' static data (MenuItemServices as
// IMenuItems, over the data service and the badge and category atlases; their pictures come from the visual
// data catalogue itself), the menu pilots (the match's own pilot rigs) and their weapon models (the match's
// own weapon drawings), the run's pending deep link, its strict parser, and the links' dispatch over the
// backend, the squad and the game connection (the menus wire its screen jumps, partner pop-up and toasts).

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class ShowcaseInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
