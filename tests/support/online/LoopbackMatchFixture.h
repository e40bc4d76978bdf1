#pragma once
// A whole offline match in one process, composed the way the application composes it: the netcode and
// client bindings' signals in one container, the services made with the collaborators their bindings would
// give them (the player cache's own bindings need the whole backend client), and the in-process server on
// loopback UDP. Frames run at the wall clock's pace because the room runs in real time on its own thread,
// unless the match is stepped: then each frame advances the room, the netcode's clock and the engine by one
// fixed step, so the match plays the same however loaded the machine is.

#include <sodium.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/di/Container.h"
#include "foundation/util/CallbackDispatcher.h"
#include "game/core/GameState.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "game/server/ServerContent.h"
#include "game/server/SkyrendRoom.h"
#include "netcode/service/VireoService.h"
#include "netcode/service/VireoServiceInstaller.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"
#include "online/client/ClientLinks.h"
#include "online/client/ClientReplays.h"
#include "online/client/LoopbackService.h"
#include "online/client/RoundEndStats.h"
#include "online/client/SkyrendClientService.h"
#include "online/client/SkyrendServiceInstaller.h"
#include "support/SteppedClock.h"
#include "support/online/LoopbackTestSupport.h"
#include "support/online/RoomWork.h"
#include "support/online/SteppedMatch.h"

namespace skyrend::online::test {

struct LoopbackMatchOptions {
    std::int32_t UserID = 4242;
    // The signed-in user's loadouts: `LoadoutData::Count` kits of weapons 1 and 2, or none at all.
    bool WithLoadouts = true;
    // A short team match against bots on a map with an arena file.
    std::int32_t DurationSeconds = 6;
    // Frames driven by the test, not the wall clock: each Frame is SteppedFrameSeconds of room, network and
    // engine time (the room's loop parked between frames, the frame waiting for the snapshot the room sent),
    // and FrameUntil's limits count simulated seconds.
    bool Stepped = false;
    // A public room (the standard versus playlist) in place of the connect flow's custom one: its match
    // opens on the map vote.
    bool PublicRoom = false;
};

// Sweeps left and right, aiming around and firing, so that the pawn moves, shoots and meets the bots.
class ScriptedInput final : public game::IInputController {
public:
    game::PlayerInputState CurrentInput() const override {
        const float t = engine::Time::UnscaledTime();
        game::PlayerInputState input;
        const bool right = static_cast<int>(t / 1.5f) % 2 == 0;
        input.MoveRight = right;
        input.MoveLeft = !right;
        input.MoveUp = static_cast<int>(t / 0.7f) % 3 == 0;
        input.Fire = true;
        input.Angle = static_cast<float>(static_cast<int>(t * 90.0f) % 360);
        return input;
    }
};

class LoopbackMatch {
public:
    // The room size the netcode service's loopback connect asks for.
    static constexpr std::int32_t LoopbackConnectPlayerCount = 8;

    // One stepped frame.
    static constexpr float SteppedFrameSeconds = 1.0f / 60.0f;

    // The playlist of a public room.
    static constexpr std::int32_t PublicPlaylistID = 3;

    // `engineConfig` makes the match's engine (by default a headless one on the real clock).
    explicit LoopbackMatch(const LoopbackMatchOptions& options = {}, engine::EngineConfig engineConfig = {})
        : Content(options.PublicRoom ? PublicRoomStandIns() : std::map<std::string, std::string>{},
                  options.PublicRoom),
          Engine(std::move(engineConfig)),
          NetworkClock(options.Stepped ? std::make_shared<skyrend::test::SteppedClock>() : nullptr),
          Client(std::make_shared<vireo::GameClient>(false, Content.log, ClientOptions(NetworkClock))),
          PublicRoom(options.PublicRoom) {
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->UserID = options.UserID;
        user->Profile->Alias = "Pilot";
        // The pilot's avatar type gives the pawn its health: without one the pawn never comes alive.
        user->Profile->AvatarID = 1;
        user->Loadouts.emplace();
        for (std::int32_t id = 1; options.WithLoadouts && id <= data::LoadoutData::Count; ++id) {
            auto loadout = std::make_shared<data::LoadoutData>();
            loadout->ID = id;
            loadout->PrimaryID = 1;
            loadout->SecondaryID = 2;
            user->Loadouts->push_back(std::move(loadout));
        }
        PlayerCache->UserData = user;
        Build->LoopbackGameMode = data::LoopbackGameMode::TeamDeathmatch;
        Build->LoopbackMap = data::LoopbackMap(3);  // a map with an arena file
        Build->DynamicSessionParameters =
            nlohmann::json{{"DurationSeconds", options.DurationSeconds}, {"FillBots", 1}};

        // The signals come from the two installers, so the netcode service fires what the client service
        // hears.
        Container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(Content.log));
        auto& object = engine::GameObject::Create("Project");
        object.AddComponent<vireo::VireoServiceInstaller>().InstallBindings(Container);
        object.AddComponent<SkyrendServiceInstaller>().InstallBindings(Container);

        ArenasLoaded = Arenas->LoadArenas(*Content.data, *Content.storage);
        Loopback = std::make_shared<SkyrendLoopbackService>(
            Content.log, Settings, PlayerCache, Content.data, Arenas, Dispatcher, Build,
            Container.Get<vireo::LoopbackServerShutdownSignal>());
        if (PublicRoom)
            Loopback->RoomServicesFactory = [work = Work]() -> std::unique_ptr<game::IRoomServices> {
                return std::make_unique<RoomWorkServices>(work);
            };
        if (options.Stepped) Loopback->RoomClockFactory = _roomClocks.Factory();
        // The client's templates in the server's order, as the netcode bindings' template hook gives them.
        game::ServerContent::RegisterEntityTemplates(Client->EntityTable());
        Netcode = std::make_shared<vireo::VireoService>(
            Client, Content.log, Settings, Container.Get<vireo::VireoServiceSignals>(), nullptr, nullptr,
            Loopback, Build, nullptr, nullptr, NetworkClock);
        Netcode->PlayerCache = PlayerCache;
        Netcode->DataService = Content.data;
        Service = std::make_shared<SkyrendClientService>(ClientServiceSignals::Resolve(Container));
        Service->Logger = Content.log;
        Service->Client = std::make_shared<GameClientLink>(Client);
        Service->VireoService = Netcode;
        Service->VireoSettings = Settings;
        Service->LoopbackService = Loopback;
        Service->PlayerCache = PlayerCache;
        Service->DataService = Content.data;
        Service->Arenas = Arenas;
        Service->RoundStats = std::make_shared<RoundEndStats>();
        // The consumers read it through its interface; the tests that drive it use its own type.
        Container.Bind<ISkyrendClientService>().AsSingle(std::shared_ptr<ISkyrendClientService>(Service));
        Container.Bind<SkyrendClientService>().AsSingle(Service);
        Netcode->Initialize();
        Service->Initialize();
    }
    ~LoopbackMatch() {
        Service->Dispose();
        Netcode->Dispose();
        Loopback->EarlyDispose();
        Container.Dispose();
    }
    LoopbackMatch(const LoopbackMatch&) = delete;
    LoopbackMatch& operator=(const LoopbackMatch&) = delete;

    // Recordings and replays as the client bindings install them, with `persistentDataFolder` as the
    // application's data folder. Before the room is joined: each joined core binds the commands.
    void InstallReplays(const std::filesystem::path& persistentDataFolder) {
        ClientReplays::Links links{[loopback = Loopback] { return loopback->IsRunning(); },
                                   [chat = Container.Get<vireo::SendChatMessageSignal>()](
                                       const std::string& line) { chat->Fire(line); }};
        Service->ReplayStepper = std::make_unique<ClientReplays>(
            *Service, *Client, Netcode, Content.log, [persistentDataFolder] { return persistentDataFolder; },
            std::move(links));
    }

    // One frame: the engine's step by the wall clock's delta (a stepped match: the room's and the netcode's
    // step first), then the netcode service (which pumps the game client and so applies snapshots), the
    // client service (the core's fixed steps) and the dispatcher.
    void Frame() {
        if (NetworkClock) {
            SteppedFrame();
            return;
        }
        Pace();
        const auto now = std::chrono::steady_clock::now();
        Step(std::chrono::duration<float>(now - _last).count());
        _last = now;
    }

    // One frame of `delta` seconds of engine time, at once: for what does not follow the room's clock (a
    // replay's playback runs on the engine's time alone).
    void SimulatedFrame(float delta) {
        Step(delta);
        _last = std::chrono::steady_clock::now();
    }

    // Frames until `done`; false when `limitSeconds` pass first: of wall-clock time, or of simulated time in
    // a stepped match.
    bool FrameUntil(const std::function<bool()>& done, double limitSeconds) {
        const auto start = std::chrono::steady_clock::now();
        for (long frame = 0; !done(); ++frame) {
            const double elapsed =
                NetworkClock
                    ? double(frame) * SteppedFrameSeconds
                    : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed > limitSeconds) return false;
            Frame();
        }
        return true;
    }

    bool InState(game::GameState state) const {
        return Service->GameModeState() == static_cast<std::int32_t>(state);
    }

    game::PawnEntity* LocalPawn() const {
        auto* core = Service->GameInstance();
        auto* player = core != nullptr ? core->LocalPlayer() : nullptr;
        vireo::GameEntity* controlled = player != nullptr ? player->ControlledEntity() : nullptr;
        return controlled != nullptr ? controlled->As<game::PawnEntity>() : nullptr;
    }

    // What the HUD's respawn prompt does for a player: a dead local pawn in play asks for a loadout (at most
    // once a second), which respawns it at once; without that, a human's pawn first spawns only after the
    // mode's respawn time.
    void RespawnWhenDead() {
        game::PawnEntity* pawn = LocalPawn();
        const std::optional<std::int32_t> state = Service->GameModeState();
        const bool playing = state && game::GameStateExtensions::IsGameplay(game::GameState(*state));
        const float now = engine::Time::UnscaledTime();
        if (pawn != nullptr && !pawn->IsAlive() && playing && now - _lastLoadoutRequest >= 1.0f) {
            _lastLoadoutRequest = now;
            Container.Get<vireo::RequestLoadoutSignal>()->Fire(0);
        }
    }

    // The netcode service's loopback connect with a room of another size (or a public room): the loopback
    // room takes its size from the "PlayerCount" criterion like any room, while the connect flow always
    // asks for 8 in a custom room.
    void ConnectToLoopbackRoomOf(std::int32_t playerCount) {
        const vireo::RoomParameters parameters{{"Playlist", PublicRoom ? PublicPlaylistID : 0},
                                               {"GameMode", std::int32_t(Build->LoopbackGameMode)},
                                               {"Map", std::int32_t(Build->LoopbackMap)},
                                               {"PlayerCount", playerCount},
                                               {"AreSpectatorsAllowed", 1},
                                               {"IsPrivate", 0}};
        vireo::connection::NetcodeKey key{};
        randombytes_buf(key.data(), key.size());
        Loopback->Start(vireo::VireoService::LoopbackPlaylistID, parameters, true, false, key);
        sodium_memzero(key.data(), key.size());
        const std::optional<vireo::connection::ConnectTokenBytes> token = Loopback->GetConnectToken(true);
        if (token) Netcode->Connect(std::span<const std::uint8_t>(*token));
    }

    // A public room's next map vote at once, as between two rounds (a public room decides its first vote
    // before its first player is in): the server's mode begins the vote on the room's own thread.
    void BeginServerMapVote() {
        Work->Post([](game::SkyrendRoom& room) {
            game::SkyrendGameCore* core = room.GameInstance();
            if (core != nullptr && core->GameMode() != nullptr) core->GameMode()->BeginMapVote();
        });
    }

    // Connects, joins and starts the match as its host: true once the mode is in progress. A room of
    // another size than the connect flow's is started by hand.
    bool ConnectAndStart(double limitSeconds, std::int32_t playerCount = LoopbackConnectPlayerCount) {
        if (playerCount == LoopbackConnectPlayerCount && !PublicRoom)
            Netcode->ConnectToLoopback();
        else
            ConnectToLoopbackRoomOf(playerCount);
        if (!FrameUntil([&] { return InState(game::GameState::Skirmish); }, limitSeconds)) return false;
        Service->OnCozyBarPressed();
        return FrameUntil([&] { return InState(game::GameState::Progress); }, limitSeconds);
    }

    LoopbackContent Content;
    engine::Engine Engine;
    zarvo::Container Container;
    std::shared_ptr<data::PlayerCache> PlayerCache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<zarvo::CallbackDispatcher> Dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<data::BuildSettings> Build = std::make_shared<data::BuildSettings>();
    std::shared_ptr<vireo::VireoSettings> Settings = std::make_shared<vireo::VireoSettings>();
    std::shared_ptr<ArenaCache> Arenas = std::make_shared<ArenaCache>(Content.log);
    // The game client's and the netcode service's clock in a stepped match; none otherwise (the steady
    // clock).
    std::shared_ptr<skyrend::test::SteppedClock> NetworkClock;
    std::shared_ptr<vireo::GameClient> Client;
    const bool PublicRoom;
    // Work for a public room's own thread.
    std::shared_ptr<RoomWork> Work = std::make_shared<RoomWork>();
    std::shared_ptr<SkyrendLoopbackService> Loopback;
    std::shared_ptr<vireo::VireoService> Netcode;
    std::shared_ptr<SkyrendClientService> Service;
    bool ArenasLoaded = false;
    // The main thread's CPU spent in the wall-clock frames' 4 ms pauses (the pacing a game's frame loop does,
    // not the client's work) and in the thread-clock readings that measure them, for a benchmark that counts
    // the client's CPU.
    double PacingCpuSeconds = 0.0;
    // Runs after every frame (observers of the match).
    std::function<void()> AfterFrame;

private:
    // A public room opens on the training map, which has no arena file of its own.
    static std::map<std::string, std::string> PublicRoomStandIns() { return {{"Training", "Skyline"}}; }

    static vireo::GameClientOptions ClientOptions(std::shared_ptr<vireo::IClock> clock) {
        vireo::GameClientOptions options;
        options.Clock = std::move(clock);
        return options;
    }

    // The room's loop runs one iteration of the frame's time (while there is a room), the netcode's clock
    // follows, and the client takes what the room sent before the frame runs.
    void SteppedFrame() {
        const bool advanced = _roomClocks.Advance(SteppedFrameSeconds);
        NetworkClock->Advance(SteppedFrameSeconds);
        if (advanced) AwaitSentSnapshot(*Client, *Loopback, [this] { Netcode->Tick(); });
        Step(SteppedFrameSeconds);
        // Until the match is up, the connection's exchange runs at the speed of the real network: frames
        // that ran on at once would spend its simulated time-outs before a loaded machine answers.
        if (Service->GameInstance() == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The reading after the pause is taken twice: what lies between the two is one reading's own cost
    // inside a measured span, and the frame's work between the pauses holds that much of the readings around
    // it, so it counts as pacing too.
    void Pace() {
        const double before = ThreadCpuSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        const double after = ThreadCpuSeconds();
        const double again = ThreadCpuSeconds();
        PacingCpuSeconds += (again - before) + (again - after);
    }
    static double ThreadCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    void Step(float delta) {
        Engine.Step(delta);
        Netcode->Tick();
        Service->Tick();
        Dispatcher->Update();
        if (AfterFrame) AfterFrame();
    }

    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
    SteppedRoomClocks _roomClocks;
    float _lastLoadoutRequest = -10.0f;
};

}  // namespace skyrend::online::test
