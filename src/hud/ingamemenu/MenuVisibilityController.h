#pragma once
// Which of the menus that can cover a match is open: the message box, the debug view, the navigation bar,
// the chat and the in-game button row. Any menu counts as open only once all four of the debug view,
// message box, chat and button row are known; the row itself never counts (the in-game menu shows
// through the navigation bar).
//
// It also announces each show and hide of the chat, the debug view, the message box and the navigation
// bar on MenuVisibilityEvent. None of them raises an event of its own, so the controller looks at them
// once a frame and right after the in-game menu announces an opening or closing (which makes what that
// menu did known at once). Main thread.

#include <array>
#include <memory>

#include "app/boot/MessageBox.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITickable.h"
#include "hud/menu/IDisplayable.h"
#include "hud/state/HudSignals.h"
#include "input/MenuVisibility.h"

namespace skyrend::hud {

using input::MenuType;
using input::MenuVisibilityInfo;

class MenuVisibilityController final : public input::IMenuVisibility,
                                       public zarvo::IInitialize,
                                       public zarvo::IDisposable,
                                       public zarvo::ITickable {
public:
    // Scene objects (not owned; a destroyed one counts as hidden) and the message box; any may be
    // missing.
    const IDisplayable* DebugView = nullptr;
    std::shared_ptr<const app::MessageBox> MessageBox;
    const IDisplayable* NavigationBar = nullptr;
    const IDisplayable* Chat = nullptr;
    const IDisplayable* InGameMenu = nullptr;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<hud::InGameMenuToggledSignal> InGameMenuToggledSignal;

    // Logs each missing one of the chat, debug view, message box and navigation bar and starts watching
    // the others as they are now.
    void Initialize() override;
    void Dispose() override;
    // Raises the event for each watched menu shown or hidden since the last look, in the order chat,
    // debug view, message box, navigation bar.
    void Tick() override;

    bool IsAnyMenuOpen() const override;
    // False for None and for a menu that is missing.
    bool IsMenuOpen(MenuType type) const;

    // The debug view of a build without a developer console: never shown.
    static const IDisplayable& NoDebugView();

private:
    struct Watched {
        MenuType Type = MenuType::None;
        bool Present = false;
        bool Shown = false;
    };

    static bool Shown(const IDisplayable* menu);
    bool MessageBoxShown() const { return MessageBox && MessageBox->Current().has_value(); }
    void OnInGameMenuToggled(const bool&) { Look(); }
    void Look();

    std::array<Watched, 4> _watched{};
    bool _watching = false;
};

// The developer console's view, bound in the project context by the console's installer; it lives for the
// whole run.
struct DebugConsoleDisplay {
    const IDisplayable* View = nullptr;
};

}  // namespace skyrend::hud
