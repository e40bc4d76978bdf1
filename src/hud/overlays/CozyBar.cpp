/*
 * Runs a bar that slides in while a match waits for players and takes a press by click or by a
 * held gamepad button. Signals reach the controller, which takes a snapshot of the match, picks
 * the texts and tells the view to show or hide; a press travels back through the view's event and
 * leaves as a signal. Custom sessions are driven by readiness changes and other matches by the
 * timer. The hold prompt follows the same button with its own copy of the press state. Initialize
 * and Dispose must be paired.
 */
#include "hud/overlays/CozyBar.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "effects/ParticleAttractor.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/Providers.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "game/entities/PlayerEntity.h"
#include "localization/catalogue/Loc.h"
#include "localization/texts/TermPicks.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

namespace {

std::string Text(std::string_view key, std::initializer_list<std::string_view> parameters) {
    // A missing term shows its key, and the parameters are then dropped.
    return Loc::Translate(key, parameters).value_or(std::string(key));
}

// Lets the time formatter, which takes an ILocalization, read its terms from the catalogue. The
// parameters are ignored, and a missing term gives an empty text instead of its key.
class CatalogueUnits final : public zarvo::ILocalization {
public:
    std::string Translate(std::string_view key, const std::vector<std::string>&) const override {
        return std::string(Loc::Translate(key).value_or(std::string_view{}));
    }
};

// The engine's approximate equality of positions.
bool Reached(engine::Vector3 a, engine::Vector3 b) {
    // The limit applies to the squared distance, so positions closer than about 0.00001 units
    // count as equal.
    return (a - b).SqrMagnitude() < 9.99999944e-11f;
}

}  // namespace

// ---- view ----

void CozyBarView::Awake() {
    ZarvoBehaviour::Awake();
    if (Panel != nullptr) {
        // The first slide in starts from the hidden place, wherever the panel stood in the scene.
        if (HiddenLocator != nullptr) Panel->SetLocalPosition(HiddenLocator->GetLocalPosition());
        Panel->GetGameObject().SetActive(false);
    }
    if (Button != nullptr) _buttonToken = Button->onClick.Add([this] { OnButtonPressed(); });
}

void CozyBarView::OnButtonPressed() {
    if (_interactable) CozyBarPressed.Invoke();
}

void CozyBarView::Update() {
    if (!_interactable || Input == nullptr) return;
    const engine::Gamepad* gamepad = Input->CurrentGamepad();
    if (gamepad == nullptr) return;
    // Unscaled, so the hold takes the same real time when the game is slowed or paused.
    const float now = engine::Time::UnscaledTime();
    if (gamepad->WasPressedThisFrame(engine::GamepadButton::East)) {
        _isGamepadPressed = true;
        _holdLatched = false;
        _gamepadPressedTime = now;
    }
    // Fires once for each hold, in the first frame past the duration; the latch then blocks
    // further presses until the button is released or pressed anew. The button's present state is
    // checked as well, so an old press alone is not enough.
    if (_isGamepadPressed && !_holdLatched && gamepad->IsPressed(engine::GamepadButton::East) &&
        now - _gamepadPressedTime > HoldPressDuration && _interactable) {
        _holdLatched = true;
        CozyBarPressed.Invoke();
    }
    if (gamepad->WasReleasedThisFrame(engine::GamepadButton::East)) {
        _isGamepadPressed = false;
        _holdLatched = false;
    }
}

void CozyBarView::Show(std::string title, std::string subtitle) {
    if (TitleText != nullptr) TitleText->SetText(std::move(title));
    if (SubtitleText != nullptr) SubtitleText->SetText(std::move(subtitle));
    _interactable = true;
    Show();
}

void CozyBarView::Show() {
    if (Panel != nullptr) Panel->GetGameObject().SetActive(true);
    // Shown or on its way in: the running slide goes on. Restarting it on every timer tick would start it
    // from a zero step each time and keep the panel where it is.
    if (_visible && !_slidingOut) return;
    // Reached when the bar is hidden or on its way out. In the second case the running slide is
    // stopped and the new one starts from where the panel is now.
    _visible = true;
    _slidingOut = false;
    StopSlide();
    _showCoroutine.emplace(ZarvoStartCoroutine(Slide(true)));
}

void CozyBarView::Hide() {
    StopSlide();
    // The bar still counts as visible while it slides out, and this flag lets Show turn it round.
    // It is set before the slide starts because the slide clears it at its end.
    _slidingOut = true;
    _showCoroutine.emplace(ZarvoStartCoroutine(Slide(false)));
}

// Switches the panel off where it stands, without moving it to the hidden place; the next slide in
// begins from there.
void CozyBarView::HideImmediate() {
    StopSlide();
    _slidingOut = false;
    _visible = false;
    if (Panel != nullptr) Panel->GetGameObject().SetActive(false);
}

// Slides must not overlap: two of them would pull the panel towards different targets in the same
// frames.
void CozyBarView::StopSlide() {
    if (_showCoroutine) _showCoroutine->Stop();
    _showCoroutine.reset();
}

engine::Routine CozyBarView::Slide(bool in) {
    if (HiddenLocator == nullptr || ShownLocator == nullptr || Panel == nullptr) {
        if (!in) {
            _visible = false;
            _slidingOut = false;
        }
        co_return;
    }
    const engine::Vector3 target = (in ? ShownLocator : HiddenLocator)->GetLocalPosition();
    float timer = 0.0f;
    while (true) {
        // Each step starts from the panel's present position, not from where the slide began, so
        // the share grows while the distance shrinks. With 100 units to go, steps at 0, a quarter
        // and half of the duration leave 100, 75 and 37.5. Once the full duration has passed the
        // share is 1, the panel lands exactly on the target, and the next check ends the loop.
        const engine::Vector3 position = Panel->GetLocalPosition();
        if (Reached(position, target)) break;
        // A zero duration jumps (timer / 0 would move the panel to NaN).
        const float t = ShowHideDuration > 0.0f ? std::clamp(timer / ShowHideDuration, 0.0f, 1.0f) : 1.0f;
        Panel->SetLocalPosition(engine::Vector3::Lerp(position, target, t));
        co_yield engine::WaitForNextFrame{};
        timer += engine::Time::DeltaTime();
    }
    // The panel is switched off only after it has arrived, so the way out stays visible.
    if (!in) {
        Panel->GetGameObject().SetActive(false);
        _visible = false;
        _slidingOut = false;
    }
}

void CozyBarView::SetActionable(bool actionable) {
    _actionable = actionable;
    // The hint is touched only when its state differs, since this runs with each timer tick while
    // the bar shows.
    if (ActionHint != nullptr && engine::IsAlive(ActionHint) && ActionHint->ActiveSelf() != actionable)
        ActionHint->SetActive(actionable);
    if (Button != nullptr) Button->SetInteractable(actionable);
}

void CozyBarView::Dispose() {
    // The token is dropped after removal, so a second call does nothing.
    if (Button != nullptr && _buttonToken) Button->onClick.Remove(*_buttonToken);
    _buttonToken.reset();
}

void CozyBarView::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    StopSlide();
}

// ---- hold prompt ----

void MultiImageFill::SetFill(float value) {
    for (engine::ui::Image* image : Images) {
        // Missing or destroyed images are passed over and the rest still follow.
        if (image != nullptr && engine::IsAlive(image)) image->SetFillAmount(value);
    }
}

void CozyBarGamepadHoldIndicator::Awake() {
    ZarvoBehaviour::Awake();
    SetFill(0.0f);
    const std::string text = Loc::TranslateOrKey(HoldToStartTerm);
    const auto parts = localization::TermPicks::SplitHoldToStart(text);
    // The prompt needs two pieces of text. A term that cannot be split is logged, and both texts
    // keep what they had.
    if (!parts) {
        LogError("Malformed localization for Cozy Bar hold to start text: {0}", text);
        return;
    }
    if (HoldToStartText1 != nullptr) HoldToStartText1->SetText(parts->first);
    if (HoldToStartText2 != nullptr) HoldToStartText2->SetText(parts->second);
}

void CozyBarGamepadHoldIndicator::Update() {
    const engine::Gamepad* gamepad = Input != nullptr ? Input->CurrentGamepad() : nullptr;
    // The input controller's active input decides where there is one; otherwise a connected
    // gamepad is enough to show the gamepad prompt.
    const bool gamepadUI = UIInputController ? UIInputController->ActiveInput() ==
                                                   engine::ui::UIInputController::InputType::Gamepad
                                             : gamepad != nullptr;
    const auto show = [](engine::GameObject* object, bool shown) {
        if (object != nullptr && engine::IsAlive(object) && object->ActiveSelf() != shown)
            object->SetActive(shown);
    };
    show(Container, gamepadUI);
    show(PointerHint, !gamepadUI);
    // The prompt can be showing with no gamepad connected, and then there is no button to follow.
    if (!gamepadUI || gamepad == nullptr) return;
    const float now = engine::Time::UnscaledTime();
    if (gamepad->WasPressedThisFrame(engine::GamepadButton::East)) {
        _isGamepadPressed = true;
        _gamepadPressedTime = now;
        SetFill(0.0f);
    }
    // Uses the view's own hold duration, so the ring is full just as the press fires: half the
    // duration gives 0.5.
    if (_isGamepadPressed && gamepad->IsPressed(engine::GamepadButton::East))
        SetFill((now - _gamepadPressedTime) / CozyBarView::HoldPressDuration);
    if (gamepad->WasReleasedThisFrame(engine::GamepadButton::East)) {
        _isGamepadPressed = false;
        SetFill(0.0f);
    }
}

void CozyBarGamepadHoldIndicator::SetFill(float value) {
    // A button held past the duration gives more than 1; the clamp keeps the ring full until
    // release.
    if (RadialImage != nullptr && engine::IsAlive(RadialImage))
        RadialImage->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

// ---- match view ----

CozyBarMatchInfo CozyBarMatchOf(const online::ISkyrendClientService* client) {
    CozyBarMatchInfo info;
    if (client == nullptr) return info;
    info.ServerID = client->ServerID();
    const online::MatchInfo match = client->Match();
    // Outside a room only the server id is filled in; HasPlayers stays false and the controller's
    // checks stop there.
    if (!match.InRoom) return info;
    info.HasPlayers = true;
    for (const online::FacadeEntry& entry : client->PlayerFacades()) {
        // An entry without an entity, or with one of another type, gives null and is not counted.
        const auto* player = dynamic_cast<const game::PlayerEntity*>(entry.Entity);
        if (player != nullptr && player->IsReady()) ++info.ReadyPlayers;
    }
    info.HasSession = match.HasSession;
    info.IsCustom = match.IsCustomSession;
    info.MaxPlayers = match.MaxPlayers;
    info.HostUserID = match.CustomGameHostUserID;
    info.IsPractice = match.IsPractice;
    // Left empty without a game mode, so that OnSceneChanged keeps the state it already knows.
    if (match.HasGameMode) info.State = match.State;
    // Left empty without a local player, which the controller takes as a spectator; false means a
    // player who is not ready.
    if (const game::PlayerEntity* local = client->LocalPlayer()) info.LocalPlayerReady = local->IsReady();
    return info;
}

// ---- controller ----

void CozyBarController::Initialize() {
    using C = CozyBarController;
    // Each registration here has its counterpart in Dispose. A handler added to one needs adding
    // to the other, or its signal could call a controller that is gone.
    if (ArenaLoaded) ArenaLoaded->Register(this, &C::OnArenaLoaded);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &C::OnGameStateChanged);
    if (GameTimerChangedSignal) GameTimerChangedSignal->Register(this, &C::OnGameTimerChanged);
    if (PlayerReadinessesChangedSignal)
        PlayerReadinessesChangedSignal->Register(this, &C::UpdateCozyBarReadinesses);
    if (PostJoinRoomSignal) PostJoinRoomSignal->Register(this, &C::OnPostJoinRoom);
    if (SendChatWindowToggledSignal) SendChatWindowToggledSignal->Register(this, &C::OnSendChatWindow);
    if (ShowLoadingScreen) ShowLoadingScreen->Register(this, &C::OnShowLoadingScreen);
    if (InGameMenuToggledSignal) InGameMenuToggledSignal->Register(this, &C::OnInGameMenuToggled);
    if (SceneLoader) SceneLoader->SceneChanged().Add(this, &C::OnSceneChanged);
    if (CozyBarView* bar = CozyBar.Get())
        _pressedToken = bar->CozyBarPressed.Add([this] { OnCozyBarPressed(); });
}

void CozyBarController::Dispose() {
    using C = CozyBarController;
    if (ArenaLoaded) ArenaLoaded->UnRegister(this, &C::OnArenaLoaded);
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &C::OnGameStateChanged);
    if (GameTimerChangedSignal) GameTimerChangedSignal->UnRegister(this, &C::OnGameTimerChanged);
    if (PlayerReadinessesChangedSignal) {
        PlayerReadinessesChangedSignal->UnRegister(this, &C::UpdateCozyBarReadinesses);
    }
    if (PostJoinRoomSignal) PostJoinRoomSignal->UnRegister(this, &C::OnPostJoinRoom);
    if (SendChatWindowToggledSignal) SendChatWindowToggledSignal->UnRegister(this, &C::OnSendChatWindow);
    if (ShowLoadingScreen) ShowLoadingScreen->UnRegister(this, &C::OnShowLoadingScreen);
    if (InGameMenuToggledSignal) InGameMenuToggledSignal->UnRegister(this, &C::OnInGameMenuToggled);
    if (SceneLoader) SceneLoader->SceneChanged().Remove(this, &C::OnSceneChanged);
    // The bar may have been destroyed before the controller, so it is looked up again instead of
    // being kept as a pointer.
    if (CozyBarView* bar = CozyBar.Get(); bar != nullptr && _pressedToken)
        bar->CozyBarPressed.Remove(*_pressedToken);
    _pressedToken.reset();
}

void CozyBarController::ShowBar(std::string title, std::string subtitle, bool actionable) {
    if (CozyBarView* bar = CozyBar.Get()) {
        bar->SetActionable(actionable);
        bar->Show(std::move(title), std::move(subtitle));
    }
    // Fired on each call, also when the bar already shows, so listeners get true repeatedly during
    // a timer countdown.
    if (CozyBarActiveSignal) CozyBarActiveSignal->Fire(true);
}

void CozyBarController::UpdateCozyBarReadinesses() {
    const CozyBarMatchInfo match = Match();
    // The user's profile is needed below to tell the host from the other players.
    if (!match.HasPlayers || !PlayerCache || !PlayerCache->UserData || !PlayerCache->UserData->Profile)
        return;
    // Readiness matters only in a custom session's waiting state; other matches get their bar from
    // OnGameTimerChanged.
    if (!match.HasSession || !match.IsCustom || _currentGameState != game::GameState::Skirmish) return;
    if (match.IsPractice) return;
    const std::string ready = std::to_string(match.ReadyPlayers);
    const std::string maxPlayers = std::to_string(match.MaxPlayers);
    // With 3 of 8 players ready the term receives "3" and "8".
    std::string subtitle = Text("game.waitingforplayers", {ready, maxPlayers});
    std::string title;
    // The host starts the match and a player toggles ready; a spectator's press does nothing.
    const bool actionable = PlayerCache->UserID() == match.HostUserID || match.LocalPlayerReady.has_value();
    // Tested before readiness, so a host who also plays is offered the start and not the ready
    // toggle.
    if (PlayerCache->UserID() == match.HostUserID) {
        title = Loc::TranslateOrKey("game.startmatch");
    } else if (match.LocalPlayerReady) {
        title = Loc::TranslateOrKey(*match.LocalPlayerReady ? "game.unready" : "game.readyup");
    } else {
        title = Loc::TranslateOrKey("game.arenaready");
    }
    ShowBar(std::move(title), std::move(subtitle), actionable);
}

void CozyBarController::HideCozyBar() {
    if (CozyBarView* bar = CozyBar.Get()) bar->Hide();
    if (CozyBarActiveSignal) CozyBarActiveSignal->Fire(false);
}

void CozyBarController::OnGameTimerChanged(double time) {
    CozyBarView* bar = CozyBar.Get();
    const bool visible = bar != nullptr && bar->Visible();
    if (!_inGameScene) {
        // Ticks can arrive outside the gameplay scene; a bar still showing there is put away.
        if (visible) HideCozyBar();
        return;
    }
    const CozyBarMatchInfo match = Match();
    // A custom session's bar belongs to the readiness updates, and a tick would overwrite its
    // texts.
    if (match.HasSession && match.IsCustom) return;
    if (_currentGameState == game::GameState::Skirmish) {
        std::string subtitle;
        // The fraction is cut off, so 12.9 shows as 12 seconds. Below one second there is nothing
        // left to count and the subtitle is empty.
        if (time >= 1.0) {
            const std::string left =
                zarvo::UIUtilities::ToDisplayTime(static_cast<std::int32_t>(time), CatalogueUnits{});
            subtitle = Text("game.matchstartsin", {left});
        }
        ShowBar(Loc::TranslateOrKey("game.arenaready"), std::move(subtitle), false);
        return;
    }
    // In any state other than Skirmish the next tick hides the bar.
    if (visible) HideCozyBar();
}

void CozyBarController::OnGameStateChanged(game::GameState gameState) {
    // Stored before the checks below, because the timer and readiness handlers depend on it in
    // other matches too.
    _currentGameState = gameState;
    const CozyBarMatchInfo match = Match();
    if (!match.HasPlayers || !match.HasSession || !match.IsCustom) return;
    if (gameState == game::GameState::Starting || gameState == game::GameState::Progress) HideCozyBar();
}

void CozyBarController::OnSceneChanged(std::string, std::string newScene) {
    const bool wasInGame = _inGameScene;
    _inGameScene = newScene == GameplayScene;
    // Only leaving the gameplay scene hides the bar; a change between two other scenes leaves it
    // alone.
    if (wasInGame && !_inGameScene) {
        HideCozyBar();
        return;
    }
    const CozyBarMatchInfo match = Match();
    // A room joined in its waiting state announces no change of state: the scene starts from the mode's.
    if (_inGameScene && match.State) _currentGameState = *match.State;
    // Needs the state taken over just above, since the update does nothing outside Skirmish.
    if (_inGameScene && match.HasPlayers && match.HasSession && match.IsCustom) UpdateCozyBarReadinesses();
}

void CozyBarController::OnShowLoadingScreen(bool isLoading) {
    // The end of loading brings nothing back by itself; the next tick or readiness change shows
    // the bar again.
    if (!isLoading) return;
    if (CozyBarView* bar = CozyBar.Get()) bar->HideImmediate();
}

void CozyBarController::OnInGameMenuToggled(bool showingMenus) {
    if (showingMenus) {
        HideCozyBar();
    } else {
        // Brings the bar back at once in a custom session; elsewhere this call returns early and
        // the next timer tick does it.
        UpdateCozyBarReadinesses();
    }
}

void CozyBarController::OnCozyBarPressed() {
    if (CozyBarPressedSignal) CozyBarPressedSignal->Fire();
}

// Once a room is joined, invitations to that same server are settled and marked as read.
// Invitations to other servers stay unread, and without an inbox there is nothing to do.
void CozyBarController::OnPostJoinRoom() {
    if (!ClientService || !RemoteCache) return;
    const std::string serverID = ClientService->ServerID();
    for (const std::shared_ptr<data::InboxData>& message : RemoteCache->GetInbox()) {
        if (!message || message->Type != "game-invite-received" || !message->Presence) continue;
        if (message->Presence->ServerID == serverID) RemoteCache->MarkAsRead(message);
    }
}

void CozyBarController::OnSendChatWindow(bool show) {
    // While the chat window is open the bar takes no press, so typing or closing the chat cannot
    // trigger it.
    if (CozyBarView* bar = CozyBar.Get()) bar->SetInteractable(!show);
}

// ---- installer ----

namespace {

// Builds the controller when the container asks for it. The two views are held as object
// references, because they could be destroyed between the installation and that moment.
class ControllerProvider final : public zarvo::ProviderBase<CozyBarController, CozyBarController> {
public:
    ControllerProvider(zarvo::IContainer& container, CozyBarView* bar, CozyBarView* notification)
        : _container(&container), _bar(bar), _notification(notification) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override {
        zarvo::IContainer& c = *_container;
        auto controller = std::make_shared<CozyBarController>(_bar.Get(), _notification.Get());
        controller->CozyBarPressedSignal = c.Get<vireo::CozyBarPressedSignal>();
        controller->ClientService = c.Get<online::ISkyrendClientService>();
        // The inbox is the backend's: an offline run has no client API to make it from.
        if (c.Get<data::IClientAPIService>()) controller->RemoteCache = c.Get<data::RemoteCache>();
        controller->PlayerCache = c.Get<data::PlayerCache>();
        controller->ArenaLoaded = c.Get<online::ArenaLoadedSignal>();
        controller->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        controller->GameTimerChangedSignal = c.Get<online::GameTimerChangedSignal>();
        controller->SceneLoader = c.Get<vireo::ISceneLoader>();
        controller->PlayerReadinessesChangedSignal = c.Get<online::PlayerReadinessesChangedSignal>();
        controller->PostJoinRoomSignal = c.Get<online::PostJoinRoomSignal>();
        controller->SendChatWindowToggledSignal = c.Get<online::SendChatWindowToggledSignal>();
        controller->CozyBarActiveSignal = c.Get<CozyBarActiveSignal>();
        controller->ShowLoadingScreen = c.Get<online::ShowLoadingScreenSignal>();
        controller->InGameMenuToggledSignal = c.Get<InGameMenuToggledSignal>();
        return zarvo::ObjectRef::From<CozyBarController>(std::move(controller));
    }

private:
    zarvo::IContainer* _container;
    engine::ObjectRef<CozyBarView> _bar;
    engine::ObjectRef<CozyBarView> _notification;
};

}  // namespace

void CozyBarInstaller::InstallBindings(zarvo::IContainer& container) {
    CozyBarView* bar = nullptr;
    CozyBarView* notification = nullptr;
    if (CozyBarTemplate != nullptr) {
        engine::GameObject& made = engine::Object::Instantiate(*CozyBarTemplate);
        // The order of the components on the template decides their roles: the first is the bar
        // and the second the notification. With fewer of them, or no template, the missing one
        // stays null and the controller runs without it.
        const std::vector<CozyBarView*> views = made.GetComponents<CozyBarView>();
        if (!views.empty()) bar = views[0];
        if (views.size() > 1) notification = views[1];
        // The controller follows scene changes and shows the bar again later, so the object has to
        // survive the unloading of a scene.
        engine::Object::DontDestroyOnLoad(made);
    }
    container.Bind<CozyBarController>()
        .ToFactory<CozyBarController>(std::make_shared<ControllerProvider>(container, bar, notification))
        .NonLazy();
    // Bound after the controller but still found by it, because the provider looks the signals up
    // in Create and not during this call.
    container.BindSelf<vireo::CozyBarPressedSignal>();
    container.BindSelf<CozyBarActiveSignal>();
    container.BindSelf<presentation::CoinFountainStartedSignal>();
    container.BindSelf<presentation::CoinFountainEndedSignal>();
}

}  // namespace skyrend::hud
