/*
 * Works out what the home screen's main button offers and what a press starts, and shows the
 * chosen mode beside it. The view turns signals, party events, clicks, keys and pausing into calls
 * on the model. The model reads its services afresh in RefreshUI and pushes the result to the
 * button view, remembering the last readiness, choice and texts so that only changes lock
 * controls, play the swap or translate again. Bind builds the model and registers the listeners
 * together with their undo steps; OnDestroy runs these before it frees the model.
 */
#include "ui/home/HomeAction.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "app/boot/MessageBox.h"
#include "app/content/AnimatorControllerContent.h"
#include "app/content/ResourceService.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/BuildSettings.h"
#include "data/settings/FeatureSettings.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Playlist.h"
#include "data/staticdata/Stage.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "engine/ObjectRef.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/matchmaking/MatcherService.h"
#include "online/party/PartyEventType.h"
#include "online/party/PartyService.h"
#include "ui/home/CustomGames.h"
#include "ui/home/JetRunner.h"
#include "ui/home/LobbyComponents.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/OverlayView.h"
#include "ui/social/PartyDisplay.h"

namespace skyrend::ui {

namespace {

using data::PlayModeType;
using online::MatcherState;

// Hands the model's questions on to the party service. _party is used without a test;
// MakeHomeSquad creates this object only for a party that exists.
class PartyHomeSquad final : public IHomeSquad {
public:
    explicit PartyHomeSquad(std::shared_ptr<online::PartyService> party) : _party(std::move(party)) {}
    bool IsPaused() const override { return _party->IsPaused(); }
    bool IsConnected() const override { return _party->IsConnected(); }
    std::int32_t PartyCount() const override { return _party->PartyCount(); }
    bool CanControlPlayMode() const override { return _party->CanControlPlayMode(); }
    // Being ready means having posted server pings, so ClearPings below is what takes it back.
    bool LocalUserReady() const override {
        const auto state = _party->LocalUserState();
        return state && state->GameServerPings.has_value();
    }
    std::optional<std::string> SpectateableServerID() const override {
        return _party->SpectateableServerID();
    }
    std::int32_t PlayModeID() const override { return _party->PlayModeID(); }
    std::optional<std::string> PlaySelection() const override { return _party->PlaySelection(); }
    // The smallest of the users' stages, as the whole squad has to have it unlocked: 7, 4 and 9
    // give 4. The first user is compared with the largest int32, so its stage is taken as it is;
    // without users the result stays unset.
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

// One more than the commas: 1,4,7 gives 3. An empty list would give 1 as well, but RefreshTexts
// calls this only once it has found a comma.
std::int32_t CountParts(const std::string& list) {
    return std::int32_t(std::count(list.begin(), list.end(), ',')) + 1;
}

// Accepts plain digits only, no sign or space. At most nine are allowed, since 999999999 still
// fits an int32 and the loop then cannot overflow; 42 is built as 4, then 4 * 10 + 2.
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

// A missing party gives a null squad, which the model treats as playing alone.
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
    // Forgetting the readiness along with the unlock makes the next visible refresh lock the
    // controls again if the player is still ready.
    _wasReady = false;
    SetInteractables(true);
}

void HomeActionModel::OnPlayPressed() {
    // When offline, play leads to the loopback screen and no matchmaking signal is fired.
    if (Offline()) return Push(std::int32_t(vireo::ScreenId::Loopback));
    DoMatchmaking(_services.PlayerCache ? _services.PlayerCache->GetPlaylistSelection() : 3);
}

void HomeActionModel::OnPlayModePressed() {
    if (_services.PlaySound) _services.PlaySound();
    Push(std::int32_t(vireo::ScreenId::PlayMode));
}

void HomeActionModel::OnLeavePressed() {
    if (_services.Squad) _services.Squad->Leave();
    if (_services.LeaveSound) _services.LeaveSound();
}

void HomeActionModel::OnLoopbackPressed() {
    Push(std::int32_t(vireo::ScreenId::Loopback));
}

void HomeActionModel::OnPartyDebugPressed() {
    Push(std::int32_t(vireo::ScreenId::PartyTest));
}

void HomeActionModel::OnJetRunnerPressed() {
    if (_services.OpenJetRunner) _services.OpenJetRunner();
}

void HomeActionModel::DoMatchmaking(std::int32_t playlistID) {
    const auto& squad = _services.Squad;
    const bool inParty = squad && squad->IsLocalPlayerInParty();
    // In a party the button works both ways: a press while ready only withdraws the pings and
    // returns before the start signals fire.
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
    // In a party the player stays on this screen, where the button turns into cancel.
    if (!inParty) Push(std::int32_t(vireo::ScreenId::MatchmakingSearching));
}

void HomeActionModel::RefreshUI() {
    const auto& squad = _services.Squad;
    // While the squad or the application is paused, or the view is hidden, nothing is read further
    // or fired. A skipped refresh needs no catching up, because the next one starts from the
    // services again.
    if ((squad && squad->IsPaused()) || !_autoRefresh || _buttons == nullptr || !_isVisible) return;
    const MatcherState matcher =
        _services.MatchmakingState ? _services.MatchmakingState() : MatcherState::Idle;
    // Button state and readiness.
    bool ready = false;
    HomeActionState state = Offline() ? HomeActionState::Play : HomeActionState::PlayCustom;
    // Ready means the matcher is in one of these three states. Cancel then wins over Spectate, and
    // Spectate over Ready: an idle party with a server to watch gets Spectate, and the same party
    // while WaitingForParty gets Cancel.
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

    ReadChoice();
    const auto& cache = _services.PlayerCache;
    RefreshTexts(cache && cache->GetVersusPlaylistSelection() != 3);

    // Change detection: the first refresh never swaps.
    const bool connected = squad && squad->IsConnected();
    bool swapped = false;
    // A change of mode, choice or connection counts. _previousPlayMode is 0 until a refresh has
    // recorded a mode, which is how the first one is told apart.
    if (_mode != _previousPlayMode || _selection != _previousPlaySelection ||
        connected != _previousPartyConnected) {
        swapped = _previousPlayMode != 0;
        _previousPlayMode = _mode;
        _previousPlaySelection = _selection;
        _previousPartyConnected = connected;
        // Sent on a new connection too, so the party learns a choice made before it. Without a
        // _selection, _textsSelection is the empty text RefreshTexts has just stored.
        if (connected && squad->CanControlPlayMode())
            squad->SendPlaySelection(_mode, _selection ? *_selection : _textsSelection);
    }

    // The key outlives the refreshes, so that reading it makes no string.
    static const std::string lastEventSeenKey(LastEventEndDateSeen);
    std::int64_t now = 0;
    // Without a server time there is no alert. The key defaults to 0, so a player who has seen no
    // event gets one; with 1000 stored, it shows from 1001 on.
    const bool hasNewEvents = _services.ServerTime && _services.ServerTime->TryGetServerTime(now) &&
                              now > engine::PlayerPrefs::GetInt(lastEventSeenKey, 0);
    _buttons->SetPlayModeState(_mode, _title, _subtitle, swapped, hasNewEvents);
    if (matcher == MatcherState::CreatingCustomGameSession)
        Push(std::int32_t(vireo::ScreenId::MatchmakingSearching));
}

void HomeActionModel::ReadChoice() {
    const auto& squad = _services.Squad;
    const auto& cache = _services.PlayerCache;
    // Writes only a differing text and reuses the string's buffer, as this runs on every refresh
    // that gets this far. It is generic to take both strings and views.
    const auto assign = [this](const auto& text) {
        if (!_selection)
            _selection.emplace(text);
        else if (*_selection != text)
            _selection->assign(text);
    };
    // Formats on the stack; the longest value, -2147483648, takes 11 of the 16 characters, so the
    // result of to_chars needs no error check.
    const auto assignNumber = [&assign](std::int32_t value) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        assign(std::string_view(digits, std::size_t(end - digits)));
    };
    if (squad && !squad->CanControlPlayMode()) {
        // A squad member who is not the host shows the host's shared choice.
        _mode = squad->PlayModeID();
        // A host who has shared nothing leaves the choice unset, which is not the same as an empty
        // one in the change test.
        if (auto shared = squad->PlaySelection())
            assign(*shared);
        else
            _selection.reset();
        return;
    }
    const PlayModeType stored = cache ? cache->GetPlayModeSelection() : PlayModeType(0);
    _mode = std::int32_t(stored);
    if (!cache) {
        _selection.reset();
    } else if (stored == PlayModeType::Custom) {
        const nlohmann::json custom = cache->GetCustomGameModeSelection();
        const auto code = custom.find("ServerCode");
        // A join code is shown in place of the mode. A created match stores null here, so it falls
        // through to its mode id, or to 0 if there is none.
        if (code != custom.end() && code->is_string() && !code->get_ref<const std::string&>().empty())
            assign(code->get_ref<const std::string&>());
        else
            assignNumber(StoredCustomModeID(custom));
    } else if (stored == PlayModeType::Survival) {
        assignNumber(cache->GetSurvivalStageSelection());
    } else if (stored == PlayModeType::Versus) {
        assign(cache->GetVersusModeSelectionString());
    } else {
        assign(std::string_view());
    }
}

void HomeActionModel::RefreshTexts(bool eventPlaylist) {
    const std::string_view chosen = _selection ? std::string_view(*_selection) : std::string_view();
    // The three inputs are the key of the texts: while they stay the same, nothing is translated
    // again.
    if (_textsFor && _textsFor->first == _mode && _textsFor->second == eventPlaylist &&
        _textsSelection == chosen)
        return;
    _textsFor.emplace(_mode, eventPlaylist);
    _textsSelection.assign(chosen);
    _title.clear();
    _subtitle.clear();
    const std::string& text = _textsSelection;
    if (_mode == std::int32_t(PlayModeType::Versus)) {
        _title = Translate("versus.title");
        if (eventPlaylist) _title += ": " + Translate("playmode.event");
        // A list such as 1,4,7 becomes a count of 3, a single id the mode's name, and anything
        // else leaves the subtitle empty.
        if (text.find(',') != std::string::npos)
            _subtitle = Translate("general.gamemodecount", {std::to_string(CountParts(text))});
        else if (const auto id = ParseID(text))
            _subtitle = ModeName(*id);
    } else if (_mode == std::int32_t(PlayModeType::Survival)) {
        _title = Translate("survival.title");
        const auto id = ParseID(text);
        const auto stage = id && _services.DataService ? _services.DataService->GetStage(*id) : nullptr;
        if (stage) _subtitle = Translate(stage->Name);
    } else if (_mode == std::int32_t(PlayModeType::Custom)) {
        _title = Translate("customgame.header");
        // Five characters are taken as a join code before an id is tried, so the code 12345 is
        // shown as it is. This has to agree with ValidServerCodeLength.
        if (text.size() == 5)
            _subtitle = text;
        else if (const auto id = ParseID(text))
            _subtitle = ModeName(*id);
    }
}

void HomeActionModel::SetLocalPlayerReady(bool isReady) {
    if (_services.ShowReady) _services.ShowReady(isReady);
    // The lock must not run twice in a row: the second pass would save the controls' locked state
    // as their own, and unlocking would leave them disabled.
    if (isReady == _wasReady) return;
    SetInteractables(!isReady);
    _wasReady = isReady;
}

// Locks or unlocks the listed controls, keeping for each what it was before. With one control on
// and one off, locking saves true and false and disables both; unlocking puts back on and off.
void HomeActionModel::SetInteractables(bool isInteractable) {
    if (_services.ArmReadyError) _services.ArmReadyError(!isInteractable);
    zarvo::FireIfBound(_services.TopBarInteractable, isInteractable);
    // Entries match ReadyInteractables by position, so null controls keep their slot and the list
    // must keep its order while locked. A control added later starts as interactable.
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
    if (_services.CloseBubbleMenus) _services.CloseBubbleMenus();
}

void HomeActionModel::OnPartyEventReceived(std::int32_t eventType) {
    const auto& squad = _services.Squad;
    const auto& cache = _services.PlayerCache;
    // With two or more players, a party state event can find a stored choice that no longer fits
    // the party; it is then corrected in the cache, with a toast, before the refresh below shows
    // it. Other events only refresh.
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
            // The party plays no stage that one of its members has not unlocked: 9 stored and 6 as
            // the lowest gives 6.
            if (lowest && *lowest < cache->GetSurvivalStageSelection()) {
                cache->SaveSurvivalStageSelection(*lowest);
                if (_services.Toast) _services.Toast("party.survivalstagechanged");
            }
        }
    }
    RefreshUI();
}

void HomeActionButtonView::SetState(HomeActionState state) {
    // Remembered because ShowDebugButtons can run after this and needs the same lock.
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
    // The label is translated again only when its term changes.
    if (_playButtonText != nullptr && term != nullptr && term != _labelTerm) {
        _labelTerm = term;
        std::string text = Localization ? Localization->Translate(term) : std::string(term);
        if (_playButtonText->GetText() != text) _playButtonText->SetText(std::move(text));
    }
    // Cancel means the player is ready, so changing mode and leaving are blocked until that is
    // withdrawn.
    const bool cancel = state == HomeActionState::Cancel;
    if (_playModeButton != nullptr) _playModeButton->SetInteractable(!cancel);
    if (_leaveButton != nullptr) {
        // Everything but the two play states means a squad. The leave button is shown for those,
        // yet can be pressed only when not ready.
        const bool inSquad = state != HomeActionState::PlayCustom && state != HomeActionState::Play;
        if (_leaveButton->GetGameObject().ActiveSelf() != inSquad)
            _leaveButton->GetGameObject().SetActive(inSquad);
        _leaveButton->SetInteractable(state == HomeActionState::Ready || state == HomeActionState::Spectate);
    }
    for (engine::ui::Button* button : {_loopbackButton, _partyDebugButton, _jetRunnerbutton})
        if (button != nullptr) button->SetInteractable(!cancel);
}

void HomeActionButtonView::ShowDebugButtons() {
    const bool cancel = _state == HomeActionState::Cancel;
    for (engine::ui::Button* button : {_loopbackButton, _partyDebugButton, _jetRunnerbutton}) {
        if (button == nullptr) continue;
        button->GetGameObject().SetActive(true);
        button->SetInteractable(!cancel);
    }
}

void HomeActionButtonView::SetPlayModeState(std::int32_t mode, const std::string& title,
                                            const std::string& subtitle, bool swapped, bool hasNewEvents) {
    if (_playModeButton == nullptr) return;
    // Texts and activity are touched only when they differ, since a refresh often brings the same
    // values again.
    if (_playModeTitle != nullptr && _playModeTitle->GetText() != title) _playModeTitle->SetText(title);
    if (_playModeSubtitle != nullptr && _playModeSubtitle->GetText() != subtitle)
        _playModeSubtitle->SetText(subtitle);
    if (swapped && _playModeButtonAnimator != nullptr) _playModeButtonAnimator->SetTrigger(SwapTrigger);
    const auto show = [](engine::GameObject* object, bool shown) {
        if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
    };
    show(_versusModeIcon, mode == std::int32_t(PlayModeType::Versus));
    show(_survivalModeIcon, mode == std::int32_t(PlayModeType::Survival));
    show(_customModeIcon, mode == std::int32_t(PlayModeType::Custom));
    show(_newEventAlert, hasNewEvents);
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
        // Stops refreshes and cancels a countdown from an earlier resume, as a negative _resumeIn
        // means none is running.
        Model->SetAutoRefresh(false);
        _resumeIn = -1.0f;
        return;
    }
    _resumeIn = 1.0f;  // one refresh a second of game time after the last resume
}

void HomeActionView::Update() {
    if (_showDebugButtons && _buttonView != nullptr) {
        _showDebugButtons = false;
        _buttonView->ShowDebugButtons();
    }
    if (_resumeIn >= 0.0f) {
        // Runs out once it drops below 0, which also ends the countdown. At 0.25 s a frame, 1.0
        // reaches 0 after four frames and the refresh comes with the fifth.
        _resumeIn -= engine::Time::DeltaTime();
        if (_resumeIn < 0.0f && Model) {
            Model->SetAutoRefresh(true);
            Model->RefreshUI();
        }
    }
    if (!_visible || !Model) return;
    // A key press found at the end of one frame acts at the start of the next, and that frame
    // reads no keys.
    if (_pressPending) {
        _pressPending = false;
        Model->OnPlayPressed();
        return;
    }
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    // While a message box is shown the keys belong to it, so they do not also start a match.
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

// Gathers the model's services. The callbacks capture this view, which works because the model
// holding them is freed in OnDestroy. They read the view's fields when called, so parts set after
// Bind, such as _statusAnimator, are picked up.
HomeActionModel::Services HomeActionView::MakeServices(zarvo::IContainer& container) {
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
    // The backend is judged once, here, while OfflineMode is read on each call, so switching it
    // takes effect without binding again.
    services.Offline = [backend, settings] { return !backend || (settings && settings->OfflineMode); };
    services.PlaySound = [this] {
        if (_playButtonPressed) _playButtonPressed();
    };
    services.LeaveSound = [this] {
        if (_partyLeaveButtonSfx) _partyLeaveButtonSfx();
    };
    services.ShowReady = [this](bool ready) {
        if (_statusAnimator != nullptr) _statusAnimator->SetBool(ActiveParameter, ready);
    };
    services.ArmReadyError = [this](bool armed) {
        if (_readyErrorDisplay != nullptr) _readyErrorDisplay->SetEnabled(armed);
    };
    services.CloseBubbleMenus = [this] {
        if (_partyDisplayView != nullptr) _partyDisplayView->CloseAllBubbleMenus();
    };
    // Holds the container by address, so it has to outlive the model.
    services.OpenJetRunner = [project = &container] {
        if (const auto popups = Popups(*project)) popups->Open<JetRunnerPopup>();
    };
    const auto toast = container.Get<IMenuToast>();
    services.Toast = [toast, localization = services.Localization](const std::string& term) {
        if (toast) toast->Display(localization ? localization->Translate(term) : term, 1.5f);
    };
    return services;
}

void HomeActionView::Bind(zarvo::IContainer& container) {
    _box = container.Get<app::MessageBox>();
    _mainMenuActive = container.Get<app::MainMenuActiveSignal>();
    _resources = container.Get<app::ResourceService>();
    _routines = container.Get<zarvo::CoroutineStarter>();
    _log = container.Get<zarvo::IZarvoLog>();
    // Off until SetInteractables arms it, which happens while the player is ready.
    if (_readyErrorDisplay != nullptr) _readyErrorDisplay->SetEnabled(false);
    Model = std::make_unique<HomeActionModel>(MakeServices(container), _buttonView);

    // Registers a handler if the signal exists and stores the matching undo, whose copy of the
    // pointer keeps the signal alive until OnDestroy.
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
    // Takes the model's method as a pointer, so one listener shape serves all buttons. The undo
    // checks that the button still exists, as it may be destroyed before this view.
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
    // A release build never shows nor wires the developer buttons.
    const auto build = container.Get<data::BuildSettings>();
    if (!DevelopmentBuild || !build || !build->FeatureSettings || !build->FeatureSettings->Loopback) return;
    // Shown on the first frame: the layout sets its nodes' activity after binding.
    _showDebugButtons = true;
    click(_buttonView->_loopbackButton, &HomeActionModel::OnLoopbackPressed);
    click(_buttonView->_partyDebugButton, &HomeActionModel::OnPartyDebugPressed);
    click(_buttonView->_jetRunnerbutton, &HomeActionModel::OnJetRunnerPressed);
}

// Puts an animator on host that drives the alpha of faded's graphic, reusing one that is there. It
// loads the controller through services that Bind fetches, so Bind has to run first; without them
// the animator is returned with no controller loaded here. A faded object without a graphic gives
// null, which the code that triggers the animations tests for.
engine::Animator* HomeActionView::AnimateAlpha(engine::GameObject& host, engine::GameObject& faded,
                                               const char* controller) {
    auto* graphic = faded.GetComponent<engine::ui::Graphic>();
    if (graphic == nullptr) return nullptr;
    auto* animator = host.GetComponent<engine::Animator>();
    if (animator == nullptr) animator = &host.AddComponent<engine::Animator>();
    animator->BindFloat(
        faded.GetName(), "alpha",
        [ref = engine::ObjectRef<engine::ui::Graphic>(graphic)](float alpha) {
            // The graphic may be destroyed before the animator; the reference then yields null and
            // the value is dropped.
            if (engine::ui::Graphic* held = ref.Get()) held->color.a = alpha;
        },
        graphic->color.a);
    if (_resources && _routines)
        app::LoadAnimatorController(_resources, *_routines, ControllerBundle, controller, _log, *animator);
    return animator;
}

void HomeActionView::UseSwapGlow(engine::GameObject& glow) {
    if (_buttonView == nullptr || _buttonView->_playModeButton == nullptr) return;
    _buttonView->_playModeButtonAnimator =
        AnimateAlpha(_buttonView->_playModeButton->GetGameObject(), glow, PlayModeButtonController);
}

void HomeActionView::UseStatusBand(engine::GameObject& band) {
    _statusAnimator = AnimateAlpha(GetGameObject(), band, StatusController);
}

void HomeActionView::OnDestroy() {
    // The undo steps go first, so that no signal or click can reach the view once its model is
    // gone.
    for (const auto& unlisten : _unlisten) unlisten();
    _unlisten.clear();
    Model.reset();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
