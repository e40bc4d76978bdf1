// The combat feed as its installer binds it: the sounds it plays come from the match's sound table as the
// game ships it, and the local player's input actions reach the screen flash.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/audio/AudioEventLibrary.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "hud/feed/FeedInstaller.h"
#include "hud/feed/KillAnnouncer.h"
#include "hud/feed/KillFeed.h"
#include "hud/feed/MedalFeed.h"
#include "hud/feed/ScreenFlash.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/ingamemenu/InGameMenuInstaller.h"
#include "hud/overlay/JoinButtonView.h"
#include "hud/roundstate/GameModeUIController.h"
#include "hud/roundstate/RoundStateInstaller.h"
#include "hud/roundstate/TeamCountdownView.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud {
namespace {

// The published events with the match's sound table, as the content tool wrote them.
std::shared_ptr<app::AudioEventLibrary> ShippedSounds() {
    // If the file cannot be opened, parsing the failed stream throws, so a test without its
    // content stops here instead of going on with an empty table.
    std::ifstream file(SKYREND_GENERATED_CONTENT_DIR "/Audio/AudioEvents.json");
    return std::make_shared<app::AudioEventLibrary>(nlohmann::json::parse(file));
}

// The feeds' local pawn is the client's, read through the one pawn model: its player and its owner's team.
TEST(LocalPawnTeamTest, TheLocalPawnIsTheClientsPawnWithItsOwnersTeam) {
    // A missing client and a client without a pawn both give an empty result, so the feeds need no
    // check of their own before asking.
    EXPECT_FALSE(LocalPawnTeam(nullptr)) << "no client";
    auto client = std::make_shared<online::test::FakeClientService>();
    EXPECT_FALSE(LocalPawnTeam(client.get())) << "no local pawn";
    online::test::FacadePawn pawn;
    pawn.Player = 7;
    pawn.OwnersTeam = game::GameTeam::Team2;
    // The client is given the address of a local object, so the pawn has to live until the last
    // call that reads it.
    client->LocalPawn = &pawn;
    const std::optional<zarvo::PlayerTeamInfo> local = LocalPawnTeam(client.get());
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(local);
    EXPECT_EQ(local->PlayerID, 7);
    EXPECT_EQ(local->Team, static_cast<std::uint8_t>(game::GameTeam::Team2));
}

class FeedInstallerTest : public ::testing::Test {
protected:
    // Comes before the container and the root: the root object is created in a running engine, and
    // the engine is destroyed last. The root is held by reference and is not the fixture's to
    // delete.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    engine::GameObject& root = engine::GameObject::Create("HUD");
};

TEST_F(FeedInstallerTest, TheFeedsSoundsAreTheShippedTablesAssignments) {
    const std::shared_ptr<app::AudioEventLibrary> sounds = ShippedSounds();
    // Compares with an empty list instead of testing a flag, so a failure prints the table's
    // errors.
    ASSERT_EQ(sounds->Errors(), std::vector<std::string>{});
    // The library is bound before the installers run, so that they and the objects created later
    // can find it.
    container.Bind<app::AudioEventLibrary>().AsSingle(sounds);
    const FeedObjects feed = FeedInstaller::Build(root);
    FeedInstaller::InstallBindings(container, feed);
    const ScoreboardObjects board = ScoreboardInstaller::Build(root);
    ScoreboardInstaller::InstallBindings(container, board, nullptr);
    container.CreateNoNLazyObjects();
    const auto kills = container.Get<KillManager>();
    const auto medals = container.Get<AwardManager>();
    // The rows below dereference these four, so a missing one has to end the test here.
    ASSERT_TRUE(kills && medals && feed.Announcer && board.End);
    const KillAnnouncer& announcer = *feed.Announcer;

    // Each row pairs a slot's name in the table with the field that has to hold its sound. A new
    // sound in the feed or on the scoreboard is covered once it has a row here.
    const struct {
        const char* slot;
        const std::shared_ptr<const app::AudioEvent>& field;
    } cases[] = {
        {"Hud.KillConfirm", kills->KillConfirmAudio()},
        {"Hud.MedalDefault", medals->DefaultMedalAudio()},
        {"Hud.OneKillRemaining", announcer._oneKillRemainingAudio},
        {"Hud.TwoKillsRemaining", announcer._twoKillsRemainingAudio},
        {"Hud.ThreeKillsRemaining", announcer._threeKillsRemainingAudio},
        {"Hud.OneCellRemaining", announcer._oneCellRemainingAudio},
        {"Hud.TwoCellsRemaining", announcer._twoCellsRemainingAudio},
        {"Hud.ThreeCellsRemaining", announcer._threeCellsRemainingAudio},
        {"Hud.LeadTaken", announcer._leadTakenAudio},
        {"Hud.LeadTied", announcer._leadTiedAudio},
        {"Hud.LeadLost", announcer._leadLostAudio},
        {"Hud.RoundOver", board.End->_roundOverVO},
        {"Hud.VictorySfx", board.End->_victorySfx},
        {"Hud.VictoryVO", board.End->_victoryVO},
        {"Hud.DefeatSfx", board.End->_defeatSfx},
        {"Hud.DefeatVO", board.End->_defeatVO},
        {"Hud.DrawSfx", board.End->_drawSfx},
        {"Hud.DrawVO", board.End->_drawVO},
        {"Hud.SurvivalSfx", board.End->_survivalSfx},
        {"Hud.SurvivalVO", board.End->_survivalVO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Needed before the comparison: for an unassigned slot both sides could be null, and the
        // row would pass without any sound.
        ASSERT_NE(sounds->Assigned(c.slot), nullptr) << "the shipped table assigns the slot";
        // Compares pointers, so the field must hold the library's very own event and not one with
        // equal contents.
        EXPECT_EQ(c.field, sounds->Assigned(c.slot));
    }
    // The loop cannot see this: if the table gave both slots the same event, each row would still
    // match.
    EXPECT_NE(announcer._leadTakenAudio, announcer._leadLostAudio) << "taking and losing the lead differ";
    // Done in the test's body, while the root and the engine still exist.
    container.Dispose();
}

// The mode intro, the team countdown's intros and the join button sound with the table's assignments.
TEST_F(FeedInstallerTest, TheIntrosAndTheJoinButtonSoundWithTheShippedTablesAssignments) {
    const std::shared_ptr<app::AudioEventLibrary> sounds = ShippedSounds();
    container.Bind<app::AudioEventLibrary>().AsSingle(sounds);
    // The countdown is created by the test and handed to the installer by address, so its sounds
    // can be read from this same object afterwards.
    auto& countdown = engine::GameObject::Create("TeamCountdown").AddComponent<TeamCountdownView>();
    RoundStateInstaller::InstallBindings(container, &root, nullptr, &countdown, {}, {});
    JoinButtonInstaller::InstallBindings(container, root, *HudLayouts::Own());
    container.CreateNoNLazyObjects();
    const auto modes = container.Get<GameModeUIController>();
    const auto join = container.Get<JoinButtonView>();
    ASSERT_TRUE(modes && join);
    // The five mode intros share one slot, so a mode whose intro was left out fails on its own row
    // although the others pass.
    const struct {
        const char* slot;
        const std::shared_ptr<const app::AudioEvent>& field;
    } cases[] = {
        {"Hud.TeamCountdownIntro", countdown.CountdownIntroAudioEvent},
        {"Hud.TeamCountdownIntroBattleBall", countdown.CountdownIntroBattleBallAudioEvent},
        {"Hud.ModeIntro", modes->FreeForAllIntro.Sfx},
        {"Hud.ModeIntro", modes->TeamDeathmatchIntro.Sfx},
        {"Hud.ModeIntro", modes->CaptureTheNukeIntro.Sfx},
        {"Hud.ModeIntro", modes->FuelFrenzyIntro.Sfx},
        {"Hud.ModeIntro", modes->SurvivalIntro.Sfx},
        {"Hud.JoinPressed", join->JoinButtonPressed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_NE(sounds->Assigned(c.slot), nullptr) << "the shipped table assigns the slot";
        EXPECT_EQ(c.field, sounds->Assigned(c.slot));
    }
    container.Dispose();
}

// The in-game menu's emoji picker sounds its picks with the table's press sound.
TEST_F(FeedInstallerTest, TheEmojiPickersPressSoundIsTheShippedTablesAssignment) {
    const std::shared_ptr<app::AudioEventLibrary> sounds = ShippedSounds();
    container.Bind<app::AudioEventLibrary>().AsSingle(sounds);
    auto& menu = root.AddComponent<InGameMenuInstaller>();
    // Set before InstallBindings, which is where the picker gets its sound; the container is never
    // asked to create its objects in this test.
    menu.Objects.Emoji = &engine::GameObject::Create("EmojiMenu").AddComponent<EmojiMenu>();
    menu.InstallBindings(container);
    ASSERT_NE(sounds->Assigned("Hud.EmojiPressed"), nullptr);
    EXPECT_EQ(menu.Objects.Emoji->ButtonPressAudio, sounds->Assigned("Hud.EmojiPressed"));
}

// Each frame's input state against what the relay announces.
TEST_F(FeedInstallerTest, TheLocalPlayersPerkPressAndWeaponSwitchesAreAnnouncedAndThePerkFlashes) {
    // The test and the relay share this one object: what is written to its State is what the next
    // Tick reads.
    auto input = std::make_shared<input::InputStateContainer>();
    container.Bind<input::InputStateContainer>().AsSingle(input);
    container.Bind<zarvo::CustomColors>().AsSingle(
        std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load()));
    const FeedObjects feed = FeedInstaller::Build(root);
    FeedInstaller::InstallBindings(container, feed);
    container.CreateNoNLazyObjects();
    const auto relay = container.Get<GameplayInputRelay>();
    ASSERT_TRUE(relay) << "the feed's installer binds the relay";
    ASSERT_NE(feed.Flash, nullptr);
    std::vector<GameplayInputType> heard;
    struct Listener {
        std::vector<GameplayInputType>* heard;
        void On(const GameplayInputType& type) { heard->push_back(type); }
    } listener{&heard};
    // The signal keeps the listener's address, and the container outlives this local, hence the
    // UnRegister at the end.
    container.Get<GameplayInputSignal>()->Register(&listener, &Listener::On);

    using T = GameplayInputType;
    // The rows run in order on one relay, and each is judged against the row before it. The
    // release in the second row makes the last one a fresh press, so its silence comes from the
    // missing local player and not from a held button.
    const struct {
        const char* name;
        bool perk;
        bool secondary;
        std::vector<T> expected;
    } frames[] = {
        {"the first frame's state is taken as it is", true, true, {}},
        {"released", false, true, {}},
        {"switched to the primary", false, false, {T::SelectPrimary}},
        {"switched to the secondary", false, true, {T::SelectSecondary}},
        {"held, without a local player the perk cannot be used", true, true, {}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        // Emptied for each frame, so a row lists only what its own Tick announced.
        heard.clear();
        input->State.UsePerk = f.perk;
        input->State.IsSecondary = f.secondary;
        relay->Tick();
        EXPECT_EQ(heard, f.expected);
    }

    // A relay whose player can use the perk: one press, however long held, is one action, and the flash
    // shows.
    GameplayInputRelay usable(input, container.Get<GameplayInputSignal>(), [] { return true; });
    // The table's last row left the perk pressed. A new relay takes its first frame as it is, so
    // without this released frame the press below would go unannounced.
    input->State.UsePerk = false;
    usable.Tick();
    heard.clear();
    // Three frames with the perk held: the first is the change from released to pressed, and the
    // other two must add nothing.
    for (int frame = 0; frame < 3; ++frame) {
        input->State.UsePerk = true;
        usable.Tick();
    }
    EXPECT_EQ(heard, std::vector<T>{T::ActivatePerk});
    // The flash was reached through the same signal the listener hears; nothing in the test calls
    // it.
    EXPECT_FLOAT_EQ(feed.Flash->LastDuration(), feed.Flash->_regularDuration);
    // A tap shorter than a frame: the input's steps began and ended a press between two frames, so the
    // frame finds the perk let go and the press counted. It is one action; a frame with no new press none.
    input->State.UsePerk = false;
    // Lets the relay see the release first, so that the counter is the only thing that changes in
    // the next frame.
    usable.Tick();
    heard.clear();
    // UsePerk stays false, so the relay can learn of this press from the count alone.
    input->PerkPresses += 1;
    usable.Tick();
    EXPECT_EQ(heard, std::vector<T>{T::ActivatePerk}) << "a press within one frame";
    // The list is not cleared before this frame, so it still holds the one action; a relay that
    // did not remember the count would add a second.
    usable.Tick();
    EXPECT_EQ(heard, std::vector<T>{T::ActivatePerk}) << "nothing new";
    container.Get<GameplayInputSignal>()->UnRegister(&listener, &Listener::On);
    container.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
