#pragma once
// The chat's services in the gameplay scene: what it sends and hears through the client service, the
// palette of its lines, the keyboard whose Return key opens it, and the match it reads (connected, public
// versus or not, the signed-in user, whether the gamepad drives the UI), and the project's history it
// leaves its lines in.

#include "foundation/di/IContainer.h"

namespace skyrend::hud {

class ChatMenuController;

struct ChatInstaller {
    static void InstallBindings(zarvo::IContainer& container, ChatMenuController& chat);
};

}  // namespace skyrend::hud
