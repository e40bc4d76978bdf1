#pragma once
// A headless match on the shipped content, run faster than real time: a game server (offline, on loopback)
// builds a custom room with the real match services from a server record naming the map and mode, the room's
// bots fill it, the match is started as a host would start it, and a spectator client takes every world
// snapshot the room sends. The room's loop runs in virtual
// time (each step one tick), its backend calls fail at once, and the match's random generator is seeded, so
// one seed plays one match. The results are read between steps, while the room's thread is parked.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/core/MatchRandom.h"
#include "game/core/SessionEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "game/modes/IWaveMode.h"
#include "game/server/MatchServices.h"
#include "game/server/RoomBots.h"
#include "game/server/ServerContent.h"
#include "game/server/ServerTestSupport.h"
#include "game/server/SkyrendRoom.h"
#include "netcode/server/GameTestSupport.h"
#include "netcode/snapshot/SnapshotBuffer.h"

namespace skyrend::game::soak {

// Counts what the room logs at warning level and above (the room's exceptions among it), keeping the first
// few lines for the failure message; everything else is dropped, so a long match costs no memory.
class SoakLog final : public zarvo::IZarvoLog {
public:
    static constexpr std::size_t KeptLines = 20;

    using IZarvoLog::Log;
    using IZarvoLog::LogError;
    using IZarvoLog::LogException;
    using IZarvoLog::LogWarning;

    void SetLogLevel(zarvo::LogLevel) override {}
    void SetUserID(std::int32_t) override {}
    void Log(std::string_view, const zarvo::LogArgs&) override {}
    void LogWarning(std::string_view, const zarvo::LogArgs&) override { ++_warnings; }
    void LogError(std::string_view f, const zarvo::LogArgs& a) override { Keep("error: ", f, a, _errors); }
    void LogException(const std::exception& e) override { Keep("exception: ", e.what(), {}, _exceptions); }
    void LogException(std::string_view f, const zarvo::LogArgs& a) override { Keep("exception: ", f, a, _exceptions); }

    int Exceptions() const { return _exceptions.load(); }
    int Errors() const { return _errors.load(); }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    void Keep(const char* kind, std::string_view f, const zarvo::LogArgs& a, std::atomic<int>& counter) {
        ++counter;
        std::lock_guard lock(_mutex);
        if (_lines.size() < KeptLines) _lines.push_back(kind + zarvo::SubstitutePlaceholders(f, a));
    }

    std::atomic<int> _warnings{0}, _errors{0}, _exceptions{0};
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

// A spectator without transport: counts the snapshot bytes it is sent and acknowledges each snapshot at the
// next send, as a client one frame behind would.
class SpectatorClient final : public vireo::IServerClient {
public:
    SpectatorClient(std::uint32_t id, vireo::connection::UserDataBytes userData) : _id(id), _userData(userData) {}

    std::uint64_t BytesSent = 0;
    std::uint64_t PayloadsSent = 0;

    MessageReceivedEvent& OnMessageReceived() override { return _event; }
    bool Approved() const override { return true; }
    void SetApproved(bool) override {}
    std::span<const std::uint8_t> UserData() const override { return _userData; }
    vireo::IServerRoom* Room() const override { return _room.load(); }
    void SetRoom(vireo::IServerRoom* room) override { _room = room; }
    std::uint32_t ClientID() const override { return _id; }
    void SetClientID(std::uint32_t id) override { _id = id; }
    std::optional<vireo::connection::Endpoint> ClientEndpoint() const override { return std::nullopt; }
    vireo::EndpointSimulator& EndpointSim() override { return _sim; }
    vireo::SequenceNumber LastAckedSnapshotSequence() const override { return _acked; }
    void SetLastAckedSnapshotSequence(vireo::SequenceNumber sequence) override { _acked = sequence; }
    const vireo::WorldSnapshot* LastAckedSnapshot() const override { return _sent.FindBySequence(_acked); }
    const vireo::WorldSnapshot* NewestSentSnapshot() const override { return _sent.FindRelative(0); }
    float RTT() const override { return 60.0f; }
    void SetRTT(float) override {}
    std::int32_t CongestionControlLevel() const override { return 0; }
    void SetCongestionControlLevel(std::int32_t) override {}
    double TimeSinceLastSnapshot() const override { return _sinceLast; }
    void SetTimeSinceLastSnapshot(double seconds) override { _sinceLast = seconds; }
    float PacketLoss() const override { return 0.0f; }
    void SendPayload(std::span<const std::uint8_t>, std::int32_t size, vireo::QoSChannel) override {
        BytesSent += std::uint64_t(size);
        ++PayloadsSent;
        if (_pendingAck) _acked = *_pendingAck;
        if (const vireo::WorldSnapshot* newest = _sent.FindRelative(0)) _pendingAck = newest->Sequence();
    }
    void ReceivePacket(std::span<const std::uint8_t>) override {}
    void UpdateEndpoint() override {}
    void AddSnapshot(vireo::Pooled<vireo::WorldSnapshot> snapshot) override { _sent.AddSnapshot(std::move(snapshot)); }
    void PushEntityOntoQueue(vireo::INetworkedEntity* entity, bool startsAtTop) override {
        if (startsAtTop) {
            _queue.Enqueue(entity, 0, true);
        } else if (const std::int32_t priority = entity->GetUpdatePriority(this); priority != -1) {
            _queue.Enqueue(entity, priority, false);
        }
    }
    void RemoveEntityFromQueue(vireo::INetworkedEntity* entity) override { _queue.Remove(entity); }
    void UpdateQueue() override { _queue.UpdateQueue(); }
    bool DequeueEntity(vireo::INetworkedEntity*& entity) override { return _queue.Dequeue(entity); }
    vireo::EntityPriorityQueue& EntityUpdateQueue() override { return _queue; }
    void ResetReplication() override {
        _queue.Clear();
        _sent.Clear();
        _acked = vireo::SequenceNumber(0);
        _pendingAck.reset();
    }
    void Disconnect(const std::string&) override {}

private:
    std::uint32_t _id;
    vireo::connection::UserDataBytes _userData;
    MessageReceivedEvent _event;
    std::atomic<vireo::IServerRoom*> _room{nullptr};
    vireo::EndpointSimulator _sim;
    vireo::SnapshotBuffer _sent{64};
    vireo::SequenceNumber _acked;
    std::optional<vireo::SequenceNumber> _pendingAck;
    double _sinceLast = 0.0;
    vireo::EntityPriorityQueue _queue;
};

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
    void RemoveBotForPlayer(SkyrendRoom& room, GameTeam team) override { _match.RemoveBotForPlayer(room, team); }
    void CreateReplacementBot(SkyrendRoom& room, PlayerEntity& player) override {
        _match.CreateReplacementBot(room, player);
    }
    void AddScoreEvent(SkyrendRoom& room, const ScoreAward& award) override { _match.AddScoreEvent(room, award); }
    void SubmitScores(SkyrendRoom& room) override { _match.SubmitScores(room); }
    void InitPlayerLoadouts(SkyrendRoom& room, PlayerEntity& player) override { _match.InitPlayerLoadouts(room, player); }
    void SetPlayerLoadoutAndSpawn(SkyrendRoom& room, PlayerEntity& player, std::int32_t loadout) override {
        _match.SetPlayerLoadoutAndSpawn(room, player, loadout);
    }
    void UpdateBounties(SkyrendRoom& room) override { _match.UpdateBounties(room); }
    void ScheduleBounties(SkyrendRoom& room) override { _match.ScheduleBounties(room); }
    void ScheduleBounty(SkyrendRoom& room, PlayerEntity& player) override { _match.ScheduleBounty(room, player); }
    void BroadcastScheduledPickupSpawns(SkyrendRoom& room, GameState state) override {
        _match.BroadcastScheduledPickupSpawns(room, state);
    }
    void ProcessRoundEnd(SkyrendRoom& room) override { _match.ProcessRoundEnd(room); }
    void HandleMsgPlayerChat(SkyrendRoom& room, vireo::IServerClient& sender, vireo::DataReader& reader) override {
        _match.HandleMsgPlayerChat(room, sender, reader);
    }
    void HandleMessageEmoji(SkyrendRoom& room, vireo::IServerClient& sender, vireo::DataReader& reader) override {
        _match.HandleMessageEmoji(room, sender, reader);
    }
    void HandleMsgSetActiveLoadout(SkyrendRoom& room, vireo::IServerClient& sender, vireo::DataReader& reader) override {
        _match.HandleMsgSetActiveLoadout(room, sender, reader);
    }
    void BindCommands(SkyrendRoom& room, vireo::GameEngine& engine) override { _match.BindCommands(room, engine); }

    MatchServices& Match() noexcept { return _match; }

private:
    std::int32_t _seed;
    MatchServices _match;
};

struct PlayerResult {
    std::string Name;
    GameTeam Team = GameTeam::None;
    std::int32_t Kills = 0, Deaths = 0, Score = 0;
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
    std::uint64_t SnapshotBytes = 0;
    int Exceptions = 0;
    std::vector<std::string> LogLines;

    // What one seed must reproduce.
    bool SameOutcome(const SoakResult& other) const {
        return Players == other.Players && Team1Score == other.Team1Score && Team2Score == other.Team2Score &&
               WavesCleared == other.WavesCleared;
    }
};

struct SoakSettings {
    std::int32_t MapID = 0;
    std::int32_t ModeID = 0;
    std::int32_t TeamSize = 4;  // the room holds twice this many players
    std::int32_t Seed = 1;
    double SimulatedSeconds = 60.0;
};

inline std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("SKYREND_CONTENT_DIR")) return dir;
    return SKYREND_CONTENT_DIR;
}

// The shipped tables and arenas, read once per process (rooms only read them).
struct SoakContent {
    std::shared_ptr<SoakLog> Log = std::make_shared<SoakLog>();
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
        s.MaxConnections = 4;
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
        ServerInfo info;
        info.UID = "soak-" + std::to_string(_settings.ModeID) + "-" + std::to_string(_settings.MapID);
        info.ShortCode = "SOAK";
        info.HostUID = static_cast<std::int32_t>(SpectatorID);
        info.Criteria = {{"Playlist", SkyrendServer::CustomGamePlaylistID},
                         {"GameMode", _settings.ModeID},
                         {"Map", _settings.MapID},
                         {"PlayerCount", 2 * _settings.TeamSize}};
        if (!_server->CreateRoom(info)) return false;
        _room = std::dynamic_pointer_cast<SkyrendRoom>(_server->Server().Rooms().back());
        if (!_room || !_clock->WaitParked()) return false;
        _spectator = std::make_shared<SpectatorClient>(SpectatorID, server_test::TokenData(SpectatorID, ""));
        auto approval = std::make_shared<vireo::ServerClientApproval>(_spectator, 0);
        _server->ServerOnApproveClient(approval);
        _server->ServerOnClientConnected(_spectator);
        if (_spectator->Room() != _room.get()) return false;
        // A custom room does not fill itself: its bots come in, then the host starts the match.
        return OnRoomThread([](SkyrendGameCore& core, RoomBots& bots) {
            bots.FillBots();
            if (core.GameMode() != nullptr && core.GameMode()->State() == GameState::Skirmish) {
                core.GameMode()->BeginStarting();
            }
        });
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

    // Starts the room and plays the settings' seconds.
    SoakResult Run(const std::function<void(SkyrendGameCore&)>& everyStep = {}) {
        if (!Start()) {
            _result.RoomEndedEarly = true;
        } else {
            Advance(_settings.SimulatedSeconds, everyStep);
        }
        return Result();
    }

    // What the match produced so far.
    SoakResult Result() {
        _result.SimulatedSeconds = _simulated;
        _result.RoomEndedEarly = _result.RoomEndedEarly || _ended;
        _result.SnapshotBytes = _spectator ? _spectator->BytesSent : 0;
        _result.Exceptions = _log->Exceptions();
        _result.LogLines = _log->Lines();
        return _result;
    }

    const std::shared_ptr<SkyrendRoom>& Room() const noexcept { return _room; }

private:
    // Every backend call fails at once, on this thread: its handling reaches the room in its next tick.
    void FailBackendCalls() {
        const auto requests = _api->Requests();
        for (std::size_t i = _answered; i < requests.size(); ++i) server_test::FakeAPIService::Answer(requests[i], 503);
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
        if (const auto* waves = dynamic_cast<const IWaveMode*>(mode)) _result.WavesCleared = waves->CurrentWaveNumber() - 1;
        _result.Players.clear();
        _result.Kills = 0;
        for (const PlayerEntity* player : core->Players()) {
            _result.Players.push_back({player->PlayerName, player->Team, player->Kills, player->Deaths, player->Score});
            _result.Kills += player->Kills;
        }
        _result.BotCount = static_cast<std::int32_t>(core->Bots.size());
    }

    SoakSettings _settings;
    std::shared_ptr<SoakLog> _log = std::make_shared<SoakLog>();
    std::shared_ptr<server_test::FakeAPIService> _api = std::make_shared<server_test::FakeAPIService>();
    std::shared_ptr<vireo::test::ManualRoomClock> _clock = std::make_shared<vireo::test::ManualRoomClock>();
    zarvo::CallbackDispatcher _dispatcher;
    std::unique_ptr<SkyrendServer> _server;
    std::shared_ptr<SkyrendRoom> _room;
    std::shared_ptr<SpectatorClient> _spectator;
    std::size_t _answered = 0;
    double _simulated = 0.0;
    bool _ended = false;
    SoakResult _result;
};

}  // namespace skyrend::game::soak
