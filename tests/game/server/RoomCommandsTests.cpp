/*
 * Sends command lines through the engine to RoomCommands and checks what they do to a small
 * running match. CommandRoom builds that match and gives RoomCommands a context of hooks that
 * record the call, look up a user or make a bot. A test runs a line and then compares the core's
 * state, those records or the log. A table covers right and wrong argument counts for one command
 * after another, and the later tests cover unknown IDs, limits, exact words and repeated use. Each
 * test, and each row of the table, has its own CommandRoom, so no state carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/BotPlayerEntity.h"
#include "game/core/SessionEntity.h"
#include "game/entities/CombatTestSupport.h"
#include "game/entities/ProjectileTestSupport.h"
#include "game/modes/IGameMode.h"
#include "game/modes/ModePauseState.h"
#include "game/server/RoomCommands.h"

namespace skyrend::game {
namespace {

using test::PawnWorld;

// The arguments of one sv_create_bot_at.
struct BotAtRequest {
    // The fields stand in the order of the command's arguments, and both the recording hook and
    // the expected values fill them by position. Reordering them could silently mix up the bools.
    std::string SpawnName;
    bool FacingRight = false;
    std::int32_t Health = 0;
    bool AllowHealthRecharge = false, SuppressSpawns = false, DisableSelfDamage = false;
    // Holds nullopt when the command passes an empty name.
    std::optional<std::string> NameOverride;
    // Memberwise equality lets a test compare a whole request, or a vector of them, in one check,
    // and a new field takes part by itself.
    bool operator==(const BotAtRequest&) const = default;
};

// A server match in Progress with the room commands bound: "A" (Team1) with a pawn, three perks and a
// perk charge of 2, "B" (Team2) without a pawn,
// bot "Rex" (Team2) with a pawn; weapons 300 (secondary type) and 301 (primary type); game modes 2 and 7
// (survival), survival stage 5 and map 2. The room's hooks are recorded; its bots are bot players.
struct CommandRoom {
    // Static data comes first, then players and pawns, and the commands are bound last, when
    // everything the hooks use exists. The hooks capture this, so a CommandRoom must stay where it
    // was constructed.
    CommandRoom() : Shots(true, "", {}, test::CombatCore()) {
        PawnWorld& w = Shots.World;
        // Two weapons of different types let the tests tell the slots apart: 300 must end up in
        // the secondary slot and 301 in the primary one.
        w.Data->AddWeaponType(2, false);
        w.Data->AddWeapon(300, 2);
        w.Data->AddWeapon(301, 1);
        for (auto [id, name] :
             {std::pair{2, "Duel"}, std::pair{RoomCommands::SurvivalGameModeID, "Survival"}}) {
            auto mode = std::make_shared<data::GameMode>();
            mode->ID = id;
            mode->Name = name;
            mode->Asset = "TestMode";
            w.Data->Add(&data::StaticData::GameModes, mode);
        }
        // Map 2 gets a data record and, under the same number, an arena. The match begins on map
        // 1, so a change shows in the current map's ID.
        auto map = std::make_shared<data::Map>();
        map->ID = 2;
        w.Data->Add(&data::StaticData::Maps, map);
        (*w.Arenas)[2] = test::MakeArena(w.Log);
        auto stage = std::make_shared<data::Stage>();
        stage->ID = 5;
        stage->Name = "Frost";
        // Ties the stage to map 2, so sv_change_stage 5 must also make map 2 the current one.
        stage->MapID = 2;
        w.Data->Add(&data::StaticData::Stages, stage);
        // A, B and Rex take three of the six places, so sv_add_bot 2 fits without being cut short
        // by the limit.
        w.Core->Session->MaxPlayers = 6;

        A = &w.AddHuman("A", GameTeam::Team1, 0);
        B = &w.AddHuman("B", GameTeam::Team2, 1);
        Pawn = &w.MakePawn(*A, {0.0f, 2.0f});
        A->Perk1ID = 1;
        A->Perk2ID = 2;
        A->Perk3ID = 3;
        // Starts above zero so that a reset is visible, and so that a tier award can be told from
        // an assignment: the result must be 2 plus the tier requirement, not the requirement
        // alone.
        A->PerkCharge = 2;
        // Must be set before the first MakeBot call, which hands this template to CreatePlayer.
        BotTemplate = w.AddTemplate<BotPlayerEntity>(BotPlayerEntity::TemplateName);
        Bot = MakeBot("Rex");
        BotPawn = &w.MakePawn(*Bot, {8.0f, 2.0f});
        auto user = std::make_shared<data::ServerUserData>();
        user->UserID = A->UserID;
        // Not zero, so that the 0 written by sv_force_bounty_infinite shows as a change.
        user->BountyTime = 60;
        Users[A->OwnerClient].Data = std::move(user);

        RoomCommands::Context context;
        context.Arenas = w.Arenas;
        context.RefreshStaticData = [this] { ++StaticDataRefreshes; };
        context.Disconnect = [this](const vireo::IServerClient& client, const std::string& reason) {
            Disconnected.emplace_back(&client, reason);
        };
        // Lets the visitor edit the stored record in place and reports whether there was one. Only
        // A's client is entered in Users; for B's client the hook returns false without calling
        // the visitor. Using find matters, as operator[] would add an empty record for an unknown
        // client.
        context.UpdateUser = [this](const vireo::IServerClient& client,
                                    const std::function<void(ServerUser&)>& visit) {
            const auto found = Users.find(&client);
            if (found == Users.end()) return false;
            visit(found->second);
            return true;
        };
        context.SetPlayerLoadoutAndSpawn = [this](PlayerEntity& player, std::int32_t loadout) {
            LoadoutRequests.emplace_back(&player, loadout);
        };
        context.RefreshLoadouts = [this] { ++LoadoutRefreshes; };
        // Makes a real bot, unlike CreateBotAt below, which only records its arguments. The tests
        // of sv_add_bot and sv_create_bot therefore count the core's Bots, not a list of requests.
        context.CreateBot = [this]() -> PlayerEntity* { return MakeBot("bot"); };
        context.CreateBotAt = [this](const std::string& spawnName, bool facingRight, std::int32_t health,
                                     bool recharge, bool suppress, bool disableSelfDamage,
                                     const std::optional<std::string>& name) {
            BotsAt.push_back({spawnName, facingRight, health, recharge, suppress, disableSelfDamage, name});
        };
        Commands = std::make_unique<RoomCommands>(*w.Core, std::move(context));
        w.Core->Engine().BindCommands(*Commands);
    }

    // Puts the bot on Team2, spawns it and enters it in the core's Bots, the list that the tests
    // count. It makes no pawn; the constructor gives Rex one in a separate step.
    BotPlayerEntity* MakeBot(const std::string& name) {
        BotPlayerEntity& bot = Core().CreatePlayer(BotTemplate, name, 5, 1, 0, GameTeam::Team2, nullptr);
        Core().Spawn(bot);
        Core().Bots.push_back(&bot);
        return &bot;
    }
    SkyrendGameCore& Core() const { return *Shots.World.Core; }
    IGameMode& Mode() const { return *Core().GameMode(); }
    void Run(const std::string& line) { Core().Engine().ExecuteCommand(line); }
    std::string Id(const PlayerEntity& player) const { return std::to_string(player.PlayerID); }
    // Compares only the end of each text, so callers need not spell out what comes before it.
    // Entries add up over the life of the room, so a count covers all lines run so far, not just
    // the last one.
    int Logged(zarvo::LogLevel level, std::string_view ending) const {
        int n = 0;
        for (const auto& e : Shots.World.Log.Entries()) n += e.Level == level && e.Text.ends_with(ending);
        return n;
    }
    int InvalidParameters() const { return Logged(zarvo::LogLevel::Warning, ": Invalid parameters"); }
    // Every failure of a command (a refusal, or an error it raised) is one such warning.
    int FailedCommands() const {
        int n = 0;
        for (const auto& e : Shots.World.Log.Entries()) n += e.Text.starts_with("Failed to execute command");
        return n;
    }
    // Every text ends with the empty string, so this counts all warnings whatever they say.
    int Warnings() const { return Logged(zarvo::LogLevel::Warning, ""); }
    // Turns an empty reference into 0, so a test can check for an empty slot without dereferencing
    // it.
    std::int32_t WeaponID(const WeaponRef& weapon) const { return weapon ? weapon->ID : 0; }

    // Declared first, so it is built before the members below and destroyed after them. The raw
    // pointers that follow refer to players and pawns made in this world and own nothing.
    test::ProjectileWorld Shots;
    PlayerEntity* A = nullptr;
    PlayerEntity* B = nullptr;
    PawnEntity* Pawn = nullptr;
    BotPlayerEntity* BotTemplate = nullptr;
    BotPlayerEntity* Bot = nullptr;
    PawnEntity* BotPawn = nullptr;
    std::vector<BotAtRequest> BotsAt;
    std::map<const vireo::IServerClient*, ServerUser> Users;
    int StaticDataRefreshes = 0;
    std::vector<std::pair<const vireo::IServerClient*, std::string>> Disconnected;
    std::vector<std::pair<PlayerEntity*, std::int32_t>> LoadoutRequests;
    int LoadoutRefreshes = 0;
    mutable double Mark = 0.0;  // a value a case notes before its command runs
    // Declared last and so destroyed first, while the core it was built on and the records its
    // hooks write to still exist.
    std::unique_ptr<RoomCommands> Commands;
};

// The lines are functions, not fixed strings, because player IDs are known only once a room
// exists. Done must be false in a fresh room and true after Good; a condition that already holds
// at the start fails the test.
struct CommandCase {
    const char* Name;
    std::function<std::string(const CommandRoom&)> Good;
    std::function<bool(const CommandRoom&)> Done;
    // The same command with one argument too many or too few.
    std::function<std::string(const CommandRoom&)> Bad;
};

TEST(RoomCommandsTest, EachCommandRunsWithItsArgumentsAndRefusesAWrongCount) {
    // Gives A's ID with a leading space, ready to append to a command name. Rows may capture it by
    // reference because the table lives in the same scope.
    const auto a = [](const CommandRoom& m) { return " " + m.Id(*m.A); };
    const CommandCase cases[] = {
        {"sv_refresh_static_data", [](auto&) { return "/sv_refresh_static_data"; },
         [](auto& m) { return m.StaticDataRefreshes == 1; },
         [](auto&) { return "/sv_refresh_static_data 1"; }},
        {"sv_kick_player", [&](auto& m) { return "/sv_kick_player" + a(m); },
         [](auto& m) {
             return m.Disconnected.size() == 1 && m.Disconnected[0].first == m.A->OwnerClient &&
                    m.Disconnected[0].second == "game.kickedfromserver";
         },
         [](auto&) { return "/sv_kick_player"; }},
        {"sv_add_bot", [](auto&) { return "/sv_add_bot 2"; },
         [](auto& m) { return m.Core().Bots.size() == 3; }, [](auto&) { return "/sv_add_bot"; }},
        {"sv_create_bot_at", [](auto&) { return "/sv_create_bot_at ledge false 50 false true true Dummy"; },
         [](auto& m) {
             // By position: spawn ledge, not facing right, health 50, no recharge, spawns
             // suppressed, self damage disabled, name Dummy.
             return m.BotsAt == std::vector<BotAtRequest>{{"ledge", false, 50, false, true, true, "Dummy"}};
         },
         [](auto&) { return "/sv_create_bot_at ledge false 50 false true true"; }},
        {"sv_create_bot", [](auto&) { return "/sv_create_bot"; },
         [](auto& m) { return m.Core().Bots.size() == 2; }, [](auto&) { return "/sv_create_bot now"; }},
        {"sv_remove_bot", [](auto&) { return "/sv_remove_bot 1"; },
         [](auto& m) { return m.Core().Bots.empty(); }, [](auto&) { return "/sv_remove_bot"; }},
        {"sv_remove_bot_from_team", [](auto&) { return "/sv_remove_bot_from_team 1 2"; },
         [](auto& m) { return m.Core().Bots.empty(); }, [](auto&) { return "/sv_remove_bot_from_team 1"; }},
        {"sv_change_mode", [](auto&) { return "/sv_change_mode 2"; },
         [](auto& m) {
             // The name in the log shows that ID 2 was resolved to its record, and the pointer
             // test that a mode is in place afterwards.
             return m.Logged(zarvo::LogLevel::Log, "Changing game mode to Duel") == 1 && m.Core().GameMode();
         },
         [](auto&) { return "/sv_change_mode"; }},
        {"sv_change_stage", [](auto&) { return "/sv_change_stage 5"; },
         [](auto& m) {
             // The null test comes first because Done also runs after the refused line, before any
             // sv_change_stage has succeeded.
             return m.Core().Stage && m.Core().Stage->ID == 5 && m.Core().CurrentMap()->ID == 2 &&
                    m.Logged(zarvo::LogLevel::Log, "Changing stage to Frost") == 1;
         },
         [](auto&) { return "/sv_change_stage 5 5"; }},
        {"sv_idle", [](auto&) { return "/sv_idle"; },
         [](auto& m) { return m.Mode().State() == GameState::Idle; }, [](auto&) { return "/sv_idle 1"; }},
        {"sv_skirmish", [](auto&) { return "/sv_skirmish"; },
         [](auto& m) { return m.Mode().State() == GameState::Skirmish; },
         [](auto&) { return "/sv_skirmish 1"; }},
        {"sv_start_game", [](auto&) { return "/sv_start_game"; },
         [](auto& m) { return m.Mode().State() == GameState::Starting; },
         [](auto&) { return "/sv_start_game 1"; }},
        {"sv_end_game", [](auto&) { return "/sv_end_game"; },
         [](auto& m) { return m.Mode().State() == GameState::GameOver; },
         [](auto&) { return "/sv_end_game 1"; }},
        {"sv_give_weapon", [&](auto& m) { return "/sv_give_weapon" + a(m) + " 300"; },
         [](auto& m) { return m.WeaponID(m.Pawn->SecondaryWeapon()) == 300; },
         [&](auto& m) { return "/sv_give_weapon" + a(m); }},
        {"sv_set_invisible", [&](auto& m) { return "/sv_set_invisible" + a(m); },
         [](auto& m) { return m.Pawn->IsInvisible; },
         [&](auto& m) { return "/sv_set_invisible" + a(m) + " 1"; }},
        {"sv_force_bounty", [&](auto& m) { return "/sv_force_bounty" + a(m); },
         [](auto& m) {
             // The exact comparison relies on network time standing still between the command and
             // this check.
             return m.A->WaitingToAssignBounty && m.A->BountyScheduledTime == m.Core().NetworkTime() + 1.0;
         },
         [](auto&) { return "/sv_force_bounty"; }},
        {"sv_force_bounty_infinite", [&](auto& m) { return "/sv_force_bounty_infinite" + a(m); },
         [](auto& m) {
             return m.A->WaitingToAssignBounty && m.Users.at(m.A->OwnerClient).Data->BountyTime == 0;
         },
         [](auto&) { return "/sv_force_bounty_infinite"; }},
        {"sv_idle_time", [](auto&) { return "/sv_idle_time 30"; },
         [](auto& m) { return m.Commands->AutoKickTime() == 30.0f; }, [](auto&) { return "/sv_idle_time"; }},
        {"sv_kill", [&](auto& m) { return "/sv_kill" + a(m); }, [](auto& m) { return !m.Pawn->IsAlive(); },
         [](auto&) { return "/sv_kill"; }},
        {"sv_stick", [](auto& m) { return "/sv_stick " + m.Id(*m.Bot) + " 301"; },
         [](auto& m) {
             // The size is tested before shots[0] is read, since the list is still empty when Done
             // runs after the refused line.
             const auto shots = m.Shots.Live();
             return shots.size() == 1 && shots[0]->StuckEntity() == m.BotPawn &&
                    !shots[0]->NetworkID().IsEmpty() && m.WeaponID(shots[0]->WeaponInfo()) == 301 &&
                    shots[0]->OwnerPlayer() == m.Bot;
         },
         [](auto& m) { return "/sv_stick " + m.Id(*m.Bot); }},
        {"sv_bot_difficulty", [](auto&) { return "/sv_bot_difficulty hard"; },
         [](auto& m) { return m.Bot->Difficulty() == BotDifficulty::Hard; },
         [](auto&) { return "/sv_bot_difficulty hard now"; }},
        {"sv_bot_weapon", [](auto&) { return "/sv_bot_weapon 301"; },
         [](auto& m) { return m.WeaponID(m.BotPawn->PrimaryWeapon()) == 301; },
         [](auto&) { return "/sv_bot_weapon"; }},
        {"sv_reset_perk_charge", [&](auto& m) { return "/sv_reset_perk_charge" + a(m); },
         [](auto& m) { return m.A->PerkCharge == 0; }, [](auto&) { return "/sv_reset_perk_charge"; }},
        {"sv_tier_perk_charge", [&](auto& m) { return "/sv_tier_perk_charge" + a(m); },
         [](auto& m) { return m.A->PerkCharge == 2 + m.Mode().PerkChargeTierRequirement(); },
         [](auto&) { return "/sv_tier_perk_charge"; }},
        {"sv_max_perk_charge", [&](auto& m) { return "/sv_max_perk_charge" + a(m); },
         [](auto& m) { return m.A->PerkCharge == 3 * m.Mode().PerkChargeTierRequirement(); },
         [](auto&) { return "/sv_max_perk_charge"; }},
        {"sv_change_perk", [](auto& m) { return "/sv_change_perk " + m.Id(*m.B) + " 4"; },
         [](auto& m) { return m.B->Perk1ID == 4 && m.B->Perk2ID == 0 && m.B->Perk3ID == 0; },
         [](auto& m) { return "/sv_change_perk " + m.Id(*m.B); }},
        {"sv_add_time",
         [](auto& m) {
             // Notes the timer just before the command runs, so Done can ask for a gain of exactly
             // 30 without knowing the starting time. The room is const here, which is why Mark is
             // mutable. When Done runs after the refused line, Mark is still 0.
             m.Mark = m.Mode().GameTimer();
             return "/sv_add_time 30";
         },
         [](auto& m) { return m.Mode().GameTimer() == m.Mark + 30.0; }, [](auto&) { return "/sv_add_time"; }},
        {"sv_change_map", [](auto&) { return "/sv_change_map 2"; },
         [](auto& m) {
             // Tells a finished change from a partial one: Rex must be gone, the loadouts
             // refreshed exactly once and a mode in place on the new map.
             return m.Core().CurrentMap()->ID == 2 && m.Core().Bots.empty() && m.LoadoutRefreshes == 1 &&
                    m.Core().GameMode() != nullptr;
         },
         [](auto&) { return "/sv_change_map"; }},
        {"sv_set_loadout", [](auto& m) { return "/sv_set_loadout " + m.Id(*m.B) + " 2"; },
         [](auto& m) {
             // B has no pawn, yet the request must reach the hook: this command needs only a known
             // player.
             return m.LoadoutRequests == std::vector<std::pair<PlayerEntity*, std::int32_t>>{{m.B, 2}};
         },
         [](auto& m) { return "/sv_set_loadout " + m.Id(*m.B); }},
        {"sv_change_fuel_regen", [](auto&) { return "/sv_change_fuel_regen 12.5"; },
         [](auto& m) { return m.Core().Session->FuelRegenAmount == 12.5f; },
         [](auto&) { return "/sv_change_fuel_regen"; }},
        {"sv_change_fuel_delay", [](auto&) { return "/sv_change_fuel_delay 0.25"; },
         [](auto& m) { return m.Core().Session->FuelRegenDelay == 0.25f; },
         [](auto&) { return "/sv_change_fuel_delay 1 2"; }},
        {"sv_change_reload_multiplier",
         [&](auto& m) { return "/sv_change_reload_multiplier" + a(m) + " 0.5"; },
         [](auto& m) { return m.Pawn->PrimaryWeaponContext()->Multiplier() == 0.5f; },
         [&](auto& m) { return "/sv_change_reload_multiplier" + a(m); }},
        {"sv_pause", [](auto&) { return "/sv_pause"; },
         [](auto& m) { return m.Mode().PauseState() == ModePauseState::ReconnectPaused; },
         [](auto&) { return "/sv_pause 1"; }},
        {"sv_resume", [](auto&) { return "/sv_resume"; },
         [](auto& m) { return m.Mode().PauseState() == ModePauseState::ReconnectResuming; },
         [](auto&) { return "/sv_resume 1"; }},
    };
    // A new room per row keeps commands such as sv_end_game or sv_change_map from affecting the
    // rows after them.
    for (const CommandCase& c : cases) {
        CommandRoom room;
        // The wrong line runs first, in an untouched room, so the check after it also proves that
        // Done does not hold from the start.
        room.Run(c.Bad(room));
        EXPECT_EQ(room.InvalidParameters(), 1) << c.Name;
        EXPECT_FALSE(c.Done(room)) << c.Name << ": a refused command changes nothing";
        room.Run(c.Good(room));
        EXPECT_TRUE(c.Done(room)) << c.Name;
        // Still 1, the count left by the refused line; 2 would mean that the good line failed as
        // well.
        EXPECT_EQ(room.FailedCommands(), 1) << c.Name << ": the good line ran without an error";
    }
}

// The lines have the right number of arguments, so what stops them is the target: 999 belongs to
// no player, B has no pawn and Rex is a bot. B is not refused everywhere: sv_change_perk and
// sv_set_loadout accept B in the table above.
TEST(RoomCommandsTest, UnknownPlayersAndPlayersWithoutPawnsAreLeftAlone) {
    CommandRoom room;
    const std::string b = " " + room.Id(*room.B);
    for (const std::string& line : std::vector<std::string>{
             "/sv_kick_player 999", "/sv_kick_player " + room.Id(*room.Bot), "/sv_kill 999",
             "/sv_give_weapon 999 301", "/sv_give_weapon" + b + " 301", "/sv_set_invisible" + b,
             "/sv_tier_perk_charge" + b, "/sv_stick" + b + " 301", "/sv_change_perk 999 4",
             "/sv_force_bounty 999", "/sv_force_bounty_infinite" + b}) {
        room.Run(line);
    }
    EXPECT_TRUE(room.Disconnected.empty()) << "bots are never kicked";
    EXPECT_TRUE(room.Pawn->IsAlive());
    EXPECT_EQ(room.B->PerkCharge, 0);
    EXPECT_TRUE(room.Shots.Live().empty());
    EXPECT_FALSE(room.B->WaitingToAssignBounty) << "B's client has no server record";
    // Such targets are passed over without a warning. This must be checked before the next line
    // runs, because sv_set_loadout does warn about an unknown player.
    EXPECT_EQ(room.Warnings(), 0);

    room.Run("/sv_set_loadout 999 1");
    EXPECT_TRUE(room.LoadoutRequests.empty());
    EXPECT_EQ(room.Logged(zarvo::LogLevel::Warning,
                          "[SERVER] Requested loadout change for player which doesn't exist"),
              1);
}

TEST(RoomCommandsTest, UnknownIdsChangeNeitherTheModeNorTheMapNorTheWeapons) {
    CommandRoom room;
    // Compared by address below, so putting a new instance in its place would normally show even
    // if it were the same kind of mode.
    const IGameMode* mode = room.Core().GameMode();
    room.Run("/sv_change_mode 99");
    room.Run("/sv_change_stage 99");
    room.Run("/sv_change_map 99");
    room.Run("/sv_bot_weapon 999");
    room.Run("/sv_give_weapon " + room.Id(*room.A) + " 999");
    EXPECT_EQ(room.Core().GameMode(), mode);
    EXPECT_EQ(room.Mode().State(), GameState::Progress);
    EXPECT_EQ(room.Core().CurrentMap()->ID, 1);
    // The map has to be found before anything is torn down. With the valid map 2, the same command
    // empties this list.
    EXPECT_EQ(room.Core().Bots.size(), 1u) << "a map that cannot load removes no bots";
    // WeaponID gives 0 for an empty slot, so neither pawn received anything for the unknown weapon
    // 999.
    EXPECT_EQ(room.WeaponID(room.BotPawn->PrimaryWeapon()), 0);
    EXPECT_EQ(room.WeaponID(room.Pawn->PrimaryWeapon()), 0);
}

// A, B and Rex leave one of the four places free, so a request for 5 adds a single bot and the
// list goes from 1 to 2. sv_create_bot then makes it 3, which puts five players in a room for
// four.
TEST(RoomCommandsTest, AddBotStopsAtTheRoomsPlayerLimit) {
    CommandRoom room;
    room.Core().Session->MaxPlayers = 4;  // three players already
    room.Run("/sv_add_bot 5");
    EXPECT_EQ(room.Core().Bots.size(), 2u);
    room.Run("/sv_create_bot");
    EXPECT_EQ(room.Core().Bots.size(), 3u) << "a single bot ignores the limit";
}

TEST(RoomCommandsTest, BotDifficultyWordsAreExactAndSetEveryBotsBehaviour) {
    CommandRoom room;
    // A second bot shows that the command reaches the whole list and not just its first entry.
    BotPlayerEntity* zed = room.MakeBot("Zed");
    const BotDifficulty before = room.Bot->Difficulty();
    // If Rex began as Hard, the later checks for Hard would pass without the command doing
    // anything.
    ASSERT_NE(before, BotDifficulty::Hard);
    room.Run("/sv_bot_difficulty still");
    EXPECT_EQ(room.Bot->Behavior(), BotBehavior::Still);
    EXPECT_EQ(zed->Behavior(), BotBehavior::Still);
    EXPECT_EQ(room.Bot->Difficulty(), before) << "a behaviour word keeps the difficulty";
    // Tried while the bots are Still, so loose matching would be noticed: taking Hard for hard
    // would change both the difficulty and the behaviour.
    for (const char* word : {"Hard", "HARD", "harder", "walk"})
        room.Run(std::string("/sv_bot_difficulty ") + word);
    EXPECT_EQ(room.Bot->Difficulty(), before);
    EXPECT_EQ(room.Bot->Behavior(), BotBehavior::Still);
    room.Run("/sv_bot_difficulty hard");
    for (const BotPlayerEntity* bot : {room.Bot, zed}) {
        EXPECT_EQ(bot->Difficulty(), BotDifficulty::Hard);
        // A difficulty word also ends the Still behaviour set earlier, whereas a behaviour word
        // leaves the difficulty alone.
        EXPECT_EQ(bot->Behavior(), BotBehavior::Active);
    }
}

TEST(RoomCommandsTest, AnEmptyBotNameKeepsTheBotsOwn) {
    CommandRoom room;
    // The quoted empty text still counts as the seventh argument; with six the line would be
    // refused. The hook then receives no name at all, not an empty one. The bools are the reverse
    // of those in the table's row, so each is seen with both values.
    room.Run("/sv_create_bot_at ledge true 80 true false false \"\"");
    // Ends the test if nothing was recorded, since the next line reads element 0.
    ASSERT_EQ(room.BotsAt.size(), 1u);
    EXPECT_EQ(room.BotsAt[0], (BotAtRequest{"ledge", true, 80, true, false, false, std::nullopt}));
}

TEST(RoomCommandsTest, WeaponsGoToThePrimaryOrSecondarySlotByTheirType) {
    CommandRoom room;
    const std::string a = room.Id(*room.A);
    room.Run("/sv_give_weapon " + a + " 301");
    room.Run("/sv_give_weapon " + a + " 300");
    // The command names no slot. Both slots are read after both weapons were given, so this also
    // shows that the second weapon does not push out the first.
    EXPECT_EQ(room.WeaponID(room.Pawn->PrimaryWeapon()), 301);
    EXPECT_EQ(room.WeaponID(room.Pawn->SecondaryWeapon()), 300);
}

TEST(RoomCommandsTest, EachPauseCountsOneMoreDisconnect) {
    CommandRoom room;
    room.Run("/sv_pause");
    // Read straight after the pause, before a resume can alter it, so that it compares fairly with
    // the second pause below.
    const double first = room.Mode().PauseTimer();
    room.Run("/sv_resume");
    room.Run("/sv_pause");
    EXPECT_EQ(room.Commands->DebugPauseCount(), 2);
    EXPECT_LT(room.Mode().PauseTimer(), first) << "a later reconnect pause is shorter";
}

// A player can have a bounty in two ways, tried in turn: a stored result, as on A, or a target, as
// on B. The table shows that A is accepted with neither.
TEST(RoomCommandsTest, ABountyIsForcedOnlyOnAPlayerWithoutOne) {
    CommandRoom room;
    // A default result is enough: its presence blocks the command, whatever it contains.
    room.A->BountyResultValue = BountyResult{};
    room.Run("/sv_force_bounty " + room.Id(*room.A));
    EXPECT_FALSE(room.A->WaitingToAssignBounty);
    room.B->SetBountyTarget(room.A);
    room.Run("/sv_force_bounty " + room.Id(*room.B));
    EXPECT_FALSE(room.B->WaitingToAssignBounty);
}

}  // namespace
}  // namespace skyrend::game
