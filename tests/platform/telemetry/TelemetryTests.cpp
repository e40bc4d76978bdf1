// The telemetry service on recording sinks: silent before authentication and after a reload, a table of the
// catalogue's events, the level-up attribution events, the retention thresholds, the purchase's design
// events first; the match record's JSON with its exact key order, a match that ended in sudden death
// sending nothing, kill times averaged in milliseconds; and the rotating file sink.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "data/webservices/UserData.h"
#include "game/core/GameState.h"
#include "platform/telemetry/MatchTelemetry.h"
#include "platform/telemetry/TelemetryService.h"
#include "platform/telemetry/TelemetrySinks.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::platform {
namespace {

// Flattens the three channels into one list of lines, so a test compares not only what each
// channel got but also the order across channels. The user ID is ignored and leaves no line.
struct Recording final : ITelemetrySinks {
    std::vector<std::string> Events;
    void SetUserID(const std::string&) override {}
    // An ordered_json dumps its keys in insertion order, so the expected strings also pin down the
    // order in which the service adds them.
    void Engine(const std::string& name, const nlohmann::ordered_json& table) override {
        Events.push_back("engine " + name + " " + table.dump());
    }
    // The value is cut to a whole number, 1200.0f becoming " (1200)". An event without a value
    // gets no parentheses, which keeps it apart from one that sends 0.
    void Design(const std::string& name, std::optional<float> value) override {
        Events.push_back("design " + name +
                         (value ? " (" + std::to_string(static_cast<int>(*value)) + ")" : ""));
    }
    void Attribution(const std::string& name, const StringTable& table) override {
        std::string line = "attribution " + name;
        for (const auto& [key, value] : table) line += " " + key + "=" + value;
        Events.push_back(line);
    }
};

// Builds the service over real caches but does not authenticate. A test that expects events must
// call OnUserAuthenticated first, or the list stays empty. The Now lambda holds this, so a Rig
// cannot be copied.
struct Rig {
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<data::PlayerCache> cache =
        std::make_shared<data::PlayerCache>(log, std::make_shared<data::Pathing>(log), dataService);
    std::shared_ptr<data::ServerTime> serverTime = std::make_shared<data::ServerTime>([] { return 0.0f; });
    std::shared_ptr<Recording> sinks = std::make_shared<Recording>();
    MatchTelemetry::Clock::time_point now{};
    std::unique_ptr<TelemetryService> telemetry;

    Rig() {
        // The user gets a profile and preferences up front; the retention test writes the first
        // login time straight into these preferences.
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->LevelID = 4;
        user->Preferences = std::make_shared<data::RemoteUserPreferences>();
        cache->UpdateUserData(user);
        TelemetryService::Services services;
        services.Data = dataService;
        services.Cache = cache;
        services.ServerTime = serverTime;
        services.Logger = log;
        services.Now = [this] { return now; };
        // Only screen 3 has a name of its own. The purchase test opens that screen to get its
        // place.
        services.ScreenName = [](std::int32_t id) {
            return id == 3 ? std::string("Store") : std::string("Other");
        };
        // The signals are left at their defaults; the tests call the On... handlers directly
        // instead of raising anything.
        telemetry =
            std::make_unique<TelemetryService>(sinks, std::move(services), TelemetryService::Signals{});
    }
    // The cache is disposed while telemetry, which shares it, is still alive, since members are
    // destroyed only after this body.
    ~Rig() { cache->Dispose(); }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;
};

// Boot is called once in each state: before authentication, after it, and after a reload. Only the
// middle call may leave lines. Had the first been queued, authentication would have released it
// and the exact list below would not match.
TEST(TelemetryService, NothingIsSentBeforeAuthenticationNorAfterAReload) {
    Rig rig;
    rig.telemetry->Boot(1200);
    rig.telemetry->TutorialFinished();
    EXPECT_TRUE(rig.sinks->Events.empty()) << "nothing queued either";
    rig.telemetry->OnUserAuthenticated(7);
    rig.telemetry->Boot(1200);
    EXPECT_EQ(rig.sinks->Events,
              (std::vector<std::string>{R"(engine BOOT {"ms":1200,"cell":false,"wifi":false})",
                                        "design BOOT (1200)"}));
    rig.telemetry->OnApplicationReload();
    rig.telemetry->Boot(900);
    // The two lines of the authenticated Boot are still there; the third call added none.
    EXPECT_EQ(rig.sinks->Events.size(), 2u);
}

TEST(TelemetryService, CatalogueEvents) {
    // Each row lists every line the call produces, in order. A slash in a map name becomes an
    // underscore in the design event, where colons separate the parts, but stays in the engine
    // table. Going from level 1 to 6 passes the attribution levels 2, 3 and 5, while 10 to 11
    // passes none. A pack's items travel as a JSON string inside the JSON, hence the escaped
    // quotes.
    const struct {
        const char* name;
        std::function<void(TelemetryService&)> call;
        std::vector<std::string> events;
    } cases[] = {
        {"matchmaking",
         [](TelemetryService& t) { t.StartMatchmaking(true, 2, 5, false); },
         {R"(engine MATCHMAKING_STARTED {"inSquad":true,"squadSize":2,"playShards":5,"playAgain":false})",
          "design MATCHMAKING_STARTED", "attribution af_matchmaking_started"}},
        {"scene end",
         [](TelemetryService& t) { t.CompleteSceneLoad("Boot", "Menus", 40); },
         {R"(engine SCENE {"from":"Boot","to":"Menus","isStart":false,"ms":40,"cell":false,"wifi":false})",
          "design SCENE:END:Boot:Menus (40)"}},
        {"map vote",
         [](TelemetryService& t) { t.MapVote("tdm", "Docks/North"); },
         {R"(engine MATCH_VOTE {"gm":"tdm","m":"Docks/North"})", "design MATCH_VOTE:MAP:Docks_North",
          "design MATCH_VOTE:GAME_MODE:tdm"}},
        {"tutorial step",
         [](TelemetryService& t) { t.TutorialCompleted(app::FTUEStep::OpenStore); },
         {R"(engine FTUE_STEP_COMPLETED {"s":"OpenStore"})", "design FTUE_STEP_COMPLETED:s:OpenStore"}},
        {"tutorial started",
         [](TelemetryService& t) { t.TutorialStarted(); },
         {"attribution af_ftue_step_completed"}},
        {"empty pack",
         [](TelemetryService& t) { t.PackOpen(-1, -1, app::TelemetryPackType::Shard, {}); },
         {R"(engine PACK_OPEN {"b":-1,"d":0,"c":-1,"i":"{\"items\":[]}"})", "design SHARD_PACK_OPEN"}},
        {"clan join request",
         [](TelemetryService& t) { t.ClanJoinRequest(8, 1, 10); },
         {R"(engine CLAN_REQ_JOIN {"clanId":8,"fromUserId":1,"fromUserLvl":10})",
          "design CLAN_REQUEST_JOIN"}},
        {"level 1 to 6",
         [](TelemetryService& t) { t.LevelUp(1, 6, 900); },
         {R"(engine LVL_UP {"l":6,"xp":900})", "design LVL_UP (6)", "attribution af_player_lvl_2",
          "attribution af_player_lvl_3", "attribution af_player_lvl_5"}},
        {"level 10 to 11",
         [](TelemetryService& t) { t.LevelUp(10, 11, 5000); },
         {R"(engine LVL_UP {"l":11,"xp":5000})", "design LVL_UP (11)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row, so no lines or state carry over from the one before.
        Rig rig;
        rig.telemetry->OnUserAuthenticated(1);
        c.call(*rig.telemetry);
        EXPECT_EQ(rig.sinks->Events, c.events);
    }
}

TEST(TelemetryService, APurchaseSendsItsDesignEventsFirst) {
    Rig rig;
    rig.telemetry->OnUserAuthenticated(1);
    app::MenuChangeData change;
    change.NewScreen = static_cast<vireo::ScreenId>(3);
    // The purchase call does not say where it happened. The attribution's place comes from the
    // last menu change: screen 3 is named "Store" and is sent as "store".
    rig.telemetry->OnMenuChanged(change);
    auto bundle = std::make_shared<data::StoreBundleData>();
    bundle->ID = 12;
    bundle->CategoryID = 4;
    bundle->PriceGold = 250;
    bundle->Name = "Starter";
    data::StoreBundleItemData item;
    item.ItemID = 9;
    item.ItemTypeID = 3;
    item.Amount = 1;
    // The item list is sent under numbered keys, the first as "i0", each value being a JSON string
    // with the item's type 3, ID 9 and amount 1.
    rig.telemetry->OnPurchaseWithGameCurrency(bundle, {item}, zarvo::CurrencyType::gold);
    EXPECT_EQ(
        rig.sinks->Events,
        (std::vector<std::string>{
            "design GAME_CUR_PURCHASE:GOLD (250)", "design GAME_CUR_PURCHASE:BUNDLE:Starter",
            R"(engine GAME_CUR_PURCHASE {"bId":12,"c":"GOLD","ca":4,"p":250,"bName":"Starter","i0":"{\"t\":3,\"id\":9,\"amt\":1}"})",
            "attribution af_game_cur_purchase currency=GOLD amount=250 place=store"}));
}

// The day-one limit is strict: 86400 seconds after the first login sends nothing, one second more
// does. At eight days both events go out in one call, day one first.
TEST(TelemetryService, RetentionThresholds) {
    const struct {
        std::int64_t secondsSinceFirstLogin;
        std::vector<std::string> events;
    } cases[] = {
        {86400, {}},
        {86401, {"engine DAY1_RETAINED {}", "design DAY1_RETAINED"}},
        {8 * 86400,
         {"engine DAY1_RETAINED {}", "design DAY1_RETAINED", "engine DAY7_RETAINED {}",
          "design DAY7_RETAINED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsSinceFirstLogin);
        Rig rig;
        rig.telemetry->OnUserAuthenticated(1);
        rig.cache->UserData->Preferences->FirstLoginTime = 1'800'000'000;
        rig.serverTime->SetServerTimestamp(1'800'000'000 + c.secondsSinceFirstLogin);
        rig.telemetry->OnUserDataReceived();
        // The repeated call must add nothing, so the service has to remember which thresholds it
        // has already reported.
        rig.telemetry->OnUserDataReceived();
        EXPECT_EQ(rig.sinks->Events, c.events) << "each once";
    }
    // This rig never authenticates and has no first login time yet. The server's time is stored
    // all the same, so recording it does not depend on events being allowed out.
    Rig first;
    first.serverTime->SetServerTimestamp(1'800'000'123);
    first.telemetry->OnUserDataReceived();
    EXPECT_EQ(first.cache->UserData->Preferences->FirstLoginTime, 1'800'000'123)
        << "a new account's first login";
}

// The weapon IDs are all different, but the types overlap on purpose: the primaries have types
// 100, 101 and 102, and all three secondaries have type 100. Four weapons thus share one type,
// which the summary by type has to add up.
std::array<std::optional<MatchLoadoutTelemetry>, 3> Loadouts() {
    std::array<std::optional<MatchLoadoutTelemetry>, 3> loadouts;
    for (int k = 0; k < 3; ++k) {
        MatchLoadoutTelemetry loadout;
        loadout.Primary = {
            .Id = 10 + k, .TypeId = 100 + k, .Kills = 0, .Lvl = 1, .LvlDelta = 0, .Picks = 0, .Deaths = 0};
        loadout.Secondary = {
            .Id = 20 + k, .TypeId = 100, .Kills = 0, .Lvl = 2, .LvlDelta = 0, .Picks = 0, .Deaths = 0};
        loadouts[static_cast<std::size_t>(k)] = loadout;
    }
    return loadouts;
}

// The clock moves only by hand. The first life lasts from 0 to 2500 ms, the second from 2500 to
// 4000 ms, giving times of 2500 and 1500 and an average of 4000 / 2 = 2000.0 in "aKT". Each time
// runs from Spawn to Die, since the second life has no kill and still counts.
TEST(MatchTelemetry, TheRecordsJsonHasItsKeysInOrderAndKillTimesAreAveragedInMilliseconds) {
    MatchTelemetry::Clock::time_point now{};
    MatchTelemetry match([&] { return now; });
    match.SetLoadouts(Loadouts());
    match.Team = 1;
    match.Map = "Docks";
    match.Spawn();
    now += std::chrono::milliseconds(2500);
    match.Kill(10);
    // No loadout has a weapon with ID 99, so this kill is credited to no weapon, and "pK" stays at
    // 1.
    match.Kill(99);
    match.Die();
    match.Spawn();
    now += std::chrono::milliseconds(1500);
    match.Die();
    EXPECT_EQ(match.KillTimes(), (std::vector<std::int64_t>{2500, 1500}));
    // Compared as text, so a key that is moved, renamed or formatted differently fails. No loadout
    // was selected, so both spawns and deaths land on the first one, and fields never set keep
    // their defaults, many of them -1.
    EXPECT_EQ(
        match.ToJson(),
        R"({"tLS":-1.0,"tLE":-1.0,"f":0,"m":"Docks","t":1,"c":0,"pL":-1,"pLD":-1,"v":-1,"vD":-1,"t1S":0,"t2S":0,)"
        R"("hB":-1,"kB":-1,"bP":-1,"j":0,"l1":{"p":2,"d":2,"pW":{"i":10,"tI":100,"k":1,"l":1,"lD":0},)"
        R"("sW":{"i":20,"tI":100,"k":0,"l":2,"lD":0}},"l2":{"p":0,"d":0,"pW":{"i":11,"tI":101,"k":0,"l":1,"lD":0},)"
        R"("sW":{"i":21,"tI":100,"k":0,"l":2,"lD":0}},"l3":{"p":0,"d":0,"pW":{"i":12,"tI":102,"k":0,"l":1,"lD":0},)"
        R"("sW":{"i":22,"tI":100,"k":0,"l":2,"lD":0}},"p":-1,"pK":1,"aKT":2000.0,"md":-1,"s":0})");
    // Type 100 gets 2 picks from the first primary and 2 from the first secondary, which makes 4;
    // the other two secondaries were not picked. Types 101 and 102 complete the three entries.
    const std::vector<ItemSummary> summaries = match.TypeSummaries();
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(summaries[0].ID, 100);
    EXPECT_EQ(summaries[0].Spawns, 4) << "the picks of every weapon of one type add up";
    EXPECT_EQ(summaries[0].Kills, 1);
}

// The result is seen from the player's own team: 5:3 is a win for team 1 and a loss for team 2.
TEST(MatchTelemetry, ResultsAndLoadoutIndices) {
    const struct {
        std::int32_t team, t1, t2;
        const char* result;
    } cases[] = {{1, 5, 3, "W"}, {2, 5, 3, "L"}, {1, 4, 4, "T"}, {2, 1, 6, "W"}};
    for (const auto& c : cases) {
        MatchTelemetry match;
        match.Team = c.team;
        match.T1Score = c.t1;
        match.T2Score = c.t2;
        EXPECT_EQ(match.WinLossTie(), c.result) << c.team << " " << c.t1 << ":" << c.t2;
    }
    MatchTelemetry match;
    match.SetLoadouts(Loadouts());
    // There are three loadouts, so index 5 is out of range. The spawn still counts for the match,
    // but no loadout gets the pick.
    match.SelectLoadout(5);
    match.Spawn();
    EXPECT_EQ(match.Spawns, 1) << "the first spawn turns -1 into 1";
    EXPECT_EQ(match.Loadouts[0]->Picks + match.Loadouts[1]->Picks + match.Loadouts[2]->Picks, 0);
}

// Both runs make the same calls and differ only in the state before GameOver, so that state alone
// decides whether the record goes out.
TEST(TelemetryService, AMatchIsSentAtItsEndUnlessItsLastStateWasNotProgressOrOvertime) {
    for (const game::GameState last : {game::GameState::Progress, game::GameState::SuddenDeath}) {
        SCOPED_TRACE(static_cast<int>(last));
        Rig rig;
        rig.telemetry->OnUserAuthenticated(1);
        rig.telemetry->OnGameStateChanged(last);
        rig.telemetry->OnTeamScoreChanged(game::GameTeam::Team3, 4);
        rig.telemetry->OnGameStateChanged(game::GameState::GameOver);
        // The round stats are null here, and the record must still be sent after a match that was
        // in progress.
        rig.telemetry->OnRoundStatsReceived(nullptr);
        if (last == game::GameState::SuddenDeath) {
            EXPECT_TRUE(rig.sinks->Events.empty());
            continue;
        }
        ASSERT_FALSE(rig.sinks->Events.empty());
        // rfind with position 0 matches only at the start, so this checks the prefix.
        EXPECT_EQ(rig.sinks->Events[0].rfind("engine MATCH_E {\"data\":", 0), 0u) << rig.sinks->Events[0];
        // The record is a JSON string inside the event's table, so its quotes appear escaped in
        // the dump; the raw literals contain those backslashes.
        EXPECT_NE(rig.sinks->Events[0].find(R"(\"f\":1)"), std::string::npos) << "game over was reached";
        EXPECT_NE(rig.sinks->Events[0].find(R"(\"t2S\":4)"), std::string::npos) << "team 3 scores as team 2";
        // Cleared so that anything found after the disconnect can only come from the disconnect
        // itself.
        rig.sinks->Events.clear();
        rig.telemetry->OnDisconnected(vireo::ConnectionStatus{}, "");
        EXPECT_TRUE(rig.sinks->Events.empty()) << "the fresh record after the match sends nothing";
    }
}

TEST(FileTelemetrySinks, LinesGoToAFileThatRotatesAtItsSize) {
    engine::test::TempDir folder;
    const auto path = folder.Path() / "Telemetry" / "telemetry.log";
    {
        // The limits are 200 bytes a file and two old files. Each line has at least the 21
        // characters of "design BOOT user 7 (0", so twelve lines exceed 200 bytes and force a
        // rotation. The inner block destroys the sinks before the files are read, and the
        // Telemetry folder does not exist beforehand.
        FileTelemetrySinks sinks(path, 200, 2);
        sinks.SetUserID("7");
        for (int i = 0; i < 12; ++i) sinks.Design("BOOT", static_cast<float>(i));
    }
    // A file that cannot be opened reads as an empty string, so the search below fails as an
    // ordinary expectation.
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(path.string() + ".1"));
    EXPECT_LE(std::filesystem::file_size(path), 200u);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".3")) << "two old files are kept";
    // The search text stops after 11, so it does not depend on how the rest of the number is
    // written.
    EXPECT_NE(read(path).find("design BOOT user 7 (11"), std::string::npos)
        << "the newest line is in the file";
}

}  // namespace
}  // namespace skyrend::platform
