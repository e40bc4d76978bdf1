#pragma once
// The notification channel and presence in the project: RTNService (through its installer) over the
// signed-in account, and the one PresenceService, which reports through the backend client with the
// client game service's server and match settings and the squad's size, and hears the game-server
// connection's end, the round state, the menus' screen, the pause, the name, the badge and the squad's
// events. The boot starts presence on online boots only; offline the account has no token, so the
// notification channel never connects.

#include "foundation/di/Installers.h"

namespace skyrend::app {

class NotificationsInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::app
