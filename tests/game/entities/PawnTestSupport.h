/*
 * Builds a ready-to-play core for tests: PawnWorld fills the static data, has MakeArena produce
 * map 1, registers entity templates, and then creates a server core over a fake room or a client
 * core over RecordingClient. Both paths end with the map loaded and the session's numbers set.
 * From there a test calls AddHuman or AddBot to get a player and hands that player to MakePawn.
 * Entities are instantiated by template name, so a template has to be in the shared table before
 * its name is used.
 */
#pragma once
// A match around real pawns for the pawn tests: a server or a client core over a real arena (a floor with a
// ramp, a jump pad, a force volume and two portals), the test static data and a mode, with helpers that
// make players and live pawns.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/arena/Arena.h"
#include "game/arena/ArenaTestSupport.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/KillHeightAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/VolumeAnchor.h"
#include "game/core/CoreTestSupport.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game::test {

// Where MakeArena puts its anchors. With the defaults the volume has neither damage nor force, and
// there are no spawn points and no kill height, so a test switches on just what it needs.
struct ArenaLayout {
    Vector2D Jumper{40.0f, 0.6f};
    Vector2D Volume{-40.0f, 3.0f};
    std::int32_t VolumeDamage = 0;
    float VolumeForce = 0.0f;
    Vector2D PortalA{20.0f, 1.5f};
    Vector2D PortalB{-20.0f, 6.0f};
    std::vector<Vector2D> Spawns;
    std::optional<float> KillHeight;  // the y of a kill-height anchor, when the arena has one
};

// A floor whose top is y = 0 over x -100..100, a 40 degree ramp rising from x 60, and the anchors of
// `layout`.
inline std::shared_ptr<Arena> MakeArena(zarvo::IZarvoLog& log, const ArenaLayout& layout = {}) {
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-120, -20}, {120, 60});
    // The ramp is a solid triangle that climbs 16.78 over a run of 20, and atan(16.78 / 20) is
    // about 40 degrees.
    info.StaticCollision.push_back(
        EdgeSet({Box(-100, -5, 100, 0), Polygon({{60, 0}, {80, 0}, {80, 16.78f}})}));
    auto jumper = std::make_unique<JumperAnchor>();
    jumper->Position = layout.Jumper;
    jumper->JumperID = 7;
    jumper->Force = 25.0f;
    info.Anchors.push_back(std::move(jumper));
    auto volume = std::make_unique<VolumeAnchor>();
    volume->Position = layout.Volume;
    volume->Extents = {3.0f, 3.0f};
    volume->Damage = layout.VolumeDamage;
    volume->Force = layout.VolumeForce;
    info.Anchors.push_back(std::move(volume));
    // The two portals name each other as destination: 1 leads to 2 and 2 leads to 1.
    for (const auto& [position, id, destination] :
         {std::tuple{layout.PortalA, 1, 2}, std::tuple{layout.PortalB, 2, 1}}) {
        auto portal = std::make_unique<PortalAnchor>();
        portal->Position = position;
        portal->PortalID = id;
        portal->DestinationPortalID = destination;
        portal->Extents = {0.5f, 1.5f};
        portal->Force = 12.0f;
        portal->Angle = -90.0f;  // leave to the right
        info.Anchors.push_back(std::move(portal));
    }
    for (const Vector2D& at : layout.Spawns) {
        auto spawn = std::make_unique<PlayerSpawnAnchor>();
        spawn->Position = at;
        info.Anchors.push_back(std::move(spawn));
    }
    if (layout.KillHeight) {
        auto killHeight = std::make_unique<KillHeightAnchor>();
        killHeight->Position = {0.0f, *layout.KillHeight};
        info.Anchors.push_back(std::move(killHeight));
    }
    auto arena = std::make_shared<Arena>(log);
    // The scene passes through its byte form, so the arena reads the anchors back from data and
    // the objects built above can go when this function returns.
    arena->LoadSceneInfo(info.ToBytes());
    arena->PrepareArena();
    return arena;
}

// A game client that keeps the core's message listeners so a test can deliver server messages.
class RecordingClient final : public IMatchClient {
public:
    // Message type to handlers by listener id. Ids grow with registration, so the ordered inner
    // map makes Deliver call handlers in the order they were added.
    std::map<std::uint16_t, std::map<ListenerID, MessageHandler>> Listeners;
    std::vector<std::pair<std::uint16_t, ListenerID>> Removed;
    std::vector<SentMessage> Sent;

    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t type) override {
        // EndMessage is not told the type, so it is kept here in between. One field means one open
        // message at a time: a second BeginMessage would relabel the first.
        _pendingType = type;
        return vireo::DataWriter::Get();
    }
    void EndMessage(vireo::Pooled<vireo::DataWriter> writer, vireo::QoSChannel channel) override {
        // Flushed before the bytes are copied, so that nothing the writer still holds back is
        // missing from the record.
        writer->Flush();
        const auto bytes = writer->Buffer().Bytes();
        Sent.push_back({_pendingType, channel, nullptr, {bytes.begin(), bytes.end()}});
    }
    ListenerID AddMessageListener(std::uint16_t type, MessageHandler handler) override {
        Listeners[type][++_nextListener] = std::move(handler);
        return _nextListener;
    }
    void RemoveMessageListener(std::uint16_t type, ListenerID listener) override {
        Removed.emplace_back(type, listener);
        Listeners[type].erase(listener);
    }
    float RTT() const override { return 0.0f; }

    void Deliver(std::uint16_t type, const std::vector<std::uint8_t>& body) {
        for (auto& [id, handler] : Listeners[type]) {
            // A reader is used up as it is read, so a fresh one per handler lets each start at the
            // first byte. A type without listeners calls nothing.
            vireo::Pooled<vireo::DataReader> reader =
                vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
            handler(*reader);
        }
    }

private:
    ListenerID _nextListener = 0;
    std::uint16_t _pendingType = 0;
};

// Members are destroyed in reverse order of declaration, so Core goes before the table, log, room,
// client and static data that it was built over. Room and Client both exist in either kind of
// world; the core uses the one its constructor was given.
struct PawnWorld {
    std::shared_ptr<TestStaticData> Data = std::make_shared<TestStaticData>();
    std::shared_ptr<ArenaCache> Arenas = std::make_shared<ArenaCache>();
    FakeRoom Room;
    RecordingClient Client;
    RecordingLog Log;
    vireo::EntityTable Table;
    PlayerEntity* PlayerTemplate = nullptr;
    TestBot* BotTemplate = nullptr;
    PawnEntity* PawnTemplate = nullptr;
    TestClients Clients;
    std::unique_ptr<SkyrendGameCore> Core;
    RoomParameters Parameters{.IsCustom = false,
                              .IsPrivate = false,
                              .AllowSpectatorsPastSkirmish = false,
                              .Tickrate = 30,
                              .Timestep = 1.0f / 30.0f,
                              .CustomHostUserID = 0};
    static constexpr float Dt = 1.0f / 30.0f;

    // `combat`: the core's makers of weapon contexts and airstrikes (none: pawns fire nothing).
    // `drawer`, when given, is the core's debug drawer and must outlive the world.
    explicit PawnWorld(bool server, const ArenaLayout& layout = {}, CombatFactories combat = {},
                       vireo::IDebugDrawer* drawer = nullptr) {
        auto config = std::make_shared<data::RoomConfig>();
        config->ID = 0;
        Data->Add(&data::StaticData::Configs, config);
        Data->AddGameMode(1, "TestMode", "FFA", 5);
        auto map = std::make_shared<data::Map>();
        // The id ties three places together: this record, the arena cache entry [1] below, and
        // LoadMap(1).
        map->ID = 1;
        map->Asset = "Arena";
        Data->Add(&data::StaticData::Maps, map);
        auto pilotType = std::make_shared<data::AvatarType>();
        pilotType->ID = 1;
        pilotType->Health = 100;
        pilotType->Shield = 50;
        pilotType->Fuel = 100;
        pilotType->Speed = 10.0f;
        Data->Add(&data::StaticData::AvatarTypes, pilotType);
        auto pilot = std::make_shared<data::Avatar>();
        pilot->ID = 5;
        pilot->AvatarTypeID = 1;
        Data->Add(&data::StaticData::Avatars, pilot);
        (*Arenas)[1] = MakeArena(Log, layout);

        AddTemplate<SessionEntity>("SessionEntity");
        PawnTemplate = AddTemplate<PawnEntity>("Pawn");
        PlayerTemplate = AddTemplate<PlayerEntity>("Player");
        BotTemplate = AddTemplate<TestBot>("Bot");
        AddTemplate<TestMode>("TestMode");
        // The server side is initialised with a playlist and puts its mode straight into Progress.
        // The client side spawns no mode here and instantiates the session itself. Either way
        // Core->Session has to exist by the time it is dereferenced below.
        if (server) {
            Core =
                std::make_unique<SkyrendGameCore>(Data, Arenas, &Room, Log, drawer, Table, std::move(combat));
            Core->Init(Data, Parameters, ServerMatch::MakePlaylist(), {}, std::nullopt);
            Core->SpawnGameMode(Data->Mode(1));
            Core->GameMode()->SetState(GameState::Progress);
        } else {
            Core = std::make_unique<SkyrendGameCore>(Data, Arenas, &Client, nullptr, Log, drawer, Table,
                                                     std::move(combat));
            Core->Instantiate<SessionEntity>("SessionEntity");
        }
        Core->LoadMap(1);
        SessionEntity& s = *Core->Session;
        s.RunForce = 60.0f;
        s.RunMaxMultiplier = 1.0f;
        s.FlyForce = 30.0f;
        s.FlyMaxMultiplier = 1.0f;
        s.JumpForce = 12.0f;
        s.DodgeForce = 20.0f;
        s.DodgeInterval = 1.0f;
        s.JetForce = 20.0f;
        s.JetMaxSpeed = 10.0f;
        s.FuelRegenDelay = 1.0f;
        s.FuelRegenAmount = 30.0f;
        s.FuelUseAmount = 40.0f;
        s.PlayerForceScale = 1.0f;
        s.Gravity = 20.0f;
        s.PlayerRadius = 0.5f;
        s.HealthRegenDelay = 5.0f;
        s.HealthRegenAmount = 10.0f;
        s.SpawnInvincibility = 0.0f;
        s.XPBase = 100.0f;
    }

    template <class T>
    T* AddTemplate(const std::string& name) {
        vireo::Pooled<T> entity = vireo::ObjectPool<T>::Get();
        entity->SetName(name);
        // Read before the move, as ownership passes to the table; the pointer is good for as long
        // as the table keeps the template.
        T* raw = entity.get();
        Table.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity)));
        return raw;
    }

    // Passes 100 plus the client index, so client 1 gives 101; use different indices for the
    // humans of one world. On a client core the player is created but not spawned.
    PlayerEntity& AddHuman(const std::string& name, GameTeam team, std::size_t client) {
        PlayerEntity& player =
            Core->CreatePlayer(PlayerTemplate, name, 5, 1, 100 + int(client), team, Clients.Handle(client));
        if (Core->IsServer()) Core->Spawn(player);
        return player;
    }

    TestBot& AddBot(const std::string& name, GameTeam team) {
        TestBot& bot = Core->CreatePlayer(BotTemplate, name, 5, 1, 0, team, nullptr);
        // Set before Spawn, so the bot enters the match with its data in place.
        bot.Source = std::make_shared<data::BotData>();
        if (Core->IsServer()) Core->Spawn(bot);
        return bot;
    }

    // A live, full-fuel pawn of `owner` standing (or hanging) at `position`.
    PawnEntity& MakePawn(PlayerEntity& owner, Vector2D position) {
        // The owner is set first and takes control last, once the pawn is placed with 100 health
        // and 100 fuel. The pawn is not passed to Core->Spawn.
        PawnEntity& pawn = Core->Instantiate<PawnEntity>("Pawn");
        pawn.SetOwner(&owner);
        pawn.PlaceAt(position, 0.0f);
        pawn.SetHealth(100.0f);
        pawn.SetFuel(100.0f);
        pawn.StepDown();
        owner.Control(&pawn);
        return pawn;
    }
};

}  // namespace skyrend::game::test
