/*
 * Checks the dedicated server at three levels: how its JSON settings are read or refused, which
 * templates and game modes its content offers, and how the whole process starts, answers a client
 * and stops. Settings and content are tested by direct calls; the process tests run the server
 * through ServerProcess and judge it by its port, output and exit code. MinimalSettings is the
 * common base, and ProcessSettings adds what a hosted room needs. Order matters with a process:
 * wait for its port or pipe, then connect or signal, and read the closing lines only after it has
 * exited.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

#include "BuildPaths.h"
#include "game/entities/BombEntity.h"
#include "game/entities/CloakRingEntity.h"
#include "game/entities/DoubleDamagePickup.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/FuelCellPickup.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/InvisibilityPickup.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PerkChargePickup.h"
#include "game/entities/ProjectileEntity.h"
#include "game/entities/ProjectileTemplates.h"
#include "game/entities/ShieldPickup.h"
#include "game/entities/UpgradePickup.h"
#include "game/entities/WaveContinuePickup.h"
#include "game/entities/WeaponPickup.h"
#include "game/modes/IGameMode.h"
#include "game/server/DedicatedServerSettings.h"
#include "game/server/RoomTestSupport.h"
#include "game/server/ServerContent.h"
#include "netcode/client/GameClient.h"
#include "netcode/connection/TokenFactory.h"
#include "support/ServerProcess.h"

namespace skyrend::game::server_test {
namespace {

using skyrend::test::ServerProcess;

// 64 hexadecimal digits, two to a byte, give the 32 bytes that the settings reader asks for.
constexpr const char* KeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Holds just enough to get past the checks for a backend address and for rooms. It has no private
// key, so a caller must add one or pass one separately, unless the lack of a key is what it tests.
nlohmann::json MinimalSettings() {
    return {{"OfflineMode", true},
            {"Rooms", nlohmann::json::array(
                          {{{"uid", "room-1"}, {"criteria", {{{"name", "Playlist"}, {"value", 0}}}}}})}};
}

TEST(DedicatedServerSettingsTest, ReadsTheFileAndTakesTheKeyFromTheFileOrTheEnvironment) {
    nlohmann::json file = MinimalSettings();
    file["PortMin"] = 4000;
    file["PortMax"] = 4010;
    file["Region"] = "EU";
    file["PrivateKey"] = KeyHex;
    // The null second argument stands for an environment without a key, so the key read here can
    // only be the file's.
    const DedicatedServerSettings fromFile = DedicatedServerSettings::Read(file, nullptr);
    EXPECT_EQ(fromFile.Server.PortMin, 4000);
    EXPECT_EQ(fromFile.Server.PortMax, 4010);
    EXPECT_EQ(fromFile.Server.Region, "EU");
    ASSERT_EQ(fromFile.Server.PrivateKey.size(), 32u);
    EXPECT_EQ(fromFile.Server.PrivateKey[31], 0x1f);
    ASSERT_EQ(fromFile.Rooms.size(), 1u);
    EXPECT_EQ(fromFile.Rooms[0].UID, "room-1");

    // The ends of each range read as they are.
    nlohmann::json ends = file;
    ends["MaxConnections"] = 1;
    ends["IPv6"] = "::";
    ends["ProtocolID"] = std::numeric_limits<std::uint64_t>::max();
    ends["GameVersion"] = std::numeric_limits<std::int32_t>::min();
    ends["PortMax"] = 65535;
    ends["ReceiveQueueCapacity"] = 262144;
    const DedicatedServerSettings atEnds = DedicatedServerSettings::Read(ends, nullptr);
    EXPECT_EQ(atEnds.Server.ReceiveQueueCapacity, 262144u);
    // The file does not set this value, so 4096 is the default.
    EXPECT_EQ(fromFile.Server.ReceiveQueueCapacity, 4096u);
    EXPECT_EQ(atEnds.Server.MaxConnections, 1);
    EXPECT_EQ(atEnds.Server.ProtocolID, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(atEnds.Server.GameVersion, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(atEnds.Server.PortMax, 65535);
    // Ties the constant to the number 4096, which the refusal messages in the next test spell out
    // as text.
    ends["MaxConnections"] = DedicatedServerSettings::MaxConnectionsLimit;
    EXPECT_EQ(DedicatedServerSettings::Read(ends, nullptr).Server.MaxConnections, 4096);
    EXPECT_TRUE(fromFile.Warnings.empty());

    // A key the server does not know is named in a warning, one line each; the file still reads.
    nlohmann::json typos = file;
    // Names must match exactly, case included: "Tickrate" is a setting and "tickrate" is not. The
    // vectors are compared in order, and nlohmann's default object keeps its keys sorted with
    // capitals first, so the M comes before the t.
    typos["MaxConnection"] = 8;
    typos["tickrate"] = 60;
    EXPECT_EQ(DedicatedServerSettings::Read(typos, nullptr).Warnings,
              (std::vector<std::string>{"Unknown setting \"MaxConnection\" is ignored",
                                        "Unknown setting \"tickrate\" is ignored"}));

    // The file's key wins over the environment's.
    const std::string other(64, 'f');
    // The two sources differ in their first byte, 0x00 in the file and 0xff in the environment, so
    // one byte tells which key was taken.
    EXPECT_EQ(DedicatedServerSettings::Read(file, other.c_str()).Server.PrivateKey[0], 0x00);
    // With the file's key gone, the same call falls back to the environment's.
    file.erase("PrivateKey");
    EXPECT_EQ(DedicatedServerSettings::Read(file, other.c_str()).Server.PrivateKey[0], 0xff);
}

// Each case starts from settings that would be accepted with a key, makes one change and expects
// the full error text. Rows that are not about the key pass KeyHex as the environment's, so the
// missing key is not what gets reported.
TEST(DedicatedServerSettingsTest, RefusesSettingsItCannotStartFrom) {
    struct Case {
        const char* Name;
        std::function<void(nlohmann::json&)> Change;
        const char* EnvironmentKey;
        std::string Error;
    };
    // Several numbers are chosen so that cutting them to fewer bits would make them look valid.
    // 4294967301 is 2^32 + 5 and would pass as 5 slots; 4294967297 is 2^32 + 1 and would pass as
    // port 1. 1e20 lies beyond the largest 64-bit value, about 1.8e19. A flag where a count
    // belongs is a wrong type, while 2.5 has a number's type and fails as not whole.
    const std::vector<Case> cases{
        {"no key anywhere", [](nlohmann::json&) {}, nullptr,
         "No private key: set \"PrivateKey\" or the environment variable SKYREND_SERVER_PRIVATE_KEY"},
        {"short key", [](nlohmann::json& j) { j["PrivateKey"] = "abcd"; }, nullptr,
         "The private key must be 64 hexadecimal digits"},
        {"key that is not hexadecimal", [](nlohmann::json& j) { j["PrivateKey"] = std::string(64, 'z'); },
         nullptr, "The private key must be 64 hexadecimal digits"},
        {"online without a backend", [](nlohmann::json& j) { j["OfflineMode"] = false; }, KeyHex,
         "Setting \"APIURL\" is required unless \"OfflineMode\" is true"},
        {"no rooms", [](nlohmann::json& j) { j.erase("Rooms"); }, KeyHex,
         "Setting \"Rooms\" must list at least one server record"},
        {"port range upside down",
         [](nlohmann::json& j) {
             // Both ports are valid alone, so only their order can cause the error.
             j["PortMin"] = 9;
             j["PortMax"] = 8;
         },
         KeyHex, "Settings \"PortMin\" and \"PortMax\" must be a port range within 0..65535"},
        {"wrong type", [](nlohmann::json& j) { j["Tickrate"] = "fast"; }, KeyHex,
         "Setting \"Tickrate\" has the wrong type"},
        // Whole numbers are read within their ranges, never wrapped into them.
        {"slots beyond 32 bits", [](nlohmann::json& j) { j["MaxConnections"] = 4294967301u; }, KeyHex,
         "Setting \"MaxConnections\" must be a whole number from 1 to 4096"},
        {"no slots", [](nlohmann::json& j) { j["MaxConnections"] = 0; }, KeyHex,
         "Setting \"MaxConnections\" must be a whole number from 1 to 4096"},
        {"a fraction of a slot", [](nlohmann::json& j) { j["MaxConnections"] = 2.5; }, KeyHex,
         "Setting \"MaxConnections\" must be a whole number from 1 to 4096"},
        // Slots are allocated up front: the largest 32-bit count would be tens of gigabytes.
        {"more slots than the server holds",
         [](nlohmann::json& j) { j["MaxConnections"] = std::numeric_limits<std::int32_t>::max(); }, KeyHex,
         "Setting \"MaxConnections\" must be a whole number from 1 to 4096"},
        {"one slot past the limit", [](nlohmann::json& j) { j["MaxConnections"] = 4097; }, KeyHex,
         "Setting \"MaxConnections\" must be a whole number from 1 to 4096"},
        {"a host name to bind to", [](nlohmann::json& j) { j["IPv4"] = "localhost"; }, KeyHex,
         "Setting \"IPv4\" must be an IP address such as 0.0.0.0 or ::"},
        {"no address at all", [](nlohmann::json& j) { j["IPv4"] = ""; }, KeyHex,
         "Setting \"IPv4\" must be an IP address such as 0.0.0.0 or ::"},
        {"an IPv6 address with a port", [](nlohmann::json& j) { j["IPv6"] = "[::1]:7777"; }, KeyHex,
         "Setting \"IPv6\" must be an IP address such as 0.0.0.0 or ::"},
        {"a flag for a count", [](nlohmann::json& j) { j["MaxConnections"] = true; }, KeyHex,
         "Setting \"MaxConnections\" has the wrong type"},
        {"negative tick rate", [](nlohmann::json& j) { j["Tickrate"] = -30; }, KeyHex,
         "Setting \"Tickrate\" must be a whole number from 1 to 2147483647"},
        {"version beyond 32 bits", [](nlohmann::json& j) { j["GameVersion"] = 2147483648u; }, KeyHex,
         "Setting \"GameVersion\" must be a whole number from -2147483648 to 2147483647"},
        {"negative protocol id", [](nlohmann::json& j) { j["ProtocolID"] = -1; }, KeyHex,
         "Setting \"ProtocolID\" must be a whole number from 0 to 18446744073709551615"},
        {"protocol id beyond 64 bits", [](nlohmann::json& j) { j["ProtocolID"] = 1e20; }, KeyHex,
         "Setting \"ProtocolID\" must be a whole number from 0 to 18446744073709551615"},
        {"port that wraps to 1", [](nlohmann::json& j) { j["PortMin"] = 4294967297u; }, KeyHex,
         "Setting \"PortMin\" must be a whole number from 0 to 65535"},
        {"port past the last", [](nlohmann::json& j) { j["PortMax"] = 65536; }, KeyHex,
         "Setting \"PortMax\" must be a whole number from 0 to 65535"},
        {"receive queue too small", [](nlohmann::json& j) { j["ReceiveQueueCapacity"] = 63; }, KeyHex,
         "Setting \"ReceiveQueueCapacity\" must be a whole number from 64 to 262144"},
        {"room team size beyond 32 bits", [](nlohmann::json& j) { j["Rooms"][0]["teamSize"] = 4294967299u; },
         KeyHex, "Setting \"Rooms[0].teamSize\" must be a whole number from -2147483648 to 2147483647"},
        {"room member beyond 32 bits",
         [](nlohmann::json& j) {
             // The second member is 2^32 + 7 and would turn into the first member's 7 if it were
             // cut to 32 bits. The error has to give the full path, with indexes counted from 0,
             // so the bad entry can be found in a nested list.
             j["Rooms"][0]["teams"] = {{{"id", 1}, {"members", {7, 4294967303u}}}};
         },
         KeyHex,
         "Setting \"Rooms[0].teams[0].members[1]\" must be a whole number from -2147483648 to 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built anew for each case, so changes do not pile up.
        nlohmann::json file = MinimalSettings();
        c.Change(file);
        try {
            DedicatedServerSettings::Read(file, c.EnvironmentKey);
            // Reached only when Read did not throw. It records a failure without ending the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DedicatedServerSettingsError& e) {
            EXPECT_EQ(std::string(e.what()), c.Error);
        }
    }
}

// True only if the name is found and its template is a T or derived from it: dynamic_cast gives
// null for a template of another type and also for a null pointer.
template <class T>
bool Holds(const vireo::EntityTable& table, const char* name) {
    return dynamic_cast<const T*>(table.FindByName(name)) != nullptr;
}

TEST(ServerContentTest, RegistersATemplateOfEveryKindTheMatchEntitiesInstantiate) {
    struct Case {
        const char* Name;
        // A plain function pointer lets one table pair a name with a type, because each Holds<T>
        // is a separate function with the same signature.
        bool (*Held)(const vireo::EntityTable&, const char*);
    };
    const Case cases[] = {
        {"SessionEntity", Holds<SessionEntity>},
        {"Player", Holds<PlayerEntity>},
        {"Pawn", Holds<PawnEntity>},
        {"HealthPickup", Holds<HealthPickup>},
        {"ShieldPickup", Holds<ShieldPickup>},
        {"DoubleDamagePickup", Holds<DoubleDamagePickup>},
        {"InvisibilityPickup", Holds<InvisibilityPickup>},
        {"PerkChargePickup", Holds<PerkChargePickup>},
        {"FuelCellPickup", Holds<FuelCellPickup>},
        {"WeaponPickup", Holds<WeaponPickup>},
        {"UpgradePickup", Holds<UpgradePickup>},
        {"WaveContinuePickup", Holds<WaveContinuePickup>},
        {"CloakRing", Holds<CloakRingEntity>},
        {"Flame", Holds<FlameEntity>},
        {ProjectileTemplateName, Holds<ProjectileEntity>},
        {BombTemplateName, Holds<BombEntity>},
    };
    vireo::EntityTable table;
    ServerContent::RegisterEntityTemplates(table);
    for (const Case& c : cases) EXPECT_TRUE(c.Held(table, c.Name)) << c.Name;
    // The name and type checks above do not look at links between templates; this one covers the
    // projectile's reference to its flame.
    EXPECT_NO_THROW(ValidateProjectileTemplates(table)) << "the projectile burns with the registered flame";

    // A flame the manifest brought is the one the projectiles use.
    vireo::EntityTable withManifest;
    // The flame gets its own GUID so that it can be recognised later. Ownership moves into the
    // table, so the local handle must not be used after that.
    vireo::Pooled<FlameEntity> flame = vireo::ObjectPool<FlameEntity>::Get();
    flame->SetName(ServerContent::FlameTemplateName);
    flame->SetGUID("manifest-flame");
    withManifest.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(std::move(flame)));
    // Has to run after the flame is registered, since the test is about a flame already in the
    // table.
    ServerContent::RegisterEntityTemplates(withManifest);
    // The projectile refers to its flame by GUID, not by template name.
    EXPECT_EQ(withManifest.FindByName<ProjectileEntity>(ProjectileTemplateName)->FlameEntityTemplate,
              "manifest-flame");
}

// A shipped game-mode record starts a room exactly when the templates hold a game mode of its asset (the
// tutorial's record names none).
TEST(ServerContentTest, HostsTheShippedGameModesWhoseTemplateIsRegistered) {
    vireo::EntityTable table;
    ServerContent::RegisterEntityTemplates(table);
    nlohmann::json shipped;
    // If the file cannot be opened, the parser gets no input and throws, which fails the test
    // here.
    std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "StaticData" / "StaticData.json") >> shipped;
    ASSERT_TRUE(shipped.contains("gamemodes"));
    int hosted = 0;
    for (const nlohmann::json& mode : shipped["gamemodes"]) {
        const std::string asset = mode.at("asset").get<std::string>();
        const bool registered = dynamic_cast<const IGameMode*>(table.FindByName(asset)) != nullptr;
        // Compares in both directions: a mode reported as hosted without a template fails, and so
        // does a registered mode reported as not hosted.
        EXPECT_EQ(ServerContent::HostsGameMode(asset), registered) << asset;
        hosted += registered ? 1 : 0;
    }
    // The loop would also pass on an empty list or if no mode were hosted; the fixed count rules
    // that out. It has to change when the number of shipped records with a registered mode
    // changes.
    EXPECT_EQ(hosted, 8);
    EXPECT_FALSE(ServerContent::HostsGameMode("Tutorial"));
    EXPECT_FALSE(ServerContent::HostsGameMode("Pawn")) << "a template that is no game mode";
}

// The private key is left out on purpose: tests hand it to ServerProcess separately, or leave it
// out to see the refusal. The hostUid of 41 is the same ID the client test uses for its token and
// its user.
nlohmann::json ProcessSettings() {
    nlohmann::json settings = MinimalSettings();
    // The client's connect token is made with this same ID; with another one the two sides would
    // not match.
    settings["ProtocolID"] = vireo::connection::test::TestProtocolID;
    // A custom room on a shipped arena needs no matchmaking teams and no backend.
    settings["Rooms"] = nlohmann::json::array({{{"uid", "room-1"},
                                                {"shortCode", "XYZW"},
                                                {"hostUid", 41},
                                                {"criteria",
                                                 {{{"name", "Playlist"}, {"value", 0}},
                                                  {{"name", "GameMode"}, {"value", 2}},
                                                  {{"name", "Map"}, {"value", 3}}}}}});
    return settings;
}

// Writes two lowercase digits per byte, high half first: 0x1f gives digits[1] and digits[15],
// "1f". A 32-byte key becomes the 64 digits the settings reader needs.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// What the test's game client saw; its handlers run on the thread that pumps the client.
struct ClientProbe {
    // Guards the two fields below. It is not recursive, so it must not be held while the client is
    // pumped, because the handlers take it themselves.
    std::mutex Mutex;
    bool Joined = false;
    std::vector<JoinResponse> Responses;

    // The arrival of the event is all the test needs, so its data is left unread.
    void OnJoined(vireo::DataReader::ReaderState, vireo::DataReader&) {
        std::lock_guard lock(Mutex);
        Joined = true;
    }
    // The first field decides what follows: a granted answer carries a 16-bit player ID, a refusal
    // a single status byte. The reads must keep this order, because the reader moves on with each
    // one.
    void OnJoinResponse(vireo::DataReader& reader) {
        JoinResponse response;
        response.Granted = reader.ReadBool();
        if (response.Granted) {
            response.PlayerID = reader.ReadUInt16();
        } else {
            response.Status = reader.ReadByte();
        }
        // Taken only after the message is read, since the local response needs no guard.
        std::lock_guard lock(Mutex);
        Responses.push_back(response);
    }
};

TEST(DedicatedServerProcessTest, AnOfflineClientConnectsAndItsJoinRequestIsAnswered) {
    const auto key = vireo::connection::test::TestKey();
    nlohmann::json settings = ProcessSettings();
    // Plants an unknown key so that the end of the test can check that a running server only warns
    // about it.
    settings["Comment"] = "a key the server does not read";
    ServerProcess server(settings, Hex(key).c_str());
    // The settings name no port, so the test has to learn it from the process. A value of 0 or
    // less means there is none to connect to.
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.Output();

    const auto at =
        vireo::connection::Endpoint::Loopback(vireo::connection::AddressFamily::IPv4, std::uint16_t(port));
    vireo::connection::TokenFactory factory(vireo::connection::test::TestProtocolID, key);
    const std::vector<vireo::connection::Endpoint> servers{at};
    // The token names the server's loopback address and carries user 41, the ID sent again in the
    // join request below.
    const auto token = factory.GenerateConnectToken(servers, 600, vireo::connection::NETCODE_TIMEOUT_SECONDS,
                                                    41, 41, TokenData(41, ""));
    auto log = std::make_shared<RecordingLog>();
    vireo::GameClient client(false, log);
    client.SetDiscardSnapshots(true);
    ClientProbe probe;
    // Both handlers are added before Connect, so no early message can arrive without a listener.
    client.OnJoinedRoom().Add(&probe, &ClientProbe::OnJoined);
    client.AddMessageListener(MessageId(SkyrendNetworkMessages::MsgJoinResponse),
                              vireo::GameClientMessageHandler(&probe, &ClientProbe::OnJoinResponse));
    client.Connect(token);
    // Pumps first and takes the lock afterwards, because the handlers run inside the pump and lock
    // the same mutex. The condition runs under the lock, so the lambdas passed in can read the
    // probe directly and must not lock it again.
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        return vireo::connection::test::WaitUntil([&] {
            client.PumpMessageQueue();
            std::lock_guard lock(probe.Mutex);
            return done();
        });
    };
    // The join request below is sent only once the client has joined the room.
    ASSERT_TRUE(pumpUntil([&] { return probe.Joined; })) << server.Output();

    // The writer is borrowed from the client until EndMessage takes it back by move; the body has
    // to be written in between.
    vireo::Pooled<vireo::DataWriter> writer =
        client.BeginMessage(MessageId(SkyrendNetworkMessages::MsgRequestJoin));
    // Passed on by address, so it is kept in a named variable that is still alive when the body is
    // written.
    const auto user = User(41, "pilot");
    JoinBody(GameTeam::Team1, &user)(*writer);
    client.EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    // Called only when the assertion below fails, because GoogleTest evaluates the streamed text
    // only then.
    const auto clientLog = [&] {
        std::string text;
        for (const auto& entry : log->Entries()) text += entry.Text + "\n";
        return text;
    };
    ASSERT_TRUE(pumpUntil([&] { return !probe.Responses.empty(); })) << clientLog();
    // Read without the lock: the handlers run only during a pump, and the pumping on this thread
    // has ended.
    EXPECT_TRUE(probe.Responses[0].Granted);
    EXPECT_GE(probe.Responses[0].PlayerID, 1);

    client.Disconnect();
    server.Signal(SIGTERM);
    // A stop by SIGTERM is a normal end and gives 0, unlike the 2 of a refused start.
    EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
    // Taken after the exit, so the line about the stop is already in it.
    const std::string output = server.Output();
    EXPECT_NE(output.find("[SERVER] Server started!"), std::string::npos);
    EXPECT_NE(output.find("[SERVER] Server stopped"), std::string::npos);
    // The private key must not show up anywhere in the server's output.
    EXPECT_EQ(output.find(Hex(key)), std::string::npos);
    // The unknown setting may appear as a warning, as checked next, but must not be raised to an
    // error.
    EXPECT_EQ(output.find("[ERROR]"), std::string::npos) << output;
    EXPECT_NE(output.find("[WARNING] [SERVER] Unknown setting \"Comment\" is ignored\n"), std::string::npos)
        << output;
}

TEST(DedicatedServerProcessTest, RefusesToStartWithoutAKey) {
    // No key is passed and the settings hold none, so the process has to end by itself; the test
    // sends no signal.
    ServerProcess server(ProcessSettings());
    EXPECT_EQ(server.WaitForExit(), 2);
    EXPECT_NE(server.Output().find("No private key"), std::string::npos);
}

TEST(DedicatedServerProcessTest, SettingsItCannotStartFromExitWithTwoAndALineNamingThem) {
    const std::string key = Hex(vireo::connection::test::TestKey());
    struct Case {
        const char* Name;
        // Gets the run's folder and its settings, so a case can spoil either the settings file or
        // a value in it.
        ServerProcess::Prepare Prepare;
        std::string Line;  // what the line names after "[SERVER] "
    };
    const auto settingsPath = [](const std::filesystem::path& folder) {
        return (folder / "settings.json").string();
    };
    const std::vector<Case> cases = {
        {"a folder for a file",
         [](const std::filesystem::path& folder, nlohmann::json&) {
             // Puts a folder at the path where the settings file belongs.
             std::filesystem::create_directories(folder / "settings.json");
         },
         "The settings file {} is not a regular file"},
        {"a pipe for a file",
         [](const std::filesystem::path& folder, nlohmann::json&) {
             // Opening a pipe for reading normally blocks until a writer comes, and none does
             // here. The server has to notice the kind of file first, or it would hang instead of
             // exiting.
             ASSERT_EQ(::mkfifo((folder / "settings.json").c_str(), 0600), 0);
         },
         "The settings file {} is not a regular file"},
        {"more slots than it can hold",
         [](const std::filesystem::path&, nlohmann::json& settings) {
             // The reader's own test covers this limit as well; here the point is that the message
             // reaches the output and sets the exit code.
             settings["MaxConnections"] = std::numeric_limits<std::int32_t>::max();
         },
         "Setting \"MaxConnections\" must be a whole number from 1 to 4096"},
        {"a host name to bind to",
         [](const std::filesystem::path&, nlohmann::json& settings) { settings["IPv4"] = "localhost"; },
         "Setting \"IPv4\" must be an IP address such as 0.0.0.0 or ::"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ServerProcess server(ProcessSettings(), key.c_str(), c.Prepare);
        std::string line = "[ERROR] [SERVER] " + c.Line + "\n";
        // The folder is known only once the process object exists, so the path is filled in here.
        // Lines without the {} mark stay as they are.
        if (const auto at = line.find("{}"); at != std::string::npos)
            line.replace(at, 2, settingsPath(server.Folder()));
        // Waiting comes first so that the error line is complete when the output is searched.
        EXPECT_EQ(server.WaitForExit(), 2) << server.Output();
        EXPECT_NE(server.Output().find(line), std::string::npos) << server.Output();
    }
}

// A content folder whose static data is a pipe: the server waits in its start-up until the test feeds it.
struct PipedContent {
    std::filesystem::path StaticData;

    // Builds a content folder that matches the shipped one in its arenas, through a link, but has
    // a pipe in place of the static data. The real file's path is kept for Feed.
    void Make(const std::filesystem::path& folder, nlohmann::json& settings) {
        // The environment variable wins over the path built into the test.
        const char* env = std::getenv("SKYREND_CONTENT_DIR");
        const std::filesystem::path shipped = env != nullptr ? env : SKYREND_CONTENT_DIR;
        const std::filesystem::path content = folder / "content";
        std::filesystem::create_directories(content / "StaticData");
        std::filesystem::create_directory_symlink(shipped / "Arena", content / "Arena");
        StaticData = content / "StaticData" / "StaticData.json";
        // A failed assertion leaves Make at once, so ContentDir is set only when the pipe exists.
        ASSERT_EQ(::mkfifo(StaticData.c_str(), 0600), 0);
        settings["ContentDir"] = content.string();
        _shipped = shipped / "StaticData" / "StaticData.json";
    }
    // Once the server has opened the pipe; -1 when it does not within the time-out.
    int WaitForReader(ServerProcess& server) const {
        // Up to 1000 tries with 10 ms between them, so about 10 seconds, cut short if the server
        // exits before it opens the pipe.
        for (int i = 0; i < 1000 && !server.HasExited(); ++i) {
            // With O_NONBLOCK, opening a pipe for writing fails while nobody reads it, where a
            // plain open would block. Success therefore proves that the server has it open. The
            // descriptor then belongs to the caller, who hands it to Feed to be closed.
            const int fd = ::open(StaticData.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) return fd;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    // Takes over the descriptor and first clears O_NONBLOCK, so that writing more than the pipe
    // can hold waits for the reader instead of failing. Closing it at the end is what tells the
    // server that the data is complete.
    void Feed(int fd) const {
        ::fcntl(fd, F_SETFL, 0);
        std::ifstream in(_shipped, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t at = 0; at < text.size();) {
            // A write may take only part of the text, so the loop goes on from the first byte not
            // yet written.
            const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
            // Stops on an error but still reaches the close below, so the reader is not left
            // waiting for more.
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }

private:
    std::filesystem::path _shipped;
};

TEST(DedicatedServerProcessTest, AStopAskedForWhileStartingEndsTheRunWithZero) {
    const std::string key = Hex(vireo::connection::test::TestKey());
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Declared before the server because the preparation step fills it in through a reference,
        // and the waiting and feeding below use the paths stored there.
        PipedContent content;
        ServerProcess server(ProcessSettings(), key.c_str(),
                             [&](const std::filesystem::path& folder, nlohmann::json& settings) {
                                 content.Make(folder, settings);
                             });
        // From here on the server has the pipe open and cannot finish reading, since nothing has
        // been written and the test holds the other end.
        const int fd = content.WaitForReader(server);
        ASSERT_GE(fd, 0) << server.Output();
        // Sent before the data, so the stop is certain to fall within the start-up and does not
        // depend on timing.
        server.Signal(signal);  // while the server reads its static data
        // Lets the blocked read finish, so the server can go on to act on the stop.
        content.Feed(fd);
        // A stop during start-up counts as a normal end: 0, not the 2 given for settings it cannot
        // start from.
        EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
        EXPECT_NE(server.Output().find("[SERVER] Stop requested while starting"), std::string::npos)
            << server.Output();
    }
}

}  // namespace
}  // namespace skyrend::game::server_test
