/*
 * Runs the in-match menus: the button row, the navigation bar with its tabs, the emoji picker, and
 * the controller that switches between them. A press on a view raises an event or signal; the
 * controller answers by hiding the row and displaying a sub menu, or by doing the reverse. The bar
 * keeps its wish to be open in _visible apart from what is on screen, because a scoreboard may
 * cover it for a while. Handlers added in Awake, Initialize or Display are removed by token in
 * OnDestroy or Dispose, after a check that the other object still lives.
 */
#include "hud/ingamemenu/InGameMenu.h"

#include <string_view>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/IContainer.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {

// A key without a translation is shown as it is, so a message box never gets an empty text for a
// missing term.
std::string Term(std::string_view key) {
    return std::string(Loc::Translate(key).value_or(key));
}

void SetButtonActive(engine::ui::Button* button, bool active) {
    if (button != nullptr) button->GetGameObject().SetActive(active);
}

// The three values change together: a group with alpha 0 that still blocked raycasts would swallow
// clicks while unseen. NavigationBar also reads alpha above 0 as "shown".
void Show(engine::ui::CanvasGroup& group, bool show) {
    group.alpha = show ? 1.0f : 0.0f;
    group.interactable = show;
    group.blocksRaycasts = show;
}

}  // namespace

// The names serve the log. The return after the switch answers for a value outside the
// enumeration.
const char* ArmorySelectionName(ArmorySelectionType type) {
    switch (type) {
        case ArmorySelectionType::PrimaryWeapon:
            return "PrimaryWeapon";
        case ArmorySelectionType::SecondaryWeapon:
            return "SecondaryWeapon";
        case ArmorySelectionType::Perk:
            return "Perk";
        case ArmorySelectionType::Pilot:
            return "Pilot";
        case ArmorySelectionType::Jettrails:
            return "Jettrails";
    }
    return "Unknown";
}

// ---- emoji menu ----

void EmojiMenu::Awake() {
    ZarvoBehaviour::Awake();
    // One slot is kept per choice, empty where there is no button, so that an index means the same
    // choice in both lists. OnDestroy relies on this.
    _choiceTokens.clear();
    for (const Choice& choice : Choices) {
        std::optional<engine::EventToken> token;
        if (choice.Button != nullptr) {
            // The id is copied into the handler, which runs long after the loop's reference to the
            // choice is gone.
            const std::int32_t id = choice.EmojiID;
            token = choice.Button->onClick.Add([this, id] { Pick(id); });
        }
        _choiceTokens.push_back(token);
    }
    if (ExternalTouchArea != nullptr) _areaToken = ExternalTouchArea->onClick.Add([this] { Display(false); });
    // Brings the panel and the touch area in line with the stored flag, whatever state the layout
    // left them in.
    Display(_visible);
}

// The outside area takes touches only while the picker shows; otherwise it would catch taps meant
// for what lies beneath it.
void EmojiMenu::Display(bool show) {
    _visible = show;
    if (ExternalTouchArea != nullptr && ExternalTouchArea->targetGraphic != nullptr)
        ExternalTouchArea->targetGraphic->raycastTarget = show;
    if (Panel != nullptr) Panel->SetActive(show);
}

void EmojiMenu::OnDestroy() {
    // Stops at the shorter list, in case the choices changed after Awake. A button may also have
    // been destroyed before this menu, hence the check that it is alive.
    for (std::size_t i = 0; i < _choiceTokens.size() && i < Choices.size(); ++i) {
        engine::ui::Button* button = Choices[i].Button;
        if (button != nullptr && _choiceTokens[i] && engine::IsAlive(button))
            button->onClick.Remove(*_choiceTokens[i]);
    }
    _choiceTokens.clear();
    if (_areaToken && engine::IsAlive(ExternalTouchArea)) ExternalTouchArea->onClick.Remove(*_areaToken);
    _areaToken.reset();
    ZarvoBehaviour::OnDestroy();
}

// One pick closes the picker. Listeners hear of the emoji first, then the panel goes and the sound
// plays.
void EmojiMenu::Pick(std::int32_t emojiID) {
    if (AnimatedEmojiButtonPressed.Count() > 0) AnimatedEmojiButtonPressed.Invoke(emojiID);
    Display(false);
    if (ButtonPressAudio && AudioService != nullptr)
        AudioService->Play(ButtonPressAudio.get(), nullptr, false);
}

// ---- navigation bar ----

void TabButton::Awake() {
    ZarvoBehaviour::Awake();
    if (ButtonRef != nullptr) {
        // The event carries the tab itself, so the bar can use one handler body for its whole
        // list.
        _pressToken = ButtonRef->onClick.Add([this] {
            if (TabButtonPressed.Count() > 0) TabButtonPressed.Invoke(*this);
        });
    } else {
        LogError("Button reference not set! GameObject: {0}", GetGameObject().GetName());
    }
    SetSelected(_selected);
}

void TabButton::OnDestroy() {
    if (_pressToken && engine::IsAlive(ButtonRef)) ButtonRef->onClick.Remove(*_pressToken);
    _pressToken.reset();
    ZarvoBehaviour::OnDestroy();
}

void TabButton::SetSelected(bool selected) {
    _selected = selected;
    if (SelectedLook != nullptr) SelectedLook->SetActive(selected);
}

// Hooks the quit, tab and how-to-play buttons and leaves the bar hidden with its animators off.
// The back button is not hooked here but in Display, for as long as the bar is open.
void NavigationBar::Awake() {
    ZarvoBehaviour::Awake();
    const std::string& name = GetGameObject().GetName();
    if (GameCanvasGroup == nullptr) LogError("Game canvas group reference not set! GameObject: {0}", name);
    if (ContainerCanvasGroup == nullptr)
        LogError("Container canvas group reference not set! GameObject: {0}", name);
    if (QuitButton != nullptr)
        _quitToken = QuitButton->onClick.Add([this] { FireEvent(NavigationEventType::Quit); });
    else
        LogError("_quitButton reference not set! GameObject: {0}", name);
    // Null tabs get an empty slot, so that token i belongs to tab i when OnDestroy removes them.
    _tabTokens.clear();
    for (TabButton* tab : Tabs) {
        std::optional<engine::EventToken> token;
        if (tab != nullptr)
            token = tab->TabButtonPressed.Add([this](TabButton& pressed) { OnTabPressed(pressed); });
        _tabTokens.push_back(token);
    }
    if (HowToPlayButton != nullptr)
        _howToPlayToken = HowToPlayButton->onClick.Add([this] { OnHowToPlayPressed(); });
    if (ContainerCanvasGroup != nullptr) Show(*ContainerCanvasGroup, false);
    if (Background != nullptr) Background->SetActive(false);
    if (Panel != nullptr) Panel->SetActive(false);
    SetAnimatorsEnabled(false);
}

// Animators are switched on with the bar and off with it, so a closed bar has none of them
// running.
void NavigationBar::SetAnimatorsEnabled(bool enabled) {
    for (engine::Animator* animator : Animators)
        if (animator != nullptr && animator->IsEnabled() != enabled) animator->SetEnabled(enabled);
}

void NavigationBar::Initialize() {
    // Registers once. The flag also tells OnDestroy whether there are signals to unregister.
    if (_initialized) return;
    _initialized = true;
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &NavigationBar::OnGameStateChanged);
    if (SettingsPageShownSignal) SettingsPageShownSignal->Register(this, &NavigationBar::OnSettingsPageShown);
    if (Tabs.size() > SettingsTab && Tabs[SettingsTab] != nullptr)
        Tabs[SettingsTab]->GetGameObject().SetActive(true);
    else
        LogError("Settings button could not be found in the tab buttons");
    // Tried here and again at each opening, since the local player may join only later.
    RemoveQuitInPublicMatch();
    DeselectAllTabs();
}

void NavigationBar::OnDestroy() {
    // A token exists only if the button was there when it was hooked, but the button may have been
    // destroyed since.
    if (_backToken && engine::IsAlive(BackButton)) BackButton->onClick.Remove(*_backToken);
    if (_quitToken && engine::IsAlive(QuitButton)) QuitButton->onClick.Remove(*_quitToken);
    if (_howToPlayToken && engine::IsAlive(HowToPlayButton))
        HowToPlayButton->onClick.Remove(*_howToPlayToken);
    for (std::size_t i = 0; i < _tabTokens.size() && i < Tabs.size(); ++i)
        if (_tabTokens[i] && engine::IsAlive(Tabs[i])) Tabs[i]->TabButtonPressed.Remove(*_tabTokens[i]);
    _backToken.reset();
    _quitToken.reset();
    _howToPlayToken.reset();
    _tabTokens.clear();
    if (_initialized) {
        if (GameStateChangedSignal)
            GameStateChangedSignal->UnRegister(this, &NavigationBar::OnGameStateChanged);
        if (SettingsPageShownSignal)
            SettingsPageShownSignal->UnRegister(this, &NavigationBar::OnSettingsPageShown);
        _initialized = false;
    }
    ZarvoBehaviour::OnDestroy();
}

// Decides both whether quitting is withheld and whether the chat button is hidden. A match with no
// session or no game mode does not count as public, and neither does a custom or PvE one.
bool IsPublicMatch(const online::MatchInfo& info) {
    return info.HasSession && !info.IsCustomSession && info.HasGameMode && !info.IsPvE;
}

void NavigationBar::RemoveQuitInPublicMatch() {
    // Once removed, the quit button stays removed: the flag ends further checks, and nothing in
    // the bar shows the button again.
    if (_quitRemoved || QuitButton == nullptr || !Match) return;
    _quitRemoved =
        IsPublicMatch(Match->Match()) && !Match->OnLoopbackServer() && Match->LocalPlayerHasJoined();
    if (_quitRemoved) QuitButton->GetGameObject().SetActive(false);
}

// Tells whether the bar is open, which is more than whether it can be seen. If it is opened while
// a scoreboard covers it, ShowContainer leaves alpha at 0, yet this still answers true through
// _visible.
bool NavigationBar::Visible() const {
    // A bar made without its container answers by its own flag.
    if (ContainerCanvasGroup == nullptr) return _visible;
    if (ContainerCanvasGroup->alpha > 0.0f) return true;
    const bool scoreboard =
        (ScoreboardRoot != nullptr && ScoreboardRoot->ActiveInHierarchy()) || (Covered && Covered());
    return scoreboard && _visible;
}

// Opens or closes the bar. _visible is set before the tabs and the container are touched, because
// ActivateButton and ShowContainer both read it; set later, they would act on the previous state.
void NavigationBar::Display(bool show) {
    if (show) RemoveQuitInPublicMatch();
    SetAnimatorsEnabled(show);
    _visible = show;
    if (Background != nullptr) Background->SetActive(show);
    if (show) {
        if (BackButton == nullptr) {
            LogError("Game back button reference not set! GameObject: {0}", GetGameObject().GetName());
        } else if (!_backToken) {
            // The token check above keeps a second Display(true) from adding a second handler,
            // which would send GameBack twice for one press.
            _backToken = BackButton->onClick.Add([this] { OnBackPressed(); });
        }
        // The bar opens on its first tab. Closing deselects the tabs, so this activation is not
        // skipped as already done.
        ActivateButton(0, true);
    } else {
        if (_backToken && engine::IsAlive(BackButton)) BackButton->onClick.Remove(*_backToken);
        _backToken.reset();
        DeselectAllTabs();
    }
    ShowContainer();
}

// A tab that says it is selected wins. Otherwise the stored index answers, which covers an index
// this bar has no tab for; after DeselectAllTabs there is none.
std::optional<int> NavigationBar::SelectedTab() const {
    for (std::size_t i = 0; i < Tabs.size(); ++i)
        if (Tabs[i] != nullptr && Tabs[i]->IsSelected()) return static_cast<int>(i);
    return _tab;
}

bool NavigationBar::SettingsPageSelected() const {
    return Tabs.size() > SettingsTab && Tabs[SettingsTab] != nullptr && Tabs[SettingsTab]->IsSelected();
}

// The panel gives way to a scoreboard over it and to the settings page, though the bar itself
// stays open in both cases.
bool NavigationBar::PanelShown() const {
    return _visible && !(Covered && Covered()) && !SettingsPageSelected();
}

// Recomputes what shows from _visible and Covered. It runs each frame, so it writes only where the
// current state differs.
void NavigationBar::ShowContainer() {
    const bool covered = Covered && Covered();
    if (ContainerCanvasGroup != nullptr) {
        const bool shown = _visible && !covered;
        if ((ContainerCanvasGroup->alpha > 0.0f) != shown) Show(*ContainerCanvasGroup, shown);
    }
    const bool panel = PanelShown();
    if (Panel != nullptr && Panel->ActiveSelf() != panel) Panel->SetActive(panel);
}

// The scoreboards show and hide on their own signals, in either order with the bar's.
void NavigationBar::LateUpdate() {
    ShowContainer();
    if (!PanelShown() || Tabs.empty()) return;
    // The gamepad's shoulders step through the tabs while the pause page shows.
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
    if (pad == nullptr) return;
    const int count = static_cast<int>(Tabs.size());
    // With no tab selected, stepping starts from the first.
    const int current = SelectedTab().value_or(0);
    int step = 0;
    if (pad->WasPressedThisFrame(engine::GamepadButton::LeftShoulder)) step = -1;
    // If both shoulders go down in the same frame, the right one wins.
    if (pad->WasPressedThisFrame(engine::GamepadButton::RightShoulder)) step = 1;
    const int next = current + step;
    // Steps do not wrap: with 3 tabs, right from index 2 gives 3 and left from 0 gives -1, and
    // both are dropped.
    if (step != 0 && next >= 0 && next < count) ActivateButton(next, true);
}

void NavigationBar::ActivateButton(int index, bool active) {
    if (index >= 0 && index < static_cast<int>(Tabs.size()) && Tabs[index] != nullptr) {
        ActivateButton(*Tabs[index], active);
        return;
    }
    // A tab this bar was not given: only its selection is kept.
    if (_tab == index) return;
    // With active false the kept index does not change; only the background and the container are
    // updated.
    if (Background != nullptr) Background->SetActive(active);
    if (active) _tab = index;
    ShowContainer();
}

void NavigationBar::ActivateButton(TabButton& tab, bool active) {
    if (tab.IsSelected()) return;
    if (Background != nullptr) Background->SetActive(active);
    if (!active) {
        tab.Deselect();
        return;
    }
    // Selecting is exclusive: the chosen tab's object is hidden, so it cannot be pressed again,
    // while the others are deselected and shown.
    tab.Select();
    tab.GetGameObject().SetActive(false);
    // Stays -1 for a tab that is not in the list, and is stored as such.
    int index = -1;
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        TabButton* other = Tabs[i];
        if (other == &tab) index = static_cast<int>(i);
        if (other == nullptr || other == &tab) continue;
        other->Deselect();
        other->GetGameObject().SetActive(true);
    }
    // Stored before ShowContainer, and before the Settings event, so that listeners of that event
    // already find the new tab selected.
    _tab = index;
    ShowContainer();
    // The settings page is the settings panel's: its host opens it while the bar shows.
    if (index == SettingsTab && _visible) FireEvent(NavigationEventType::Settings);
}

void NavigationBar::DeselectAllTabs() {
    for (TabButton* tab : Tabs)
        if (tab != nullptr) tab->Deselect();
    _tab.reset();
}

void NavigationBar::OnTabPressed(TabButton& tab) {
    ActivateButton(tab, true);
}

void NavigationBar::OnBackPressed() {
    // While a scoreboard was raised from outside, through SetIsScoreboardActivatedExternally, the
    // back button does nothing.
    if (!_scoreboardActivatedExternally) FireEvent(NavigationEventType::GameBack);
}

void NavigationBar::OnHowToPlayPressed() {
    if (HowToPlay) HowToPlay->OpenHowToPlay();
    if (HowToPlayPressed && AudioService != nullptr)
        AudioService->Play(HowToPlayPressed.get(), nullptr, false);
}

void NavigationBar::OnGameStateChanged(game::GameState state) {
    // A quit question still open at the end of the match would be left hanging, so the box is
    // closed.
    if (state != game::GameState::GameOver) return;
    if (MessageBox)
        MessageBox->Close();
    else
        LogError("Message Box failed to be closed during the game over state");
}

void NavigationBar::OnSettingsPageShown(bool shown) {
    // The settings panel closed by its own button: the bar, still open, is back on its first page.
    if (!shown && _visible && SettingsPageSelected()) ActivateButton(0, true);
}

// ---- button row ----

void InGameMenuView::Awake() {
    ZarvoBehaviour::Awake();
    if (ScoreboardButton != nullptr) {
        _buttonToken = ScoreboardButton->onClick.Add([this] {
            if (ScoreboardButtonPressed.Count() > 0) ScoreboardButtonPressed.Invoke();
        });
    } else {
        LogError("Scoreboard button reference not set! GameObject: {0}", GetGameObject().GetName());
    }
}

// Hooks chat and emoji, then settles which buttons this platform and match show. The tokens keep a
// repeated call from hooking twice, and an error is logged only for a missing button.
void InGameMenuView::Initialize() {
    if (!_chatToken && ChatButton != nullptr) {
        _chatToken = ChatButton->onClick.Add([this] {
            if (ChatButtonPressed.Count() > 0) ChatButtonPressed.Invoke();
        });
    } else if (ChatButton == nullptr) {
        LogError("Chat button reference not set! GameObject: {0}", GetGameObject().GetName());
    }
    if (!_emojiToken && EmojiButton != nullptr) {
        _emojiToken = EmojiButton->onClick.Add([this] {
            if (EmojiButtonPressed.Count() > 0) EmojiButtonPressed.Invoke();
        });
    } else if (EmojiButton == nullptr) {
        LogError("Emoji button reference not set! GameObject: {0}", GetGameObject().GetName());
    }
    const online::MatchInfo info = Match ? Match->Match() : online::MatchInfo{};
    // Kept for SetChat, which runs later and does not ask the match again.
    _isPublicGame = IsPublicMatch(info);
    SetButtonActive(ScoreboardButton, !IsDesktop && !info.NeverLeaveSkirmish);
    SetButtonActive(ChatButton, !IsDesktop && !_isPublicGame);
    SetButtonActive(EmojiButton, !IsDesktop);
}

// Chat and emoji differ in one rule: off desktop in a public match, SetChat(true) shows the emoji
// button but leaves the chat button hidden. On desktop both stay hidden.
void InGameMenuView::SetChat(bool enabled) {
    SetButtonActive(ChatButton, enabled && !IsDesktop && !_isPublicGame);
    SetButtonActive(EmojiButton, enabled && !IsDesktop);
}

void InGameMenuView::OnDestroy() {
    if (ScoreboardButton != nullptr && _buttonToken && engine::IsAlive(ScoreboardButton))
        ScoreboardButton->onClick.Remove(*_buttonToken);
    if (ChatButton != nullptr && _chatToken && engine::IsAlive(ChatButton))
        ChatButton->onClick.Remove(*_chatToken);
    if (EmojiButton != nullptr && _emojiToken && engine::IsAlive(EmojiButton))
        EmojiButton->onClick.Remove(*_emojiToken);
    ZarvoBehaviour::OnDestroy();
}

// Without a canvas group this is false even after Display(true), and OnChatMenuOpened then takes
// the row as hidden.
bool InGameMenuView::Visible() const {
    return CanvasGroup != nullptr && _visible && CanvasGroup->alpha > 0.0f;
}

void InGameMenuView::Display(bool show) {
    if (CanvasGroup != nullptr) Show(*CanvasGroup, show);
    const bool over = Match && Match->Match().State == game::GameState::GameOver;
    // Hiding the row asks for a pause and showing it for a resume. Once the match reports
    // GameOver, neither is sent, so closing menus then cannot pause or resume anything.
    if (!over) {
        if (show && ManualResumeRequestedSignal) ManualResumeRequestedSignal->Fire();
        if (!show && ManualPauseRequestedSignal) ManualPauseRequestedSignal->Fire();
    }
    _visible = show;
}

// ---- controller ----

using C = InGameMenuController;

// Subscribes to the views and signals, whose fields must be set beforehand. A missing one costs
// only its own feature: most are logged, and the rest are still hooked up.
void InGameMenuController::Initialize() {
    if (View != nullptr) {
        _chatToken = View->ChatButtonPressed.Add([this] { ShowChatMenu(false); });
        _emojiToken = View->EmojiButtonPressed.Add([this] { OnEmojiButtonPressed(); });
    } else if (Logger) {
        Logger->LogError("In game view reference not injected!");
    }
    if (NavigationBar == nullptr && Logger) Logger->LogError("Navigation bar reference not injected!");
    if (NavigationBarSignal)
        NavigationBarSignal->Register(this, &C::OnNavigationBarPressed);
    else if (Logger)
        Logger->LogError("Navigation bar signal not injected!");
    if (ChatMenu != nullptr) {
        ChatMenu->MenuOpened.Add(this, &C::OnChatMenuOpened);
        ChatMenu->MenuClosed.Add(this, &C::OnChatMenuClosed);
    } else if (Logger) {
        Logger->LogError("chat menu controller reference not injected!");
    }
    if (JoinedSignal)
        JoinedSignal->Register(this, &C::OnJoined);
    else if (Logger)
        Logger->LogError("_postEntitySpawnedSignal not injected!");
    if (LeftSignal)
        LeftSignal->Register(this, &C::OnLeft);
    else if (Logger)
        Logger->LogError("_entityDespawnedSignal not injected!");
    if (GameStateChangedSignal)
        GameStateChangedSignal->Register(this, &C::OnGameStateChangedSignal);
    else if (Logger)
        Logger->LogError("Game state changed signal not found!");
    if (ShowPlayerChatMessageSignal) {
        ShowPlayerChatMessageSignal->Register(this, &C::OnShowPlayerChatMessage);
        // The starting setting is applied directly, so the chat button is right before any signal
        // arrives.
        OnShowPlayerChatMessage(ChatSettingAtStart);
    } else if (Logger) {
        Logger->LogError("Show Player chat message signal was not injected!");
    }
    if (Emoji != nullptr)
        _emojiPickToken = Emoji->AnimatedEmojiButtonPressed.Add(
            [this](std::int32_t emojiID) { OnAnimatedEmojiButtonPressed(emojiID); });
    if (ActivateNavbarButtonSignal) ActivateNavbarButtonSignal->Register(this, &C::OnActivateNavbarButton);
    if (ActivateScoreboardSignal) ActivateScoreboardSignal->Register(this, &C::OnActivateScoreboard);
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->Register(this, &C::OnGameplayUIStateChanged);
    // The menu keys act once the gameplay scene has loaded: at once when it has, else on its arrival.
    if (SceneLoader) SceneLoader->SceneChanged().Add(this, &C::OnSceneChanged);
    if (!SceneLoader || !SceneLoader->IsLoading()) ListenToMenuButton();
    _initialized = true;
}

void InGameMenuController::Dispose() {
    // A second call, or one without Initialize, finds nothing to undo.
    if (!_initialized) return;
    _initialized = false;
    if (NavigationBarSignal) NavigationBarSignal->UnRegister(this, &C::OnNavigationBarPressed);
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &C::OnGameStateChangedSignal);
    if (ActivateNavbarButtonSignal) ActivateNavbarButtonSignal->UnRegister(this, &C::OnActivateNavbarButton);
    if (ActivateScoreboardSignal) ActivateScoreboardSignal->UnRegister(this, &C::OnActivateScoreboard);
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->UnRegister(this, &C::OnGameplayUIStateChanged);
    // The views belong to the scene and may be destroyed before this controller, so each is
    // checked before its events are touched.
    if (ChatMenu != nullptr && engine::IsAlive(ChatMenu)) {
        ChatMenu->MenuOpened.Remove(this, &C::OnChatMenuOpened);
        ChatMenu->MenuClosed.Remove(this, &C::OnChatMenuClosed);
    }
    if (JoinedSignal) JoinedSignal->UnRegister(this, &C::OnJoined);
    if (LeftSignal) LeftSignal->UnRegister(this, &C::OnLeft);
    if (ShowPlayerChatMessageSignal)
        ShowPlayerChatMessageSignal->UnRegister(this, &C::OnShowPlayerChatMessage);
    if (Emoji != nullptr && _emojiPickToken && engine::IsAlive(Emoji))
        Emoji->AnimatedEmojiButtonPressed.Remove(*_emojiPickToken);
    if (View != nullptr && engine::IsAlive(View)) {
        if (_chatToken) View->ChatButtonPressed.Remove(*_chatToken);
        if (_emojiToken) View->EmojiButtonPressed.Remove(*_emojiToken);
    }
    if (SceneLoader) SceneLoader->SceneChanged().Remove(this, &C::OnSceneChanged);
    // Undoes ListenToMenuButton, which may never have run if the gameplay scene did not arrive.
    if (_listeningToMenuButton) {
        if (MenuButtonPressedSignal) MenuButtonPressedSignal->UnRegister(this, &C::OnMenuButtonPressed);
        if (View != nullptr && _scoreboardToken && engine::IsAlive(View))
            View->ScoreboardButtonPressed.Remove(*_scoreboardToken);
    }
    _listeningToMenuButton = false;
    _scoreboardToken.reset();
    _chatToken.reset();
    _emojiToken.reset();
    _emojiPickToken.reset();
    // Cleared last, after the removals above have used them. The null checks in the handlers then
    // skip a call that still comes in.
    View = nullptr;
    NavigationBar = nullptr;
    ChatMenu = nullptr;
    Emoji = nullptr;
}

void InGameMenuController::ListenToMenuButton() {
    // Initialize and each arrival of the gameplay scene can both lead here; a second registration
    // would make one key press open the bar and close it again.
    if (_listeningToMenuButton) return;
    _listeningToMenuButton = true;
    if (MenuButtonPressedSignal)
        MenuButtonPressedSignal->Register(this, &C::OnMenuButtonPressed);
    else if (Logger)
        Logger->LogError("menu button pressed signal not injected!");
    if (View != nullptr)
        _scoreboardToken = View->ScoreboardButtonPressed.Add([this] { OnScoreboardButtonPressed(); });
}

void InGameMenuController::OnSceneChanged(std::string, std::string newScene) {
    if (newScene == GameplayScene) ListenToMenuButton();
}

// The row goes before the panel comes, so the two are not shown together. Hiding the row also
// sends the pause request, and listeners hear of the toggle once the panel is up.
void InGameMenuController::ShowSubMenu(IDisplayable* panel, bool showNavigationBar) {
    if (View != nullptr) View->Display(false);
    if (panel != nullptr) panel->Display(true);
    if (showNavigationBar && NavigationBar != nullptr) NavigationBar->Display(true);
    FireToggled(true);
}

// The reverse of ShowSubMenu: showing the row sends the resume request.
void InGameMenuController::CloseSubMenu(IDisplayable* panel) {
    if (View != nullptr) View->Display(true);
    if (panel != nullptr) panel->Display(false);
    FireToggled(false);
}

void InGameMenuController::OnScoreboardButtonPressed() {
    if (NeverLeaveSkirmish()) return;
    // The bar itself is the panel here, so the flag is false; with true it would be displayed
    // twice.
    ShowSubMenu(NavigationBar, false);
}

void InGameMenuController::ShowChatMenu(bool inGameMenu) {
    ShowSubMenu(ChatMenu, false);
    // Set after the menu is shown, because OnChatMenuOpened may run inside that call. The row is
    // hidden by then, so that handler would set true, and closing a chat opened from the row would
    // not bring the row back.
    _chatMenuFromInGame = inGameMenu;
}

void InGameMenuController::OnChatMenuOpened() {
    // True when the row is hidden or the bar is open. Closing the chat then leaves both as they
    // are.
    _chatMenuFromInGame = View == nullptr || !View->Visible();
    if (NavigationBar != nullptr && NavigationBar->Visible()) _chatMenuFromInGame = true;
}

void InGameMenuController::OnChatMenuClosed() {
    // Opened from the navigation bar: the bar stays open and the row hidden.
    if (!_chatMenuFromInGame) CloseSubMenu(ChatMenu);
}

void InGameMenuController::OnEmojiButtonPressed() {
    if (Emoji != nullptr) Emoji->Display(!Emoji->Visible());
}

void InGameMenuController::OnAnimatedEmojiButtonPressed(std::int32_t emojiID) {
    if (InGameAnimatedEmojiButtonPressed) InGameAnimatedEmojiButtonPressed->Fire(emojiID);
}

void InGameMenuController::OnShowPlayerChatMessage(bool showPlayerChat) {
    // Remembered so that OnJoined can restore the setting after OnLeft has hidden the buttons.
    _showChatButton = showPlayerChat;
    SetChat(showPlayerChat);
}

void InGameMenuController::OnJoined(std::int32_t) {
    SetChat(_showChatButton);
}

void InGameMenuController::OnLeft() {
    SetChat(false);
}

void InGameMenuController::OnNavigationBarPressed(NavigationEventType type) {
    switch (type) {
        case NavigationEventType::Quit:
            QuitGame();
            break;
        case NavigationEventType::GameChat:
            ShowChatMenu(true);
            break;
        case NavigationEventType::GameBack:
            // Reset first, so that the next OnActivateNavbarButton counts as an opening.
            _navbarToggledState = false;
            CloseSubMenu(NavigationBar);
            break;
        case NavigationEventType::Settings:
            break;  // the settings panel's host opens it
        default:
            if (Logger) Logger->LogError("Unsupported NavigationEventType: {0}", static_cast<int>(type));
            break;
    }
}

void InGameMenuController::QuitGame() {
    // Without a message box there is nobody to ask: the leave goes ahead.
    if (!MessageBox) {
        LeaveMatch();
        return;
    }
    const bool practice = Match && Match->Match().IsPractice;
    // Only the confirm callback leaves the match; cancelling changes nothing here. Practice has
    // its own description.
    MessageBox->Show(
        Term("quitpopup.title"), Term(practice ? "quitppopup.description.practice" : "quitpopup.description"),
        app::MessageBoxType::ConfirmCancelX, Term("general.leave"), std::nullopt, [this] { LeaveMatch(); },
        nullptr, false);
    PlayQuitSound();
}

void InGameMenuController::LeaveMatch() {
    // The target screen is worked out from the match before the connection is dropped.
    if (SceneLoader) SceneLoader->LoadMenuScene(LeaveTarget(), false);
    if (VireoService) VireoService->Disconnect();
    PlayQuitSound();
}

// Outside practice this is Home. From practice, Perk leads back to the weapon list, while Pilot
// logs a warning and leads to the Armory screen. Without an armory context PrimaryWeapon is
// assumed, which also gives the weapon list.
vireo::ScreenId InGameMenuController::LeaveTarget() const {
    if (!Match || !Match->Match().IsPractice) return vireo::ScreenId::Home;
    const ArmorySelectionType selection =
        ArmoryContext ? ArmoryContext->SelectionType : ArmorySelectionType::PrimaryWeapon;
    switch (selection) {
        case ArmorySelectionType::PrimaryWeapon:
        case ArmorySelectionType::SecondaryWeapon:
        case ArmorySelectionType::Perk:
            return vireo::ScreenId::ArmoryWeaponList;
        case ArmorySelectionType::Pilot:
        case ArmorySelectionType::Jettrails:
            break;
    }
    if (Logger)
        Logger->LogWarning("Unsupported Armory selection to return to for Practice mode: {0}",
                           zarvo::LogArgs{ArmorySelectionName(selection)});
    return vireo::ScreenId::Armory;
}

void InGameMenuController::OnGameStateChangedSignal(game::GameState state) {
    // Kept for OnMenuButtonPressed, which ignores the menu key once the game is over.
    _gameState = state;
    if (state != game::GameState::GameOver) return;
    OnRoundOver();
    // The round is over: no leave to confirm any more, and no box left over the end of the match.
    if (MessageBox && MessageBoxShown()) MessageBox->Close();
}

void InGameMenuController::OnRoundOver() {
    if (View != nullptr) View->Display(false);
}

void InGameMenuController::OnGameplayUIStateChanged(GameplayUIState state) {
    // The end of a round can be reported by this state or by the game state, and either one hides
    // the row.
    if (state == GameplayUIState::RoundOver) OnRoundOver();
}

bool InGameMenuController::NavigationBarShown() const {
    // The visibility controller's answer is preferred; the bar is asked only when there is none.
    if (MenuVisibilityController) return MenuVisibilityController->IsMenuOpen(MenuType::NavigationBar);
    return NavigationBar != nullptr && NavigationBar->Visible();
}

void InGameMenuController::OnMenuButtonPressed(bool) {
    if (NavigationBar == nullptr || _gameState == game::GameState::GameOver) return;
    if (NavigationBarShown()) {
        // Takes the same path as the bar's back event, so the toggle is reset here too.
        OnNavigationBarPressed(NavigationEventType::GameBack);
    } else {
        OnScoreboardButtonPressed();
    }
}

// Toggles the bar on a given tab. From closed, the toggle goes false to true, the press opens the
// bar and the tab is activated. If the menu key had already opened the bar, the toggle is still
// false: it turns true, the press closes the bar and resets it to false, and false is what the tab
// and the listeners get.
void InGameMenuController::OnActivateNavbarButton(int tabIndex) {
    // A message box on screen has to be answered first.
    if (MessageBoxShown()) return;
    const bool old = _navbarToggledState;
    _navbarToggledState = !old;
    // Synchronous: closing the bar inside resets the toggle, read again below.
    if (MenuButtonPressedSignal) {
        MenuButtonPressedSignal->Fire(!old);
    } else {
        OnMenuButtonPressed(!old);
    }
    if (NavigationBar != nullptr) NavigationBar->ActivateButton(tabIndex, _navbarToggledState);
    FireToggled(_navbarToggledState);
}

void InGameMenuController::OnActivateScoreboard(bool show) {
    // Makes the bar's back button do nothing for as long as the scoreboard is held up this way.
    if (NavigationBar != nullptr) NavigationBar->SetIsScoreboardActivatedExternally(show);
}

// ---- injector ----

void InGameMenuInjector::PullInject(zarvo::IContainer& container) {
    InGameController = container.Get<InGameMenuController>();
    ChatMenuController = container.Get<hud::ChatMenuController>();
}

void InGameMenuInjector::LateInitialize() {
    // Only reports what PullInject left empty, so it has to run after it.
    if (!InGameController) LogError("In game menu controller reference not injected!");
    if (!ChatMenuController) LogError("Chat menu controller reference not injected!");
}

}  // namespace skyrend::hud
