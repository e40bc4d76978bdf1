#pragma once
// The scene bindings of the in-game menu: the button row, the pause panel, the chat input and the emoji
// picker as the scene made them, the controller over them (created with the scene), the visibility of
// the menus, and the injector that makes the scene create both controllers.

#include "foundation/di/Installers.h"

namespace skyrend::hud {

class InGameMenuView;
class NavigationBar;
class ChatMenuController;
class EmojiMenu;

// The scene's objects; any may be missing.
struct InGameMenuObjects {
    InGameMenuView* Row = nullptr;
    NavigationBar* PauseMenu = nullptr;
    ChatMenuController* Chat = nullptr;
    EmojiMenu* Emoji = nullptr;
};

class InGameMenuInstaller final : public zarvo::MonoInstaller {
public:
    InGameMenuObjects Objects;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
