/*
 * Routes pause, scene, connection and reachability events towards one exit, OnReloadApplication,
 * reached either directly or through the confirm button of a box from ShowFatal. The flag _timeOut
 * ties the handlers together: OnReloadApplication raises it, OnSceneChanged lowers it, and
 * OnServerDisconnected reads it. Initialize has to run before these events can arrive, because it
 * hooks the handlers up. The two welcome functions stand apart and use no service state.
 */
#include "app/lifecycle/ApplicationService.h"

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/ISoundPlayer.h"
#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/UserSettingsData.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

namespace {

// How long the notice of a silent game stays.
constexpr float NoticeSeconds = 5.0f;

// The switch has no default, so a compiler can point out an enumerator without a case; a value
// outside the list ends at "Unknown".
const char* StatusName(vireo::ReachabilityStatus status) {
    switch (status) {
        case vireo::ReachabilityStatus::Offline:
            return "Offline";
        case vireo::ReachabilityStatus::PendingVerification:
            return "PendingVerification";
        case vireo::ReachabilityStatus::Error:
            return "Error";
        case vireo::ReachabilityStatus::Mismatch:
            return "Mismatch";
        case vireo::ReachabilityStatus::Verified:
            return "Verified";
    }
    return "Unknown";
}

}  // namespace

ApplicationService::ApplicationService(Parts parts) : _p(std::move(parts)) {}

// The listeners are registered with a bare this, so they have to be gone before the object is.
// After an explicit Dispose this call stops at the guard.
ApplicationService::~ApplicationService() {
    Dispose();
}

std::chrono::system_clock::time_point ApplicationService::Now() const {
    return _p.Now ? _p.Now() : std::chrono::system_clock::now();
}

void ApplicationService::Initialize() {
    // Set ahead of the guard, so a repeated call still restarts the measured time. A resume
    // without an earlier pause counts from here; from the zero time point it would look like an
    // absence of decades and reload.
    _timePause = Now();
    if (_subscribed) return;
    _subscribed = true;
    if (_p.Disconnected) _p.Disconnected->AddListener({this, &ApplicationService::OnServerDisconnected});
    if (_p.SceneLoader) _p.SceneLoader->SceneChanged().Add(this, &ApplicationService::OnSceneChanged);
    if (_p.Verifier) _p.Verifier->StatusChanged().Add(this, &ApplicationService::OnStatusChanged);
}

void ApplicationService::Dispose() {
    if (!_subscribed) return;
    // Lowering the flag lets a later Initialize subscribe again.
    _subscribed = false;
    if (_p.Disconnected) _p.Disconnected->RemoveListener({this, &ApplicationService::OnServerDisconnected});
    if (_p.SceneLoader) _p.SceneLoader->SceneChanged().Remove(this, &ApplicationService::OnSceneChanged);
    if (_p.Verifier) _p.Verifier->StatusChanged().Remove(this, &ApplicationService::OnStatusChanged);
}

void ApplicationService::Tick() {
    if (!_p.Dispatcher) return;
    try {
        _p.Dispatcher->Update();
    } catch (const zarvo::CallbackException& error) {
        // The hand-overs after the one that threw run on the next frame.
        if (_p.Logger) _p.Logger->LogError("{0}", std::string(error.what()));
    }
}

void ApplicationService::OnApplicationPause(bool paused) {
    if (paused) {
        _timePause = Now();
    } else {
        // Kept as fractional seconds: with the default of 300, an absence of 299.9 goes on and one
        // of 300.0 reloads.
        const std::chrono::duration<double> away = Now() - _timePause;
        if (away.count() >= static_cast<double>(_p.AppTimeOut)) OnReloadApplication();
    }
    // After the reload: its listeners have reset before they hear of the resume.
    if (_p.Paused) _p.Paused->Fire(paused);
}

void ApplicationService::OnReloadApplication() {
    // Raised before the signal fires, so listeners already see ReloadUnderWay as true.
    _timeOut = true;
    if (_p.Reload) _p.Reload->Fire();
}

void ApplicationService::OnServerDisconnected(const vireo::ConnectionStatus&, const std::string& cause) {
    if (cause.empty()) return;  // the client ended the connection itself
    // Tested before the squad call and the log, so neither happens when the application reloads at
    // once.
    if (_timeOut || (_p.MessageBoxShown && _p.MessageBoxShown())) {
        OnReloadApplication();
        return;
    }
    if (_p.ReturnSquadToMainMenu) _p.ReturnSquadToMainMenu();
    if (_p.Logger) _p.Logger->Log("Server disconnected: {0}", cause);
    // The log line above keeps the raw key, while the box gets its translation, or the key itself
    // without a localization.
    ShowFatal("fatal.disconnect.title", _p.Localization ? _p.Localization->Translate(cause) : cause);
}

void ApplicationService::OnStatusChanged(const vireo::ReachabilityStatus& status) {
    // Logged ahead of the filters below, so ignored changes leave a trace too; -1 stands for no
    // verifier.
    if (_p.Logger) {
        _p.Logger->Log("Internet Status Change: {0} Reachability: {1}", StatusName(status),
                       _p.Verifier ? static_cast<int>(_p.Verifier->Reachability()) : -1);
    }
    if (_p.UserSettings && _p.UserSettings->OfflineMode) return;
    // Any status but these two goes on to the box, including one that StatusName calls "Unknown".
    if (status == vireo::ReachabilityStatus::PendingVerification ||
        status == vireo::ReachabilityStatus::Verified)
        return;
    // A running match is not interrupted by this check.
    if (_p.MatchConnected && _p.MatchConnected()) return;
    ShowFatal("fatal.internet.title", _p.Localization
                                          ? _p.Localization->Translate("fatal.internet.description")
                                          : std::string("fatal.internet.description"));
}

void PlayWelcomeVoiceOver(const AudioEventLibrary* events, ISoundPlayer* player) {
    if (events == nullptr || player == nullptr) return;
    if (const auto welcome = events->Find("WelcomeVO")) player->PlayUnplaced(*welcome, false);
}

void WelcomeToTheMenus(const MenusWelcome& welcome) {
    // Silent alone picks the branch: with sound but no event or player nothing happens, and the
    // notice is not used instead.
    if (!welcome.Silent) return PlayWelcomeVoiceOver(welcome.Events, welcome.Player);
    if (welcome.Notice == nullptr) return;
    constexpr const char* NoSoundDevice = "settings.nosounddevice";
    welcome.Notice->Display(
        welcome.Localization ? welcome.Localization->Translate(NoSoundDevice) : std::string(NoSoundDevice),
        NoticeSeconds);
}

void ApplicationService::OnSceneChanged(const std::string& oldScene, const std::string& newScene) {
    if (newScene == "Boot" || newScene == "Menus") {
        _timeOut = false;
        // Calls the handler directly, so a status that is still bad raises its box again here
        // although it has not changed.
        if (_p.Verifier) OnStatusChanged(_p.Verifier->Status());
    }
    // Returning to the menus from a scene other than "Boot" stays without a welcome.
    if (newScene == "Menus" && oldScene == "Boot" && _p.PlayWelcome) _p.PlayWelcome();
}

// Takes the title as a key but the text ready to show, so callers translate the text themselves.
void ApplicationService::ShowFatal(const char* titleKey, const std::string& text) {
    if (!_p.MessageBox) return;
    const auto translate = [this](const char* key) {
        return _p.Localization ? _p.Localization->Translate(key) : std::string(key);
    };
    // Confirming goes through OnReloadApplication rather than firing the signal directly, so
    // _timeOut is raised on this path as well.
    _p.MessageBox->Show(
        translate(titleKey), text, MessageBoxType::Confirm, translate("fatal.buttonaction"), std::nullopt,
        [this] { OnReloadApplication(); }, nullptr, true);
}

}  // namespace skyrend::app
