#include "ui/home/HomeAction.h"

#include <algorithm>
#include <limits>

#include "app/boot/MessageBox.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Playlist.h"
#include "data/staticdata/Stage.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/matchmaking/MatcherService.h"
#include "online/party/PartyEventType.h"
#include "online/party/PartyService.h"
#include "ui/overlays/MenuToast.h"

namespace skyrend::ui {

namespace {

using data::PlayModeType;
using online::MatcherState;

class PartyHomeSquad final : public IHomeSquad {
public:
    explicit PartyHomeSquad(std::shared_ptr<online::PartyService> party) : _party(std::move(party)) {}
    bool IsPaused() const override { return _party->IsPaused(); }
    bool IsConnected() const override { return _party->IsConnected(); }
    std::int32_t PartyCount() const override { return _party->PartyCount(); }
    bool CanControlPlayMode() const override { return _party->CanControlPlayMode(); }
    bool LocalUserReady() const override {
        const auto state = _party->LocalUserState();
        return state && state->GameServerPings.has_value();
    }
    std::optional<std::string> SpectateableServerID() const override {
        return _party->SpectateableServerID();
    }
    std::int32_t PlayModeID() const override { return _party->PlayModeID(); }
    std::optional<std::string> PlaySelection() const override { return _party->PlaySelection(); }
    std::optional<std::int32_t> LowestStageUnlocked() const override {
        std::optional<std::int32_t> lowest;
        for (const auto& user : _party->Users())
            lowest = std::min(lowest.value_or(std::numeric_limits<std::int32_t>::max()),
                              user.HighestStageUnlocked);
        return lowest;
    }
    void ClearPings() override { _party->SetGameServerPings(std::nullopt); }
    void SendPlaySelection(std::int32_t mode, const std::string& selection) override {
        _party->SendPlaySelection(mode, selection);
    }
    void Leave() override { _party->Leave(); }

private:
    std::shared_ptr<online::PartyService> _party;
};

std::int32_t CountParts(const std::string& list) {
    return std::int32_t(std::count(list.begin(), list.end(), ',')) + 1;
}

std::optional<std::int32_t> ParseID(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::shared_ptr<IHomeSquad> MakeHomeSquad(std::shared_ptr<online::PartyService> party) {
    return party ? std::make_shared<PartyHomeSquad>(std::move(party)) : nullptr;
}

HomeActionModel::HomeActionModel(Services services, IHomeActionButtons* buttons)
    : _services(std::move(services)), _buttons(buttons) {}

std::string HomeActionModel::Translate(const std::string& key,
                                       const std::vector<std::string>& parameters) const {
    return _services.Localization ? _services.Localization->Translate(key, parameters) : key;
}

std::string HomeActionModel::ModeName(std::int32_t id) const {
    const auto mode = _services.DataService ? _services.DataService->GetGameMode(id) : nullptr;
    return mode ? Translate(mode->Name) : std::string();
}

void HomeActionModel::Push(std::int32_t screen) {
    if (_services.RequestActiveMenu)
        _services.RequestActiveMenu->Fire(app::ScreenTransitionType::Push, vireo::ScreenId(screen), nullptr);
}

void HomeActionModel::SetVisible(bool isVisible) {
    _isVisible = isVisible;
    if (isVisible) return RefreshUI();
    _wasReady = false;
    SetInteractables(true);
}

void HomeActionModel::OnPlayPressed() {
    if (Offline()) return Push(std::int32_t(vireo::ScreenId::Loopback));
    DoMatchmaking(_services.PlayerCache ? _services.PlayerCache->GetPlaylistSelection() : 3);
}

void HomeActionModel::OnPlayModePressed() {
    if (_services.PlaySound) _services.PlaySound();
    Push(std::int32_t(vireo::ScreenId::PlayMode));
}

void HomeActionModel::OnLeavePressed() {
    if (_services.Squad) _services.Squad->Leave();
}

void HomeActionModel::OnLoopbackPressed() {
    Push(std::int32_t(vireo::ScreenId::Loopback));
}

void HomeActionModel::DoMatchmaking(std::int32_t playlistID) {
    const auto& squad = _services.Squad;
    const bool inParty = squad && squad->IsLocalPlayerInParty();
    if (inParty && squad->LocalUserReady()) {
        squad->ClearPings();
        return;
    }
    zarvo::FireIfBound(_services.GameplayStartRequested);
    zarvo::FireIfBound(_services.MatchmakingActive);
    if (_services.PlaySound) _services.PlaySound();
    if (const auto server = squad ? squad->SpectateableServerID() : std::nullopt) {
        if (_services.Netcode) _services.Netcode->ConnectWithServerID(*server);
        return;
    }
    if (_services.Netcode) _services.Netcode->ConnectViaMatchmaking(playlistID);
    if (!inParty) Push(std::int32_t(vireo::ScreenId::MatchmakingSearching));
}

void HomeActionModel::RefreshUI() {
    const auto& squad = _services.Squad;
    if ((squad && squad->IsPaused()) || !_autoRefresh || _buttons == nullptr || !_isVisible) return;
    const MatcherState matcher =
        _services.MatchmakingState ? _services.MatchmakingState() : MatcherState::Idle;
    // Button state and readiness.
    bool ready = false;
    HomeActionState state = Offline() ? HomeActionState::Play : HomeActionState::PlayCustom;
    if (squad && squad->IsLocalPlayerInParty()) {
        ready = matcher == MatcherState::InitialPinging || matcher == MatcherState::WaitingForParty ||
                matcher == MatcherState::CreatingTicket;
        state = ready                           ? HomeActionState::Cancel
                : squad->SpectateableServerID() ? HomeActionState::Spectate
                                                : HomeActionState::Ready;
    }
    zarvo::FireIfBound(_services.LocalPlayerReady, ready);
    _buttons->SetState(state);
    SetLocalPlayerReady(ready);

    // Mode and selection: the local choice, or the squad host's.
    std::int32_t mode = 0;
    std::optional<std::string> selection;
    const auto& cache = _services.PlayerCache;
    if (!squad || squad->CanControlPlayMode()) {
        const PlayModeType stored = cache ? cache->GetPlayModeSelection() : PlayModeType(0);
        mode = std::int32_t(stored);
        if (cache && stored == PlayModeType::Custom) {
            const nlohmann::json custom = cache->GetCustomGameModeSelection();
            const std::string code = custom.value("ServerCode", std::string());
            selection = !code.empty() ? code : std::to_string(custom.value("GameModeID", 0));
        } else if (cache && stored == PlayModeType::Survival) {
            selection = std::to_string(cache->GetSurvivalStageSelection());
        } else if (cache && stored == PlayModeType::Versus) {
            selection = cache->GetVersusModeSelectionString();
        } else if (cache) {
            selection = std::string();
        }
    } else if (squad) {
        mode = squad->PlayModeID();
        selection = squad->PlaySelection();
    }

    // Title and subtitle.
    std::string title;
    std::string subtitle;
    const std::string chosen = selection.value_or(std::string());
    if (mode == std::int32_t(PlayModeType::Versus)) {
        title = Translate("versus.title");
        if (cache && cache->GetVersusPlaylistSelection() != 3) title += ": " + Translate("playmode.event");
        if (chosen.find(',') != std::string::npos)
            subtitle = Translate("general.gamemodecount", {std::to_string(CountParts(chosen))});
        else if (const auto id = ParseID(chosen))
            subtitle = ModeName(*id);
    } else if (mode == std::int32_t(PlayModeType::Survival)) {
        title = Translate("survival.title");
        const auto id = ParseID(chosen);
        const auto stage = id && _services.DataService ? _services.DataService->GetStage(*id) : nullptr;
        if (stage) subtitle = Translate(stage->Name);
    } else if (mode == std::int32_t(PlayModeType::Custom)) {
        title = Translate("customgame.header");
        if (chosen.size() == 5)
            subtitle = chosen;
        else if (const auto id = ParseID(chosen))
            subtitle = ModeName(*id);
    }

    // Change detection: the first refresh never swaps.
    const bool connected = squad && squad->IsConnected();
    bool swapped = false;
    if (mode != _previousPlayMode || selection != _previousPlaySelection ||
        connected != _previousPartyConnected) {
        swapped = _previousPlayMode != 0;
        _previousPlayMode = mode;
        _previousPlaySelection = selection;
        _previousPartyConnected = connected;
        if (connected && squad->CanControlPlayMode()) squad->SendPlaySelection(mode, chosen);
    }

    std::int64_t now = 0;
    const bool hasNewEvents = _services.ServerTime && _services.ServerTime->TryGetServerTime(now) &&
                              now > engine::PlayerPrefs::GetInt(LastEventEndDateSeen, 0);
    _buttons->SetPlayModeState(mode, title, subtitle, swapped, hasNewEvents);
    if (matcher == MatcherState::CreatingCustomGameSession)
        Push(std::int32_t(vireo::ScreenId::MatchmakingSearching));
}

void HomeActionModel::SetLocalPlayerReady(bool isReady) {
    if (isReady == _wasReady) return;
    SetInteractables(!isReady);
    _wasReady = isReady;
}

void HomeActionModel::SetInteractables(bool isInteractable) {
    zarvo::FireIfBound(_services.TopBarInteractable, isInteractable);
    _savedInteractables.resize(ReadyInteractables.size(), true);
    for (std::size_t i = 0; i < ReadyInteractables.size(); ++i) {
        engine::ui::Selectable* control = ReadyInteractables[i];
        if (control == nullptr) continue;
        if (isInteractable) {
            control->SetInteractable(_savedInteractables[i]);
            _savedInteractables[i] = true;
        } else {
            _savedInteractables[i] = control->interactable();
            control->SetInteractable(false);
        }
    }
}

void HomeActionModel::OnPartyEventReceived(std::int32_t eventType) {
    const auto& squad = _services.Squad;
    const auto& cache = _services.PlayerCache;
    if (eventType == std::int32_t(online::PartyEventType::State) && squad && squad->PartyCount() >= 2 &&
        cache) {
        const PlayModeType mode = cache->GetPlayModeSelection();
        if (mode == PlayModeType::Versus) {
            std::vector<zarvo::GameModeType> modes = cache->GetVersusModeSelection();
            const auto solo = [](zarvo::GameModeType m) {
                return m == zarvo::GameModeType::FreeForAll || m == zarvo::GameModeType::Duel;
            };
            const std::int32_t playlist = cache->GetPlaylistSelection();
            const auto row = _services.DataService ? _services.DataService->GetPlaylist(playlist) : nullptr;
            if (std::any_of(modes.begin(), modes.end(), solo)) {
                modes.erase(std::remove_if(modes.begin(), modes.end(), solo), modes.end());
                cache->SaveVersusModeSelection(modes);
                if (_services.Toast) _services.Toast("party.gamemodechanged");
            } else if (playlist != 3 && row && squad->PartyCount() > row->MaxPlayers / 2) {
                cache->SaveVersusPlaylistSelection(3);
                if (_services.Toast) _services.Toast("party.gamemodechanged");
            }
        } else if (mode == PlayModeType::Survival) {
            const auto lowest = squad->LowestStageUnlocked();
            if (lowest && *lowest < cache->GetSurvivalStageSelection()) {
                cache->SaveSurvivalStageSelection(*lowest);
                if (_services.Toast) _services.Toast("party.survivalstagechanged");
            }
        }
    }
    RefreshUI();
}

void HomeActionButtonView::SetState(HomeActionState state) {
    _state = state;
    const auto term = [&]() -> const char* {
        switch (state) {
            case HomeActionState::PlayCustom:
            case HomeActionState::Play:
                return PlayTerm;
            case HomeActionState::Ready:
                return ReadyTerm;
            case HomeActionState::Cancel:
                return CancelTerm;
            case HomeActionState::Spectate:
                return SpectateTerm;
        }
        return nullptr;
    }();
    if (_playButtonText != nullptr && term != nullptr) {
        std::string text = Localization ? Localization->Translate(term) : std::string(term);
        if (_playButtonText->GetText() != text) _playButtonText->SetText(std::move(text));
    }
    const bool cancel = state == HomeActionState::Cancel;
    if (_playModeButton != nullptr) _playModeButton->SetInteractable(!cancel);
    if (_leaveButton != nullptr) {
        const bool inSquad = state != HomeActionState::PlayCustom && state != HomeActionState::Play;
        if (_leaveButton->GetGameObject().ActiveSelf() != inSquad)
            _leaveButton->GetGameObject().SetActive(inSquad);
        _leaveButton->SetInteractable(state == HomeActionState::Ready || state == HomeActionState::Spectate);
    }
    if (_loopbackButton != nullptr) _loopbackButton->SetInteractable(!cancel);
}

void HomeActionButtonView::SetPlayModeState(std::int32_t, const std::string& title,
                                            const std::string& subtitle, bool, bool) {
    if (_playModeTitle != nullptr && _playModeTitle->GetText() != title) _playModeTitle->SetText(title);
    if (_playModeSubtitle != nullptr && _playModeSubtitle->GetText() != subtitle)
        _playModeSubtitle->SetText(subtitle);
}

void HomeActionView::SetVisible(bool isVisible) {
    _visible = isVisible;
    if (Model) Model->SetVisible(isVisible);
}

void HomeActionView::OnRequestFailed(std::optional<std::string>) {
    Refresh();
}

void HomeActionView::OnPaused(bool paused) {
    if (!Model) return;
    if (paused) {
        Model->SetAutoRefresh(false);
        _resumeIn = -1.0f;
        return;
    }
    _resumeIn = 1.0f;  // one refresh a second of game time after the last resume
}

void HomeActionView::Update() {
    if (_resumeIn >= 0.0f) {
        _resumeIn -= engine::Time::DeltaTime();
        if (_resumeIn < 0.0f && Model) {
            Model->SetAutoRefresh(true);
            Model->RefreshUI();
        }
    }
    if (!_visible || !Model) return;
    if (_pressPending) {
        _pressPending = false;
        Model->OnPlayPressed();
        return;
    }
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    if (input == nullptr || (_box && _box->Shown())) return;
    const engine::Gamepad* pad = input->CurrentGamepad();
    _pressPending = input->GetKeyDown(engine::KeyCode::Return) ||
                    input->GetKeyDown(engine::KeyCode::KeypadEnter) ||
                    (pad != nullptr && pad->WasPressedThisFrame(engine::GamepadButton::South));
}

void HomeActionView::OnPartyEvent(online::PartyEventType type, std::optional<std::string>) {
    if (Model) Model->OnPartyEventReceived(std::int32_t(type));
}

void HomeActionView::OnConnectionFailed(vireo::ConnectionStatus, const std::string&) {
    zarvo::FireIfBound(_mainMenuActive);
    Refresh();
}

void HomeActionView::Bind(zarvo::IContainer& container) {
    HomeActionModel::Services services;
    services.Squad = MakeHomeSquad(container.Get<online::PartyService>());
    services.Netcode = container.Get<vireo::IVireoService>();
    if (std::shared_ptr<const online::MatcherService> matcher = container.Get<online::MatcherService>())
        services.MatchmakingState = [matcher] { return matcher->CurrentState(); };
    services.PlayerCache = container.Get<data::PlayerCache>();
    services.DataService = container.Get<data::IDataService>();
    services.ServerTime = container.Get<data::ServerTime>();
    services.Localization = container.Get<zarvo::ILocalization>();
    services.RequestActiveMenu = container.Get<app::RequestActiveMenuSignal>();
    services.GameplayStartRequested = container.Get<app::GameplayStartRequestedSignal>();
    services.MatchmakingActive = container.Get<app::MatchmakingActiveSignal>();
    services.TopBarInteractable = container.Get<app::TopBarInteractableToggledSignal>();
    services.LocalPlayerReady = container.Get<LocalPlayerReadySignal>();
    // No backend to matchmake with (the offline API) counts as the offline setting.
    const auto api = container.Get<data::IAPIService>();
    const bool backend = api && dynamic_cast<const data::OfflineAPIService*>(api.get()) == nullptr &&
                         container.Get<online::MatcherService>() != nullptr;
    const auto settings = container.Get<data::UserSettingsData>();
    services.Offline = [backend, settings] { return !backend || (settings && settings->OfflineMode); };
    const auto toast = container.Get<IMenuToast>();
    services.Toast = [toast, localization = services.Localization](const std::string& term) {
        if (toast) toast->Display(localization ? localization->Translate(term) : term, 1.5f);
    };
    _box = container.Get<app::MessageBox>();
    _mainMenuActive = container.Get<app::MainMenuActiveSignal>();
    Model = std::make_unique<HomeActionModel>(std::move(services), _buttonView);

    const auto listen = [this](auto signal, auto method) {
        if (!signal) return;
        signal->Register(this, method);
        _unlisten.push_back([signal, this, method] { signal->UnRegister(this, method); });
    };
    listen(container.Get<vireo::RequestingGameSignal>(), &HomeActionView::Refresh);
    listen(container.Get<vireo::ConnectionFailedSignal>(), &HomeActionView::OnConnectionFailed);
    listen(container.Get<online::RequestingGameFailedSignal>(), &HomeActionView::OnRequestFailed);
    listen(container.Get<online::MatcherStateChangedSignal>(), &HomeActionView::OnMatcherStateChanged);
    listen(container.Get<data::ApplicationPausedSignal>(), &HomeActionView::OnPaused);
    if (const auto party = container.Get<online::PartyService>()) {
        party->EventReceived().Add(this, &HomeActionView::OnPartyEvent);
        party->Disconnected().Add(this, &HomeActionView::Refresh);
        _unlisten.push_back([party, this] {
            party->EventReceived().Remove({this, &HomeActionView::OnPartyEvent});
            party->Disconnected().Remove({this, &HomeActionView::Refresh});
        });
    }
    if (_buttonView == nullptr) return;
    const auto click = [this](engine::ui::Button* button, void (HomeActionModel::*press)()) {
        if (button == nullptr) return;
        const engine::EventToken token = button->onClick.Add([this, press] {
            if (Model) (Model.get()->*press)();
        });
        _unlisten.push_back([button, token] {
            if (engine::IsAlive(button)) button->onClick.Remove(token);
        });
    };
    click(_buttonView->_playButton, &HomeActionModel::OnPlayPressed);
    click(_buttonView->_playModeButton, &HomeActionModel::OnPlayModePressed);
    click(_buttonView->_leaveButton, &HomeActionModel::OnLeavePressed);
    click(_buttonView->_loopbackButton, &HomeActionModel::OnLoopbackPressed);
}

void HomeActionView::OnDestroy() {
    for (const auto& unlisten : _unlisten) unlisten();
    _unlisten.clear();
    Model.reset();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
