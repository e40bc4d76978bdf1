/*
 * Answers whether menus are open and announces each change once. Initialize records the starting
 * state of four watched menus, and every Look, run from Tick, compares the current state with the
 * record and raises MenuVisibilityEvent for the differences. IsMenuOpen and IsAnyMenuOpen read the
 * views directly and do not depend on that record.
 */
#include "hud/ingamemenu/MenuVisibilityController.h"

#include "engine/Object.h"

namespace skyrend::hud {

namespace {

class HiddenView final : public IDisplayable {
public:
    bool Visible() const override { return false; }
    void Display(bool) override {}
};

}  // namespace

// One shared object that lives until the program ends, so callers may keep its address.
const IDisplayable& MenuVisibilityController::NoDebugView() {
    static const HiddenView view;
    return view;
}

bool MenuVisibilityController::Shown(const IDisplayable* menu) {
    if (menu == nullptr) return false;
    // The scene may take a view down before this controller goes.
    const auto* object = dynamic_cast<const engine::Object*>(menu);
    // A view that is no engine object, such as HiddenView, fails the cast and counts as alive. For
    // a destroyed one the && stops before Visible is called.
    return (object == nullptr || object->IsAlive()) && menu->Visible();
}

void MenuVisibilityController::Initialize() {
    if (_watching) return;
    struct Check {
        MenuType type;
        bool present;
        const char* missing;
    };
    // The loop below indexes this table by _watched's size, so the two must change together.
    const Check checks[] = {
        {MenuType::Chat, Chat != nullptr, "ChatMenuController failed to be injected"},
        {MenuType::DebugService, DebugView != nullptr, "DebugMenu failed to be injected"},
        {MenuType::MessageBox, MessageBox != nullptr, "MessageBox failed to be injected"},
        {MenuType::NavigationBar, NavigationBar != nullptr, "NavigationBar failed to be injected"},
    };
    for (std::size_t i = 0; i < _watched.size(); ++i) {
        const Check& check = checks[i];
        if (!check.present && Logger) Logger->LogError(check.missing);
        // A menu already open at this point is stored as shown and raises no event until it
        // closes. A missing one is stored as not present, and Look skips it.
        _watched[i] = {check.type, check.present, check.present && IsMenuOpen(check.type)};
    }
    if (InGameMenuToggledSignal)
        InGameMenuToggledSignal->Register(this, &MenuVisibilityController::OnInGameMenuToggled);
    _watching = true;
}

void MenuVisibilityController::Dispose() {
    if (!_watching) return;
    _watching = false;
    if (InGameMenuToggledSignal)
        InGameMenuToggledSignal->UnRegister(this, &MenuVisibilityController::OnInGameMenuToggled);
}

void MenuVisibilityController::Tick() {
    Look();
}

void MenuVisibilityController::Look() {
    if (!_watching) return;
    for (Watched& menu : _watched) {
        if (!menu.Present) continue;
        const bool shown = IsMenuOpen(menu.Type);
        // Example: chat stored as false and now open raises {Chat, true} once, and the next look
        // finds them equal. A menu that opens and closes between two looks raises nothing.
        if (shown == menu.Shown) continue;
        // Noted before the raise, so a look that a handler starts does not announce it again.
        menu.Shown = shown;
        MenuVisibilityEvent.Raise(MenuVisibilityInfo{menu.Type, shown});
    }
}

bool MenuVisibilityController::IsAnyMenuOpen() const {
    // The navigation bar may be missing, as Shown handles null. The button row must be set, yet
    // its own visibility does not count as an open menu.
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
