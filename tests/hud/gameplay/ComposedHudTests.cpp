// The HUD's pieces in the gameplay scene as the game composes it (the composition's project context and
// the gameplay scene extended by ExtendGameplayScene), headless and without a match: the HUD view's kill
// streak badge, perk-ready effect and bomb mark, the daily challenges panel, the name tags' colouring, the
// cozy bar's gamepad hold prompt and the in-game menu bar's gamepad tabs and how-to-play guide.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneNames.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "game/core/KillScoring.h"
#include "hud/chat/AnimatedChatEntry.h"
#include "hud/chat/ChatHistory.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/controls/GameplayChallengeView.h"
#include "hud/feed/ScreenFlash.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/overlay/PawnWorldWidgets.h"
#include "hud/overlays/CozyBar.h"
#include "hud/overlays/HUDView.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/roundstate/GameModeUIController.h"
#include "hud/scoreboard/ScoreboardControllerV2.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/texts/TermPicks.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/NameTagView.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedProject.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "ui/home/HowToPlay.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/settings/InMatchSettings.h"

namespace skyrend::hud {
namespace {

using engine::test::ScopedEnv;
using engine::test::TempDir;

// Loads the gameplay scene as the composed game builds it, in a headless engine, and checks that
// its pieces are bound and wired together. Tests resolve objects from the scene's or the project's
// container, fire the signals or input that play would produce, step frames and read the resulting
// state. Project objects outlive a scene and scene objects do not, which several tests rely on or
// prove. InScene finds an object by name within one scene, so an object of the same name elsewhere
// is not mistaken for it, and returns null when there is none.
engine::GameObject* InScene(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* object : engine::GameObject::All()) {
        if (object->GetName() == name && &object->GetScene() == &scene) return object;
    }
    return nullptr;
}

// Each test gets its own engine, project and freshly loaded gameplay scene. The members at the end
// are initialised in the order they are declared, and that order matters.
class ComposedHudTest : public ::testing::Test {
protected:
    // Static because it runs while the fixture's members are still being initialised; what it
    // needs comes in as an argument.
    static std::unique_ptr<engine::Engine> MakeEngine(engine::InputSystem& input) {
        return engine::test::MakeUiEngine(input, engine::HeadlessBackend::Options{1920, 1080, false});
    }
    void SetUp() override {
        engine::SceneManager::LoadScene(app::scenes::Gameplay);
        // The scene is looked up after two frames, when the load has taken effect and its context
        // has built the container.
        Frames(2);
        gameplay = engine::SceneManager::GetSceneByName(app::scenes::Gameplay);
        ASSERT_NE(gameplay, nullptr);
        engine::GameObject* context = InScene(*gameplay, "SceneContext");
        ASSERT_NE(context, nullptr);
        container = context->GetComponent<zarvo::SceneContext>()->GetContainer();
        ASSERT_NE(container, nullptr) << "the scene's container is built";
    }
    // Steps at 60 frames a second, so 30 frames are half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    // The frame after the signal lets the views settle before a test reads them.
    void Phase(GameplayUIState state) {
        container->Get<GameplayUIStateChangeSignal>()->Fire(state);
        Frames(1);
    }

    TempDir data;
    // Set before the engine and the project are made, so that whatever they read from it points to
    // the temporary directory. It is undone before that directory is removed, as members are
    // destroyed in reverse order.
    ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::InputSystem input;  // outlives the engine, as in the game
    std::unique_ptr<engine::Engine> engine = MakeEngine(input);
    skyrend::test::ComposedProject composed;  // before the project container is first asked for
    // Binding this reference is the first request for the project container, so it has to stay
    // below the composed project.
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    // Neither pointer owns anything, and both belong to the scene loaded in SetUp: once a test
    // loads the scene again they must not be followed.
    engine::Scene* gameplay = nullptr;
    zarvo::IContainer* container = nullptr;
};

// The HUD view's badge, effect and mark are the scene's, and show with the HUD's phase.
TEST_F(ComposedHudTest, TheHudViewShowsTheKillStreakBadgeAndTheBombMarkAndColoursThePerkEffect) {
    const auto hud = container->Get<HUDView>();
    ASSERT_TRUE(hud);
    // The HUD view's field is not of the concrete type, so the cast also checks which class was
    // wired in.
    auto* streak = dynamic_cast<KillStreakView*>(hud->KillStreakView);
    ASSERT_NE(streak, nullptr) << "the HUD view drives the kill streak badge";
    // The container and the HUD view have to share one badge; with two, the initialised one would
    // count kills while the other was shown.
    EXPECT_EQ(container->Get<KillStreakView>().get(), streak) << "bound, so initialised with the scene";
    ASSERT_TRUE(streak->KillStreakAnimator && streak->KillStreakNumber && streak->KillStreakFlashNumber &&
                streak->KillStreakFlameAnimator);
    ASSERT_NE(hud->PerkReadyVfx, nullptr) << "the perk-ready effect is the HUD view's";
    EXPECT_EQ(hud->PerkReadyVfx->GetGameObject().GetName(), "PerkReadyEffect");
    ASSERT_NE(hud->CarryingBombAnimator, nullptr) << "the bomb mark's animator is the HUD view's";

    engine::GameObject* badge = InScene(*gameplay, "KillStreak");
    ASSERT_TRUE(badge != nullptr && badge->GetTransform().ChildCount() == 1u);
    // The outer object stays as the holder, and its single child is what is switched on and off.
    engine::GameObject& shownBadge = badge->GetTransform().GetChild(0).GetGameObject();
    const auto awards = container->Get<online::GameKillAwardSignal>();
    ASSERT_TRUE(awards);
    // Two kills with an assist between them, fired before the HUD is shown. If the assist counted,
    // the total would be three and the badge would already appear in the Spawned phase.
    for (const game::AwardActionType award :
         {game::AwardActionType::Kill, game::AwardActionType::Assist, game::AwardActionType::Kill})
        awards->Fire(award, 100, 7);
    Phase(GameplayUIState::Spawned);
    EXPECT_FALSE(shownBadge.ActiveInHierarchy()) << "two kills are no streak";
    // The perk effect follows the phase through the alpha of its start colour: 1 when spawned, 0
    // when dead.
    EXPECT_EQ(hud->PerkReadyVfx->startColor.colorMin.a, 1.0f);
    // The third kill brings both the number and the flame's KillCount to 3, so the kills from
    // before the phase change were kept.
    awards->Fire(game::AwardActionType::Kill, 100, 7);
    Frames(1);
    EXPECT_TRUE(shownBadge.ActiveInHierarchy()) << "the third kill shows the badge";
    EXPECT_EQ(streak->KillStreakNumber->GetText(), "3");
    EXPECT_EQ(streak->KillStreakFlameAnimator->GetInteger("KillCount"), 3);
    Phase(GameplayUIState::Dead);
    EXPECT_FALSE(shownBadge.ActiveInHierarchy()) << "hidden with the HUD";
    EXPECT_EQ(hud->PerkReadyVfx->startColor.colorMin.a, 0.0f);

    engine::GameObject* mark = InScene(*gameplay, "CarryingBomb");
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->GetTransform().ChildCount(), 1u);
    engine::GameObject& shown = mark->GetTransform().GetChild(0).GetGameObject();
    const auto bomb = container->Get<online::LocalCarryingBombChangedSignal>();
    ASSERT_TRUE(bomb);
    for (const bool carrying : {true, false}) {
        bomb->Fire(carrying);
        Frames(1);
        // The last phase fired was Dead, so this reads the mark's own switch, which does not
        // depend on whether its parents are shown. Going from true to false covers both
        // directions.
        EXPECT_EQ(shown.ActiveSelf(), carrying) << "the mark follows \"BattleBall\"";
    }
}

// The panel is composed with its rows and bound to the HUD's phase; a match's session (here a stand-in, as
// no match runs) lets it show the player's dailies while the loadout is picked.
TEST_F(ComposedHudTest, TheChallengesPanelShowsTheDailiesWhileTheLoadoutIsPicked) {
    const auto panel = container->Get<GameplayChallengeView>();
    ASSERT_TRUE(panel) << "the scene binds the challenges panel";
    ASSERT_EQ(panel->ChallengeEntries.size(), 3u);
    EXPECT_TRUE(panel->PlayerCache && panel->ServerTime && panel->Match && panel->ChallengeProgress);
    EXPECT_TRUE(panel->ChallengeDescriptionFormatter) << "the run's formatter";
    // The same signal object, not just the same type: a phase fired on another instance would not
    // reach the panel.
    ASSERT_EQ(panel->GameplayUIStateChange, container->Get<GameplayUIStateChangeSignal>());

    panel->Dispose();  // inert without a session; again with one
    auto match = std::make_shared<online::test::FakeClientService>();
    match->Info.HasSession = true;
    panel->Match = match;
    // The challenges below expire at 2,000, so at a server time of 1,000 they are still running.
    panel->ServerTime->SetServerTimestamp(1'000);
    auto user = std::make_shared<data::UserData>();
    // The list is optional and has to be created before challenges can be added to it.
    user->Challenges.emplace();
    // Three challenges for three rows, so row i shows ID i + 1.
    for (std::int32_t id = 1; id <= 3; ++id) {
        auto challenge = std::make_shared<data::Challenge>();
        challenge->ID = id;
        challenge->Description = "challenges/description.KillDead";
        challenge->Duration = 1;
        challenge->ExpirationTime = 2'000;
        challenge->Progress = 4;
        challenge->Requirement = 5;
        user->Challenges->push_back(challenge);
    }
    panel->PlayerCache->UserData = user;
    panel->Initialize();
    engine::GameObject* content = InScene(*gameplay, "ChallengesPanel");
    ASSERT_TRUE(content != nullptr && content->GetTransform().GetParent() == &panel->GetTransform());
    // Sent after Initialize, once the panel listens. It adds 1 to challenge 2, taking it from 4 to
    // its requirement of 5, so row 1 must read as complete while row 0 stays at 4 / 5. The panel
    // is still hidden at this point, so the progress has to be kept until it shows.
    panel->ChallengeProgress->Fire(2, 1);

    Phase(GameplayUIState::SelectLoadout);
    EXPECT_TRUE(content->ActiveInHierarchy()) << "shown while the loadout is picked";
    // Half a second gives the rows time to come up one after another or together before their
    // flags are read.
    Frames(30);
    for (GameplayChallengeListEntry* row : panel->ChallengeEntries) {
        EXPECT_TRUE(row->VisibleFlag());
        EXPECT_TRUE(row->ChallengeDescriptionText->GetGameObject().ActiveInHierarchy()) << "its row shows";
    }
    // The requirement of 5 is put into the translated sentence inside colour tags, so the raw term
    // or an unfilled placeholder would fail here.
    EXPECT_EQ(panel->ChallengeEntries[0]->ChallengeDescriptionText->GetText(),
              "Take down <color=#FFFFFFFF>5</color> enemies after you have fallen")
        << "through the formatter";
    EXPECT_EQ(panel->ChallengeEntries[0]->ProgressBarText->GetText(), "4 / 5");
    // If the term has no translation the expected text falls back to its key, so the check follows
    // the loaded catalogue and not a fixed wording.
    EXPECT_EQ(panel->ChallengeEntries[1]->ProgressBarText->GetText(),
              std::string(Loc::Translate("challenges.complete").value_or("challenges.complete")));
    EXPECT_TRUE(panel->ChallengeEntries[1]->CompleteFlag()) << "the match completed it";
    Phase(GameplayUIState::Spawned);
    EXPECT_FALSE(content->ActiveInHierarchy());
}

// The name tags' colouring hears the local pawn's arrival and the spectate answer, and reaches the client's
// pawns and robots.
TEST_F(ComposedHudTest, TheNameTagsColouringHearsTheLocalPawnAndSpectating) {
    const auto alias = container->Get<presentation::AliasView>();
    ASSERT_TRUE(alias) << "the scene binds the name tags' colouring";
    // The scene's object has to hold the project's own signals, compared by pointer, because a
    // separate instance would stay silent when the client fires.
    EXPECT_EQ(alias->LocalPlayerCreated, project.Get<online::LocalPawnCreatedSignal>());
    EXPECT_EQ(alias->SpectateRequestGrantedSignal, project.Get<online::SpectateRequestGrantedSignal>());
    EXPECT_TRUE(alias->SkyrendClientService) << "over the client service's facades";
    EXPECT_TRUE(alias->DataService);
}

// The project's cozy bar carries the hold prompt: the term split around the button's glyph, the radial
// fill empty, the pointer's hint shown while no gamepad drives the UI.
TEST_F(ComposedHudTest, TheCozyBarCarriesItsGamepadHoldPrompt) {
    CozyBarGamepadHoldIndicator* prompt = nullptr;
    // Searches the objects of every scene, since the cozy bar belongs to the project and InScene
    // would limit the search to the gameplay scene.
    for (engine::GameObject* object : engine::GameObject::All()) {
        if (auto* found = object->GetComponent<CozyBarGamepadHoldIndicator>()) prompt = found;
    }
    ASSERT_NE(prompt, nullptr) << "the cozy bar's template has the prompt";
    ASSERT_TRUE(prompt->Container && prompt->RadialImage && prompt->HoldToStartText1 &&
                prompt->HoldToStartText2 && prompt->PointerHint);
    const auto bar = project.Get<CozyBarController>();
    ASSERT_TRUE(bar && bar->CozyBar);
    bar->CozyBar->SetActionable(true);  // the host's bar: its action hint shows
    bar->CozyBar->Show("title", "subtitle");
    Frames(2);
    const std::string term(Loc::Translate(CozyBarGamepadHoldIndicator::HoldToStartTerm).value_or(""));
    // The split yields the words before and after the button's glyph, or nothing if the term
    // cannot be divided; the assertion stops the test before the parts are read.
    const auto parts = localization::TermPicks::SplitHoldToStart(term);
    ASSERT_TRUE(parts) << term;
    EXPECT_EQ(prompt->HoldToStartText1->GetText(), parts->first);
    EXPECT_EQ(prompt->HoldToStartText2->GetText(), parts->second);
    EXPECT_EQ(prompt->RadialImage->GetFillAmount(), 0.0f);
    // The prompt and the pointer's hint are alternatives: with no gamepad connected the first is
    // off and the second on.
    EXPECT_FALSE(prompt->Container->ActiveSelf()) << "no gamepad";
    EXPECT_TRUE(prompt->PointerHint->ActiveSelf());
}

// The gamepad's shoulders step through the bar's tabs while its pause page shows (the settings page's own
// tabs take them there), and the how-to-play button opens the menus' guide over the match.
TEST_F(ComposedHudTest, TheGamepadStepsTheBarsTabsAndHowToPlayOpensTheGuide) {
    engine::GameObject* object = InScene(*gameplay, "NavigationBar");
    ASSERT_NE(object, nullptr);
    auto* bar = object->GetComponent<NavigationBar>();
    const auto settings = container->Get<ui::GameplaySettingsView>();
    ASSERT_TRUE(bar && settings && bar->HowToPlayButton);
    // Press and release get a frame each, so a second call is seen as a new press and not as a
    // button still held.
    const auto shoulder = [&](engine::GamepadButton button) {
        input.QueueGamepadButton(1, button, true);
        Frames(1);
        input.QueueGamepadButton(1, button, false);
        Frames(1);
    };
    // The ID 1 has to match the one in the button events, and the pad has to be connected before
    // they are sent.
    input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    bar->Display(true);
    Frames(1);
    ASSERT_EQ(bar->SelectedTab(), 0);
    // At the first tab the left shoulder does nothing; the selection does not wrap round to the
    // last.
    shoulder(engine::GamepadButton::LeftShoulder);
    EXPECT_EQ(bar->SelectedTab(), 0) << "no tab before the first";
    shoulder(engine::GamepadButton::RightShoulder);
    EXPECT_EQ(bar->SelectedTab(), 1);
    EXPECT_TRUE(settings->Shown()) << "the settings tab opens the settings panel";
    // The same press that would step back from tab 1 has no effect on the bar here, because the
    // settings panel is open.
    shoulder(engine::GamepadButton::LeftShoulder);
    EXPECT_EQ(bar->SelectedTab(), 1) << "the settings page keeps the shoulders";
    // Closing the panel directly, not through the bar, still has to bring the bar back to tab 0.
    settings->Show(false);
    Frames(1);
    EXPECT_EQ(bar->SelectedTab(), 0) << "the settings panel's close gives the pause page back";

    const auto popups = project.Get<ui::OtherMenuSystem>();
    ASSERT_TRUE(popups);
    bar->HowToPlayButton->onClick.Invoke();
    Frames(1);
    EXPECT_NE(dynamic_cast<ui::HowToPlayTutorialPopup*>(popups->OpenMenu()), nullptr)
        << "the guide opens on the run's pop-up layer";
    // The pop-up layer comes from the project, so it is closed here and not left to go with the
    // scene.
    popups->Close();
    bar->Display(false);
}

// The mode's UI set-up hands its column set to the scene's scoreboard, which puts it into the project's model
// (the one that outlives the scene) for this match.
TEST_F(ComposedHudTest, TheModesSetUpGivesTheScoreboardItsColumnSet) {
    const auto modes = container->Get<GameModeUIController>();
    ASSERT_TRUE(modes && modes->ApplyScoreboardConfig) << "the scene binds the hook";
    const auto data = project.Get<ScoreboardData>();
    ASSERT_TRUE(data);
    // Both containers have to return one model; otherwise the scoreboard would fill a copy that
    // the project does not see.
    EXPECT_EQ(container->Get<ScoreboardData>(), data);
    // Starting from another mode's columns makes the change visible: without the hook's work, the
    // team set would still be in place below.
    data->Config = ScoreboardConfigFor(ScoreboardConfigFamily::TeamDeathmatch, nullptr);  // the last match's
    modes->ApplyScoreboardConfig(ScoreboardConfigFamily::FreeForAll);
    ASSERT_TRUE(data->Config);
    EXPECT_EQ(data->Config->SortColumn, ScoreboardColumn::Kills);
    // Compared by content with a newly built set, as the hook may hand over a different object.
    EXPECT_EQ(data->Config->SupportedColumns,
              ScoreboardConfigFor(ScoreboardConfigFamily::FreeForAll, nullptr)->SupportedColumns);
}

// The stuck arrow hears the projectile facades' signal; the perk flash hears the scene's input state.
TEST_F(ComposedHudTest, TheStuckArrowAndTheInputActionsAreTheScenes) {
    const auto stuck = container->Get<LocalStuckIndicator>();
    ASSERT_TRUE(stuck) << "the scene binds the stuck arrow";
    EXPECT_EQ(stuck->PawnStuckChanged, project.Get<vireo::PawnStuckChangedSignal>());
    ASSERT_NE(stuck->Indicator, nullptr);
    EXPECT_EQ(&stuck->Indicator->GetGameObject().GetScene(), gameplay);
    // Nothing has been stuck yet, so the arrow starts hidden.
    EXPECT_FALSE(stuck->Indicator->Visible());

    ASSERT_TRUE(container->Get<GameplayInputRelay>()) << "the scene binds the input actions";
    std::vector<GameplayInputType> heard;
    // A small receiver for the signal, which registers an object together with a member function;
    // it writes into the test's own vector.
    struct Listener {
        std::vector<GameplayInputType>* heard;
        void On(const GameplayInputType& type) { heard->push_back(type); }
    } listener{&heard};
    const auto actions = container->Get<GameplayInputSignal>();
    actions->Register(&listener, &Listener::On);
    const auto state = container->Get<input::InputStateContainer>();
    ASSERT_TRUE(state);
    // Flipped and not set to a fixed value, so that there is a change whatever the starting state
    // was.
    state->State.IsSecondary = !state->State.IsSecondary;
    Frames(1);
    // The listener and its vector are locals while the signal lives on in the container, so it has
    // to be removed before the test returns.
    actions->UnRegister(&listener, &Listener::On);
    // Exactly one announcement is expected, and its kind follows the new state: a flag that went
    // from false to true gives SelectSecondary. A repeat or an extra event would make the vectors
    // differ.
    EXPECT_EQ(heard,
              std::vector<GameplayInputType>{state->State.IsSecondary ? GameplayInputType::SelectSecondary
                                                                      : GameplayInputType::SelectPrimary})
        << "the switch the scene's input state shows, announced by the scene's ticker";
}

// The chat goes with the scene, its lines do not: a player's emoji joins the history as an emoji line, and
// the next gameplay scene's chat shows what the last one held.
TEST_F(ComposedHudTest, TheChatsLinesAndEmojiLinesOutliveTheScene) {
    ASSERT_TRUE(project.Get<ChatHistory>()) << "the project keeps the history";
    engine::GameObject* chatObject = InScene(*gameplay, "ChatMenu");
    ASSERT_NE(chatObject, nullptr);
    auto* chat = chatObject->GetComponent<ChatMenuController>();
    // The chat has to write into the project's history; one of its own would be lost with the
    // scene.
    ASSERT_TRUE(chat && chat->ProjectHistory == project.Get<ChatHistory>());
    chat->AddEntry("hello", engine::Color::White(), ChatMenuController::ChatDisplayTime);
    online::EmojiMessageReceivedInfo emoji;
    emoji.EmojiID = 1;
    emoji.Alias = "ann";
    emoji.UserID = 3;
    // Fired on the project's signal and checked without a frame between, so the line is added
    // while the signal is being delivered.
    project.Get<online::EmojiMessageReceivedSignal>()->Fire(emoji);
    ASSERT_EQ(chat->History().size(), 2u) << "the emoji is a line of the history";
    // Index 1, after the typed line. The cast tells an emoji row from a plain one, and the alias
    // and the emoji sit in two separate labels.
    const auto* row = dynamic_cast<const AnimatedChatEntry*>(chat->History()[1]);
    ASSERT_TRUE(row && row->EmojiLabel && row->Visible());
    EXPECT_EQ(row->ChatText->GetText(), "ann:");
    EXPECT_EQ(row->EmojiLabel->GetText(), "GG");

    // From here on the scene, container, chat and row fetched above belong to the old scene. What
    // follows looks everything up again, and the old scene pointer is compared but not followed.
    engine::SceneManager::LoadScene(app::scenes::Gameplay);
    Frames(3);
    engine::Scene* next = engine::SceneManager::GetSceneByName(app::scenes::Gameplay);
    ASSERT_TRUE(next != nullptr && next != gameplay);
    engine::GameObject* nextObject = InScene(*next, "ChatMenu");
    ASSERT_NE(nextObject, nullptr);
    const auto* nextChat = nextObject->GetComponent<ChatMenuController>();
    ASSERT_NE(nextChat, nullptr);
    ASSERT_EQ(nextChat->History().size(), 2u) << "the next scene's chat shows the lines";
    EXPECT_EQ(nextChat->History()[0]->ChatText->GetText(), "hello");
    EXPECT_TRUE(nextChat->History()[0]->Visible());
    // The text was carried over but the row was not: it is an object of the new scene, built again
    // from the history.
    EXPECT_EQ(&nextChat->History()[0]->GetGameObject().GetScene(), next);
    // The second line has to come back as an emoji row too, so the history keeps a line's kind as
    // well as its text.
    const auto* carried = dynamic_cast<const AnimatedChatEntry*>(nextChat->History()[1]);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->EmojiLabel->GetText(), "GG");
}

}  // namespace
}  // namespace skyrend::hud
