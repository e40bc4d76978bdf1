#pragma once
// The console's command buttons and the panel they sit in. A scripter declares each button once, in the
// order the console lists them: its label (the name of the operation, also the key of a favourite in the
// user-settings file), its category and the operation itself. Sub-menus (the frame-rate panel) open in the
// console's sub-menu area.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hud/menu/IDisplayable.h"

namespace engine {
class Transform;
}

namespace skyrend::devtools {

class DebugMenuItem;

using DebugScriptHandler = std::function<void()>;

struct DebugScript {
    std::string Name;
    std::string Category;
    DebugScriptHandler Handler;
};

// A panel the console can show in its sub-menu area.
class IDebugMenu : public hud::IDisplayable {
public:
    virtual std::string MenuItemName() const = 0;
    // A popup opens over the open sub-menu instead of replacing it.
    virtual bool Popup() const = 0;
    virtual void Configure(engine::Transform* panelParent, engine::Transform* canvasParent) = 0;
};

class IDebugView : public hud::IDisplayable {
public:
    static constexpr std::string_view AllCategory = "All";
    static constexpr std::string_view FavoritesCategory = "Favorites";

    // Raised by the quit button.
    std::function<void()> QuitButtonPressed;

    virtual void AddMenuItem(const std::string& name, const std::string& category, bool isFavorite,
                             DebugMenuItem& item) = 0;
    virtual void ShowMenu(IDebugMenu& menu) = 0;
    virtual void HideMenu() = 0;
    virtual bool Accessible() const = 0;
    virtual void SetAccessible(bool accessible) = 0;
    virtual void SetCategory(std::string_view category) = 0;
    virtual void SetFavorite(DebugMenuItem& item, bool isFavorite) = 0;
};

class DebugScripter {
public:
    virtual ~DebugScripter() = default;

    const std::vector<DebugScript>& Scripts() const { return _scripts; }
    // Shows `menu` in the console's sub-menu area; nothing without a view.
    void OpenMenu(IDebugMenu& menu);

    std::shared_ptr<IDebugView> View;

protected:
    // Declares a button; the console lists them in the order declared.
    void Button(std::string name, std::string category, DebugScriptHandler handler) {
        _scripts.push_back({std::move(name), std::move(category), std::move(handler)});
    }

private:
    std::vector<DebugScript> _scripts;
};

}  // namespace skyrend::devtools
