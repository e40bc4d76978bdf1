// A whole match in one process: the in-process server on loopback UDP, a short team match against bots,
// played from the connect through the join and the host's start, with scripted input for the local pilot,
// to the end of the game. All matches here but one are stepped (each frame 1/60 s of room, network and
// engine time; the waits count simulated seconds); that one plays at the wall clock's pace, as the game does.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "engine/Time.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "online/client/GameSignals.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::online::test {
namespace {

class LoopbackMatchTest : public ::testing::Test {
protected:
    LoopbackMatchTest() {
        match.Service->InputController = &input;
        match.Container.Get<PawnKilledSignal>()->Register(this, &LoopbackMatchTest::OnPawnKilled);
        match.Container.Get<vireo::LoopbackServerShutdownSignal>()->Register(this,
                                                                             &LoopbackMatchTest::OnShutdown);
        match.Container.Get<PostGameTickSignal>()->Register(this, &LoopbackMatchTest::OnGameTick);
        match.AfterFrame = [this] { Observe(); };
    }

    // Each client tick of a live, controllable local pawn sends exactly one new input frame. The one jump
    // allowed is the catch-up: when the server has played past this client's frames (it extrapolates while
    // the client's inputs are late, as when this thread is held up), the snapshot that says so moves the
    // counter to the server's frame, so the tick after it sends the frame after the server's.
    void OnGameTick(float) {
        game::PawnEntity* pawn = match.LocalPawn();
        const std::optional<std::int32_t> state = match.Service->GameModeState();
        const bool live = pawn != nullptr && pawn->IsAlive() && !pawn->DisableInputs() && state &&
                          game::GameState(*state) == game::GameState::Progress;
        // The same life of the same pawn: a pooled pawn may come back at the same address.
        const bool sameLife = pawn == lastTickPawn && pawn != nullptr && pawn->NetworkID() == lastTickPawnID;
        if (live && lastTickLive && sameLife) {
            ++ticksChecked;
            const std::uint16_t sent = pawn->SentInputSequence();
            if (static_cast<std::uint16_t>(sent - lastSentSequence) != 1) {
                const std::uint16_t played = pawn->LastInputPlayed();
                const bool caughtUp = vireo::SequenceNumber::IsNewer(played, lastSentSequence) &&
                                      static_cast<std::uint16_t>(sent - played) == 1;
                ++(caughtUp ? catchUps : sequenceSkips);
            }
        }
        lastTickPawn = pawn;
        lastTickPawnID = pawn != nullptr ? pawn->NetworkID() : vireo::NetworkEntityID{};
        lastTickLive = live;
        if (pawn != nullptr) lastSentSequence = pawn->SentInputSequence();
    }

    void OnPawnKilled(PlayerEntity*, PlayerEntity*, KillInfo) { ++kills; }
    void OnShutdown(bool userTriggered) { shutdowns.push_back(userTriggered); }

    void Observe() {
        match.RespawnWhenDead();
        game::PawnEntity* pawn = match.LocalPawn();
        if (pawn == nullptr) return;
        const bool correcting = pawn->IsSimulatingCorrection();
        if (correcting && !wasCorrecting) ++corrections;
        wasCorrecting = correcting;
        ++framesWithPawn;
        if (pawn->IsAlive() && !pawn->IsGhosted) predictedX.Add(pawn->Position().X);
        const auto& reconciled = pawn->LastReconciliation();
        // Both positions come from this thread: the frame the client predicted and the server's state for
        // that same frame, received in a snapshot. Frames the server played from a guessed input are left
        // out.
        if (reconciled && (reconciled->FrameNumber != lastReconciled || pawn != lastReconciledPawn)) {
            lastReconciled = reconciled->FrameNumber;
            lastReconciledPawn = pawn;
            if (!reconciled->Predicted.Dead && !reconciled->Authoritative.Dead &&
                !reconciled->Authoritative.IsGhosted && !pawn->LastInputIsExtrapolated()) {
                serverX.Add(reconciled->Authoritative.Position.X);
                errors.push_back(
                    (reconciled->Predicted.Position - reconciled->Authoritative.Position).Magnitude());
            }
        }
    }

    struct Span {
        float Min = 1e9f, Max = -1e9f;
        void Add(float x) {
            Min = std::min(Min, x);
            Max = std::max(Max, x);
        }
        float Width() const { return Max > Min ? Max - Min : 0.0f; }
    };

    LoopbackMatch match{LoopbackMatchOptions{.Stepped = true}};
    ScriptedInput input;
    int kills = 0;
    int corrections = 0;
    int framesWithPawn = 0;
    Span predictedX, serverX;
    std::uint16_t lastReconciled = 0;
    const game::PawnEntity* lastReconciledPawn = nullptr;
    // Distance between the predicted and the authoritative position of each compared frame.
    std::vector<float> errors;
    bool wasCorrecting = false;
    std::vector<bool> shutdowns;
    const game::PawnEntity* lastTickPawn = nullptr;
    vireo::NetworkEntityID lastTickPawnID{};
    bool lastTickLive = false;
    std::uint16_t lastSentSequence = 0;
    int ticksChecked = 0;
    int sequenceSkips = 0;
    int catchUps = 0;
};

TEST_F(LoopbackMatchTest, AShortTeamMatchIsJoinedAndPlayedWithTheLocalPlayerToGameOver) {
    SkyrendClientService& service = *match.Service;
    match.Netcode->ConnectToLoopback();
    ASSERT_TRUE(match.FrameUntil([&] { return service.LocalPlayerHasJoined(); }, 20))
        << ::testing::PrintToString(match.Content.log->Lines());
    // The client core follows the room: the local player and the bots' pawns replicate into it.
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            auto* core = service.GameInstance();
            return core != nullptr && core->LocalPlayer() != nullptr && service.Pawns().size() >= 2;
        },
        20))
        << ::testing::PrintToString(match.Content.log->Lines());
    service.DelayedInitialize();  // the gameplay scene's start hands the core its input
    // The in-process room is a custom game hosted by the local player, who starts it from the cozy bar.
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::Skirmish); }, 20));
    service.OnCozyBarPressed();
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::Progress); }, 30))
        << "state " << service.GameModeState().value_or(-1);
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::GameOver); }, 60))
        << "state " << service.GameModeState().value_or(-1);
    EXPECT_EQ(service.GameInstance()->LocalPlayer()->UserID, 4242);
    // Every death the players' replicated records count was reported through the kill signal (how many
    // there are depends on the bots' fight, so the two counts are compared once the last records are in).
    const auto deaths = [&] {
        int sum = 0;
        for (game::PlayerEntity* player : service.GameInstance()->Players()) sum += player->Deaths;
        return sum;
    };
    EXPECT_TRUE(match.FrameUntil([&] { return kills == deaths(); }, 5))
        << kills << " kills, " << deaths() << " deaths";
    // The local pawn moved under the scripted input, and so did the server's pawn for that player, as the
    // authoritative states that reached the client show.
    EXPECT_GT(predictedX.Width(), 2.0f);
    EXPECT_GT(serverX.Width(), 2.0f);
    // The prediction mostly matches the server (bots' hits push the pawn before the client learns of them).
    ASSERT_GE(errors.size(), 100u);
    std::sort(errors.begin(), errors.end());
    EXPECT_LE(errors[errors.size() / 2], 0.1f) << "median";
    const auto close = std::count_if(errors.begin(), errors.end(), [](float e) { return e <= 0.25f; });
    EXPECT_GE(close * 3, std::ptrdiff_t(errors.size()) * 2)
        << close << " of " << errors.size() << " within 0.25";
    EXPECT_GT(ticksChecked, 30);
    EXPECT_EQ(sequenceSkips, 0) << "of " << ticksChecked << " ticks (" << catchUps << " catch-ups)";
    // The server's view rarely had to correct the local pawn's prediction.
    ASSERT_GT(framesWithPawn, 0);
    EXPECT_LT(corrections * 20, framesWithPawn) << corrections << " corrections in " << framesWithPawn;

    match.Loopback->Stop();
    EXPECT_EQ(shutdowns, std::vector<bool>{true});
}

// The offline room fills with bots before the player joins; the bot that makes room for the player goes
// from the side the player was put on, so the player and the seven bots play four against four.
// The one match here at the wall clock's pace, as the game and the client benchmark run it: the room on its
// own thread on the real clock, the client on the steady clock; the waits are generous wall-clock limits.
TEST(LoopbackMatchTeamsTest, ThePlayerAndTheBotsOfTheOfflineRoomPlayFourAgainstFour) {
    LoopbackMatch match{LoopbackMatchOptions{}};
    SkyrendClientService& service = *match.Service;
    match.Netcode->ConnectToLoopback();
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            const game::SkyrendGameCore* core = service.GameInstance();
            return core != nullptr && core->LocalPlayer() != nullptr &&
                   core->LocalPlayer()->Team != game::GameTeam::None && core->Players().size() == 8;
        },
        20))
        << ::testing::PrintToString(match.Content.log->Lines());
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::Skirmish); }, 20));
    std::map<game::GameTeam, int> sides;
    for (const game::PlayerEntity* player : service.GameInstance()->Players()) ++sides[player->Team];
    EXPECT_EQ(sides[game::GameTeam::Team1], 4);
    EXPECT_EQ(sides[game::GameTeam::Team2], 4);
}

// A signed-in user whose record holds no loadouts still plays with weapons: the room deals kits, and no
// spawn or state write looks up a loadout that is not there.
// The armory's practice try on the shipped data: no map of the practice id ships, so the practice room
// stands on the practice mode's own map and its pilot spawns with the weapon tried.
TEST(LoopbackPracticeTest, APracticeTryStartsOnTheShippedPracticeMapWithTheTriedWeapon) {
    LoopbackMatch match{LoopbackMatchOptions{.Stepped = true}};
    match.Netcode->ConnectToPractice({1, 3, 2, 0, 0}, 0);
    const auto armed = [&] {
        auto* core = match.Service->GameInstance();
        game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
        return local != nullptr && match.LocalPawn() != nullptr && !local->Loadouts.empty() &&
               local->Loadouts[0].PrimaryWeapon && local->Loadouts[0].PrimaryWeapon->ID == 3;
    };
    ASSERT_TRUE(match.FrameUntil(armed, 20)) << ::testing::PrintToString(match.Content.log->Lines());
    EXPECT_FALSE(match.Content.log->Contains("Could not find map ID"));
}

TEST(LoopbackMatchWithoutLoadoutsTest, TheRoomDealsKitsToAUserWithoutLoadouts) {
    LoopbackMatch match{LoopbackMatchOptions{.WithLoadouts = false, .Stepped = true}};
    match.Netcode->ConnectToLoopback();
    const auto armed = [&] {
        auto* core = match.Service->GameInstance();
        game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
        game::PawnEntity* pawn = match.LocalPawn();
        return local != nullptr && pawn != nullptr && local->Loadouts.size() == 3 &&
               local->Loadouts[0].PrimaryWeapon && local->Loadouts[0].SecondaryWeapon;
    };
    ASSERT_TRUE(match.FrameUntil(armed, 20)) << ::testing::PrintToString(match.Content.log->Lines());
    // A second of the room's ticks with the pawn spawned.
    const float start = engine::Time::UnscaledTime();
    match.FrameUntil([&] { return engine::Time::UnscaledTime() - start >= 1.0f; }, 5);
    EXPECT_TRUE(match.Content.log->Contains("User 4242 has no loadouts; dealing 3 for level"));
    EXPECT_FALSE(match.Content.log->Contains("Tried to retrieve invalid loadout index"));
}

// One room plays one match: the next starts on a new server while the finished one still has its game over
// to run, as when the player is back in the menus and plays again at once. The client lets go of the last
// match first (as the menus' "Play" does), the finished server goes, and the player joins a fresh room.
TEST(LoopbackNextMatchTest, AFinishedMatchMakesWayForTheNextOnANewServer) {
    // Made before the match, which outlives none of them.
    std::vector<bool> shutdowns;
    struct Shutdowns {
        std::vector<bool>* seen;
        void On(bool userTriggered) { seen->push_back(userTriggered); }
    } recorder{&shutdowns};
    ScriptedInput input;
    LoopbackMatch match{LoopbackMatchOptions{.Stepped = true}};
    match.Service->InputController = &input;
    match.Container.Get<vireo::LoopbackServerShutdownSignal>()->Register(&recorder, &Shutdowns::On);
    ASSERT_TRUE(match.ConnectAndStart(30)) << ::testing::PrintToString(match.Content.log->Lines());
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::GameOver); }, 60));
    EXPECT_TRUE(match.Loopback->MatchOver());

    match.Netcode->Disconnect();
    EXPECT_FALSE(match.Service->LocalPlayerHasJoined());
    match.Netcode->ConnectToLoopback();
    EXPECT_EQ(shutdowns, std::vector<bool>{true}) << "the finished server was stopped for the new one";
    ASSERT_TRUE(match.Loopback->IsRunning());
    EXPECT_FALSE(match.Loopback->MatchOver());
    ASSERT_TRUE(match.FrameUntil(
        [&] { return match.Service->LocalPlayerHasJoined() && match.InState(game::GameState::Skirmish); },
        20))
        << ::testing::PrintToString(match.Content.log->Lines());
    EXPECT_FALSE(match.Content.log->Contains("because room is in game over"));
    EXPECT_FALSE(match.Content.log->Contains("while one is already running"));

    // A match still being played is kept: a second start changes nothing.
    vireo::connection::NetcodeKey key{};
    match.Loopback->Start(vireo::VireoService::LoopbackPlaylistID, {}, true, false, key);
    EXPECT_TRUE(match.Content.log->Contains("while one is already running"));
    EXPECT_TRUE(match.Service->LocalPlayerHasJoined());
}

}  // namespace
}  // namespace skyrend::online::test
