#pragma once
// Which of the menus that can cover a match is open: the message box, the debug view, the navigation bar,
// the chat and the in-game button row. Any menu counts as open only once all four of the debug view,
// message box, chat and button row are known; the row itself never counts (the in-game menu shows
// through the navigation bar).

#include <memory>

#include "app/boot/MessageBox.h"
#include "hud/menu/IDisplayable.h"
#include "input/GameplayInputController.h"

namespace skyrend::hud {

enum class MenuType {
    None = 0,
    MessageBox = 1,
    DebugService = 2,
    NavigationBar = 3,
    Chat = 4,
    InGameMenu = 5
};

class MenuVisibilityController final : public input::IMenuVisibility {
public:
    // Scene objects (not owned) and the message box; any may be missing.
    const IDisplayable* DebugView = nullptr;
    std::shared_ptr<const app::MessageBox> MessageBox;
    const IDisplayable* NavigationBar = nullptr;
    const IDisplayable* Chat = nullptr;
    const IDisplayable* InGameMenu = nullptr;

    bool IsAnyMenuOpen() const override;
    // False for None and for a menu that is missing.
    bool IsMenuOpen(MenuType type) const;

private:
    static bool Shown(const IDisplayable* menu) { return menu != nullptr && menu->Visible(); }
    bool MessageBoxShown() const { return MessageBox && MessageBox->Current().has_value(); }
};

}  // namespace skyrend::hud
