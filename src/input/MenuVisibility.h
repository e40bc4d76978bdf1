#pragma once
// Whether a menu covers the match, as the gameplay input and the camera ask it, and the event that
// announces each menu being shown or hidden. The HUD's menu visibility controller implements it.

#include <cstdint>

#include "netcode/messages/MulticastEvent.h"

namespace skyrend::input {

enum class MenuType : std::int32_t {
    None = 0,
    MessageBox = 1,
    DebugService = 2,
    NavigationBar = 3,
    Chat = 4,
    InGameMenu = 5
};

struct MenuVisibilityInfo {
    MenuType Type = MenuType::None;
    bool Visible = false;
};

using MenuVisibilityHandler = zarvo::Listener<MenuVisibilityInfo>;

class IMenuVisibility {
public:
    virtual ~IMenuVisibility() = default;
    // Message box, debug view, chat or navigation bar.
    virtual bool IsAnyMenuOpen() const = 0;

    // Raised after one menu is shown or hidden, with its kind and new visibility. Handlers are added
    // and removed by (owner, operation), also while it is being raised.
    vireo::MulticastEvent<MenuVisibilityInfo> MenuVisibilityEvent;
};

}  // namespace skyrend::input
