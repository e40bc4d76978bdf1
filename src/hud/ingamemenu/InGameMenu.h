#pragma once
// The in-game menu: the HUD's button row (menu, chat, emoji), the navigation bar the menu button opens (its
// tabs, the pause page: back to the match, how to play, leave the match) and the controller that
// opens and closes the sub-menus from the row and the input devices' menu keys, announces every opening
// and closing with InGameMenuToggledSignal and, after the player confirms, leaves the match for the menus
// (a practice match for the armory list it was started from).
// Main thread only; signal handlers run synchronously inside Fire, which the menu-key toggle relies on.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "app/boot/MessageBox.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/Signal.h"
#include "game/core/GameState.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/ingamemenu/MenuVisibilityController.h"
#include "hud/menu/IDisplayable.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "input/DesktopInputDevice.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

enum class NavigationEventType { GameBack = 0, GameChat = 1, Quit = 2, Settings = 3 };
class NavigationBarSignal : public zarvo::Signal<NavigationEventType> {};

// What the armory had selected when a practice match was started from it.
enum class ArmorySelectionType { PrimaryWeapon = 0, SecondaryWeapon = 1, Perk = 2, Pilot = 3, Jettrails = 4 };
struct ArmoryContext {
    ArmorySelectionType SelectionType = ArmorySelectionType::PrimaryWeapon;
};
// "PrimaryWeapon", ..., "Unknown" for a value outside the enum.
const char* ArmorySelectionName(ArmorySelectionType type);

// The emoji picker the row's emoji button opens and closes; each pick raises AnimatedEmojiButtonPressed
// with the emoji's id, closes the picker and plays the press sound; a press around the panel closes it.
class EmojiMenu final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    struct Choice {
        engine::ui::Button* Button = nullptr;
        std::int32_t EmojiID = 0;
    };
    // Designer references.
    engine::GameObject* Panel = nullptr;
    std::vector<Choice> Choices;
    // The area around the panel: its graphic catches the pointer only while the panel shows, and a press on
    // it closes the panel without sending anything.
    engine::ui::Button* ExternalTouchArea = nullptr;
    std::shared_ptr<const app::AudioEvent> ButtonPressAudio;  // a pick's sound

    // Injected; may be missing.
    app::AudioService* AudioService = nullptr;

    engine::Event<std::int32_t> AnimatedEmojiButtonPressed;

    bool Visible() const override { return _visible; }
    void Display(bool show) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Pick(std::int32_t emojiID);

    bool _visible = false;
    std::vector<std::optional<engine::EventToken>> _choiceTokens;
    std::optional<engine::EventToken> _areaToken;
};

class INavigationBar : public IDisplayable {
public:
    // Selects (active) or deselects tab `index`.
    virtual void ActivateButton(int index, bool active) = 0;
    // While set (a scoreboard shown by its own key) the back button raises nothing.
    virtual bool IsScoreboardActivatedExternally() const = 0;
    virtual void SetIsScoreboardActivatedExternally(bool value) = 0;
};

// Opens the how-to-play guide over the match; the menus' pop-up layer implements it.
class IHowToPlayPopup {
public:
    virtual ~IHowToPlayPopup() = default;
    virtual void OpenHowToPlay() = 0;
};

// A tab of the navigation bar: its button raises TabButtonPressed; while selected its lit look shows.
class TabButton final : public zarvo::ZarvoBehaviour {
public:
    // Designer references: the button (required) and the look shown while selected.
    engine::ui::Button* ButtonRef = nullptr;
    engine::GameObject* SelectedLook = nullptr;

    engine::Event<TabButton&> TabButtonPressed;

    bool IsSelected() const { return _selected; }
    void Select() { SetSelected(true); }
    void Deselect() { SetSelected(false); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetSelected(bool selected);

    bool _selected = false;
    std::optional<engine::EventToken> _pressToken;
};

// A matched session (not a custom one) of a mode against other players.
bool IsPublicMatch(const online::MatchInfo& info);

// The in-game menu's bar: a row of tabs (tab 0 the pause page, tab 1 the settings page, which its host
// opens on Settings), the pause page with its back (GameBack), how-to-play and leave (Quit) buttons.
// Display(true) shows it on tab 0. The leave button goes, for the bar's life, once the match is public, on
// a real server (no in-process one runs) and the local player has joined it: checked at Initialize and
// again when the bar shows, since the join can come after the scene's start. While Covered answers true (a
// scoreboard shows, which the scoreboard key opens together with the bar) the bar's container stays hidden
// and the scoreboard stands for it. At game over the message box closes.
class NavigationBar final : public zarvo::ZarvoBehaviour, public INavigationBar {
public:
    static constexpr int SettingsTab = 1;

    // Designer references.
    engine::ui::CanvasGroup* ContainerCanvasGroup = nullptr;  // the whole bar; required
    engine::ui::CanvasGroup* GameCanvasGroup = nullptr;       // the pause page's
    engine::GameObject* Panel = nullptr;                      // the pause page
    engine::ui::Button* BackButton = nullptr;
    engine::ui::Button* QuitButton = nullptr;
    engine::ui::Button* HowToPlayButton = nullptr;
    std::vector<TabButton*> Tabs;
    engine::GameObject* Background = nullptr;      // behind the tabs
    engine::GameObject* ScoreboardRoot = nullptr;  // the scoreboard area
    std::vector<engine::Animator*> Animators;      // enabled only while the bar shows
    // Whether a panel drawn where the bar is shows; none: never.
    std::function<bool()> Covered;
    // Set before Awake.
    std::shared_ptr<hud::NavigationBarSignal> NavigationBarSignal;

    // Injected; any may be missing (without a match the leave button stays).
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    // Fired false when the settings page closes: the bar goes back to tab 0.
    std::shared_ptr<hud::HideChatMenuSignal> SettingsPageShownSignal;
    std::shared_ptr<IHowToPlayPopup> HowToPlay;
    std::shared_ptr<const app::AudioEvent> HowToPlayPressed;
    app::AudioService* AudioService = nullptr;

    // Once injected.
    void Initialize();
    bool Visible() const override;
    void Display(bool show) override;
    void ActivateButton(int index, bool active) override;
    void ActivateButton(TabButton& tab, bool active);
    void DeselectAllTabs();
    bool IsScoreboardActivatedExternally() const override { return _scoreboardActivatedExternally; }
    void SetIsScoreboardActivatedExternally(bool value) override { _scoreboardActivatedExternally = value; }
    void FireEvent(NavigationEventType type) {
        if (NavigationBarSignal) NavigationBarSignal->Fire(type);
    }
    // The selected tab; none while no tab is.
    std::optional<int> SelectedTab() const;
    // The pause page shows: the bar is shown and not covered, and the settings tab is not selected.
    bool PanelShown() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowContainer();
    void SetAnimatorsEnabled(bool enabled);
    bool SettingsPageSelected() const;
    void RemoveQuitInPublicMatch();
    void OnBackPressed();
    void OnHowToPlayPressed();
    void OnTabPressed(TabButton& tab);
    void OnGameStateChanged(game::GameState state);
    void OnSettingsPageShown(bool shown);

    bool _visible = false;
    bool _quitRemoved = false;
    bool _scoreboardActivatedExternally = false;
    bool _initialized = false;
    std::optional<int> _tab;  // the selected tab of a bar without tab buttons
    std::optional<engine::EventToken> _backToken, _quitToken, _howToPlayToken;
    std::vector<std::optional<engine::EventToken>> _tabTokens;
};

// The HUD's button row: menu, chat and emoji buttons. On the desktop HUD none of them shows; the menu
// button hides in a session that never lets its players leave, the chat button in a public match.
// Hiding the row asks for a manual pause and showing it for a resume, except once the round is over.
class InGameMenuView final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    // Designer references.
    engine::ui::CanvasGroup* CanvasGroup = nullptr;
    engine::ui::Button* ScoreboardButton = nullptr;
    engine::ui::Button* ChatButton = nullptr;
    engine::ui::Button* EmojiButton = nullptr;
    bool IsDesktop = false;

    // Injected; any may be missing.
    std::shared_ptr<online::ManualPauseRequestedSignal> ManualPauseRequestedSignal;
    std::shared_ptr<online::ManualResumeRequestedSignal> ManualResumeRequestedSignal;
    std::shared_ptr<online::ISkyrendClientService> Match;

    engine::Event<> ScoreboardButtonPressed;
    engine::Event<> ChatButtonPressed;
    engine::Event<> EmojiButtonPressed;

    // Once Match is set: listens to the chat and emoji buttons and shows the buttons the match allows.
    void Initialize();
    bool Visible() const override;
    void Display(bool show) override;
    // The chat setting (off while out of the room): the chat button also needs a private match.
    void SetChat(bool enabled);
    bool IsPublicGame() const { return _isPublicGame; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _visible = true;
    bool _isPublicGame = false;
    std::optional<engine::EventToken> _buttonToken, _chatToken, _emojiToken;
};

class InGameMenuController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr const char* GameplayScene = "Gameplay";

    // Scene objects (not owned); either may be missing.
    InGameMenuView* View = nullptr;
    INavigationBar* NavigationBar = nullptr;
    ChatMenuController* ChatMenu = nullptr;
    EmojiMenu* Emoji = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<hud::NavigationBarSignal> NavigationBarSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<input::MenuButtonPressedSignal> MenuButtonPressedSignal;
    std::shared_ptr<input::ActivateNavbarButtonSignal> ActivateNavbarButtonSignal;
    // The scoreboard key: while it holds the scoreboard open the bar's back button raises nothing.
    std::shared_ptr<input::ActivateScoreboardSignal> ActivateScoreboardSignal;
    std::shared_ptr<hud::InGameMenuToggledSignal> InGameMenuToggledSignal;
    std::shared_ptr<hud::GameplayUIStateChangeSignal> GameplayUIStateChangeSignal;
    std::shared_ptr<const hud::MenuVisibilityController> MenuVisibilityController;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<app::MessageBox> MessageBoxState;  // whether a box shows
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<online::JoinRequestGrantedSignal> JoinedSignal;
    std::shared_ptr<vireo::LeftRoomSignal> LeftSignal;
    std::shared_ptr<hud::ShowPlayerChatMessageSignal> ShowPlayerChatMessageSignal;
    bool ChatSettingAtStart = true;  // the user's chat setting when the match starts
    std::shared_ptr<online::InGameAnimatedEmojiButtonPressedSignal> InGameAnimatedEmojiButtonPressed;
    std::shared_ptr<const hud::ArmoryContext> ArmoryContext;
    // The sound of the leave button and of the confirmed leave; optional.
    std::shared_ptr<const app::AudioEvent> QuitButtonPressed;
    app::AudioService* AudioService = nullptr;

    void Initialize() override;
    void Dispose() override;

    void ShowSubMenu(IDisplayable* panel, bool showNavigationBar);
    void CloseSubMenu(IDisplayable* panel);
    void QuitGame();
    // The confirmed leave: back to the menus, then off the game server.
    void LeaveMatch();

    void OnScoreboardButtonPressed();
    void OnNavigationBarPressed(NavigationEventType type);
    void OnGameStateChangedSignal(game::GameState state);
    // The round is over (the HUD's RoundOver phase): the row hides as at game over.
    void OnRoundOver();
    void OnGameplayUIStateChanged(GameplayUIState state);
    void OnMenuButtonPressed(bool value);
    void OnActivateNavbarButton(int tabIndex);
    void OnActivateScoreboard(bool show);
    void OnSceneChanged(std::string oldScene, std::string newScene);
    void ShowChatMenu(bool inGameMenu);
    void OnChatMenuOpened();
    void OnChatMenuClosed();
    void OnEmojiButtonPressed();
    void OnAnimatedEmojiButtonPressed(std::int32_t emojiID);
    void OnShowPlayerChatMessage(bool showPlayerChat);
    void OnJoined(std::int32_t localPlayerID);
    void OnLeft();
    // Where a confirmed leave goes: home, or back to the armory for a practice match.
    vireo::ScreenId LeaveTarget() const;

private:
    bool NeverLeaveSkirmish() const { return Match && Match->Match().NeverLeaveSkirmish; }
    void SetChat(bool enabled) {
        if (View != nullptr) View->SetChat(enabled);
    }
    void ListenToMenuButton();
    bool NavigationBarShown() const;
    bool MessageBoxShown() const { return MessageBoxState && MessageBoxState->Current().has_value(); }
    void PlayQuitSound() {
        if (QuitButtonPressed && AudioService != nullptr)
            AudioService->Play(QuitButtonPressed.get(), nullptr, false);
    }
    void FireToggled(bool open) {
        if (InGameMenuToggledSignal) InGameMenuToggledSignal->Fire(open);
    }

    game::GameState _gameState = game::GameState::Idle;
    bool _navbarToggledState = false;
    bool _listeningToMenuButton = false;
    bool _chatMenuFromInGame = false;
    bool _showChatButton = true;
    std::optional<engine::EventToken> _scoreboardToken, _chatToken, _emojiToken, _emojiPickToken;
    bool _initialized = false;
};

// Makes the scene container create the in-game menu's controller and the chat input's; logs the one it
// cannot find.
class InGameMenuInjector final : public zarvo::ZarvoBehaviour,
                                 public zarvo::IPullInject,
                                 public zarvo::ILateInitialize {
public:
    std::shared_ptr<InGameMenuController> InGameController;
    std::shared_ptr<hud::ChatMenuController> ChatMenuController;

    void PullInject(zarvo::IContainer& container) override;
    void LateInitialize() override;
};

}  // namespace skyrend::hud
