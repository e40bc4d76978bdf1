/*
 * Keeps one owning list of entities in registration order and, for each kind asked for, a side
 * list of the same entities already cast to it. Adopt adds an entity to both sorts of list and the
 * last pass of Tick removes it from both, so the side lists need no rebuilding. Kind makes a side
 * list on first ask; Rewind and Restore walk the one for rewindable entities and work as a pair.
 * Text commands run in the engine's role, and the standard exceptions they raise end as log
 * warnings.
 */
#include "netcode/entities/GameEngine.h"

#include <algorithm>
#include <iterator>

#include "netcode/commands/IDebugDrawer.h"
#include "netcode/entities/IRewindableEntity.h"

namespace vireo {

namespace {
constexpr const char* NotAGameEntityText =
    "Attempted to register non-GameEntity-derived type with game engine";
}  // namespace

GameEngine::GameEngine(zarvo::IZarvoLog& logger, IDebugDrawer* debugDrawer, GameContext context,
                       vireo::EntityTable& entityTable)
    : _entities(EntityRoom),
      _logger(logger),
      _debugDrawer(debugDrawer),
      _entityTable(entityTable),
      _contextType(context) {}

GameEngine::GameEngine(zarvo::IZarvoLog& logger, IDebugDrawer* debugDrawer, IGameClient& client,
                       vireo::EntityTable& entityTable)
    : GameEngine(logger, debugDrawer, GameContext::Client, entityTable) {
    // Assigned in the body because a delegating constructor may initialise no members itself. The
    // server's context stays null.
    _clientContext = &client;
}

GameEngine::GameEngine(zarvo::IZarvoLog& logger, IDebugDrawer* debugDrawer, IServerRoom& room,
                       vireo::EntityTable& entityTable)
    : GameEngine(logger, debugDrawer, GameContext::Server, entityTable) {
    _serverContext = &room;
}

void GameEngine::Tick(float dt) {
    std::vector<Pooled<GameEntity>>& entities = _entities.InternalList();
    // Entities registered during this tick are appended and wait for the next one. Index every access:
    // registration may reallocate the list (the entities themselves never move).
    const std::size_t count = entities.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameEntity& entity = *entities[i];
        if (entity.Enabled() && !entity.IsDestroyed()) entity.PreUpdate(dt);
    }
    // The flags are read afresh: an entity destroyed or disabled during the first pass gets no
    // Update, and one enabled there gets Update without a PreUpdate.
    for (std::size_t i = 0; i < count; ++i) {
        GameEntity& entity = *entities[i];
        if (entity.Enabled() && !entity.IsDestroyed()) entity.Update(dt);
    }
    // The size is read again, so an entity both registered and destroyed during this tick leaves
    // now without having been updated. Going down keeps the indices still to visit valid: with
    // entities 1 and 3 of four destroyed, 3 goes first, then 1, and the shift of 2 into place 1
    // concerns an entity already checked.
    for (std::size_t i = entities.size(); i-- > 0;) {
        if (!entities[i]->IsDestroyed()) continue;
        // Out of its kinds first: the erase hands the object back to its pool. A kind lists exactly the
        // entities its cast answers, so only those lists are searched.
        GameEntity& gone = *entities[i];
        for (KindList& kind : _kinds) {
            if (kind.cast(gone) == nullptr) continue;
            const auto listed = std::find_if(kind.entries.rbegin(), kind.entries.rend(),
                                             [&](const KindEntry& e) { return e.entity == &gone; });
            // base() of a reverse iterator points one past its element, hence the step before it:
            // for an entry at index 3, base() gives 4, and after std::next it gives 3.
            if (listed != kind.entries.rend()) kind.entries.erase(std::next(listed).base());
        }
        entities.erase(entities.begin() + std::ptrdiff_t(i));  // back to its pool
    }
    // Advanced last, so both update passes see the time at which the tick began.
    NetworkTime += dt;
}

GameEntity& GameEngine::Register(Pooled<INetworkedEntity> entity, bool enable) {
    Pooled<GameEntity> gameEntity = PooledCast<GameEntity>(std::move(entity));
    if (!gameEntity) ThrowError(ErrorKind::InvalidOperation, NotAGameEntityText);
    return Register(std::move(gameEntity), enable);
}

GameEntity& GameEngine::Register(Pooled<GameEntity> entity, bool enable) {
    // Checked before the handle is dereferenced, as Adopt takes a non-empty one for granted.
    if (!entity) ThrowError(ErrorKind::InvalidOperation, NotAGameEntityText);
    GameEntity& registered = *entity;
    Adopt(std::move(entity), enable);
    return registered;
}

// The reference outlives the move of the handle because only ownership changes hands, not the
// object's address. Engine, role and flags are set before Start, which may use them or register
// further entities; Start therefore stays last.
void GameEngine::Adopt(Pooled<GameEntity> entity, bool enable) {
    GameEntity& adopted = *entity;
    adopted.SetIsDestroyed(false);
    adopted.SetEnabled(enable);
    adopted._engine = this;
    adopted._context = _contextType;
    _entities.Add(std::move(entity));
    // Listed in its kinds before Start, which may already ask for them.
    for (KindList& kind : _kinds) {
        if (void* asKind = kind.cast(adopted)) kind.entries.push_back({&adopted, asKind});
    }
    adopted.Start();
}

// The cast function's address is the key, so one kind asked for twice finds the same list. The
// first ask walks the entities in engine order and Adopt appends later ones, which keeps each list
// in that order.
const GameEngine::KindList& GameEngine::Kind(KindCast cast) const {
    for (const KindList& kind : _kinds) {
        if (kind.cast == cast) return kind;
    }
    KindList made{cast, {}};
    made.entries.reserve(std::max(EntityRoom, _entities.Count()));
    for (const Pooled<GameEntity>& entity : _entities) {
        if (void* asKind = cast(*entity)) made.entries.push_back({entity.get(), asKind});
    }
    _kinds.push_back(std::move(made));
    return _kinds.back();
}

// A linear scan that still finds a destroyed entity until the removal pass of Tick takes it out.
GameEntity* GameEngine::FindByID(NetworkEntityID networkID) const {
    for (const Pooled<GameEntity>& entity : _entities) {
        if (entity->NetworkID() == networkID) return entity.get();
    }
    return nullptr;
}

CommandContext GameEngine::Role() const noexcept {
    return _contextType == GameContext::Server ? CommandContext::Server : CommandContext::Client;
}

void GameEngine::ExecuteCommand(const std::string& commandName, const std::vector<std::string>& args) {
    try {
        _cmdEngine.Execute(commandName, args, Role());
    } catch (const std::exception& e) {
        _logger.LogWarning("Failed to execute command {0}: {1}", commandName, std::string(e.what()));
    }
}

void GameEngine::ExecuteCommand(std::string_view commandLine) {
    try {
        _cmdEngine.Execute(commandLine, Role());
    } catch (const std::exception& e) {
        _logger.LogWarning("Failed to execute command {0}: {1}", std::string(commandLine),
                           std::string(e.what()));
    }
}

void GameEngine::Rewind(double toTime) {
    for (const KindEntry& entry : Kind(&CastToKind<IRewindableEntity>).entries) {
        // asKind was stored from an IRewindableEntity pointer, so it must be cast back to exactly
        // that type. The entity pointer beside it may hold a different address within the same
        // object.
        auto* rewindable = static_cast<IRewindableEntity*>(entry.asKind);
        if (!rewindable->Rewind(toTime)) {
            // No frame old enough: hit tests must ignore it while rewound.
            rewindable->SetWasDisabled(true);
            entry.entity->SetEnabled(false);
        }
    }
}

void GameEngine::Restore() {
    for (const KindEntry& entry : Kind(&CastToKind<IRewindableEntity>).entries) {
        auto* rewindable = static_cast<IRewindableEntity*>(entry.asKind);
        // The mark must be read before it is cleared below. An entity without it keeps its enabled
        // state, but is restored all the same.
        if (rewindable->WasDisabled()) entry.entity->SetEnabled(true);
        rewindable->Restore();
        rewindable->SetWasDisabled(false);
    }
}

void GameEngine::DrawDebugOverlay() {
    if (_debugDrawer == nullptr) return;
    for (const Pooled<GameEntity>& entity : _entities) {
        if (!entity) continue;
        _debugDrawer->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        entity->DrawDebugOverlay();
    }
}

}  // namespace vireo
