#pragma once
// A headless match on the shipped content, run faster than real time: a game server (offline, on loopback)
// builds a custom room with the real match services from a server record naming the map and mode, the room's
// bots fill it, the match is started as a host would start it, and a spectator client takes every world
// snapshot the room sends. Pilots (clients that join Team1 before the start) leave once play has begun and
// hand their pawns to stand-in bots, the only way a room gets bots on the humans' side of a PvE match. The
// room's loop runs in virtual time (each step one tick), its backend calls fail at once, and the match's
// random generator is seeded, so one seed plays one match. The results are read between steps, while the
// room's thread is parked.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "data/staticdata/LoadoutData.h"
#include "data/webservices/ServerUserData.h"
#include "game/core/MatchRandom.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "game/modes/IWaveMode.h"
#include "game/server/MatchServices.h"
#include "game/server/RoomBots.h"
#include "game/server/RoomTestSupport.h"
#include "game/server/ServerContent.h"
#include "game/server/ServerTestSupport.h"
#include "game/server/SkyrendRoom.h"
#include "support/FakeServerClient.h"
#include "support/GameTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::game::soak {

// What the room logs: every level counted (the room's exceptions among them), the first few warning, error
// and exception lines kept for the failure message; everything else is dropped, so a long match costs no
// memory.
using SoakLog = skyrend::test::RecordingLog;
inline std::shared_ptr<SoakLog> MakeSoakLog() {
    return std::make_shared<SoakLog>(
        zarvo::LogLevel::Warning | zarvo::LogLevel::Error | zarvo::LogLevel::Exception, 20);
}

// A spectator without transport: counts the snapshot bytes it is sent and acknowledges each snapshot at the
// next send, as a client one frame behind would.
using SpectatorClient = vireo::test::FakeServerClient;

// The real match services with the core's generator seeded before anything draws from it.
class SeededServices final : public IRoomServices {
public:
    explicit SeededServices(std::int32_t seed) : _seed(seed) {}

    void OnGameCreated(SkyrendRoom& room, SkyrendGameCore& core) override {
        core.RNG() = MatchRandom(_seed);
        _match.OnGameCreated(room, core);
    }
    void Tick(SkyrendRoom& room) override { _match.Tick(room); }
    void SpawnPlaceholderPlayers(SkyrendRoom& room) override { _match.SpawnPlaceholderPlayers(room); }
    void FillBots(SkyrendRoom& room) override { _match.FillBots(room); }
    void RecalculateBotDifficulties(SkyrendRoom& room) override { _match.RecalculateBotDifficulties(room); }
    void RemoveBotForPlayer(SkyrendRoom& room, GameTeam team) override {
        _match.RemoveBotForPlayer(room, team);
    }
    void CreateReplacementBot(SkyrendRoom& room, PlayerEntity& player) override {
        _match.CreateReplacementBot(room, player);
    }
    void AddScoreEvent(SkyrendRoom& room, const ScoreAward& award) override {
        _match.AddScoreEvent(room, award);
    }
    void SubmitScores(SkyrendRoom& room) override { _match.SubmitScores(room); }
    void InitPlayerLoadouts(SkyrendRoom& room, PlayerEntity& player) override {
        _match.InitPlayerLoadouts(room, player);
    }
    void SetPlayerLoadoutAndSpawn(SkyrendRoom& room, PlayerEntity& player, std::int32_t loadout) override {
        _match.SetPlayerLoadoutAndSpawn(room, player, loadout);
    }
    void UpdateBounties(SkyrendRoom& room) override { _match.UpdateBounties(room); }
    void ScheduleBounties(SkyrendRoom& room) override { _match.ScheduleBounties(room); }
    void ScheduleBounty(SkyrendRoom& room, PlayerEntity& player) override {
        _match.ScheduleBounty(room, player);
    }
    void BroadcastScheduledPickupSpawns(SkyrendRoom& room, GameState state) override {
        _match.BroadcastScheduledPickupSpawns(room, state);
    }
    void ProcessRoundEnd(SkyrendRoom& room) override { _match.ProcessRoundEnd(room); }
    void HandleMsgPlayerChat(SkyrendRoom& room, vireo::IServerClient& sender,
                             vireo::DataReader& reader) override {
        _match.HandleMsgPlayerChat(room, sender, reader);
    }
    void HandleMessageEmoji(SkyrendRoom& room, vireo::IServerClient& sender,
                            vireo::DataReader& reader) override {
        _match.HandleMessageEmoji(room, sender, reader);
    }
    void HandleMsgSetActiveLoadout(SkyrendRoom& room, vireo::IServerClient& sender,
                                   vireo::DataReader& reader) override {
        _match.HandleMsgSetActiveLoadout(room, sender, reader);
    }
    void BindCommands(SkyrendRoom& room, vireo::GameEngine& engine) override {
        _match.BindCommands(room, engine);
    }

    MatchServices& Match() noexcept { return _match; }

private:
    std::int32_t _seed;
    MatchServices _match;
};

struct PlayerResult {
    std::string Name;
    GameTeam Team = GameTeam::None;
    std::int32_t Kills = 0, Deaths = 0, Score = 0;
    std::int32_t ShotsFired = 0, Hits = 0;
    bool operator==(const PlayerResult&) const = default;
};

struct SoakResult {
    std::vector<PlayerResult> Players;  // in join order, as last read
    std::int32_t Team1Score = 0, Team2Score = 0;
    std::int32_t Kills = 0;
    std::int32_t WavesCleared = 0;
    std::int32_t BotCount = 0;
    GameState LastState = GameState::Idle;
    double SimulatedSeconds = 0.0;
    bool RoomEndedEarly = false;
    bool PilotsLeft = false;  // every pilot handed its pawn to a stand-in in play and left
    std::uint64_t SnapshotBytes = 0;
    int Exceptions = 0;
    int Errors = 0;
    int Warnings = 0;
    std::vector<std::string> LogLines;

    // What one seed must reproduce.
    bool SameOutcome(const SoakResult& other) const {
        return Players == other.Players && Team1Score == other.Team1Score && Team2Score == other.Team2Score &&
               WavesCleared == other.WavesCleared;
    }

    // One number for the outcome (FNV-1a over what SameOutcome compares, the bots and the last state), so a
    // test can pin what a seed played and see any change of behaviour.
    std::uint64_t OutcomeDigest() const {
        std::uint64_t hash = 14695981039346656037ull;
        const auto mix = [&hash](std::int64_t value) {
            for (int i = 0; i < 8; ++i) {
                hash ^= static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
                hash *= 1099511628211ull;
            }
        };
        for (const PlayerResult& player : Players) {
            for (const char c : player.Name) mix(c);
            mix(static_cast<std::int64_t>(player.Team));
            mix(player.Kills);
            mix(player.Deaths);
            mix(player.Score);
        }
        for (const std::int64_t value :
             {std::int64_t{Team1Score}, std::int64_t{Team2Score}, std::int64_t{Kills},
              std::int64_t{WavesCleared}, std::int64_t{BotCount}, static_cast<std::int64_t>(LastState)}) {
            mix(value);
        }
        return hash;
    }
};

struct SoakSettings {
    std::int32_t MapID = 0;
    std::int32_t ModeID = 0;
    std::int32_t TeamSize = 4;   // the room holds twice this many players
    std::int32_t Pilots = 0;     // clients that join Team1 before the start and leave to stand-ins in play
    bool PilotsStay = false;     // the pilots play on as the room's humans, as the local game's player does
    bool FillBots = false;       // the match setting that fills the room with bots before the start
    double WarmUpSeconds = 0.0;  // the warm-up played before the host starts the match
    // The word the room's server console sets every bot's difficulty with ("sv_bot_difficulty"), once the
    // bots are in and before the start; none leaves the room's own difficulties.
    const char* BotDifficulty = nullptr;
    std::int32_t Seed = 1;
    double SimulatedSeconds = 60.0;
};

inline std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("SKYREND_CONTENT_DIR")) return dir;
    return SKYREND_CONTENT_DIR;
}

// The shipped tables and arenas, read once per process (rooms only read them).
struct SoakContent {
    std::shared_ptr<SoakLog> Log = MakeSoakLog();
    std::shared_ptr<data::DataService> Data;
    std::shared_ptr<ArenaCache> Arenas;

    static SoakContent& Shared() {
        static SoakContent content = [] {
            SoakContent loaded;
            loaded.Data = ServerContent::LoadStaticData(ContentDir(), loaded.Log);
            loaded.Arenas = ServerContent::LoadArenas(ContentDir(), *loaded.Data, *loaded.Log);
            return loaded;
        }();
        return content;
    }
};

class MatchSoak {
public:
    static constexpr double Step = 1.0 / 30.0;
    static constexpr std::uint32_t SpectatorID = 900;

    explicit MatchSoak(const SoakSettings& settings) : _settings(settings) {
        const SoakContent& content = SoakContent::Shared();
        SkyrendServerSettings s;
        s.MaxConnections = std::max(4, 1 + settings.Pilots);
        s.APIService = _api;
        s.DataService = content.Data;
        s.Arenas = content.Arenas;
        s.OfflineMode = true;
        s.ProtocolID = vireo::connection::test::TestProtocolID;
        const auto key = vireo::connection::test::TestKey();
        s.PrivateKey.assign(key.begin(), key.end());
        s.CallbackDispatcher = &_dispatcher;
        s.Logger = _log;
        s.RoomClockFactory = [clock = _clock] { return clock; };
        s.RoomServicesFactory = [seed = settings.Seed] { return std::make_unique<SeededServices>(seed); };
        _server = std::make_unique<SkyrendServer>(std::move(s));
        ServerContent::RegisterEntityTemplates(_server->Server().EntityTable());
    }
    ~MatchSoak() {
        if (_server) _server->Stop();
    }
    MatchSoak(const MatchSoak&) = delete;
    MatchSoak& operator=(const MatchSoak&) = delete;

    // Builds the room and connects the spectator; false (with the log's lines in `LogLines`) when the room
    // cannot be built.
    bool Start() {
        _server->Start(false);
        data::ServerInfo info;
        info.UID = "soak-" + std::to_string(_settings.ModeID) + "-" + std::to_string(_settings.MapID);
        info.ShortCode = "SOAK";
        info.HostUID = static_cast<std::int32_t>(SpectatorID);
        info.Criteria = {{"Playlist", SkyrendServer::CustomGamePlaylistID},
                         {"GameMode", _settings.ModeID},
                         {"Map", _settings.MapID},
                         {"PlayerCount", 2 * _settings.TeamSize}};
        if (_settings.FillBots) info.Criteria.push_back({"FillBots", 1});
        if (!_server->CreateRoom(info)) return false;
        _room = std::dynamic_pointer_cast<SkyrendRoom>(_server->Server().Rooms().back());
        if (!_room || !_clock->WaitParked()) return false;
        _spectator = std::make_shared<SpectatorClient>(SpectatorID, server_test::TokenData(SpectatorID, ""),
                                                       vireo::test::CountingSpectator);
        auto approval = std::make_shared<vireo::ServerClientApproval>(_spectator, 0);
        _server->ServerOnApproveClient(approval);
        _server->ServerOnClientConnected(_spectator);
        if (_spectator->Room() != _room.get()) return false;
        if (!JoinPilots()) return false;
        // A custom room does not fill itself: its bots come in, then the host starts the match.
        const auto begin = [](SkyrendGameCore& core) {
            if (core.GameMode() != nullptr && core.GameMode()->State() == GameState::Skirmish) {
                core.GameMode()->BeginStarting();
            }
        };
        const auto fill = [this](SkyrendGameCore& core, RoomBots& bots) {
            bots.FillBots();
            if (_settings.BotDifficulty != nullptr)
                core.Engine().ExecuteCommand(std::string("/sv_bot_difficulty ") + _settings.BotDifficulty);
        };
        if (_settings.WarmUpSeconds <= 0.0) {
            return OnRoomThread([&](SkyrendGameCore& core, RoomBots& bots) {
                fill(core, bots);
                begin(core);
            });
        }
        if (!OnRoomThread(fill)) return false;
        Advance(_settings.WarmUpSeconds, _warmUpStep);
        return OnRoomThread([&](SkyrendGameCore& core, RoomBots&) { begin(core); });
    }

    // Runs `work` on the room's thread in the next step; false when the room no longer ran it.
    bool OnRoomThread(std::function<void(SkyrendGameCore&, RoomBots&)> work) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        _room->Dispatcher().Dispatch([room = _room.get(), work = std::move(work), done] {
            SkyrendGameCore* core = room->GameInstance();
            RoomBots* bots = dynamic_cast<SeededServices&>(room->Services()).Match().Bots();
            if (core == nullptr || bots == nullptr || room->IsTornDown()) return;
            work(*core, *bots);
            *done = true;
        });
        Advance(Step);
        return done->load();
    }

    // Runs `seconds` of simulated play (stopping early when the room ends); `everyStep` sees the core between
    // steps.
    void Advance(double seconds, const std::function<void(SkyrendGameCore&)>& everyStep = {}) {
        const auto steps = static_cast<long>(seconds / Step + 0.5);
        for (long i = 0; i < steps && !_ended; ++i) {
            if (!_clock->Advance(Step)) {
                _ended = true;
                break;
            }
            _simulated += Step;
            FailBackendCalls();
            _dispatcher.Update();
            Read(everyStep);
        }
    }

    // Starts the room and plays the settings' seconds (the pilots leave within them, once play has begun).
    SoakResult Run(const std::function<void(SkyrendGameCore&)>& everyStep = {}) {
        _warmUpStep = everyStep;
        if (!Start()) {
            _result.RoomEndedEarly = true;
            return Result();
        }
        const double started = _simulated;
        while (!_settings.PilotsStay && !_pilots.empty() && !_ended &&
               _simulated - started < _settings.SimulatedSeconds - Step / 2) {
            if (PilotsInPlay()) {
                _result.PilotsLeft = LeavePilots();
                break;
            }
            Advance(Step, everyStep);
        }
        Advance(_settings.SimulatedSeconds - (_simulated - started), everyStep);
        return Result();
    }

    // What the match produced so far.
    SoakResult Result() {
        _result.SimulatedSeconds = _simulated;
        _result.RoomEndedEarly = _result.RoomEndedEarly || _ended;
        _result.SnapshotBytes = _spectator ? _spectator->BytesSent.load() : 0;
        _result.Exceptions = _log->Count(zarvo::LogLevel::Exception);
        _result.Warnings = _log->Count(zarvo::LogLevel::Warning);
        _result.Errors = _log->Count(zarvo::LogLevel::Error);
        _result.LogLines.clear();
        for (const SoakLog::Entry& entry : _log->Entries()) {
            const char* kind = entry.Level == zarvo::LogLevel::Error     ? "error: "
                               : entry.Level == zarvo::LogLevel::Warning ? "warning: "
                                                                         : "exception: ";
            _result.LogLines.push_back(kind + entry.Text);
        }
        return _result;
    }

    const std::shared_ptr<SkyrendRoom>& Room() const noexcept { return _room; }

private:
    static constexpr std::uint32_t FirstPilotID = 1000;
    // A new user's kit in the shipped tables, in every loadout slot (the survival one among them).
    static constexpr std::int32_t StarterPrimaryID = 1;
    static constexpr std::int32_t StarterSecondaryID = 21;

    // Connects the pilots and has each ask to join Team1 with its user record (an offline room has no other).
    bool JoinPilots() {
        for (std::int32_t i = 0; i < _settings.Pilots; ++i) {
            const std::uint32_t id = FirstPilotID + static_cast<std::uint32_t>(i);
            auto pilot = std::make_shared<SpectatorClient>(
                id, server_test::TokenData(static_cast<std::int32_t>(id), ""));
            _server->ServerOnApproveClient(std::make_shared<vireo::ServerClientApproval>(pilot, 0));
            _server->ServerOnClientConnected(pilot);
            if (pilot->Room() != _room.get()) return false;
            data::ServerUserData user =
                server_test::User(static_cast<std::int32_t>(id), "pilot" + std::to_string(i + 1));
            user.LevelID = 1;
            user.Loadout = std::vector<data::UserLoadoutData>(
                data::LoadoutData::SurvivalLoadoutIndex + 1,
                data::UserLoadoutData{.PrimaryID = StarterPrimaryID, .SecondaryID = StarterSecondaryID});
            pilot->Send(MessageId(SkyrendNetworkMessages::MsgRequestJoin),
                        server_test::JoinBody(GameTeam::Team1, &user));
            _pilots.push_back(std::move(pilot));
        }
        Advance(2 * Step);
        bool joined = true;
        const bool ran = OnRoomThread([&](SkyrendGameCore& core, RoomBots&) {
            for (const auto& pilot : _pilots) joined = joined && PlayerOf(core, *pilot) != nullptr;
        });
        return ran && joined;
    }

    static PlayerEntity* PlayerOf(SkyrendGameCore& core, const vireo::IServerClient& client) {
        for (PlayerEntity* player : core.Players()) {
            if (player->OwnerClient == &client) return player;
        }
        return nullptr;
    }

    // Play has begun: the mode is in progress and every pilot's pawn is in the world.
    bool PilotsInPlay() {
        SkyrendGameCore* core = _room->IsTornDown() ? nullptr : _room->GameInstance();
        if (core == nullptr || core->GameMode() == nullptr ||
            !GameStateExtensions::IsInProgress(core->GameMode()->State())) {
            return false;
        }
        for (const auto& pilot : _pilots) {
            const PlayerEntity* player = PlayerOf(*core, *pilot);
            if (player == nullptr || player->ControlledEntity() == nullptr) return false;
        }
        return true;
    }

    // A custom room leaves no stand-in for a human who leaves (nor does any room in a PvE mode): each pilot
    // hands its pawn to one through the room's own replacement service, as a public room does on a leave,
    // then disconnects.
    bool LeavePilots() {
        bool handed = true;
        const bool ran = OnRoomThread([&](SkyrendGameCore& core, RoomBots&) {
            for (const auto& pilot : _pilots) {
                PlayerEntity* player = PlayerOf(core, *pilot);
                if (player == nullptr) {
                    handed = false;
                    continue;
                }
                _room->Services().CreateReplacementBot(*_room, *player);
                handed = handed && player->ControlledEntity() == nullptr;
            }
        });
        for (const auto& pilot : _pilots) _room->RemoveClient(pilot);
        Advance(Step);
        for (const auto& pilot : _pilots) _server->ServerOnClientDisconnected(pilot);
        _pilots.clear();
        return ran && handed;
    }

    // Every backend call fails at once, on this thread: its handling reaches the room in its next tick.
    void FailBackendCalls() {
        const auto requests = _api->Requests();
        for (std::size_t i = _answered; i < requests.size(); ++i)
            server_test::FakeAPIService::Answer(requests[i], 503);
        _answered = requests.size();
    }

    void Read(const std::function<void(SkyrendGameCore&)>& everyStep) {
        if (!_room || _room->IsTornDown()) return;
        SkyrendGameCore* core = _room->GameInstance();
        IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
        if (mode == nullptr) return;
        if (everyStep) everyStep(*core);
        _result.LastState = mode->State();
        _result.Team1Score = mode->Team1Score();
        _result.Team2Score = mode->Team2Score();
        // The wave in play counts from 1: the ones before it are cleared.
        if (mode != _readMode) {
            _readMode = mode;
            _readWaves = dynamic_cast<const IWaveMode*>(mode);
        }
        if (_readWaves != nullptr) _result.WavesCleared = _readWaves->CurrentWaveNumber() - 1;
        _result.Players.clear();
        _result.Kills = 0;
        for (const PlayerEntity* player : core->Players()) {
            _result.Players.push_back({player->PlayerName, player->Team, player->Kills, player->Deaths,
                                       player->Score, player->TotalShotsFired, player->TotalHits});
            _result.Kills += player->Kills;
        }
        _result.BotCount = static_cast<std::int32_t>(core->Bots.size());
    }

    SoakSettings _settings;
    std::function<void(SkyrendGameCore&)> _warmUpStep;
    std::shared_ptr<SoakLog> _log = MakeSoakLog();
    std::shared_ptr<server_test::FakeAPIService> _api = std::make_shared<server_test::FakeAPIService>();
    std::shared_ptr<vireo::test::ManualRoomClock> _clock = std::make_shared<vireo::test::ManualRoomClock>();
    zarvo::CallbackDispatcher _dispatcher;
    std::unique_ptr<SkyrendServer> _server;
    std::shared_ptr<SkyrendRoom> _room;
    std::shared_ptr<SpectatorClient> _spectator;
    std::vector<std::shared_ptr<SpectatorClient>> _pilots;
    std::size_t _answered = 0;
    double _simulated = 0.0;
    bool _ended = false;
    // The mode Read saw last and its wave side, cast once a mode rather than every step.
    const IGameMode* _readMode = nullptr;
    const IWaveMode* _readWaves = nullptr;
    SoakResult _result;
};

}  // namespace skyrend::game::soak
