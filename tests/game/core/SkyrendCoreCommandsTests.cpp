/*
 * Runs console command lines through a core's engine and checks what they change on players,
 * pawns, weapons and the mode. A match helper builds a world with one living and one dead player,
 * and a second helper adds a secondary weapon on top. Commands act according to the role of the
 * core: server, client or shared. Failures show up in the log and not as exceptions, so the tests
 * compare both the state and the logged entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/CombatTestSupport.h"
#include "game/entities/PawnTestSupport.h"
#include "game/modes/IWaveMode.h"

namespace skyrend::game {
namespace {

using test::PawnWorld;

// A server match with "A" (Team1, with a pawn) and "B" (Team2, dead: no pawn).
struct CommandMatch {
    // The combat factories are empty by default; tests that need working weapon contexts pass
    // their own. World is the first member, so it exists before the body fills the three pointers
    // into it.
    explicit CommandMatch(bool server = true, CombatFactories combat = {})
        : World(server, {}, std::move(combat)) {
        A = &World.AddHuman("A", GameTeam::Team1, 0);
        B = &World.AddHuman("B", GameTeam::Team2, 1);
        Pawn = &World.MakePawn(*A, {0.0f, 2.0f});
    }

    void Run(const std::string& line) { World.Core->Engine().ExecuteCommand(line); }
    std::string Id(const PlayerEntity& player) const { return std::to_string(player.PlayerID); }
    // Argument errors are logged as warnings, so a count of zero tells a test that its lines were
    // parsed, even where the command then had nothing to act on.
    int Warnings() const {
        int n = 0;
        for (const auto& e : World.Log.Entries()) n += e.Level == zarvo::LogLevel::Warning;
        return n;
    }

    PawnWorld World;
    PlayerEntity* A = nullptr;
    PlayerEntity* B = nullptr;
    PawnEntity* Pawn = nullptr;
};

// Line is a function and not a plain string because player IDs are known only once the match for
// that case exists.
struct CommandCase {
    const char* Name;
    std::function<std::string(const CommandMatch&)> Line;
    std::function<bool(const CommandMatch&)> Done;
};

TEST(SkyrendCoreCommandsTest, EachServerCommandChangesTheMatch) {
    // Commands that work on a pawn address A, and those that work on the player alone address B,
    // which proves that they need no pawn. Fuel is given in percent, so 25 reads back as 0.25.
    const CommandCase cases[] = {
        {"scores", [](auto&) { return "/sv_set_scores 3 7"; },
         [](auto& m) {
             return m.World.Core->GameMode()->Team1Score() == 3 &&
                    m.World.Core->GameMode()->Team2Score() == 7;
         }},
        {"min hp", [](auto& m) { return "/sv_min_hp " + m.Id(*m.A) + " 20"; },
         [](auto& m) { return m.Pawn->MinHealth == 20; }},
        {"velocity", [](auto& m) { return "/sv_set_velocity " + m.Id(*m.A) + " 0 10"; },
         [](auto& m) { return m.Pawn->Velocity().X == 0.0f && m.Pawn->Velocity().Y == 10.0f; }},
        {"jetpack", [](auto& m) { return "/sv_infinite_jetpack " + m.Id(*m.A) + " true"; },
         [](auto& m) { return m.Pawn->InfiniteJetpack; }},
        {"extforce", [](auto& m) { return "/sv_disable_extforce " + m.Id(*m.A) + " true"; },
         [](auto& m) { return m.Pawn->DisableAddForce; }},
        {"fuel", [](auto& m) { return "/sv_set_fuel " + m.Id(*m.A) + " 25"; },
         [](auto& m) { return m.Pawn->FuelPercent() == 0.25f; }},
        {"god", [](auto& m) { return "/sv_god " + m.Id(*m.B) + " true"; },
         [](auto& m) { return m.B->GodMode; }},
        {"quad", [](auto& m) { return "/sv_quad_dmg " + m.Id(*m.B) + " true"; },
         [](auto& m) { return m.B->QuadDamage; }},
        {"xp", [](auto& m) { return "/sv_give_xp " + m.Id(*m.B) + " 25"; },
         [](auto& m) { return m.B->Score == 25 && m.World.Room.Sent.empty(); }},
        {"fuel cells", [](auto& m) { return "/sv_fire_fuel_cells " + m.Id(*m.B); },
         [](auto& m) { return m.B->DebugFireFuelCells; }},
        {"bot target", [](auto& m) { return "/sv_bot_target " + m.Id(*m.B); },
         [](auto& m) { return m.World.Core->Cheats().BotTargetOverride.Get() == m.B; }},
        {"timescale", [](auto&) { return "/sv_set_timescale 0.5"; },
         [](auto& m) {
             // A time scale change must announce itself with exactly one message, whereas the xp
             // case above requires that nothing is sent.
             return m.World.Core->TimeScale == 0.5f && m.World.Room.Sent.size() == 1 &&
                    m.World.Room.Sent[0].Type == MessageId(SkyrendNetworkMessages::MsgTimeScaleChanged);
         }},
    };
    for (const CommandCase& c : cases) {
        // A new match for each case keeps the effect of one command out of the next.
        CommandMatch match;
        // Building the match may already have sent messages. They are dropped here because two of
        // the cases check exactly what their own command sends.
        match.World.Room.Sent.clear();
        match.Run(c.Line(match));
        EXPECT_TRUE(c.Done(match)) << c.Name;
        EXPECT_EQ(match.Warnings(), 0) << c.Name;
    }
}

TEST(SkyrendCoreCommandsTest, UnknownPlayersAndPlayersWithoutPawnsAreLeftAlone) {
    CommandMatch match;
    // B exists but is dead, which is a different path from the unknown ID 999. Both end quietly,
    // without even a warning.
    match.Run("/sv_min_hp " + match.Id(*match.B) + " 20");
    match.Run("/sv_set_velocity 999 5 5");
    match.Run("/sv_god 999 true");
    match.Run("/sv_give_xp 999 10");
    EXPECT_EQ(match.Pawn->MinHealth, 0);
    EXPECT_EQ(match.Pawn->Velocity().X, 0.0f);
    EXPECT_FALSE(match.A->GodMode || match.B->GodMode);
    EXPECT_EQ(match.A->Score + match.B->Score, 0);
    EXPECT_EQ(match.Warnings(), 0);
}

TEST(SkyrendCoreCommandsTest, WrongArgumentsFailWithInvalidParametersAndChangeNothing) {
    CommandMatch match;
    // The three lines cover a missing argument, text where a number belongs and text where a bool
    // belongs.
    match.Run("/sv_set_scores 4");
    match.Run("/sv_set_scores four 4");
    match.Run("/sv_god " + match.Id(*match.A) + " maybe");
    EXPECT_EQ(match.World.Core->GameMode()->Team1Score(), 0);
    EXPECT_EQ(match.World.Core->GameMode()->Team2Score(), 0);
    EXPECT_FALSE(match.A->GodMode);
    int invalid = 0;
    for (const auto& e : match.World.Log.Entries()) {
        // The level and the end of the text must both match, so an unrelated warning would not be
        // counted.
        invalid += e.Level == zarvo::LogLevel::Warning && e.Text.ends_with(": Invalid parameters");
    }
    EXPECT_EQ(invalid, 3);
}

TEST(SkyrendCoreCommandsTest, FlagCommandsFlipAndSkipPlayersWithoutPawns) {
    CommandMatch match;
    // This command names no player. It reaches A's pawn, and B, who has none, must not get in the
    // way.
    match.Run("/sv_force_jetpackdeath");
    EXPECT_TRUE(match.Pawn->ForceJetpackDeath);
    match.Run("/sv_force_jetpackdeath");
    EXPECT_FALSE(match.Pawn->ForceJetpackDeath);
    // Two runs leave the flag where it began. The case table shows a single run turning it on, so
    // together they pin a toggle.
    match.Run("/sv_fire_fuel_cells " + match.Id(*match.A));
    match.Run("/sv_fire_fuel_cells " + match.Id(*match.A));
    EXPECT_FALSE(match.A->DebugFireFuelCells);
}

TEST(SkyrendCoreCommandsTest, BotTargetOfAnUnknownPlayerClearsTheOverride) {
    CommandMatch match;
    match.Run("/sv_bot_target " + match.Id(*match.A));
    // The override has to be set first; otherwise the null check at the end would pass without the
    // second command doing anything.
    ASSERT_EQ(match.World.Core->Cheats().BotTargetOverride.Get(), match.A);
    match.Run("/sv_bot_target 999");
    EXPECT_EQ(match.World.Core->Cheats().BotTargetOverride.Get(), nullptr);
}

// A multiplier of 0.5 is worth 50 points here. An unknown medal leaves the score at 50 and is
// logged as an error that names the ID.
TEST(SkyrendCoreCommandsTest, MedalsAddTheirPointsAndUnknownMedalsAreLogged) {
    CommandMatch match;
    auto medal = std::make_shared<data::Medal>();
    medal->ID = 4;
    medal->XPMultiplier = 0.5f;
    match.World.Data->Add(&data::StaticData::Medals, medal);
    match.Run("/sv_give_medal " + match.Id(*match.A) + " 4");
    EXPECT_EQ(match.A->Score, 50);
    match.Run("/sv_give_medal " + match.Id(*match.A) + " 77");
    EXPECT_EQ(match.A->Score, 50);
    EXPECT_EQ(match.World.Log.Count(zarvo::LogLevel::Error, "Medal type not found or invalid ID: 77"), 1);
}

// A mode that only records the wave it is sent to.
class RecordingWaveMode final : public GameModeBase<RecordingWaveMode>, public IWaveMode {
public:
    void JumpToWave(std::int32_t wave) override { Jumps.push_back(wave); }
    // Before the first jump the mode reports wave 1, so waves count from one and not from zero.
    std::int32_t CurrentWaveNumber() const override { return Jumps.empty() ? 1 : Jumps.back(); }
    std::vector<std::int32_t> Jumps;
};

TEST(SkyrendCoreCommandsTest, SetWaveJumpsOnlyInAWaveModeAndFromWaveOne) {
    CommandMatch match;
    match.Run("/sv_set_wave 5");  // the running mode plays no waves
    RecordingWaveMode waves;
    IGameMode* running = match.World.Core->GameMode();
    match.World.Core->SetGameMode(&waves);
    // Wave 0 lies below the first wave and is dropped without a warning, so only the 5 that
    // follows is recorded.
    match.Run("/sv_set_wave 0");
    match.Run("/sv_set_wave 5");
    // waves is declared after match and is destroyed before it. Putting the running mode back
    // keeps the core from holding a pointer to a dead object during its own teardown.
    match.World.Core->SetGameMode(running);
    EXPECT_EQ(waves.Jumps, std::vector<std::int32_t>{5});
    EXPECT_EQ(match.Warnings(), 0);
}

TEST(SkyrendCoreCommandsTest, ClientCoreRunsClientAndSharedCommandsOnly) {
    CommandMatch match(false);
    match.Run("/sv_god " + match.Id(*match.A) + " true");
    // Despite its sv_ prefix this command is shared, so it works on a client core, while sv_god
    // above has no effect there.
    match.Run("/sv_set_velocity " + match.Id(*match.A) + " 0 10");
    match.Run("/cl_freeze_input " + match.Id(*match.A) + " true");
    EXPECT_FALSE(match.A->GodMode);
    EXPECT_EQ(match.Pawn->Velocity().Y, 10.0f);
    EXPECT_TRUE(match.Pawn->DisableInputs());
}

// A match whose pawn has working weapon contexts with a 4-round secondary weapon.
struct WeaponCommandMatch {
    explicit WeaponCommandMatch(bool server = true) : Match(server, test::CombatCore()) {
        // The order counts: the type is added before the weapon that refers to it, and the weapon
        // before the lookup that hands it to the pawn.
        Match.World.Data->AddWeaponType(2, false);
        Match.World.Data->AddWeapon(300, 2)->Ammo = 4;
        Match.Pawn->SetSecondaryWeapon(Match.World.Core->GameData().GetWeapon(300));
    }
    // The context is dereferenced without a check, so this helper may only be used while the pawn
    // holds its weapon contexts.
    IWeaponContext& Primary() const { return *Match.Pawn->PrimaryWeaponContext(); }
    IWeaponContext& Secondary() const { return *Match.Pawn->SecondaryWeaponContext(); }

    CommandMatch Match;
};

TEST(SkyrendCoreCommandsTest, WeaponCommandsSetTheChosenContextsMultipliers) {
    WeaponCommandMatch m;
    const std::string a = m.Match.Id(*m.Match.A);
    // The last argument picks the weapon: true means the secondary, false the primary. Each check
    // pairs the changed context with the other one, which must stay at 1.
    m.Match.Run("/sv_set_multiplier " + a + " 0.5 true");
    m.Match.Run("/sv_set_regen_multiplier " + a + " 3 false");
    EXPECT_EQ(m.Secondary().Multiplier(), 0.5f);
    EXPECT_EQ(m.Primary().Multiplier(), 1.0f);
    EXPECT_EQ(m.Primary().RegenMultiplier(), 3.0f);
    EXPECT_EQ(m.Secondary().RegenMultiplier(), 1.0f);
    m.Match.Run("/sv_set_multiplier " + m.Match.Id(*m.Match.B) + " 4 false");  // no pawn
    m.Match.Run("/sv_set_multiplier 999 4 false");
    // Only this line warns, because "fast" is no number. The two before it parse correctly and
    // merely find no pawn to change.
    m.Match.Run("/sv_set_regen_multiplier " + a + " fast false");
    EXPECT_EQ(m.Primary().Multiplier(), 1.0f);
    EXPECT_EQ(m.Primary().RegenMultiplier(), 3.0f);
    EXPECT_EQ(m.Match.Warnings(), 1);  // the unconvertible multiplier
}

TEST(SkyrendCoreCommandsTest, RefreshSecondaryReArmsTheSecondaryOnTheServerOnly) {
    for (const bool server : {true, false}) {
        WeaponCommandMatch m(server);
        m.Secondary().SetFire(true);
        m.Secondary().Update(test::PawnWorld::Dt);
        // One shot takes the ammo from 4 to 3. Without that drop, a refresh back to 4 could not be
        // told from no refresh at all.
        ASSERT_EQ(m.Secondary().AmmoRemaining(), 3);
        m.Match.Run("/sv_refresh_secondary " + m.Match.Id(*m.Match.A));
        // The refresh is a server command, so the client keeps its 3 rounds. The multiplier
        // command below is shared and must work in both roles.
        EXPECT_EQ(m.Secondary().AmmoRemaining(), server ? 4 : 3) << (server ? "server" : "client");
        m.Match.Run("/sv_set_multiplier " + m.Match.Id(*m.Match.A) + " 2 false");
        EXPECT_EQ(m.Primary().Multiplier(), 2.0f) << "shared command, " << (server ? "server" : "client");
    }
}

TEST(SkyrendCoreCommandsTest, RequestSpectateSendsOneMessageFromAClient) {
    test::ServerMatch match;
    test::FakeClient client;
    // The client core writes to a log of its own, so the final check sees entries of that core
    // only.
    skyrend::test::RecordingLog log;
    SkyrendGameCore clientCore(match.Data, match.Arenas, &client, nullptr, log, nullptr, match.Table);
    clientCore.Engine().ExecuteCommand("/cl_request_spectate");
    EXPECT_EQ(client.SentCount, 1);
    match.Core->Engine().ExecuteCommand("/cl_request_spectate");  // the server has no client to send from
    EXPECT_TRUE(log.Entries().empty());
}

TEST(SkyrendCoreCommandsTest, ServerCoreIgnoresClientCommands) {
    CommandMatch match;
    // On a server core, client commands are passed over silently: the pawn's inputs stay enabled
    // and no warning is logged.
    match.Run("/cl_freeze_input " + match.Id(*match.A) + " true");
    match.Run("/cl_request_spectate");
    EXPECT_FALSE(match.Pawn->DisableInputs());
    EXPECT_EQ(match.Warnings(), 0);
}

}  // namespace
}  // namespace skyrend::game
