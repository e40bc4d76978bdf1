// The in-game menu's button row (which buttons a match shows), its chat and emoji buttons through the
// controller, the session that never lets its players leave, and where leaving a practice match goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/QuietAudio.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

// Wires the in-game menu controller to a real button row, navigation bar, chat controller and
// emoji picker under a headless engine, with fakes for the match, the chat view and the scene
// loader. The fixture shares its signal objects with the controller, so a test fires a signal or
// clicks a button and reads the outcome from the row, the bar, the message box, the recorded loads
// or the Record listener. SetUp only connects the parts; Start initializes them, so facts that
// matter at the start are set before it. Chat and the scoreboard cover are followed while the
// engine steps, so those tests step before they look.
class FakeChatView final : public IChatMenuView {
public:
    bool Shown = false;
    bool Visible() const override { return Shown; }
    void Display(bool show) override { Shown = show; }
    void ShowInput(bool) override {}
    std::string GetChatMessage() const override { return {}; }
};

// Listens to the signals the menu sends out and keeps toggles and emojis in order, so a test can
// compare the whole sequence and catch an extra or missing announcement.
struct Record {
    std::vector<bool> Toggles;
    std::vector<std::int32_t> Emojis;
    int Pauses = 0;
    void OnToggle(bool open) { Toggles.push_back(open); }
    void OnEmoji(std::int32_t id) { Emojis.push_back(id); }
    void OnPause() { ++Pauses; }
};

class InGameMenuRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        match->Info.HasSession = true;
        match->Info.HasGameMode = true;
        row.AddComponent<engine::ui::CanvasGroup>();
        // The row is inactive until the view has its buttons, match and pause signal, so whatever
        // activation starts finds them in place.
        row.SetActive(false);
        view = &row.AddComponent<InGameMenuView>();
        view->CanvasGroup = row.GetComponent<engine::ui::CanvasGroup>();
        view->ScoreboardButton = &Button("Menu");
        view->ChatButton = &Button("Chat");
        view->EmojiButton = &Button("Emoji");
        view->Match = match;
        view->ManualPauseRequestedSignal = pause;
        row.SetActive(true);

        // The panel is hidden before the bar gets it, so each test begins with a closed pause
        // menu.
        navPanel.SetActive(false);
        bar = &engine::GameObject::Create("navbar").AddComponent<NavigationBar>();
        bar->Panel = &navPanel;
        bar->NavigationBarSignal = navigation;
        chat = &engine::GameObject::Create("chat").AddComponent<ChatMenuController>();
        chat->View = &chatView;
        emoji = &engine::GameObject::Create("emoji").AddComponent<EmojiMenu>();

        controller.View = view;
        controller.NavigationBar = bar;
        controller.ChatMenu = chat;
        controller.Emoji = emoji;
        controller.Logger = log;
        controller.Match = match;
        controller.NavigationBarSignal = navigation;
        controller.MenuButtonPressedSignal = menuButton;
        controller.InGameMenuToggledSignal = toggled;
        controller.JoinedSignal = joined;
        controller.LeftSignal = left;
        controller.ShowPlayerChatMessageSignal = chatSetting;
        controller.InGameAnimatedEmojiButtonPressed = emojiSent;
        controller.ArmoryContext = armory;
        controller.SceneLoader = loader;
        // One box fills both roles: the controller asks its question through it and sees through
        // it whether a question is still open.
        controller.MessageBox = box;
        controller.MessageBoxState = box;
        controller.GameStateChangedSignal = states;
        controller.GameplayUIStateChangeSignal = phases;
        toggled->Register(&record, &Record::OnToggle);
        emojiSent->Register(&record, &Record::OnEmoji);
        pause->Register(&record, &Record::OnPause);
        // The step and the showing of the row come before the controller is initialized, so tests
        // begin with a visible row and an empty record.
        engine->Step(0.1f);
        view->Display(true);
    }
    // Runs before the fixture's members are destroyed, so the controller lets go while the
    // signals, the view and the engine still exist.
    void TearDown() override { controller.Dispose(); }

    engine::ui::Button& Button(const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&row.GetTransform(), false);
        return object.AddComponent<engine::ui::Button>();
    }
    // A test that needs another match kind or chat setting at the start changes it before this
    // call.
    void Start() {
        view->Initialize();
        controller.Initialize();
    }
    static bool Active(engine::ui::Button* button) { return button->GetGameObject().ActiveSelf(); }
    // The order is menu, chat, emoji, the same as in the expected lists of the tests.
    std::vector<bool> Shown() const {
        return {Active(view->ScoreboardButton), Active(view->ChatButton), Active(view->EmojiButton)};
    }
    // The chat input ends as its close button does; the text routine then reports the close.
    void CloseChat() {
        chatView.Shown = false;
        engine->Step(0.1f);
        engine->Step(0.1f);
    }

    // Members are built in declaration order, and the initializers of row and navPanel already
    // create game objects, so the engine has to stand before them. It is also destroyed after
    // them.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    engine::GameObject& row = engine::GameObject::Create("row");
    engine::GameObject& navPanel = engine::GameObject::Create("navPanel");
    InGameMenuView* view = nullptr;
    NavigationBar* bar = nullptr;
    ChatMenuController* chat = nullptr;
    // The chat controller holds a plain pointer to this member, and tests read Shown to see
    // whether the chat input is up.
    FakeChatView chatView;
    EmojiMenu* emoji = nullptr;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<NavigationBarSignal> navigation = std::make_shared<NavigationBarSignal>();
    std::shared_ptr<input::MenuButtonPressedSignal> menuButton =
        std::make_shared<input::MenuButtonPressedSignal>();
    std::shared_ptr<online::InGameMenuToggledSignal> toggled =
        std::make_shared<online::InGameMenuToggledSignal>();
    std::shared_ptr<online::JoinRequestGrantedSignal> joined =
        std::make_shared<online::JoinRequestGrantedSignal>();
    std::shared_ptr<vireo::LeftRoomSignal> left = std::make_shared<vireo::LeftRoomSignal>();
    std::shared_ptr<ShowPlayerChatMessageSignal> chatSetting =
        std::make_shared<ShowPlayerChatMessageSignal>();
    std::shared_ptr<online::InGameAnimatedEmojiButtonPressedSignal> emojiSent =
        std::make_shared<online::InGameAnimatedEmojiButtonPressedSignal>();
    std::shared_ptr<ArmoryContext> armory = std::make_shared<ArmoryContext>();
    std::shared_ptr<online::ManualPauseRequestedSignal> pause =
        std::make_shared<online::ManualPauseRequestedSignal>();
    std::shared_ptr<test::FakeSceneLoader> loader = std::make_shared<test::FakeSceneLoader>();
    std::shared_ptr<app::MessageBox> box = std::make_shared<app::MessageBox>();
    std::shared_ptr<online::GameStateChangedSignal> states =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<GameplayUIStateChangeSignal> phases = std::make_shared<GameplayUIStateChangeSignal>();
    InGameMenuController controller;
    Record record;
};

TEST_F(InGameMenuRowTest, TheRowShowsTheButtonsTheMatchAndTheChatSettingAllow) {
    struct Case {
        const char* name;
        bool desktop, custom, pve, neverLeave, chatOn;
        std::vector<bool> shown;  // menu, chat, emoji
    };
    // Desktop hides all three buttons. Elsewhere the menu button shows unless the session never
    // lets go, the emoji button follows the chat setting, and the chat button needs that setting
    // plus a custom or PvE session. So a custom game with chat off gives {true, false, false}, and
    // a public match with chat on gives {true, false, true}.
    const Case cases[] = {
        {"public match, chat on", false, false, false, false, true, {true, false, true}},
        {"public match, chat off", false, false, false, false, false, {true, false, false}},
        {"custom game, chat on", false, true, false, false, true, {true, true, true}},
        {"custom game, chat off", false, true, false, false, false, {true, false, false}},
        {"versus the arena, chat on", false, false, true, false, true, {true, true, true}},
        {"desktop custom game", true, true, false, false, true, {false, false, false}},
        {"session that never lets go", false, false, false, true, true, {false, false, true}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->IsDesktop = c.desktop;
        match->Info.IsCustomSession = c.custom;
        match->Info.IsPvE = c.pve;
        match->Info.NeverLeaveSkirmish = c.neverLeave;
        // The view is initialized again so that it takes up this case's match facts; the chat
        // setting is then fired in every case, so none inherits the value of the one before.
        view->Initialize();
        chatSetting->Fire(c.chatOn);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(InGameMenuRowTest, TheChatSettingAtStartLeavingTheRoomAndJoiningAgainDriveTheChatButtons) {
    match->Info.IsCustomSession = true;
    // Stands in for the stored setting before any signal has fired, so even a custom session
    // starts with the menu button alone.
    controller.ChatSettingAtStart = false;
    Start();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    chatSetting->Fire(true);
    // Leaving the room takes the chat and emoji buttons away although the setting was just
    // switched on.
    left->Fire();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    // No setting is fired again here: the value received before the leave is kept, and it
    // outweighs the one given at the start.
    joined->Fire(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
}

TEST_F(InGameMenuRowTest, ASessionThatNeverLetsGoOpensTheMenuNeitherByButtonNorByKey) {
    match->Info.NeverLeaveSkirmish = true;
    Start();
    // The button and the key reach the controller by different ways, a click and a signal, and
    // both have to be refused.
    view->ScoreboardButton->onClick.Invoke();
    menuButton->Fire(true);
    EXPECT_FALSE(bar->Visible());
    // A refused opening is not announced either, so listeners never believe a menu is open.
    EXPECT_TRUE(record.Toggles.empty());
    EXPECT_TRUE(view->Visible());
}

// The scoreboard key opens the bar and shows the scoreboard, in either order: the panel stays hidden while
// the scoreboard shows and comes back with the bar still open once it goes.
TEST_F(InGameMenuRowTest, ThePausePanelHidesWhileTheScoreboardCoversIt) {
    Start();
    bool scoreboard = false;
    // The bar asks this callback whether it is covered, so the test only flips the local flag and
    // steps the engine.
    bar->Covered = [&scoreboard] { return scoreboard; };
    // In the first pass the scoreboard is up before the key arrives; in the second the panel may
    // open first and has to be hidden by the following step.
    for (const bool scoreboardFirst : {true, false}) {
        if (scoreboardFirst) scoreboard = true;
        menuButton->Fire(true);
        scoreboard = true;
        engine->Step(0.1f);
        // The bar counts as visible while its panel is inactive: being open and being drawn are
        // separate states, and code that needs to know whether the menu is open asks the bar.
        EXPECT_TRUE(bar->Visible()) << scoreboardFirst;
        EXPECT_FALSE(navPanel.ActiveSelf()) << scoreboardFirst;
        scoreboard = false;
        engine->Step(0.1f);
        EXPECT_TRUE(navPanel.ActiveSelf()) << "the panel returns under a gone scoreboard";
        // Closes the bar again so that the second pass starts from the same state as the first.
        menuButton->Fire(false);
        EXPECT_FALSE(navPanel.ActiveSelf());
    }
}

TEST_F(InGameMenuRowTest, ChatFromTheRowReturnsTheRowAndChatFromThePauseMenuLeavesItOpen) {
    match->Info.IsCustomSession = true;
    Start();
    view->ChatButton->onClick.Invoke();
    engine->Step(0.1f);
    EXPECT_FALSE(view->Visible());
    EXPECT_TRUE(chatView.Shown);
    CloseChat();
    EXPECT_TRUE(view->Visible());
    // One true as chat takes the row's place and one false as the row comes back; a missing false
    // would leave listeners believing a menu is open.
    EXPECT_EQ(record.Toggles, (std::vector<bool>{true, false}));

    // The second half counts afresh, this time going into chat from the open pause menu.
    record.Toggles.clear();
    menuButton->Fire(true);
    navigation->Fire(NavigationEventType::GameChat);
    engine->Step(0.1f);
    EXPECT_TRUE(chatView.Shown);
    CloseChat();
    EXPECT_TRUE(bar->Visible());
    EXPECT_FALSE(view->Visible());
    // Both announcements are true, with no false among them, because closing chat leads back to a
    // pause menu that is still open.
    EXPECT_EQ(record.Toggles, (std::vector<bool>{true, true}));
}

TEST_F(InGameMenuRowTest, TheChatKeyFromThePlainHudRestoresTheRowOnClose) {
    Start();
    // Opens chat on its own controller, without the row's button or the navigation signal.
    chat->Open();
    engine->Step(0.1f);
    EXPECT_TRUE(chatView.Shown);
    CloseChat();
    EXPECT_TRUE(view->Visible());
    // Since the opening did not pass through the menu, no true was announced; the close still
    // reports false and restores the row.
    EXPECT_EQ(record.Toggles, (std::vector<bool>{false}));
}

// The round's end hides the row whichever announces it first, the round state or the HUD's phase; the
// round is over, so no pause is asked for.
TEST_F(InGameMenuRowTest, TheRoundsEndHidesTheRowWithoutAPauseRequest) {
    Start();
    for (const bool byPhase : {false, true}) {
        SCOPED_TRACE(byPhase ? "RoundOver phase" : "GameOver state");
        // Puts the match back in progress and the row back on screen, undoing what the previous
        // pass did.
        match->Info.State = game::GameState::Progress;
        view->Display(true);
        // Zeroed after the row is shown again, so that only requests made by the round's end are
        // counted.
        record.Pauses = 0;
        // The match's own state changes before either announcement, so a handler that looks at the
        // match already finds the round over.
        match->Info.State = game::GameState::GameOver;
        if (byPhase) {
            phases->Fire(GameplayUIState::RoundOver);
        } else {
            states->Fire(game::GameState::GameOver);
        }
        EXPECT_FALSE(view->Visible());
        EXPECT_EQ(record.Pauses, 0);
        // Toggles are not cleared between the passes, so this covers both ways of ending the
        // round.
        EXPECT_TRUE(record.Toggles.empty());
    }
    // Other phases leave the row alone.
    view->Display(true);
    // The match state is still GameOver here, so it is the phase itself that decides: these three
    // do not hide the row.
    for (GameplayUIState other : {GameplayUIState::Spawned, GameplayUIState::Dead, GameplayUIState::Intro})
        phases->Fire(other);
    EXPECT_TRUE(view->Visible());
}

TEST_F(InGameMenuRowTest, GameOverClosesALeaveBoxStillOpen) {
    Start();
    // Quit only asks; the box stays open until it is confirmed or closed.
    navigation->Fire(NavigationEventType::Quit);
    ASSERT_TRUE(box->Shown());
    // A change to another state must not take the question away from the player.
    states->Fire(game::GameState::Progress);
    EXPECT_TRUE(box->Shown());
    // State and signal are set together, as in the round's end test, so the box closes whichever
    // of the two is consulted.
    match->Info.State = game::GameState::GameOver;
    states->Fire(game::GameState::GameOver);
    EXPECT_FALSE(box->Shown());
    EXPECT_TRUE(loader->Loads.empty()) << "closed, not confirmed";
}

TEST_F(InGameMenuRowTest, TheEmojiButtonTogglesThePickerAndAPickIsSentOnce) {
    Start();
    view->EmojiButton->onClick.Invoke();
    EXPECT_TRUE(emoji->Visible());
    // Raises the picker's event directly instead of clicking a choice, so the picker stays open
    // and the second press of the row's button has to close it.
    emoji->AnimatedEmojiButtonPressed.Invoke(12);
    view->EmojiButton->onClick.Invoke();
    EXPECT_FALSE(emoji->Visible());
    // A single 12 shows that neither opening nor closing the picker sends anything by itself.
    EXPECT_EQ(record.Emojis, std::vector<std::int32_t>{12});
    // The picker is not a sub-menu: the row stays and nothing is paused.
    EXPECT_TRUE(view->Visible());
    EXPECT_EQ(record.Pauses, 0);
}

TEST_F(InGameMenuRowTest, LeavingAPracticeMatchGoesBackToTheArmoryItCameFrom) {
    struct Case {
        bool practice;
        ArmorySelectionType selection;
        vireo::ScreenId target;
        bool warned;
    };
    // Outside practice the leave goes Home whatever the armory selection says. In practice the two
    // weapon kinds and the perk return to the weapon list, while the selections without such a
    // list fall back to the Armory screen and log one warning.
    const Case cases[] = {
        {false, ArmorySelectionType::Pilot, vireo::ScreenId::Home, false},
        {true, ArmorySelectionType::PrimaryWeapon, vireo::ScreenId::ArmoryWeaponList, false},
        {true, ArmorySelectionType::SecondaryWeapon, vireo::ScreenId::ArmoryWeaponList, false},
        {true, ArmorySelectionType::Perk, vireo::ScreenId::ArmoryWeaponList, false},
        {true, ArmorySelectionType::Pilot, vireo::ScreenId::Armory, true},
        {true, ArmorySelectionType::Jettrails, vireo::ScreenId::Armory, true},
    };
    Start();
    for (const Case& c : cases) {
        // Adding 10 for practice tells the two Pilot cases apart in a failure message.
        SCOPED_TRACE(static_cast<int>(c.selection) + (c.practice ? 10 : 0));
        match->Info.IsPractice = c.practice;
        armory->SelectionType = c.selection;
        // The same controller and loader serve all cases, so earlier loads are dropped before the
        // next leave.
        loader->Loads.clear();
        // The log keeps its lines across the cases, so the warnings are compared as a difference.
        const int warnings = log->Count(zarvo::LogLevel::Warning);
        navigation->Fire(NavigationEventType::Quit);
        // The scene loads only on confirmation; without this call Loads would stay empty.
        box->Confirm();
        EXPECT_EQ(loader->Loads, std::vector<vireo::ScreenId>{c.target});
        EXPECT_EQ(log->Count(zarvo::LogLevel::Warning) - warnings, c.warned ? 1 : 0);
    }
}

TEST_F(InGameMenuRowTest, TheQuitSoundPlaysWhenTheLeaveIsAskedAndAgainWhenItIsConfirmed) {
    skyrend::test::QuietAudio quiet;
    app::AudioEvent sound = skyrend::test::QuietAudio::Sound("quit");
    // The event is a local variable, so the shared pointer gets a deleter that does nothing; the
    // default one would delete an object that was never allocated with new.
    controller.QuitButtonPressed =
        std::shared_ptr<const app::AudioEvent>(&sound, [](const app::AudioEvent*) {});
    controller.AudioService = quiet.service.get();
    Start();
    navigation->Fire(NavigationEventType::Quit);
    EXPECT_TRUE(quiet.service->IsPlaying("quit")) << "asking plays it";
    EXPECT_TRUE(loader->Loads.empty());
    // Silences the first sound, so that hearing it after the confirmation proves it was played a
    // second time.
    quiet.service->StopAll();
    ASSERT_FALSE(quiet.service->IsPlaying("quit"));
    box->Confirm();
    EXPECT_TRUE(quiet.service->IsPlaying("quit")) << "the confirmed leave plays it again";
    EXPECT_EQ(loader->Loads, std::vector<vireo::ScreenId>{vireo::ScreenId::Home});

    // Without a message box the leave goes ahead at once, with its sound.
    quiet.service->StopAll();
    // With nobody to ask, the Quit event itself is the leave, and no Confirm follows below.
    controller.MessageBox = nullptr;
    navigation->Fire(NavigationEventType::Quit);
    EXPECT_TRUE(quiet.service->IsPlaying("quit"));
    // The Home load from the confirmed leave is still in the list, so this leave makes it two.
    EXPECT_EQ(loader->Loads.size(), 2u);
    // The controller holds a plain pointer, and quiet is destroyed at the end of this body, before
    // TearDown disposes the controller.
    controller.AudioService = nullptr;
}

// The picker's own buttons: the first sends 1, a pick closes the picker with its sound, and a press around
// the panel closes it without sending; the area takes the pointer only while the picker shows.
// The pause panel's leave button: removed in a public matched session on a real server once the local
// player has joined (checked when the panel shows), for the panel's life; kept in every other match.
TEST_F(InGameMenuRowTest, TheLeaveButtonGoesOnlyInAJoinedPublicMatchOnARealServer) {
    struct Case {
        const char* What;
        bool Custom, PvE, Loopback, Joined;
        bool Kept;
    };
    // The first case is the only one that loses the button. Each of the others differs from it in
    // a single fact, so each shows that this fact alone is enough to keep the button.
    const std::vector<Case> cases{
        {"a joined public match", false, false, false, true, false},
        {"a custom game", true, false, false, true, true},
        {"against the environment", false, true, false, true, true},
        {"on the in-process server", false, false, true, true, true},
        {"before the player joined", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Every case gets its own bar, panel and button, because a button once removed does not
        // come back on the same bar.
        engine::GameObject& panel = engine::GameObject::Create("pausePanel");
        auto& pauseBar = engine::GameObject::Create("pauseBar").AddComponent<NavigationBar>();
        pauseBar.Panel = &panel;
        pauseBar.QuitButton = &engine::GameObject::Create("leave").AddComponent<engine::ui::Button>();
        pauseBar.Match = match;
        match->Info.IsCustomSession = c.Custom;
        match->Info.IsPvE = c.PvE;
        match->HasJoined = c.Joined;
        match->OnLoopback = c.Loopback;
        // The match facts are set before this call, since the decision is taken as the panel
        // shows.
        pauseBar.Display(true);
        EXPECT_EQ(Active(pauseBar.QuitButton), c.Kept);
        pauseBar.Display(false);
        // A custom session would keep its button if the question were asked afresh, so the first
        // case proves that the earlier removal holds. For the other cases the button simply stays.
        match->Info.IsCustomSession = true;  // the removal lasts for the bar's life
        pauseBar.Display(true);
        EXPECT_EQ(Active(pauseBar.QuitButton), c.Kept);
    }
}

TEST(EmojiMenuTest, APickSendsItsNumberClosesThePickerAndSoundsAndAPressAroundItOnlyClosesIt) {
    auto engine = test::MakeHeadlessEngine();
    skyrend::test::QuietAudio quiet;
    app::AudioEvent sound = skyrend::test::QuietAudio::Sound("press");
    engine::GameObject& object = engine::GameObject::Create("emoji");
    // The object is inactive while its fields are filled, so the picker wakes with its panel,
    // choices and touch area already set.
    object.SetActive(false);
    auto& menu = object.AddComponent<EmojiMenu>();
    menu.Panel = &engine::GameObject::Create("panel");
    for (std::int32_t id : {1, 2})
        menu.Choices.push_back({&engine::GameObject::Create("pick").AddComponent<engine::ui::Button>(), id});
    engine::GameObject& areaObject = engine::GameObject::Create("area");
    engine::ui::EnsureRectTransform(areaObject);
    auto& area = areaObject.AddComponent<engine::ui::Button>();
    // The area needs a graphic because the picker switches the pointer on and off through that
    // graphic's raycastTarget.
    area.targetGraphic = &areaObject.AddComponent<engine::ui::Image>();
    menu.ExternalTouchArea = &area;
    // As with the quit sound, the event is a local, so the shared pointer must not delete it.
    menu.ButtonPressAudio = std::shared_ptr<const app::AudioEvent>(&sound, [](const app::AudioEvent*) {});
    menu.AudioService = quiet.service.get();
    object.SetActive(true);
    std::vector<std::int32_t> sent;
    menu.AnimatedEmojiButtonPressed.Add([&sent](std::int32_t id) { sent.push_back(id); });
    // An area that still caught the pointer here would swallow presses meant for the controls
    // under it.
    EXPECT_FALSE(area.targetGraphic->raycastTarget) << "hidden, the area lets the pointer through";

    menu.Display(true);
    EXPECT_TRUE(area.targetGraphic->raycastTarget);
    // Clicks a real choice button, so sending, closing and the sound are tested as one chain.
    menu.Choices[0].Button->onClick.Invoke();
    EXPECT_EQ(sent, std::vector<std::int32_t>{1});
    EXPECT_FALSE(menu.Visible());
    EXPECT_FALSE(menu.Panel->ActiveSelf());
    EXPECT_TRUE(quiet.service->IsPlaying("press"));
    // Stops the pick's sound, so the silence checked after the outside press is that press's own.
    quiet.service->StopAll();

    menu.Display(true);
    area.onClick.Invoke();
    EXPECT_FALSE(menu.Visible()) << "a press around the panel closes it";
    EXPECT_FALSE(area.targetGraphic->raycastTarget);
    // The 1 is left from the pick before; an outside press that sent something would make the list
    // longer.
    EXPECT_EQ(sent, std::vector<std::int32_t>{1}) << "and sends nothing";
    EXPECT_FALSE(quiet.service->IsPlaying("press"));
    // Locals are destroyed in reverse order, so quiet goes before the engine; the menu drops its
    // plain pointer to the service first.
    menu.AudioService = nullptr;
}

}  // namespace
}  // namespace skyrend::hud
