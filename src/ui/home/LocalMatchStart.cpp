#include "ui/home/LocalMatchStart.h"

#include "app/boot/MessageBox.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::ui {

void LocalMatchStart::Awake() {
    ZarvoBehaviour::Awake();
    Resolve();
    Show(PlayText);
}

void LocalMatchStart::Resolve() {
    if (_resolved || zarvo::ProjectContext::Instance() == nullptr) return;
    _resolved = true;
    auto& container = zarvo::ProjectContext::ProjectContainer();
    _netcode = container.Get<vireo::IVireoService>();
    _failed = container.Get<vireo::ConnectionFailedSignal>();
    _disconnected = container.Get<vireo::DisconnectedSignal>();
    _box = container.Get<app::MessageBox>();
    _localization = container.Get<zarvo::ILocalization>();
    // The API choice was made once when the project was composed: the offline service means no backend.
    const auto api = container.Get<data::IAPIService>();
    _online = api && dynamic_cast<const data::OfflineAPIService*>(api.get()) == nullptr &&
              container.Get<vireo::IMatcherService>();
    if (_failed) _failed->AddListener({this, &LocalMatchStart::OnConnectionFailed});
    if (_disconnected) _disconnected->AddListener({this, &LocalMatchStart::OnDisconnected});
}

void LocalMatchStart::OnDestroy() {
    if (_failed) _failed->RemoveListener({this, &LocalMatchStart::OnConnectionFailed});
    if (_disconnected) _disconnected->RemoveListener({this, &LocalMatchStart::OnDisconnected});
    _failed.reset();
    _disconnected.reset();
    _netcode.reset();
    _box.reset();
    _localization.reset();
}

void LocalMatchStart::Press() {
    if (_starting) return;
    Resolve();  // a press may come before the first frame
    if (!_netcode) {
        LogError("Cannot start a match: no netcode service");
        return;
    }
    // A finished match's server may still hold the client (it lets go near the end of game over): the
    // next match starts from no connection, and its listeners let go of the last one first.
    _netcode->Disconnect();
    _starting = true;
    Show(StartingText);
    Log("Starting an offline match");
    _netcode->ConnectToLoopback();
}

void LocalMatchStart::OnConnectionFailed(vireo::ConnectionStatus, const std::string& reason) {
    Fail(reason);
}

void LocalMatchStart::OnDisconnected(vireo::ConnectionStatus, const std::string& reason) {
    // Still in the menus: the server let the player go before the match's scene came.
    Fail(reason);
}

void LocalMatchStart::Fail(const std::string& reason) {
    if (!_starting) return;
    LogWarning("The match did not start: {0}", reason);
    _starting = false;
    Show(PlayText);
    if (_box) {
        const bool map = reason == MapOfflineText;
        _box->Show(Term(map ? MapOfflineTitle : FailedTitle), Term(map ? MapOfflineText : FailedText),
                   app::MessageBoxType::Confirm, Term(FailedButton), std::nullopt, nullptr, nullptr, false);
    }
}

std::string LocalMatchStart::Term(const char* key) const {
    return _localization ? _localization->Translate(key) : std::string(key);
}

void LocalMatchStart::Show(const char* text) {
    if (Label != nullptr) Label->SetText(text);
}

}  // namespace skyrend::ui
