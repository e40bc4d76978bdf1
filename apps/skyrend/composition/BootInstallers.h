#pragma once
// The boot's bindings. BootServicesInstaller (project context) binds what the boot loader uses beyond the
// project's services: the backend adapter, the account, telemetry and notification least forms, plain web
// requests, the per-process boot state and the matcher (a least form that restores nothing while the
// matchmaking service is not composed). The arena cache it reads comes from the client-service installer,
// the message box from the application-state installer.
// BootLoaderInstaller (boot scene) binds the boot loader, non-lazy, then the scene's boot view (the
// "BootView" layout on a canvas of the scene, built when the scene's container is).

#include <string>

#include "app/boot/BootServices.h"
#include "app/boot/BootView.h"
#include "foundation/di/Installers.h"

namespace skyrend::app {

// Nothing to restore: no matchmaking service is composed yet.
class IdleBootMatcher final : public IBootMatcher {
public:
    online::MatcherState CurrentState() const override { return online::MatcherState::Idle; }
    void RestorePreviousTicket() override {}
    void RestorePreviousServer() override {}
    void StartMatching(std::int32_t) override {}
};

// This device's id as the backend and the presence records carry it, from the build's environment and the
// test-account settings the container holds.
std::string ProjectDeviceID(zarvo::IContainer& container);

class BootServicesInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

class BootLoaderInstaller : public zarvo::MonoInstaller {
public:
    // The boot scene's view; when none is set, the installer builds it from the run's layouts.
    BootView* View = nullptr;
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::app
