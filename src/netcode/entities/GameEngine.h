#pragma once
// Holds the networked entities of one match in one role and drives them through a fixed three-pass tick:
// pre-update and update over the entities registered when the tick began (entities registered meanwhile wait
// for the next tick; destroyed or disabled ones are skipped), then a removal pass from the last entity down
// that releases every destroyed entity to its pool, then NetworkTime += dt. It also rewinds rewindable
// entities for lag-compensated hit tests, and carries the match's text commands, run in the engine's role
// (a server engine runs Server commands, a client engine Client ones). Used by one thread only (a room's
// work thread, or the client's main thread).

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/commands/CommandEngine.h"
#include "netcode/entities/GameContext.h"
#include "netcode/entities/GameEntity.h"
#include "netcode/entities/GameEntityOf.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/ExposableList.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class EntityTable;
class IDebugDrawer;
class IGameClient;
class IServerRoom;

class GameEngine {
public:
    // The logger and the entity table must outlive the engine; the debug drawer may be null.
    GameEngine(zarvo::IZarvoLog& logger, IDebugDrawer* debugDrawer, GameContext context,
               vireo::EntityTable& entityTable);
    // Client role: `entityTable` is the client's table.
    GameEngine(zarvo::IZarvoLog& logger, IDebugDrawer* debugDrawer, IGameClient& client,
               vireo::EntityTable& entityTable);
    // Server role: `entityTable` is the table of the room's server.
    GameEngine(zarvo::IZarvoLog& logger, IDebugDrawer* debugDrawer, IServerRoom& room,
               vireo::EntityTable& entityTable);
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // The registered entities the engine's list and each kind's list have room for from the start (a busy
    // match's pilots, their shots and the world's objects); past it they grow.
    static constexpr std::size_t EntityRoom = 512;

    void Tick(float dt);

    // Takes the entity over (only GameEntity objects are accepted), enables it as asked and calls Start.
    GameEntity& Register(Pooled<INetworkedEntity> entity, bool enable);
    GameEntity& Register(Pooled<GameEntity> entity, bool enable);

    // A registered clone of `source` with its name, GUID and spawn id; its network id stays 0.
    template <class T>
    T& Instantiate(const T& source, bool enable) {
        Pooled<T> clone = PooledCast<T>(source.Clone());
        if (!clone) ThrowError(ErrorKind::InvalidCast, InvalidCastText);
        clone->SetName(source.Name());
        clone->SetGUID(source.GUID());
        clone->SetSpawnID(source.SpawnID());
        T& entity = *clone;
        Adopt(std::move(clone), enable);
        return entity;
    }
    template <class T>
    T& Instantiate(const INetworkedEntity& source, bool enable) {
        const T* typed = dynamic_cast<const T*>(&source);
        if (typed == nullptr) ThrowError(ErrorKind::InvalidCast, InvalidCastText);
        return Instantiate<T>(*typed, enable);
    }

    // First registered entity with that id in registration order, or null.
    GameEntity* FindByID(NetworkEntityID networkID) const;
    template <class T>
    T* FindByID(NetworkEntityID networkID) const {
        GameEntity* found = FindByID(networkID);
        if (found == nullptr) return nullptr;
        T* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) ThrowError(ErrorKind::InvalidCast, InvalidCastText);
        return typed;
    }
    static bool IsEntityDestroyed(const GameEntity* entity) noexcept { return !GameEntity::IsValid(entity); }

    // Rewinds every rewindable entity; one without a frame old enough is disabled until Restore.
    void Rewind(double toTime);
    void Restore();

    // With a debug drawer: every entity's overlay in list order, each starting from white so that no
    // entity inherits the colour the previous one left set. Without one: nothing.
    void DrawDebugOverlay();

    // Binds the command methods described for T to `context`, which must outlive the engine. A name bound
    // already raises the invalid-operation NetcodeError of CommandEngine::BindAll.
    template <class T>
    void BindCommands(T& context) {
        _cmdEngine.BindAll(context);
    }
    // Runs a command in this engine's role. Every failure (unknown conversions, a wrong argument count, an
    // error raised by the command itself, an over-long token) is logged as a warning, never raised.
    void ExecuteCommand(const std::string& commandName, const std::vector<std::string>& args);
    // The same with a whole command line ("/name arg ...").
    void ExecuteCommand(std::string_view commandLine);
    bool IsCommandString(std::string_view commandName) const {
        return _cmdEngine.IsCommandString(commandName);
    }

    std::span<const Pooled<GameEntity>> Entities() const noexcept { return _entities.ReadOnlyList(); }
    // Appends the registered entities that are a T and each of Also, in engine order (destroyed ones stay
    // until the removal pass, as in Entities). Each kind keeps its own list, made by one cast over the
    // entities when it is first asked for and kept by registration and the removal pass, so that asking
    // costs no cast.
    template <class T, class... Also>
    void AppendOfKind(std::vector<T*>& out) const {
        for (const KindEntry& entry : Kind(&CastToKind<T, Also...>).entries)
            out.push_back(static_cast<T*>(entry.asKind));
    }
    zarvo::IZarvoLog& Logger() const noexcept { return _logger; }
    IDebugDrawer* DebugDrawer() const noexcept { return _debugDrawer; }
    vireo::EntityTable& EntityTable() const noexcept { return _entityTable; }
    GameContext ContextType() const noexcept { return _contextType; }
    IGameClient* ClientContext() const noexcept { return _clientContext; }
    IServerRoom* ServerContext() const noexcept { return _serverContext; }

    double NetworkTime = 0.0;

private:
    // One registered entity of a kind: the entity and the same object as the kind.
    struct KindEntry {
        GameEntity* entity;
        void* asKind;
    };
    using KindCast = void* (*)(GameEntity&);
    struct KindList {
        KindCast cast;  // also the kind's key: one function per kind
        std::vector<KindEntry> entries;
    };
    // The entity as a T when it is a T and each of Also, else null: cast once per class of object (and
    // thread), then answered from the class's offset.
    template <class T, class... Also>
    static void* CastToKind(GameEntity& entity) {
        thread_local ClassCasts casts;
        return casts.Answer(entity, [](GameEntity& e) -> void* {
            T* typed = dynamic_cast<T*>(&e);
            if (typed == nullptr || ((dynamic_cast<Also*>(&e) == nullptr) || ...)) return nullptr;
            return const_cast<void*>(static_cast<const void*>(typed));
        });
    }
    const KindList& Kind(KindCast cast) const;

    void Adopt(Pooled<GameEntity> entity, bool enable);
    CommandContext Role() const noexcept;

    ExposableList<Pooled<GameEntity>> _entities;
    // Made on first ask, hence mutable (one thread only); a deque, so a kind made while another is walked
    // leaves that one in place.
    mutable std::deque<KindList> _kinds;
    CommandEngine _cmdEngine;
    zarvo::IZarvoLog& _logger;
    IDebugDrawer* _debugDrawer;
    vireo::EntityTable& _entityTable;
    GameContext _contextType;
    IGameClient* _clientContext = nullptr;
    IServerRoom* _serverContext = nullptr;
};

}  // namespace vireo
