#pragma once
// The console's controller, made once for the run: it fills the view with the scripter's command buttons
// (favourites from the user-settings record), opens and closes the view with the back-quote key, and grants
// access once per boot, to a profile with the admin flag or in a development build. Without access the
// console can only be hidden. This gate is the client's alone: the game server checks the sender's right
// for every command the buttons send.

#include <functional>
#include <memory>

#include "app/boot/BootServices.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/DevelopmentBuild.h"
#include "hud/menu/IDisplayable.h"

namespace skyrend::data {
class IAPIService;
class PlayerCache;
class UserSettingsData;
}  // namespace skyrend::data
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::devtools {

class DebugMenuItem;
class DebugMenuItemFactory;
class DebugScripter;
class IDebugView;

class DebugService final : public app::IDebugService,
                           public hud::IDisplayable,
                           public zarvo::IInitialize,
                           public zarvo::ITickable,
                           public zarvo::IDisposable {
public:
    explicit DebugService(std::shared_ptr<data::PlayerCache> playerCache,
                          bool developmentBuild = zarvo::IsDevelopmentBuild);

    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<IDebugView> View;
    std::shared_ptr<data::IAPIService> APIService;
    std::shared_ptr<DebugMenuItemFactory> MenuItemFactory;
    std::shared_ptr<DebugScripter> Scripter;
    std::shared_ptr<data::UserSettingsData> UserSettingsData;
    // Whether the back-quote key went down this frame; the UI's keyboard when not set.
    std::function<bool()> BackQuotePressed;

    void Initialize() override;
    void ValidateAccess() override;
    void Tick() override;
    bool Visible() const override { return _visible; }
    void Display(bool show) override;
    void Dispose() override;

    bool Accessible() const { return _accessible; }

private:
    void OnQuitButtonPressed() { Display(false); }
    void ToggleFavorite(DebugMenuItem& item);
    bool KeyPressed() const;

    std::shared_ptr<data::PlayerCache> _playerCache;
    bool _developmentBuild;
    bool _visible = false;
    bool _accessible = false;
};

}  // namespace skyrend::devtools
