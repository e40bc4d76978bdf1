#pragma once
// The installers of the project context, in the order the project-context resource lists them. The
// logger and the storage install before the settings: the API choice made while the settings install
// builds the user-settings record, which reads its file through both. Subsystems not built yet are bound
// in their least form (message box, application state).

#include <memory>
#include <string_view>

#include "app/content/GameSettings.h"
#include "app/content/TestSettingsRecords.h"
#include "data/caches/ApplicationSignals.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/di/Installers.h"
#include "input/InputDevice.h"
#include "netcode/service/VireoServiceInstaller.h"
#include "skyrend/composition/Composition.h"

namespace skyrend::app {

// The crash-reporting sink (none yet: a logger that drops) and the engine logger, made on first use
// from the log settings bound at that moment.
class LoggerInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

// The player cache, file storage, the remote cache, the squad service with its production neighbours
// and the account-side and squad chat signals.
class StorageInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

// The build settings and their API and log settings, the designer assets, the user settings and their
// signals, then the API bindings. Without the build settings resource the settings are bound flagged
// invalid and the developer box is shown, so that the boot can refuse to start instead of the
// composition throwing.
class SettingsInstaller : public zarvo::MonoInstaller {
public:
    static constexpr std::string_view BuildSettingsPath = "Settings/BuildSettings";
    // The login tokens' store in the application data folder.
    static constexpr const char* CredentialStoreFileName = "Credentials.json";
    static constexpr std::string_view InvalidSettingsTitle = "Build settings missing";
    static constexpr std::string_view InvalidSettingsText =
        "Create build settings via Zarvo->Build->Modify Build Settings. Then publish your changes!";

    // Designer assets; the game settings and the input settings are read from "Settings/GameSettings" and
    // "Settings/InputDeviceSettings" when not set.
    std::shared_ptr<GameSettings> GameSettingsAsset;
    std::shared_ptr<input::InputDeviceSettings> InputDeviceSettingsAsset;
    std::shared_ptr<TestAccountSettings> TestAccountSettingsAsset = std::make_shared<TestAccountSettings>();

    void InstallBindings(zarvo::IContainer& container) override;
};

// Run by the settings installer. The offline API service is chosen once, here, when the build is a
// demo or the player switched the offline setting on.
struct APIInstaller {
    static void InstallBindings(zarvo::IContainer& container);
};

class ApplicationService;

// The application's lifecycle signals (reload and pause), the reachability verifier, the message box and
// the lifecycle service (app/lifecycle/ApplicationService.h), made when the project is composed.
class ApplicationStateInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
    // The engine's pause and resume (the application suspended or its window minimised, and back) reach
    // the lifecycle service, which fires the bound ApplicationPausedSignal.
    void OnApplicationPause(bool paused) override;

private:
    std::weak_ptr<ApplicationService> _service;
};

// The content chain: resource cache, resource service and the bundle service.
class ContentInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

// The menu and frame-rate signals; the two overlap in two signals.
class SignalInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};
class SignalsInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

// The referenced object context as a single instance; a missing one throws when installing.
class GameObjectContextInstaller : public zarvo::MonoInstaller {
public:
    zarvo::GameObjectContext* Context = nullptr;  // designer-set
    void InstallBindings(zarvo::IContainer& container) override;
};

// The netcode service's bindings with the project's netcode settings (resource "Netcode/VireoSettings",
// left unset when it does not read) and the game server's entity templates: the client can only make
// what the server spawns when both tables are filled in the same order.
class NetcodeServiceInstaller final : public vireo::VireoServiceInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

// The in-process match on the clocks a test steps, installed after the netcode and client installers: the
// network clock is bound for the netcode service and its game client, and the loopback service makes each
// room on the room clock.
class MatchClocksInstaller final : public zarvo::MonoInstaller {
public:
    MatchClocks Clocks;

    void InstallBindings(zarvo::IContainer& container) override;
};

// The developer console (src/devtools): its service, view, buttons and scripter.
class DebugMenuInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};
// The signed-in-elsewhere guard, made when the project container is built and kept for the run.
class SelfOnlineInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::app
