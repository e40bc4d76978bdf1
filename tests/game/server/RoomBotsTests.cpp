/*
 * Checks how RoomBots fills a room, names its bots, swaps them with humans and creates
 * placeholders for matchmade users. A test builds a room from a server record, creates its own
 * RoomBots for it and does its work through On, which runs on the room's thread; the RoomBots must
 * also be destroyed there, before the room is replaced or released. The placeholder tests add an
 * API service that talks to a loopback HTTP server, and they pump its dispatcher until the room
 * reaches the expected state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "data/settings/APISettings.h"
#include "data/webservices/APIService.h"
#include "game/ai/BotPlayerEntity.h"
#include "game/core/SessionEntity.h"
#include "game/entities/IOwnableEntity.h"
#include "game/modes/IGameMode.h"
#include "game/server/RoomBots.h"
#include "game/server/RoomTestSupport.h"
#include "support/TestHttpServer.h"

namespace skyrend::game::server_test {
namespace {

using Begin = void (IGameMode::*)();

// A game state to enter and what the case expects of a bot made in it.
struct StateCase {
    const char* Name;
    // Called on the room's mode as (Mode().*c.Enter)(), so one table can drive the same test body
    // through several states.
    Begin Enter;
    bool Expected;
};

// A room of the fixture whose bots the test drives through its own RoomBots, on the room's thread. The
// fixture's static data has the bot identities -1, -2 and -3.
class RoomBotsTest : public ::testing::Test {
protected:
    // Registered before Build creates a room, so the room's bots are BotPlayerEntity objects,
    // which the casts in AsBot rely on.
    RoomBotsTest() { fx.AddTemplate<BotPlayerEntity>(RoomBots::BotTemplateName); }
    ~RoomBotsTest() override {
        // Member destruction would run on the test's thread, so the RoomBots is released on the
        // room's thread first. `room` is null when a test never got as far as building one.
        if (room) fx.OnRoom(*room, [&] { bots.reset(); });
    }

    // With two teams the player limit is twice `teamSize`: Public(3) gives 6 slots.
    static data::ServerInfo Public(std::int32_t teamSize, std::int32_t mode = 2, std::int32_t map = 3) {
        data::ServerInfo info = RoomFixture::Record({{"Playlist", 3}, {"GameMode", mode}, {"Map", map}});
        info.TeamSize = teamSize;
        info.NumTeams = 2;
        return info;
    }
    // A test that builds again must first reset `bots` on the old room's thread. Otherwise the
    // assignment here would release the old room first and destroy its RoomBots on the new room's
    // thread.
    void Build(const data::ServerInfo& record) {
        room = fx.Create(record);
        ASSERT_NE(room, nullptr);
        fx.OnRoom(*room, [&] { bots = std::make_unique<RoomBots>(*room, nullptr); });
    }
    // Hands back what the work returns, which lets a test carry a value such as a network id out
    // of the room's thread.
    template <class F>
    auto On(F work) {
        return fx.OnRoom(*room, work);
    }
    // Use this and Mode inside work given to On, since the core belongs to the room's thread.
    SkyrendGameCore& Core() { return *room->GameInstance(); }
    IGameMode& Mode() { return *Core().GameMode(); }
    PlayerEntity& Human(const std::string& name, std::int32_t userID, GameTeam team, std::int32_t valor = 0) {
        PlayerEntity* human = bots->CreatePlayer(name, userID, RoomBots::PlayerTemplateName, team, nullptr);
        human->Valor = valor;
        return *human;
    }
    // The reference cast throws for a player that is not a bot, so a wrong type fails the test
    // instead of yielding null.
    static BotPlayerEntity& AsBot(PlayerEntity* player) { return dynamic_cast<BotPlayerEntity&>(*player); }

    RoomFixture fx{true};
    std::shared_ptr<SkyrendRoom> room;
    std::unique_ptr<RoomBots> bots;
};

TEST_F(RoomBotsTest, FillBotsStopsAtThePlayerLimitHumansIncludedAndNamesBotsBeyondThePool) {
    Build(Public(3));
    On([&] {
        ASSERT_EQ(Core().Session->MaxPlayers, 6);
        Human("ann", 21, GameTeam::Team1);
        Human("bob", 22, GameTeam::Team2);
        bots->FillBots();
        // A second call on a full room must add nothing: two humans and four bots already make the
        // limit of 6.
        bots->FillBots();
        EXPECT_EQ(Core().Players().size(), 6u);
        ASSERT_EQ(Core().Bots.size(), 4u);
        // Three identities from the pool, in its order; the fourth is made up, with a user id nobody holds.
        std::vector<std::string> names;
        // Starts with the humans' ids, so a size of 6 proves that the four bots clash neither with
        // them nor with each other.
        std::set<std::int32_t> userIDs{21, 22};
        for (PlayerEntity* bot : Core().Bots) {
            names.push_back(bot->PlayerName);
            userIDs.insert(bot->UserID);
            EXPECT_EQ(AsBot(bot).GetBotConfig().Team, bot->Team);
        }
        EXPECT_EQ(userIDs.size(), 6u);
        EXPECT_EQ(names[3], "Bot4");
        // The pool holds -1, -2 and -3, so the made-up identity continues with -4.
        EXPECT_EQ(Core().Bots[3]->UserID, -4);
        EXPECT_TRUE(Core().AvailableBots.empty());
        // Teams are balanced as the bots arrive.
        EXPECT_EQ(std::count_if(Core().Players().begin(), Core().Players().end(),
                                [](const PlayerEntity* p) { return p->Team == GameTeam::Team1; }),
                  3);

        // A generated identity goes back to the pool like any other and is used again.
        Core().RemoveBot(*Core().Bots[3]);
        // The freed slot is filled from the pool, which now holds just the returned identity;
        // hence "Bot4" again and not a fifth name.
        bots->FillBots();
        EXPECT_EQ(Core().Bots.back()->PlayerName, "Bot4");
    });
}

TEST_F(RoomBotsTest, ABotIsNamedAfterItsIdentityOrInCustomGamesAfterItsUserID) {
    struct Case {
        const char* Name;
        bool Custom;
        std::string ConfigName;
        std::string Expected;
    };
    // A config name wins. Without one, a custom game builds the name from the user id, 17 giving
    // "[BOT17]", and a public game uses the identity's own "quill".
    const std::vector<Case> cases{
        {"custom", true, "", "[BOT17]"},
        {"custom with a config name", true, "Zed", "Zed"},
        {"public", false, "", "quill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous round's RoomBots goes on its own room's thread before Build replaces that
        // room.
        if (room) fx.OnRoom(*room, [&] { bots.reset(); });
        Build(c.Custom ? RoomFixture::Custom() : Public(4));
        On([&] {
            auto identity = std::make_shared<data::BotData>();
            identity->UserID = 17;
            identity->Name = "quill";
            // Identities are taken from the front of the pool, so this one is next in line.
            Core().AvailableBots.insert(Core().AvailableBots.begin(), identity);
            BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Hard);
            config.Name = c.ConfigName;
            config.Team = GameTeam::Team2;
            BotPlayerEntity* bot = bots->CreateBot(nullptr, config);
            ASSERT_NE(bot, nullptr);
            EXPECT_EQ(bot->PlayerName, c.Expected);
            EXPECT_EQ(bot->UserID, 17);
            EXPECT_EQ(bot->Team, GameTeam::Team2);
            EXPECT_EQ(bot->SourceBot(), identity);
            // The resolved name goes to the player alone; the config keeps what the caller gave,
            // even when that is empty.
            EXPECT_EQ(bot->GetBotConfig().Name, c.ConfigName);
            EXPECT_EQ(Core().Bots.back(), bot);
        });
    }
}

TEST_F(RoomBotsTest, ABotGetsAPawnOnlyInAGameplayState) {
    const std::vector<StateCase> cases{
        {"Idle", &IGameMode::BeginIdle, false},
        {"Starting", &IGameMode::BeginStarting, false},
        {"Skirmish", &IGameMode::BeginSkirmish, true},
        {"Progress", &IGameMode::BeginProgress, true},
        {"SuddenDeath", &IGameMode::BeginSuddenDeath, true},
    };
    Build(RoomFixture::Custom());
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        On([&] {
            (Mode().*c.Enter)();
            // Compared as a difference, so the check does not depend on pawns that are already
            // there.
            const std::size_t before = Core().Pawns().size();
            BotPlayerEntity* bot = bots->CreateBot();
            ASSERT_NE(bot, nullptr);
            EXPECT_EQ(bot->ControlledEntity() != nullptr, c.Expected);
            EXPECT_EQ(Core().Pawns().size(), before + (c.Expected ? 1u : 0u));
            // CreateBot without arguments means the Medium preset, with the team that was picked
            // for the bot written into its config.
            EXPECT_EQ(bot->GetBotConfig(), [&] {
                BotConfig expected = BotConfig::FromDifficulty(BotDifficulty::Medium);
                expected.Team = bot->Team;
                return expected;
            }());
            // All states are entered in the same room, so the bot leaves before the next one
            // begins.
            Core().RemoveBot(*bot);
        });
    }
}

TEST_F(RoomBotsTest, TheConsoleFormSetsTheFacingHealthAndSelfDamageOfItsBot) {
    Build(RoomFixture::Custom());
    On([&] {
        BotPlayerEntity* left =
            bots->CreateBot("nowhere", false, 250, false, true, true, std::string("Target"));
        ASSERT_NE(left, nullptr);
        const BotConfig config = left->GetBotConfig();
        // The facing flag becomes an angle: false gives 180 degrees, true gives 0 for the second
        // bot below.
        EXPECT_EQ(config.SpawnAngle, 180.0f);
        EXPECT_EQ(config.MaxHealth, 250);
        EXPECT_FALSE(config.CanHealthRecharge);
        EXPECT_TRUE(config.SuppressSpawns);
        EXPECT_FALSE(config.CanDamageItself);
        EXPECT_EQ(left->PlayerName, "Target");
        // Checked in the pawn settings as well as in the config, because a value could be stored
        // in the config without being applied.
        EXPECT_FALSE(left->PawnSettings().CanDamageItself);
        EXPECT_EQ(left->PawnSettings().MaxHealth, 250);
        // The bot exists even though the arena has no anchor of that name: the mode chose its spawn point.
        EXPECT_NE(left->ControlledEntity(), nullptr);

        BotPlayerEntity* right = bots->CreateBot("nowhere", true, 100, true, false, false, std::nullopt);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->GetBotConfig().SpawnAngle, 0.0f);
        EXPECT_TRUE(right->GetBotConfig().CanDamageItself);
        // Without a name the console form follows the rule for custom games and builds the name
        // from the user id.
        EXPECT_EQ(right->PlayerName, "[BOT" + std::to_string(right->UserID) + "]");
    });
}

TEST_F(RoomBotsTest, TheBotOfALeavingHumanKeepsItsIdentityStatisticsAndDuringPlayItsPawn) {
    const std::vector<StateCase> cases{
        // Expected: the bot takes the human's pawn
        {"Progress", &IGameMode::BeginProgress, true},
        {"Starting", &IGameMode::BeginStarting, false},
    };
    Build(RoomFixture::Custom());
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        On([&] {
            (Mode().*c.Enter)();
            PlayerEntity& human = Human("ace", 21, GameTeam::Team2, 340);
            // Values other than zero, so a statistic that was not carried over shows up as a
            // difference.
            human.Kills = 3;
            human.Deaths = 2;
            human.Score = 40;
            human.Loadouts = {LoadoutInfo{}, LoadoutInfo{}};
            // The human gets a pawn in both states. In Starting the bot therefore ends up without
            // one because of the state, not because there was none to take.
            IPlayableEntity& pawn = Core().CreatePawn(human, std::nullopt);
            // Remembered before the bot is made, since the handover clears the human's controlled
            // entity.
            vireo::GameEntity* pawnEntity = human.ControlledEntity();
            const std::size_t poolBefore = Core().AvailableBots.size();

            BotPlayerEntity* bot = bots->CreateBot(human);
            ASSERT_NE(bot, nullptr);
            EXPECT_EQ(bot->PlayerName, "ace");
            EXPECT_EQ(bot->UserID, 21);
            EXPECT_EQ(bot->Team, GameTeam::Team2);
            EXPECT_EQ(bot->Kills, 3);
            EXPECT_EQ(bot->Deaths, 2);
            EXPECT_EQ(bot->Score, 40);
            EXPECT_EQ(bot->Valor, 340);
            EXPECT_EQ(bot->Loadouts.size(), 2u);
            // Here the flag is true, while a placeholder has it false. The next test shows the
            // effect: a substitute's pawn goes back to the returning human, a placeholder's does
            // not.
            EXPECT_TRUE(bot->ReplaceOnReconnect());
            EXPECT_TRUE(bot->IsReplacementForDisconnectedHuman());
            // The bot lives on the human's identity, so it has no pool identity to give back
            // later.
            EXPECT_EQ(bot->SourceBot(), nullptr);
            EXPECT_EQ(Core().AvailableBots.size(), poolBefore);  // no identity taken
            EXPECT_EQ(Core().Bots.back(), bot);
            if (c.Expected) {
                EXPECT_EQ(bot->ControlledEntity(), pawnEntity);
                // Ownership and control are separate links, and both have to move to the bot.
                EXPECT_EQ(dynamic_cast<IOwnableEntity&>(pawn).Owner(), bot);
                EXPECT_EQ(human.ControlledEntity(), nullptr);
            } else {
                EXPECT_EQ(bot->ControlledEntity(), nullptr);
            }
            // Human and bot share user id 21, so both must be gone before the next round creates
            // that id again.
            room->RemovePlayer(human);
            Core().RemoveBot(*bot);
        });
    }
}

TEST_F(RoomBotsTest, AReturningHumanGetsBackTheSubstitutesPawnButNotAPlaceholders) {
    struct Case {
        const char* Name;
        bool Substitute;  // else a placeholder
        bool SamePawn;
    };
    const std::vector<Case> cases{{"substitute", true, true}, {"placeholder", false, false}};
    Build(RoomFixture::Custom());
    std::uint32_t userID = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each round uses its own user, 41 and then 42, so the second cannot meet anything left
        // from the first.
        ++userID;
        const data::ServerUserData user = User(std::int32_t(userID), "ace");
        // Pawns are pooled: the network id tells a pawn from a new one in the same place.
        const auto botPawn = On([&]() -> std::optional<vireo::NetworkEntityID> {
            BotPlayerEntity* bot = nullptr;
            if (c.Substitute) {
                PlayerEntity& human = Human("ace", std::int32_t(userID), GameTeam::Team1);
                Core().CreatePawn(human, std::nullopt);
                bot = bots->CreateBot(human);
                // The human leaves after the substitute has taken over the pawn; the substitute
                // then waits in the room for the same user id.
                room->RemovePlayer(human);
            } else {
                bot = bots->CreateBotForPlayer(user, GameTeam::Team1);
            }
            // The lambda returns a value, so it cannot use a fatal assertion; an empty result
            // makes the ASSERT_TRUE below fail instead.
            if (bot == nullptr || bot->ControlledEntity() == nullptr) return std::nullopt;
            return bot->ControlledEntity()->NetworkID();
        });
        ASSERT_TRUE(botPawn);
        auto client = fx.Connect(userID);
        // Joins over the network with the bot's user id, which is how the room finds the bot to
        // replace.
        client->Send(MessageId(SkyrendNetworkMessages::MsgRequestJoin), JoinBody(GameTeam::Team1, &user));
        fx.Advance(2);
        On([&] {
            const PlayerEntity* player = room->PlayerOf(*client);
            ASSERT_NE(player, nullptr);
            EXPECT_TRUE(player->IsHuman());
            ASSERT_NE(player->ControlledEntity(), nullptr);
            EXPECT_EQ(player->ControlledEntity()->NetworkID() == *botPawn, c.SamePawn);
            // The bot is gone either way.
            for (const PlayerEntity* bot : Core().Bots) EXPECT_NE(bot->UserID, std::int32_t(userID));
        });
    }
}

TEST_F(RoomBotsTest, AJoiningHumanFreesTheSlotOfABotOfItsTeamThatNobodyHunts) {
    struct Case {
        const char* Name;
        std::int32_t TeamSize;          // the room's limit is twice this
        std::vector<bool> Team1Hunted;  // bots of Team1, in creation order; two Team2 bots follow
        GameTeam Joining;
        std::string Removed;  // empty: none
    };
    // Two Team1 and two Team2 bots fill a room of team size 2, whose limit is 4, so one must go.
    // The first unhunted bot that fits is chosen, here "t1-1"; if all are hunted, the first of the
    // team goes. At team size 3 the limit is 6, and four bots leave room for the joiner.
    const std::vector<Case> cases{
        {"a free bot of the team", 2, {true, false}, GameTeam::Team1, "t1-1"},
        {"every bot of the team hunted", 2, {true, true}, GameTeam::Team1, "t1-0"},
        {"a joiner without a team", 2, {true, false}, GameTeam::All, "t1-1"},
        {"room not full", 3, {false, false}, GameTeam::Team1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (room) fx.OnRoom(*room, [&] { bots.reset(); });
        Build(Public(c.TeamSize));
        On([&] {
            const auto add = [&](const std::string& name, GameTeam team, bool hunted) {
                BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Medium);
                config.Name = name;
                config.Team = team;
                // One assassin is enough to mark a bot as hunted.
                bots->CreateBot(nullptr, config)->NumAssassins = hunted ? 1 : 0;
            };
            for (std::size_t i = 0; i < c.Team1Hunted.size(); ++i) {
                add("t1-" + std::to_string(i), GameTeam::Team1, c.Team1Hunted[i]);
            }
            add("t2-0", GameTeam::Team2, false);
            add("t2-1", GameTeam::Team2, false);
            bots->RemoveBotForPlayer(c.Joining);
            std::vector<std::string> left;
            for (const PlayerEntity* bot : Core().Bots) left.push_back(bot->PlayerName);
            EXPECT_EQ(left.size(), c.Removed.empty() ? 4u : 3u);
            if (!c.Removed.empty()) {
                EXPECT_EQ(std::find(left.begin(), left.end(), c.Removed), left.end());
            }
        });
    }
}

TEST_F(RoomBotsTest, APlayerVersusEnvironmentRoomKeepsItsBotsForAJoiningHuman) {
    Build(RoomFixture::Custom(RoomFixture::PvEModeID, 12));
    On([&] {
        // Equal to the two bots made below, so the room is full. With free slots the bots would
        // stay anyway and the test would prove nothing about the mode.
        Core().Session->MaxPlayers = 2;
        bots->CreateBot();
        bots->CreateBot();
        bots->RemoveBotForPlayer(GameTeam::Team1);
        EXPECT_EQ(Core().Bots.size(), 2u);
    });
}

TEST_F(RoomBotsTest, CustomGamesSpreadBotValorAroundTheHumansAverage) {
    for (const bool custom : {true, false}) {
        SCOPED_TRACE(custom ? "custom" : "public");
        if (room) fx.OnRoom(*room, [&] { bots.reset(); });
        Build(custom ? RoomFixture::Custom() : Public(6));
        On([&] {
            Human("ann", 21, GameTeam::Team1, 100);
            Human("bob", 22, GameTeam::Team2, 301);
            // 777 lies outside the range checked below, so a bot that was skipped in the custom
            // game stands out, and in the public game it must still be there.
            for (int i = 0; i < 8; ++i) bots->CreateBot()->Valor = 777;
            bots->RecalculateBotDifficulties();
            std::set<std::int32_t> seen;
            for (PlayerEntity* player : Core().Bots) {
                BotPlayerEntity& bot = AsBot(player);
                if (!custom) {
                    EXPECT_EQ(bot.Valor, 777);
                    continue;
                }
                // The humans average (100 + 301) / 2 = 200 in whole numbers, and the accepted
                // values run from 100 below that to 99 above it.
                EXPECT_GE(bot.Valor, 100);
                EXPECT_LE(bot.Valor, 299);
                // The difficulty follows the new valor: 100 is still Easy, 101 is already Medium.
                EXPECT_EQ(bot.Difficulty(), bot.Valor <= 100 ? BotDifficulty::Easy : BotDifficulty::Medium);
                seen.insert(bot.Valor);
            }
            if (custom) {
                // Eight draws from a range of up to 200 values practically never all agree, so a
                // single value would mean one draw shared by all bots.
                EXPECT_GT(seen.size(), 1u);  // drawn per bot
            }
            // The humans are untouched.
            EXPECT_EQ(Core().FindPlayerByUserID(21)->Valor, 100);
        });
    }
}

TEST_F(RoomBotsTest, ASuicideRobotPlayerIsADroneOfTeam2WithoutAPawn) {
    Build(RoomFixture::Custom());
    On([&] {
        BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Easy);
        config.Type = BotType::SuicideRobot;
        const std::size_t poolBefore = Core().AvailableBots.size();
        BotPlayerEntity* drone = bots->CreateSuicideRobotPlayer(config);
        ASSERT_NE(drone, nullptr);
        EXPECT_EQ(drone->PlayerName, RoomBots::DroneName);
        // The config names no team, so Team2 comes from the drone's own creation.
        EXPECT_EQ(drone->Team, GameTeam::Team2);
        EXPECT_EQ(drone->GetBotConfig().Type, BotType::SuicideRobot);
        EXPECT_EQ(drone->ControlledEntity(), nullptr);
        EXPECT_NE(drone->SourceBot(), nullptr);
        // Unlike the substitute for a human, a drone uses up an identity from the pool.
        EXPECT_EQ(Core().AvailableBots.size(), poolBefore - 1);
        EXPECT_EQ(Core().Bots.back(), drone);
    });
}

// ---- placeholders, against a real backend on loopback ----

class PlaceholderTest : public RoomBotsTest {
protected:
    // The "v12" corresponds to the 12 given to APISettings below; the route and the service have
    // to agree on it.
    static constexpr const char* Path = "/v12/api/server/user/data";

    // A public room of three a side whose matchmade users are 21 and 22 (team 0) and 23 (team 1).
    void BuildMatchmade(std::vector<data::MatchmakingTeam> teams = {{0, {21, 22}}, {1, {23}}}) {
        data::ServerInfo record = Public(3);
        record.Teams = std::move(teams);
        // The map that a newcomer's match switches to must be in the arenas and in the static data
        // before the room is created. The check lets a test build several rooms with one fixture
        // without adding the map twice.
        if (!fx.arenas->contains(RoomBots::SkipVoteMapID)) {
            fx.arenas->emplace(RoomBots::SkipVoteMapID, std::make_shared<test::TestArena>());
            auto firstMap = std::make_shared<data::Map>();
            firstMap->ID = RoomBots::SkipVoteMapID;
            fx.data->Add(&data::StaticData::Maps, firstMap);
        }
        Build(record);
        api = std::make_shared<data::APIService>(
            fx.f.log, nullptr, nullptr,
            std::make_shared<data::APISettings>("StaticData.json", http.BaseUrl(), "", 12,
                                                data::AuthenticationType::desktop),
            apiDispatcher);
        api->SetJWTAuthToken("srv.jwt.token");
        // Given to the room on its own thread and before SpawnPlaceholderPlayers, which needs it
        // for the request.
        On([&] { room->SetAPIService(api); });
    }
    // Asks for the placeholders and runs the room until `done` holds on its thread.
    bool SpawnAndWait(const std::function<bool()>& done) {
        On([&] { bots->SpawnPlaceholderPlayers(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // The answer waits in this dispatcher until it is updated, so without this call `done`
            // would not come true and the wait would end after ten seconds with false.
            apiDispatcher->Update();
            if (On(done)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The defaults describe an experienced user: a valor of 50 is too high for easy teammates, and
    // 4 past games is not the 0 that marks a newcomer.
    static nlohmann::json UserRecord(std::int32_t id, const std::string& alias, std::int32_t valor = 50,
                                     std::int32_t totalGames = 4) {
        return {{"user_id", id}, {"alias", alias}, {"valor", valor}, {"total_games", totalGames}};
    }
    std::vector<std::string> BotsOf(GameTeam team) {
        return On([&] {
            std::vector<std::string> names;
            for (const PlayerEntity* bot : Core().Bots) {
                if (bot->Team == team) names.push_back(bot->PlayerName);
            }
            return names;
        });
    }

    // Declared first: destroyed after the service, whose transport holds connections to it.
    data::test::TestHttpServer http;
    std::shared_ptr<zarvo::CallbackDispatcher> apiDispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<data::APIService> api;
};

TEST_F(PlaceholderTest, MatchmadeUsersGetPlaceholdersOnTheirTeamsAndTheRoomFillsUp) {
    nlohmann::json ann = UserRecord(21, "ann");
    ann["party_id"] = "P1";
    // The answer leaves out user 22, who is asked for but must then get no placeholder.
    http.Route("POST", Path,
               data::test::CannedReply{200, nlohmann::json::array({ann, UserRecord(23, "cid")}).dump()});
    BuildMatchmade();
    // Six players are the limit for three a side, so the wait ends once both the placeholders and
    // the bots that fill up are there.
    ASSERT_TRUE(SpawnAndWait([&] { return Core().Players().size() == 6; }));

    const auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The users in team order, without a token (the service leaves null members out).
    const nlohmann::json body = nlohmann::json::parse(requests[0].Body);
    ASSERT_TRUE(body.contains("data") && body["data"].is_array());
    std::vector<std::int32_t> asked;
    for (const nlohmann::json& entry : body["data"]) {
        asked.push_back(entry.at("user_id").get<std::int32_t>());
        EXPECT_TRUE(!entry.contains("user_token") || entry["user_token"].is_null());
    }
    EXPECT_EQ(asked, (std::vector<std::int32_t>{21, 22, 23}));
    EXPECT_EQ(requests[0].Header("authorization").value_or(""), "jwt srv.jwt.token");

    On([&] {
        PlayerEntity* placeholder = Core().FindPlayerByUserID(21);
        ASSERT_NE(placeholder, nullptr);
        BotPlayerEntity& bot = AsBot(placeholder);
        EXPECT_EQ(bot.PlayerName, "ann");
        EXPECT_EQ(bot.Team, GameTeam::Team1);
        EXPECT_EQ(bot.PartyCode, "P1");
        EXPECT_TRUE(bot.IsReplacementForDisconnectedHuman());
        // False, because a returning user gets a new pawn and does not take over the
        // placeholder's.
        EXPECT_FALSE(bot.ReplaceOnReconnect());
        EXPECT_EQ(bot.SourceBot(), nullptr);
        // Matchmaking counts teams from 0, so team 1 of the record is Team2 in the game.
        EXPECT_EQ(Core().FindPlayerByUserID(23)->Team, GameTeam::Team2);
        EXPECT_EQ(Core().FindPlayerByUserID(22), nullptr);  // the backend sent no record for 22
        // Two placeholders first, then ordinary bots up to the limit.
        EXPECT_EQ(Core().Bots.size(), 6u);
        EXPECT_FALSE(Core().SkipMapVote);
    });
    EXPECT_EQ(
        fx.f.log->Count(zarvo::LogLevel::Log, "Creating placeholder bot for ann (user ID 21) on team Team1"),
        1);
    EXPECT_EQ(
        fx.f.log->Count(zarvo::LogLevel::Log, "Creating placeholder bot for cid (user ID 23) on team Team2"),
        1);
}

TEST_F(PlaceholderTest, AFailedRequestIsLoggedAndTheRoomFillsWithOrdinaryBots) {
    // The message in this error body has to come out in the logged line below.
    http.Route("POST", Path, data::test::CannedReply{500, R"({"status":500,"message":"api/server.down"})"});
    BuildMatchmade();
    // The room still reaches its limit: filling up must not depend on a successful answer.
    ASSERT_TRUE(SpawnAndWait([&] { return Core().Players().size() == 6; }));
    EXPECT_EQ(
        fx.f.log->Count(zarvo::LogLevel::Error, "=== /server/user/data call failed: api/server.down ==="), 1);
    On([&] {
        // With no user records there is nobody to stand in for, so all six are ordinary bots.
        for (PlayerEntity* bot : Core().Bots) EXPECT_FALSE(AsBot(bot).IsReplacementForDisconnectedHuman());
    });
}

TEST_F(PlaceholderTest, ASoloNewcomerGetsEasyTeammatesAndATeamDeathmatchOnTheFirstMap) {
    struct Case {
        const char* Name;
        std::int32_t Valor;
        std::int32_t TotalGames;
        bool EasyTeam;
        bool Skips;
    };
    // The two effects have separate causes. Valor below 10 makes the team easy, so 5 and 9 do and
    // 10 does not; zero past games selects the first map and skips the vote, whatever the valor.
    const std::vector<Case> cases{
        {"new player", 5, 0, true, true},
        {"low valor veteran", 9, 12, true, false},
        {"experienced", 10, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (room) fx.OnRoom(*room, [&] { bots.reset(); });
        // Set anew in each round, because the answer carries that case's valor and game count.
        http.Route("POST", Path,
                   data::test::CannedReply{
                       200, nlohmann::json::array({UserRecord(21, "ann", c.Valor, c.TotalGames)}).dump()});
        // The user has to be the only one matchmade; the earlier test with several users keeps its
        // map vote.
        BuildMatchmade({{0, {21}}});
        // Plain variables, not a structured binding: clang 14 cannot capture bindings in a lambda.
        const auto before = On([&] { return std::pair(Core().CurrentMap()->ID, Core().Session->ModeID); });
        const auto mapBefore = before.first;
        const auto modeBefore = before.second;
        // If the room already stood on the target map, the comparison of map ids below could not
        // show a switch.
        ASSERT_NE(mapBefore, RoomBots::SkipVoteMapID);
        ASSERT_TRUE(SpawnAndWait([&] { return Core().Players().size() == 6; }));
        On([&] {
            for (PlayerEntity* player : Core().Bots) {
                const bool easy = AsBot(player).Difficulty() == BotDifficulty::Easy;
                // Easy applies to Team1 alone, the user's own placeholder included; the opponents
                // must not be Easy in any case.
                EXPECT_EQ(easy, c.EasyTeam && player->Team == GameTeam::Team1) << player->PlayerName;
            }
            EXPECT_EQ(Core().SkipMapVote, c.Skips);
            EXPECT_EQ(Core().CurrentMap()->ID, c.Skips ? RoomBots::SkipVoteMapID : mapBefore);
            EXPECT_EQ(Core().Session->ModeID, c.Skips ? RoomBots::SkipVoteModeID : modeBefore);
        });
    }
}

}  // namespace
}  // namespace skyrend::game::server_test
