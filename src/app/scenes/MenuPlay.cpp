/*
 * Turns a press into a match start and watches for the signals that say it failed. Resolve takes
 * the services from the project container and subscribes to three signals, Press sets _starting
 * and hands over to the netcode service, and the listeners all end in Fail, which clears _starting
 * again. Outside a start the same signals change nothing, because Fail returns while _starting is
 * false.
 */
#include "app/scenes/MenuPlay.h"

#include "app/boot/MessageBox.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/matchmaking/MatcherSignals.h"

namespace skyrend::app {

void MenuPlay::Awake() {
    ZarvoBehaviour::Awake();
    Resolve();
    Show(PlayText);
}

void MenuPlay::Resolve() {
    // Without a project context _resolved stays false, so the next Press tries again. Once it is
    // set the listeners are never added a second time.
    if (_resolved || zarvo::ProjectContext::Instance() == nullptr) return;
    _resolved = true;
    auto& container = zarvo::ProjectContext::ProjectContainer();
    _netcode = container.Get<vireo::IVireoService>();
    _failed = container.Get<vireo::ConnectionFailedSignal>();
    _disconnected = container.Get<vireo::DisconnectedSignal>();
    _box = container.Get<MessageBox>();
    _localization = container.Get<zarvo::ILocalization>();
    _playerCache = container.Get<data::PlayerCache>();
    _searchFailed = container.Get<online::RequestingGameFailedSignal>();
    // The API choice was made once when the project was composed: the offline service means no backend.
    const auto api = container.Get<data::IAPIService>();
    // Matchmaking needs both a backend other than the offline one and a bound matcher service; if
    // either is missing, a press goes to the loopback server.
    _online = api && dynamic_cast<const data::OfflineAPIService*>(api.get()) == nullptr &&
              container.Get<vireo::IMatcherService>();
    if (_failed) _failed->AddListener({this, &MenuPlay::OnConnectionFailed});
    if (_disconnected) _disconnected->AddListener({this, &MenuPlay::OnDisconnected});
    if (_searchFailed) _searchFailed->AddListener({this, &MenuPlay::OnSearchFailed});
}

void MenuPlay::OnDestroy() {
    // The signals are shared with the container and can outlive this component, so its raw `this`
    // has to be taken out of them before they are released.
    if (_failed) _failed->RemoveListener({this, &MenuPlay::OnConnectionFailed});
    if (_disconnected) _disconnected->RemoveListener({this, &MenuPlay::OnDisconnected});
    if (_searchFailed) _searchFailed->RemoveListener({this, &MenuPlay::OnSearchFailed});
    _searchFailed.reset();
    _playerCache.reset();
    _failed.reset();
    _disconnected.reset();
    _netcode.reset();
    _box.reset();
    _localization.reset();
}

void MenuPlay::Update() {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    if (!Keys || input == nullptr || (_box && _box->Shown())) return;
    const engine::Gamepad* pad = input->CurrentGamepad();
    if (input->GetKeyDown(engine::KeyCode::Return) || input->GetKeyDown(engine::KeyCode::KeypadEnter) ||
        (pad != nullptr && pad->WasPressedThisFrame(engine::GamepadButton::South))) {
        Press();
    }
}

void MenuPlay::Press() {
    if (_starting) return;
    Resolve();  // a press may come before the first frame
    if (!_netcode) {
        LogError("Cannot start a match: no netcode service");
        return;
    }
    // A finished match's server may still hold the client (it lets go near the end of game over): the
    // next match starts from no connection, and its listeners let go of the last one first.
    _netcode->Disconnect();
    // Set after Disconnect and before connecting: a disconnect reported during that call is
    // ignored by Fail, while a failure reported during the connect call below is handled.
    _starting = true;
    Show(StartingText);
    if (_online && !Local) {
        // Without a player cache the playlist sent is -1.
        const std::int32_t playlist = _playerCache ? _playerCache->GetPlaylistSelection() : -1;
        Log("Matchmaking on playlist {0}", std::to_string(playlist));
        _netcode->ConnectViaMatchmaking(playlist);
        return;
    }
    Log("Starting an offline match");
    _netcode->ConnectToLoopback();
}

void MenuPlay::OnSearchFailed(std::optional<std::string> reason) {
    // None: the player cancelled the search.
    if (!reason) return Fail("cancelled", std::nullopt);
    // The reason serves as both log line and box text; an empty one makes Fail show the fixed
    // text.
    Fail(*reason, *reason);
}

void MenuPlay::OnConnectionFailed(vireo::ConnectionStatus, const std::string& reason) {
    // Passing no text leaves the default empty string, so the box shows the fixed text and the raw
    // reason goes to the log.
    Fail(reason);
}

void MenuPlay::OnDisconnected(vireo::ConnectionStatus, const std::string& reason) {
    // Still in the menus: the server let the player go before the match's scene came.
    Fail(reason);
}

void MenuPlay::Fail(const std::string& reason, std::optional<std::string> shown) {
    if (!_starting) return;
    LogWarning("The match did not start: {0}", reason);
    _starting = false;
    Show(PlayText);
    if (_box && shown) {
        _box->Show(Term(FailedTitle), shown->empty() ? Term(FailedText) : *shown, MessageBoxType::Confirm,
                   Term(FailedButton), std::nullopt, nullptr, nullptr, false);
    }
}

std::string MenuPlay::Term(const char* key) const {
    // Without a localization service the key itself is shown.
    return _localization ? _localization->Translate(key) : std::string(key);
}

void MenuPlay::Show(const char* text) {
    if (Label != nullptr) Label->SetText(text);
}

}  // namespace skyrend::app
