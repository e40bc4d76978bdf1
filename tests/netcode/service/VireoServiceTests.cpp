// The netcode service's own rules without a server: token making and its safe forms, address order,
// loopback and practice starts, the offline user record, the view-object registry driven through the game
// client's events, and the programming errors without a client.

#include <gtest/gtest.h>

#include "data/staticdata/DataService.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/service/ServiceRig.h"

namespace vireo::test {
namespace {

using connection::Endpoint;

// Drives a VireoService through ServiceRig and reads the results back from the rig's recorder,
// log, blocking message, loopback starts and client status. The connect tests follow a request
// until it yields a token, a loopback start or the failure path; the registry tests raise the
// client's spawn events and then ask the service which view object an entity has. Rigs are built
// anew for each test or table row, so state carries over only between calls on one rig, and some
// tests rely on that. This helper parses IPv6 text as well as IPv4, gives every endpoint port
// 5000, and needs text that parses.
Endpoint V4(const char* text) {
    return *Endpoint::Parse(text, 5000);
}

// Preferences are redirected once per suite, before the first rig exists. Fixtures derived from
// this one inherit the step, while a plain TEST that builds a rig has to call
// UseTemporaryPreferences itself.
class VireoServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseTemporaryPreferences(); }
    // Makes a token through the service and parses its bytes again, so the tests compare the
    // fields a reader of the token would see, not values held inside the service.
    connection::NetcodePublicConnectToken Token(ServiceRig& r) {
        std::string error;
        const std::vector<Endpoint> at{V4("127.0.0.1")};
        std::optional<connection::ConnectTokenBytes> bytes = r.service->GenerateConnectToken(at, error);
        EXPECT_TRUE(bytes) << error;
        return *connection::NetcodePublicConnectToken::Read(*bytes);
    }
};

// Sorting only moves the preferred family to the front. Within a family the incoming order stays,
// so a caller's own ranking of addresses is kept.
TEST(VireoServiceAddressTest, ThePreferredFamilyComesFirstAndMappedAddressesCountAsIPv4) {
    const Endpoint a = V4("10.0.0.1"), b = V4("2001:db8::1"), mapped = V4("::ffff:10.0.0.2"),
                   c = V4("10.0.0.3");
    struct Case {
        std::vector<Endpoint> In;
        bool PreferIPv6;
        std::vector<Endpoint> Out;
    };
    // The first two rows differ only in the flag, which shows that the flag decides and not the
    // input order. In the last row IPv4 is preferred: mapped and c move ahead of b, and mapped
    // stays before c because it came first.
    const std::vector<Case> cases = {
        {{a, b}, true, {b, a}},
        {{a, b}, false, {a, b}},
        {{b, a}, false, {a, b}},
        {{mapped, b}, true, {b, mapped}},
        {{b, mapped, c}, false, {mapped, c, b}},  // stable within a family
    };
    for (const Case& c : cases) {
        std::vector<Endpoint> list = c.In;
        VireoService::SortAddresses(list, c.PreferIPv6);
        EXPECT_EQ(list, c.Out);
    }
    // Each check accepts address literals of its own family only. The loopback literal of the
    // other family, empty text and a host name are all turned down.
    EXPECT_TRUE(VireoService::IsValidIPV4("127.0.0.1"));
    EXPECT_FALSE(VireoService::IsValidIPV4("::1"));
    EXPECT_TRUE(VireoService::IsValidIPV6("::1"));
    EXPECT_FALSE(VireoService::IsValidIPV6(""));
    EXPECT_FALSE(VireoService::IsValidIPV4("example.org"));
}

TEST_F(VireoServiceTest, EveryTokenOfOneUserHasItsOwnSequenceAndTheServerClock) {
    ServiceRig rig;
    const auto first = Token(rig);
    const auto second = Token(rig);
    // Two tokens made back to back can carry the same timestamps, so the sequence is what has to
    // tell them apart.
    EXPECT_NE(first.ConnectTokenSequence, second.ConnectTokenSequence);
    EXPECT_EQ(first.ProtocolID, VireoService::MatchmadeProtocolID);
    // The rig's server clock stands at 1'800'000'000 seconds, which lets the expiry be checked as
    // an exact sum instead of within a tolerance.
    EXPECT_EQ(first.CreateTimestamp, 1'800'000'000u);
    EXPECT_EQ(first.ExpireTimestamp, 1'800'000'000u + VireoService::TokenExpirationTime);
    EXPECT_EQ(first.TimeoutSeconds, VireoService::ServerTimeoutTime);
}

TEST_F(VireoServiceTest, ATournamentBuildStampsTokensWithTheDeviceClock) {
    // Without server time an ordinary connect fails, as the "no server time" row of the next test
    // shows. Here the token can still be made, because ConnectToSkillz has put the service on the
    // device clock.
    ServiceRig rig(RigOptions{.WithServerTime = false});
    rig.service->ConnectToSkillz("match-1", "127.0.0.1", "5000", RoomParameters{{"GameMode", 1}});
    // The choice of clock must outlast the disconnect: the token below is made afterwards and
    // still takes device time.
    rig.service->Disconnect();
    const auto now = std::uint64_t(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const auto token = Token(rig);
    // The clock is read before the token is made, so a few seconds of drift are allowed. The
    // lifetime below is compared exactly, since both of its timestamps come from the same token.
    EXPECT_NEAR(double(token.CreateTimestamp), double(now), 5.0);
    EXPECT_EQ(token.ExpireTimestamp - token.CreateTimestamp,
              std::uint64_t(VireoService::SkillzTokenExpirationTime));
}

TEST_F(VireoServiceTest, AConnectThatCannotMakeItsTokenFailsAtOnceThroughTheFailurePath) {
    struct Case {
        const char* Name;
        RigOptions Options;
    };
    // Each row blocks token making at a different point: no key, text that does not decode, a key
    // that decodes to the wrong length, and a usable setup without a clock. All four must end in
    // the same visible result.
    const std::vector<Case> cases = {
        {"empty key", RigOptions{.GameServerKeyText = ""}},
        {"not Base64", RigOptions{.GameServerKeyText = "not*base64*at*all"}},
        {"16-byte key", RigOptions{.GameServerKeyText = Base64(std::vector<std::uint8_t>(16, 9))}},
        {"no server time", RigOptions{.WithServerTime = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ServiceRig rig(c.Options);
        // This overload takes addresses, so the service has to make the token itself. The checks
        // follow directly, with no update of the client in between: the failure must be reported
        // before Connect returns.
        rig.service->Connect(std::vector<Endpoint>{V4("127.0.0.1")});
        EXPECT_EQ(rig.recorder.Failed, 1);
        EXPECT_EQ(rig.recorder.FailStatuses, std::vector<ConnectionStatus>{ConnectionStatus::Error});
        EXPECT_EQ(rig.client->Status(), ConnectionStatus::Disconnected);
        // Exactly one message may be shown. The assertion also guards the index below, which would
        // read past the end of an empty list.
        ASSERT_EQ(rig.blockingMessage->Shown.size(), 1u);
        EXPECT_EQ(rig.blockingMessage->Shown[0],
                  std::make_pair(std::string(VireoService::ConnectServerFailedKey),
                                 VireoService::FailureMessageSeconds));
        EXPECT_EQ(rig.log->Entries().back().Level, zarvo::LogLevel::Error);
        // rfind with position 0 matches only at the start of the text, so this is a prefix test.
        // The reason after the prefix differs from row to row and is left open.
        EXPECT_EQ(rig.log->Entries().back().Text.rfind("Failed to connect to game server: Error: ", 0), 0u);
        // The failure text must not leak the key: its Base64 form may not appear anywhere in the
        // log.
        EXPECT_TRUE(!rig.log->Contains(Base64(GameServerKey())));
    }
}

TEST_F(VireoServiceTest, PracticeStandsOnThePracticeMapOrTheFirstMapItsModeListsWhereThereIsNone) {
    // Map 99 wins whenever the data has it, even if mode 9 lists only map 7. Without it the first
    // entry of the list is used, so "7,13" gives 7. An empty list or absent data falls back to 99.
    const struct {
        const char* name;
        const char* staticData;
        std::int32_t map;
    } cases[] = {
        {"no static data", nullptr, 99},
        {"a practice map", R"({"maps": [{"id": 99}, {"id": 7}], "gamemodes": [{"id": 9, "map_list": "7"}]})",
         99},
        {"none: the mode's first", R"({"maps": [{"id": 7}], "gamemodes": [{"id": 9, "map_list": "7,13"}]})",
         7},
        {"none, and no list", R"({"maps": [{"id": 7}], "gamemodes": [{"id": 9, "map_list": ""}]})", 99},
    };
    for (const auto& c : cases) {
        ServiceRig rig;
        // A null text leaves the service without a data service, which is a different case from
        // data that holds no practice map.
        if (c.staticData != nullptr) {
            auto data = std::make_shared<skyrend::data::DataService>(rig.log);
            data->Configure(skyrend::data::ParseRecord<skyrend::data::StaticData>(c.staticData));
            rig.service->DataService = data;
        }
        EXPECT_EQ(rig.service->PracticeMap(), c.map) << c.name;
    }
}

TEST_F(VireoServiceTest, LoopbackStartsCarryTheirParameterMapsAndAFreshKeyEachTime) {
    ServiceRig rig;
    rig.buildSettings->LoopbackGameMode = skyrend::data::LoopbackGameMode::Duel;
    rig.buildSettings->LoopbackMap = skyrend::data::LoopbackMap::Canyon;
    // The token carries user ID 4242, which is where the offline record further down gets its
    // UserID.
    rig.loopback->Token = connection::test::MakeToken({V4("127.0.0.1")}, 4242);
    rig.service->ConnectToLoopback();
    // Disconnecting lets the second connect begin from an idle client, so the rig records two
    // separate starts.
    rig.service->Disconnect();
    rig.service->ConnectToPractice({1, 11, 12, 0, 0}, 77);

    ASSERT_EQ(rig.loopback->Starts.size(), 2u);
    const auto& local = rig.loopback->Starts[0];
    EXPECT_EQ(local.Playlist, VireoService::LoopbackPlaylistID);
    EXPECT_TRUE(local.Offline);
    EXPECT_FALSE(local.Skillz);
    // The build settings arrive as plain integers: Duel as 5 and Canyon as 3. Parameter maps are
    // compared whole, so an extra or a lost entry fails as well as a wrong value.
    EXPECT_EQ(local.Parameters, (RoomParameters{{"Playlist", 0},
                                                {"GameMode", 5},
                                                {"Map", 3},
                                                {"PlayerCount", 8},
                                                {"AreSpectatorsAllowed", 1},
                                                {"IsPrivate", 0}}));
    const auto& practice = rig.loopback->Starts[1];
    // Practice ignores the Duel and Canyon settings still in place. It uses mode 9 and
    // PracticeMap's answer, which is 99 here because the rig has no static data. The multiplier is
    // a float, unlike the integer entries around it.
    EXPECT_EQ(practice.Parameters, (RoomParameters{{"Playlist", 0},
                                                   {"GameMode", 9},
                                                   {"Map", 99},
                                                   {"PlayerCount", 2},
                                                   {"AreSpectatorsAllowed", 0},
                                                   {"IsPrivate", 1},
                                                   {"AutoFillBots", 1},
                                                   {"NeverLeaveSkirmish", 1},
                                                   {"PerkChargeMultiplier", 200.0f}}));
    // Every start gets its own key. The second check catches a key that was never filled in, which
    // the first would miss if only one of the two were blank.
    EXPECT_NE(local.Key, practice.Key);
    EXPECT_NE(local.Key, connection::NetcodeKey{});
    EXPECT_EQ(rig.client->Status(), ConnectionStatus::Connecting);
    EXPECT_FALSE(rig.service->SpawnFacades());

    // The practice overrides reach the offline record and go with the next failure.
    skyrend::data::ServerUserData record = rig.service->CreateOfflineUserData();
    EXPECT_EQ(record.UserID, 4242);
    EXPECT_EQ(record.IsAdmin, 1);  // sandbox
    // The loadout given to ConnectToPractice becomes the only one in the record. Its second value,
    // 11, is the primary, and the single perk argument 77 shows up in both perk slots checked
    // below.
    ASSERT_TRUE(record.Loadout && record.Loadout->size() == 1);
    EXPECT_EQ((*record.Loadout)[0].PrimaryID, 11);
    EXPECT_EQ(record.Perk1ID, 77);
    EXPECT_EQ(record.Perk3ID, 77);
    // The challenge list has to be present and empty; an absent list would fail the first of these
    // two checks.
    ASSERT_TRUE(record.Challenges);
    EXPECT_TRUE(record.Challenges->empty());
    rig.service->Disconnect();
    rig.loopback->Token.reset();
    rig.service->ConnectToLoopback();  // no token from the loopback server: a failed connect
    EXPECT_EQ(rig.recorder.Failed, 1);
    // Had the practice perk been kept, this would still read 77 and a later ordinary loopback
    // match would start with it.
    EXPECT_EQ(rig.service->CreateOfflineUserData().Perk1ID, 0);
}

// A loopback server that can make rooms only on some maps (offline: those whose arena ships) and may
// refuse to start at all.
class PickyLoopback : public TestLoopback {
public:
    // The map IDs CanHostMap accepts. An empty list means that no map can be hosted.
    std::vector<std::int32_t> Hostable;
    // When set, Start still records the call but leaves Running false, so a test can tell "asked
    // and refused" from "never asked".
    bool Refuses = false;
    bool CanHostMap(std::int32_t mapID) const override {
        return std::find(Hostable.begin(), Hostable.end(), mapID) != Hostable.end();
    }
    // The base call comes first so that the start is recorded in either case. Running is set after
    // it, so the value chosen here is the one that stands.
    void Start(std::int32_t playlist, const RoomParameters& p, bool offline, bool skillz,
               const connection::NetcodeKey& key) override {
        TestLoopback::Start(playlist, p, offline, skillz, key);
        Running = !Refuses;
    }
};

// A loopback server that hosts only `hostable`, with a token to hand out.
std::shared_ptr<PickyLoopback> PickyLoopbackOn(std::vector<std::int32_t> hostable) {
    auto loopback = std::make_shared<PickyLoopback>();
    loopback->Hostable = std::move(hostable);
    // With a token at hand, a failed connect in the tests below cannot be put down to a missing
    // token.
    loopback->Token = connection::test::MakeToken({V4("127.0.0.1")}, 4242);
    return loopback;
}

// Static data with one game mode, ID 2, whose map list is the given comma-separated text. It holds
// no map records, so what the tests see depends on that list and on what the loopback server can
// host.
std::shared_ptr<skyrend::data::DataService> TeamModeOnMaps(const std::string& maps) {
    auto document = std::make_shared<skyrend::data::StaticData>();
    auto mode = std::make_shared<skyrend::data::GameMode>();
    mode->ID = 2;
    mode->MapList = maps;
    document->GameModes.emplace({mode});
    auto data = std::make_shared<skyrend::data::DataService>(nullptr);
    data->Configure(document);
    return data;
}

TEST_F(VireoServiceTest, ARandomLoopbackMapIsDrawnOnlyAmongTheMapsTheServerCanHost) {
    struct Case {
        std::vector<std::int32_t> Hostable;
        std::vector<std::int32_t> Drawn;  // empty: no start, a failed connect
    };
    // The mode lists 3, 6, 8 and 11. Hosting {8} must always give 8, hosting {3, 8} may give
    // either, and hosting nothing must start nothing.
    for (const Case& c : {Case{{8}, {8}}, Case{{3, 8}, {3, 8}}, Case{{}, {}}}) {
        const auto loopback = PickyLoopbackOn(c.Hostable);
        RigOptions options;
        options.Loopback = loopback;
        ServiceRig rig(options);
        rig.buildSettings->LoopbackMap = skyrend::data::LoopbackMap::Random;
        rig.service->DataService = TeamModeOnMaps("3,6,8,11");
        // One draw could hit a hostable map by luck. With one hostable map out of four, an even
        // draw that ignored hosting would pass all twelve rounds about once in 17 million runs (4
        // to the power of 12).
        for (int draw = 0; draw < 12; ++draw) {
            rig.service->ConnectToLoopback();
            rig.service->Disconnect();
        }
        if (c.Drawn.empty()) {
            EXPECT_TRUE(loopback->Starts.empty());
            // Twelve connects give twelve failures, so the Disconnect after each one does not
            // report a second.
            EXPECT_EQ(rig.recorder.Failed, 12);
            continue;
        }
        ASSERT_EQ(loopback->Starts.size(), 12u);
        for (const auto& start : loopback->Starts) {
            // GetInt gives an optional, so a start without a Map entry fails the assertion instead
            // of being read as some number.
            const std::optional<std::int32_t> map = start.Parameters.GetInt("Map");
            ASSERT_TRUE(map);
            EXPECT_NE(std::find(c.Drawn.begin(), c.Drawn.end(), *map), c.Drawn.end()) << *map;
        }
    }
}

TEST_F(VireoServiceTest, ALoopbackMapTheServerCannotHostStartsNothingAndFailsWithTheMapOfflineTerm) {
    struct Case {
        skyrend::data::LoopbackMap Map;
        std::vector<std::int32_t> Hostable;
    };
    // A stored map without an arena, and a random draw with none to draw from.
    for (const Case& c :
         {Case{skyrend::data::LoopbackMap(6), {3}}, Case{skyrend::data::LoopbackMap::Random, {}}}) {
        // Map 6 is in the mode's list but not among the hostable maps. Being listed is therefore
        // not enough: a map chosen by hand is held to the same hosting rule as a drawn one.
        const auto loopback = PickyLoopbackOn(c.Hostable);
        RigOptions options;
        options.Loopback = loopback;
        ServiceRig rig(options);
        rig.service->DataService = TeamModeOnMaps("3,6");
        rig.buildSettings->LoopbackMap = c.Map;
        rig.service->ConnectToLoopback();
        EXPECT_TRUE(loopback->Starts.empty());
        // The failure carries the term key itself, and the blocking message shows the same key, so
        // both listeners get one reason.
        EXPECT_EQ(rig.recorder.FailMessages, std::vector<std::string>{IVireoService::MapOfflineKey});
        ASSERT_EQ(rig.blockingMessage->Shown.size(), 1u);
        EXPECT_EQ(rig.blockingMessage->Shown[0].first, IVireoService::MapOfflineKey);
        EXPECT_EQ(rig.client->Status(), ConnectionStatus::Disconnected) << "no connection was begun";
    }
}

TEST_F(VireoServiceTest, ALoopbackServerThatDoesNotStartFailsTheConnectWithoutAskingForAToken) {
    const auto loopback = PickyLoopbackOn({3});
    loopback->Refuses = true;
    RigOptions options;
    options.Loopback = loopback;
    ServiceRig rig(options);
    // Canyon is map 3, which this server can host. The connect thus passes the map check and fails
    // only because Running is false after Start.
    rig.buildSettings->LoopbackMap = skyrend::data::LoopbackMap::Canyon;
    rig.service->ConnectToLoopback();
    ASSERT_EQ(loopback->Starts.size(), 1u);
    EXPECT_EQ(rig.recorder.Failed, 1);
    ASSERT_EQ(rig.recorder.FailMessages.size(), 1u);
    EXPECT_EQ(rig.recorder.FailMessages[0], "The loopback server did not start");
    EXPECT_EQ(rig.client->Status(), ConnectionStatus::Disconnected) << "no connection was begun";
}

TEST_F(VireoServiceTest, ATournamentSurvivalMatchRunsOnTheLoopbackServer) {
    ServiceRig rig;
    rig.loopback->Token = connection::test::MakeToken({V4("127.0.0.1")}, 4242);
    // Game mode 7 sends the match to the loopback server, although an address and a port for a
    // remote one are passed in. The Skillz flag must still be set on that start.
    rig.service->ConnectToSkillz("m-7", "10.1.2.3", "7777", RoomParameters{{"GameMode", 7}});
    ASSERT_EQ(rig.loopback->Starts.size(), 1u);
    EXPECT_TRUE(rig.loopback->Starts[0].Skillz);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Log, "Connecting to Skillz Loopback"), 1);
}

TEST_F(VireoServiceTest, EnvironmentTargetsDecideTheAdminFlag) {
    using skyrend::data::EnvironmentTarget;
    ServiceRig rig;
    // The first entry spells out std::pair, which fixes the element type for the braced entries
    // after it. The record is built on each call, so one rig can go through all the targets and
    // see each change.
    for (auto [target, admin] : {std::pair{EnvironmentTarget::sandbox, 1},
                                 {EnvironmentTarget::dev, 1},
                                 {EnvironmentTarget::skillzdev, 1},
                                 {EnvironmentTarget::stg, 0},
                                 {EnvironmentTarget::prod, 0},
                                 {EnvironmentTarget::skillzprod, 0}}) {
        rig.buildSettings->EnvironmentTarget = target;
        EXPECT_EQ(rig.service->CreateOfflineUserData().IsAdmin, admin);
    }
}

// ---- the registry, driven through the client's events ----

class VireoRegistryTest : public VireoServiceTest {
protected:
    // The network ID identifies the entity in the registry and in the rig's Kinds table. The spawn
    // ID has to match a manifest entry before a view object can be registered, so the default 0 is
    // for callers that set none.
    ToyEntity& Toy(std::uint32_t id, std::uint32_t spawnID = 0) {
        toys.push_back(std::make_unique<ToyEntity>());
        toys.back()->SetNetworkID({id});
        toys.back()->SetSpawnID(spawnID);
        return *toys.back();
    }
    // Raises the client's event directly, standing in for a spawn that came from a snapshot.
    // std::ref hands on the entity itself, since the registry looks it up by identity later.
    void PostSpawn(INetworkedEntity& e) { rig.client->OnPostEntitySpawned().Raise(std::ref(e)); }

    ServiceRig rig;
    // Held by pointer so that references returned by Toy stay valid when the vector grows.
    std::vector<std::unique_ptr<ToyEntity>> toys;
};

TEST_F(VireoRegistryTest, GameModeAndSessionFacadesAreRegisteredAtSpawnAndSurviveClearing) {
    ToyEntity& mode = Toy(1, 1);
    ToyEntity& session = Toy(2, 1);
    ToyEntity& plain = Toy(3, 1);
    // Keyed by network ID. Toy 3 is left out on purpose: it has no kind, and only the view object
    // given to it by hand is of the game-mode type.
    rig.kinds->Kinds = {{1, EntityKind::GameMode}, {2, EntityKind::Session}};
    TestGameModeFacade other;
    // The spawn event alone must bind the rig's own view objects; nothing registers these two by
    // hand.
    for (ToyEntity* e : {&mode, &session})
        rig.client->OnEntitySpawned().Raise(std::ref(static_cast<INetworkedEntity&>(*e)));
    rig.service->RegisterFacade(plain, other);
    EXPECT_EQ(rig.service->GetEntityFacade(mode), rig.gameModeFacade.get());
    EXPECT_EQ(rig.service->GetEntityFacade(session), rig.sessionFacade.get());
    EXPECT_EQ(rig.service->GetEntityFacade<TestSessionFacade>(session), rig.sessionFacade.get());
    // The typed lookup throws when the entity has a view object of another type, so a mix-up
    // cannot pass for "not registered", which gives null.
    EXPECT_THROW(rig.service->GetEntityFacade<TestSessionFacade>(mode), std::logic_error);

    TestProjectileFacade plainFacade;
    ToyEntity& third = Toy(4, 1);
    rig.service->RegisterFacade(third, plainFacade);
    // Clearing decides by the type of the view object, not by the kind of the entity. That is why
    // toy 3 stays and toy 4, bound to a projectile one, goes.
    rig.service->ClearObjects();
    EXPECT_NE(rig.service->GetEntityFacade(mode), nullptr);
    EXPECT_NE(rig.service->GetEntityFacade(session), nullptr);
    EXPECT_NE(rig.service->GetEntityFacade(plain), nullptr);  // a game-mode facade by type
    EXPECT_EQ(rig.service->GetEntityFacade(third), nullptr);
    EXPECT_EQ(rig.Lines("pool Clear").size(), 1u);
}

TEST_F(VireoRegistryTest, RegistrationNeedsAManifestEntryAndDespawningAnUnknownOneWarns) {
    ToyEntity& beyond = Toy(9, 5);
    TestProjectileFacade facade;
    // Spawn ID 5 has no entry in the rig's manifest, so the registration is dropped without an
    // exception and the lookup stays null.
    rig.service->RegisterFacade(beyond, facade);
    EXPECT_EQ(rig.service->GetEntityFacade(beyond), nullptr);
    rig.service->DespawnFacade(beyond);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Warning, "SPAWNED FACADE WILL NOT BE DESPAWN NETWORK ID 9"), 1);

    ToyEntity& known = Toy(10, 1);
    rig.service->RegisterFacade(known, facade);
    rig.service->UnregisterFacade(known);
    EXPECT_EQ(rig.service->GetEntityFacade(known), nullptr);
    // The whole list is compared: the dropped registration of entity 9 must not have raised a
    // removal signal either.
    EXPECT_EQ(rig.Lines("signal EntityFacadeRemoved"),
              (std::vector<std::string>{"signal EntityFacadeRemoved 10"}));
    EXPECT_TRUE(
        rig.Lines("facade OnEntityDespawned").empty());  // unregistering tells the view object nothing
}

TEST_F(VireoRegistryTest, ProjectilesGetPooledViewObjectsOnceTheirWeaponIsLoaded) {
    rig.kinds->VisualID = 3;
    rig.kinds->Kinds = {
        {20, EntityKind::Projectile}, {21, EntityKind::Projectile}, {22, EntityKind::Projectile}};
    ToyEntity& early = Toy(20, 1);
    ToyEntity& later = Toy(21, 1);
    // The weapon is not loaded when the first projectile arrives, so that one goes without a view
    // object. By the second, with the same visual ID, it is loaded.
    PostSpawn(early);
    EXPECT_EQ(rig.service->GetEntityFacade(early), nullptr);
    PostSpawn(later);
    EXPECT_NE(rig.service->GetEntityFacade(later), nullptr);
    // Only 21 appears, so the first projectile is neither given a view object afterwards nor
    // announced.
    EXPECT_EQ(rig.Lines("signal PostFacadeSpawned"),
              (std::vector<std::string>{"signal PostFacadeSpawned 21"}));
    // The order matters: the view object knows its entity before its spawn callback runs and may
    // use it there.
    EXPECT_EQ(rig.Lines("facade"),
              (std::vector<std::string>{"facade SetEntity 21", "facade OnEntitySpawned 21"}));

    // A projectile bound to a view object that is not a projectile one: logged, and the signal still fires.
    ToyEntity& odd = Toy(22, 1);
    TestGameModeFacade notProjectile;
    rig.service->RegisterFacade(odd, notProjectile);
    PostSpawn(odd);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "facade is not a projectile facade!"), 1);
    EXPECT_EQ(rig.Lines("signal PostFacadeSpawned").back(), "signal PostFacadeSpawned 22");

    // A predicted projectile: a view object that is not registered, and the post-spawn signal.
    ToyEntity& predicted = Toy(23, 1);
    rig.kinds->Kinds[23] = EntityKind::Projectile;
    // The returned pointer is the caller's way to this view object, because a lookup by entity
    // gives null. Its signal is PostEntitySpawned, not the PostFacadeSpawned of the registered
    // ones above.
    IProjectileFacade* fake = rig.service->SpawnFakeProjectile(&predicted);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(rig.service->GetEntityFacade(predicted), nullptr);
    EXPECT_EQ(rig.Lines("signal PostEntitySpawned").back(), "signal PostEntitySpawned 23");
}

TEST(VireoServiceWithoutClientTest, CallsThatNeedTheClientAreProgrammingErrors) {
    UseTemporaryPreferences();
    ServiceRig rig(RigOptions{.WithClient = false});
    VireoService& s = *rig.service;
    // Each call is paired with its exact text. The Connect row passes an empty token, so the
    // missing client must be reported before the token is looked at.
    const std::vector<std::pair<std::function<void()>, std::string>> calls = {
        {[&] { (void)s.ProcessSnapshots(); }, "Vireo client was not injected"},
        {[&] { (void)s.NetworkTime(); }, "Vireo client was not injected"},
        {[&] { s.Connect(std::span<const std::uint8_t>()); },
         "Trying to connect, but Vireo client was not injected"},
        {[&] { s.Disconnect(); }, "Trying to disconnect, but Vireo client was not injected"},
        {[&] { (void)s.BeginMessage(9); }, "Trying to begin message, but Vireo client was not injected"},
        {[&] { s.AddMessageListener(9, {}); },
         "Trying to add a message listener, but the Vireo client was not injected"},
    };
    for (const auto& [call, text] : calls) {
        // Caught by hand because the text is compared too, which EXPECT_THROW cannot do. An
        // exception of another type escapes the handler and fails the test.
        try {
            call();
            ADD_FAILURE() << "no error for: " << text;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
    // Lifecycle signals without a client change nothing.
    rig.paused->Fire(true);
    rig.reload->Fire();
    EXPECT_EQ(rig.recorder.Disconnects, 0);
}

}  // namespace
}  // namespace vireo::test
