#pragma once
// The application's lifecycle: going to the background and back, a lost internet connection, a lost
// game-server connection and scene changes become the two project-wide signals (ApplicationPausedSignal,
// ApplicationReloadSignal) and the two fatal boxes whose one button restarts the application. Each frame it
// runs the callback dispatcher, the one road from worker threads to the main thread (a hand-over that
// throws is logged; the ones after it run on the next frame), and it plays the
// welcome voice-over when the menus open straight after the boot.
//
// - Pause: the UTC time is kept. Resume: after an absence of at least AppTimeOut seconds the application
//   reloads first; then, in both cases, ApplicationPausedSignal fires with the paused flag, so every listener
//   has reset before it hears of the resume.
// - A lost game-server connection with a cause (a localisation key) sends the local squad member back to
//   the main menu, logs the cause and shows the disconnect box; with a reload under way or a box already
//   showing it reloads at once instead. An empty cause (the client's own disconnect) does nothing.
// - An internet status of offline, error or mismatch shows the internet box, unless the record plays
//   offline or a match is connected.
// - Entering "Boot" or "Menus" ends the reload under way and checks the internet status again.
//
// Main thread only. Every part is optional: a missing one is left out of what needs it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "netcode/client/ConnectionStatus.h"
#include "netcode/service/IReachabilityVerifier.h"

namespace zarvo {
class CallbackDispatcher;
class IZarvoLog;
class ILocalization;
}  // namespace zarvo
namespace vireo {
class DisconnectedSignal;
class IBlockingMessage;
class ISceneLoader;
}  // namespace vireo
namespace skyrend::data {
class ApplicationPausedSignal;
class ApplicationReloadSignal;
class UserSettingsData;
}  // namespace skyrend::data

namespace skyrend::app {

class AudioEventLibrary;
class ISoundPlayer;

// The shipped welcome voice-over ("WelcomeVO") through the sound player, unplaced; nothing when either is
// missing or the event is not shipped.
void PlayWelcomeVoiceOver(const AudioEventLibrary* events, ISoundPlayer* player);
// The menus' welcome: the voice-over, or, without a sound device, the notice that the game plays silent.
struct MenusWelcome {
    const AudioEventLibrary* Events = nullptr;
    ISoundPlayer* Player = nullptr;
    bool Silent = false;
    vireo::IBlockingMessage* Notice = nullptr;
    const zarvo::ILocalization* Localization = nullptr;
};
void WelcomeToTheMenus(const MenusWelcome& welcome);

class IMessageBox;

class ApplicationService final : public zarvo::IInitialize,
                                 public zarvo::ITickable,
                                 public zarvo::IDisposable {
public:
    using UtcClock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr float DefaultAppTimeOut = 300.0f;

    struct Parts {
        std::shared_ptr<zarvo::IZarvoLog> Logger;
        std::shared_ptr<vireo::DisconnectedSignal> Disconnected;
        std::shared_ptr<IMessageBox> MessageBox;
        // Whether the message box shows a box now.
        std::function<bool()> MessageBoxShown;
        std::shared_ptr<zarvo::ILocalization> Localization;
        std::shared_ptr<vireo::ISceneLoader> SceneLoader;
        std::shared_ptr<data::ApplicationReloadSignal> Reload;
        std::shared_ptr<data::ApplicationPausedSignal> Paused;
        std::shared_ptr<zarvo::CallbackDispatcher> Dispatcher;
        std::shared_ptr<data::UserSettingsData> UserSettings;
        std::shared_ptr<vireo::IReachabilityVerifier> Verifier;
        // Whether a game client exists and is connected.
        std::function<bool()> MatchConnected;
        // Sends the local squad member's main-menu status with the latest user state.
        std::function<void()> ReturnSquadToMainMenu;
        // Plays the welcome voice-over.
        std::function<void()> PlayWelcome;
        float AppTimeOut = DefaultAppTimeOut;  // seconds
        UtcClock Now;                          // the system clock when empty
    };

    explicit ApplicationService(Parts parts);
    ~ApplicationService() override;
    ApplicationService(const ApplicationService&) = delete;
    ApplicationService& operator=(const ApplicationService&) = delete;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // The engine reports that the application was paused (true) or resumed (false).
    void OnApplicationPause(bool paused);
    void OnReloadApplication();
    // An empty cause: the client ended the connection itself.
    void OnServerDisconnected(const vireo::ConnectionStatus& status, const std::string& cause);
    void OnStatusChanged(const vireo::ReachabilityStatus& status);
    void OnSceneChanged(const std::string& oldScene, const std::string& newScene);

    // A reload was requested and neither "Boot" nor "Menus" has been entered since.
    bool ReloadUnderWay() const { return _timeOut; }

private:
    std::chrono::system_clock::time_point Now() const;
    void ShowFatal(const char* titleKey, const std::string& text);

    Parts _p;
    std::chrono::system_clock::time_point _timePause{};
    bool _timeOut = false;
    bool _subscribed = false;
};

}  // namespace skyrend::app
