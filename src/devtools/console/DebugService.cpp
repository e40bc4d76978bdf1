/*
 * Ties the scripter's commands to pooled buttons in the view and controls who may open the
 * console. Initialize wires the callbacks and fills the view once; ValidateAccess then decides
 * access, and until it grants it neither Tick nor Display can show anything. Favourites live in
 * the user settings by label, and a toggle updates settings, button and view together.
 */
#include "devtools/console/DebugService.h"

#include <algorithm>

#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "devtools/console/DebugMenuItem.h"
#include "devtools/console/DebugScripter.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::devtools {

DebugService::DebugService(std::shared_ptr<data::PlayerCache> playerCache, bool developmentBuild)
    : _playerCache(std::move(playerCache)), _developmentBuild(developmentBuild) {}

void DebugService::Initialize() {
    if (!_playerCache && Logger) Logger->LogError("_playerCache is not injected!");
    if (View) {
        // Starts hidden, in line with the service's own state before access is granted.
        View->Display(false);
        View->QuitButtonPressed = [this] { OnQuitButtonPressed(); };
    } else if (Logger) {
        Logger->LogError("view reference not injected!");
    }
    if (!MenuItemFactory && Logger) Logger->LogError("Menu item factory reference not injected!");
    if (!APIService && Logger) Logger->LogError("APIService not injected!");
    // Missing parts above are only logged, but without a scripter there are no buttons to make.
    if (!Scripter) return;

    bool anyFavorite = false;
    for (const DebugScript& script : Scripter->Scripts()) {
        if (!MenuItemFactory || !View) continue;
        DebugMenuItem* item = MenuItemFactory->Spawn();
        if (item == nullptr) continue;
        // Copies the handler, so the button does not depend on the script list. The open sub-menu
        // is hidden first; in the other order a command that opens a sub-menu would have it closed
        // at once.
        item->MenuItemPressed = [this, handler = script.Handler](DebugMenuItem&) {
            if (View) View->HideMenu();
            if (handler) handler();
        };
        item->RightClickPressed = [this](DebugMenuItem& pressed) { ToggleFavorite(pressed); };
        const std::vector<std::string>* favorites =
            UserSettingsData ? &UserSettingsData->FavoritedCheats : nullptr;
        // Matches on the exact label, so a renamed command no longer finds its saved favourite.
        const bool favorite = favorites != nullptr && std::find(favorites->begin(), favorites->end(),
                                                                script.Name) != favorites->end();
        anyFavorite = anyFavorite || favorite;
        View->AddMenuItem(script.Name, script.Category, favorite, *item);
    }
    // Opens on the favourites only if a listed button is one. A saved label without a button does
    // not count, which avoids starting on an empty category.
    if (View) View->SetCategory(anyFavorite ? IDebugView::FavoritesCategory : IDebugView::AllCategory);
}

void DebugService::ValidateAccess() {
    const std::shared_ptr<data::UserData> user = _playerCache ? _playerCache->UserData : nullptr;
    const bool admin = user && user->Profile && user->Profile->IsAdmin;
    // Either ground is enough: a development build grants access even with no user loaded.
    _accessible = admin || _developmentBuild;
    if (View) View->SetAccessible(_accessible);
}

bool DebugService::KeyPressed() const {
    // A handler set here replaces the real keyboard entirely, even when it returns false.
    if (BackQuotePressed) return BackQuotePressed();
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    return input != nullptr && input->GetKeyDown(engine::KeyCode::BackQuote);
}

void DebugService::Tick() {
    if (_accessible && KeyPressed()) Display(!_visible);
}

void DebugService::Display(bool show) {
    // Access overrides the request: Display(true) without it stores false, so the next permitted
    // key press opens the console instead of closing it.
    _visible = show && _accessible;
    // Compares with the view's own state, so a repeated request does not display or hide it again.
    if (View && View->Visible() != _visible) View->Display(_visible);
}

void DebugService::ToggleFavorite(DebugMenuItem& item) {
    if (!UserSettingsData) return;
    std::vector<std::string>& favorites = UserSettingsData->FavoritedCheats;
    const auto found = std::find(favorites.begin(), favorites.end(), item.Name());
    // Decided before the list changes, since push_back and erase can invalidate the iterator.
    const bool favorite = found == favorites.end();
    if (favorite) {
        favorites.push_back(item.Name());
    } else {
        favorites.erase(found);
    }
    item.SetFavorite(favorite);
    if (View) View->SetFavorite(item, favorite);
    // Saves at once, after the list has changed, so the choice does not wait for a later save.
    UserSettingsData->Save();
}

void DebugService::Dispose() {
    // The callback captures this, and the view may outlive the service through other holders, so
    // it is cleared before the pointer is let go.
    if (View) View->QuitButtonPressed = nullptr;
    View.reset();
    _playerCache.reset();
}

}  // namespace skyrend::devtools
