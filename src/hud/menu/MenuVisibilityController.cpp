/*
 * Answers from the current state of the menus on each call and stores nothing, so no change
 * notification is needed.
 */
#include "hud/menu/MenuVisibilityController.h"

namespace skyrend::hud {

bool MenuVisibilityController::IsAnyMenuOpen() const {
    // NavigationBar is not required here; a missing one just counts as closed. A visible
    // InGameMenu alone still gives false.
    if (DebugView == nullptr || !MessageBox || Chat == nullptr || InGameMenu == nullptr) return false;
    return Shown(DebugView) || MessageBoxShown() || Shown(Chat) || Shown(NavigationBar);
}

bool MenuVisibilityController::IsMenuOpen(MenuType type) const {
    switch (type) {
        case MenuType::MessageBox:
            return MessageBoxShown();
        case MenuType::DebugService:
            return Shown(DebugView);
        case MenuType::NavigationBar:
            return Shown(NavigationBar);
        case MenuType::Chat:
            return Shown(Chat);
        case MenuType::InGameMenu:
            return Shown(InGameMenu);
        case MenuType::None:
            break;
    }
    return false;
}

}  // namespace skyrend::hud
