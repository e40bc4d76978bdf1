#pragma once
// Base of every simulation object of a match. An entity lives in one GameEngine (which owns it through a
// pooled handle), is ticked while enabled and not destroyed, and goes back to the pool of its exact class in
// the removal pass after Destroy; the pool's Reset disables it, marks it destroyed and detaches it, and the
// pool then builds it anew (RenewPooled), so that the next object handed out is as a new one.
//
// Templates and their designer data are read from the entity manifest: "Name" and "GUID" are declared here,
// subclasses add their own fields in Describe.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/Reflection.h"
#include "netcode/entities/ClassCasts.h"
#include "netcode/entities/GameContext.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/IPoolable.h"

namespace vireo {

class GameEngine;
class IDebugDrawer;

class GameEntity : public INetworkedEntity, public IPoolable {
public:
    GameEntity() = default;
    GameEntity(const GameEntity&) = delete;
    GameEntity& operator=(const GameEntity&) = delete;

    std::uint32_t SpawnID() const final { return _spawnID; }
    void SetSpawnID(std::uint32_t spawnID) override { _spawnID = spawnID; }
    const std::string& GUID() const override { return _guid; }
    void SetGUID(std::string guid) override { _guid = std::move(guid); }
    const std::string& Name() const override { return _name; }
    void SetName(std::string name) override { _name = std::move(name); }
    // Copies `name` into the name's own storage (a renewed pooled entity keeps it).
    void AssignName(std::string_view name) { _name.assign(name); }
    // Room for a name of `length` characters.
    void ReserveName(std::size_t length) { _name.reserve(length); }
    NetworkEntityID NetworkID() const final { return _networkID; }
    void SetNetworkID(NetworkEntityID id) override { _networkID = id; }
    SequenceNumber LastReceivedSnapshot() const override { return _lastReceivedSnapshot; }
    void SetLastReceivedSnapshot(SequenceNumber sequence) override { _lastReceivedSnapshot = sequence; }

    bool SilenceDestruction() const override { return false; }
    // Marks the entity destroyed after calling Dispose once; a second call only warns.
    void Destroy() override;
    void OnSpawn() override {}
    void OnDespawn() override {}
    void OnSilentDespawn() override {}
    bool IsRelevantTo(const IServerClient*) const override { return true; }
    std::int32_t GetUpdatePriority(const IServerClient*) const override { return 0; }

    // Called once when registered with an engine.
    virtual void Start() {}
    virtual void PreUpdate(float) {}
    virtual void Update(float) {}
    virtual void DrawDebugOverlay() {}
    // Called once, by Destroy.
    virtual void Dispose() = 0;

    // Disables, marks destroyed and detaches from the engine; called by the pool when the entity returns.
    // Overrides need only release what this life holds in other objects (listeners, registrations):
    // RenewPooled clears every field.
    void Reset() override;

    // Called by the pool of the entity's exact class T after Reset. The entity is destroyed and a new T is
    // built in its place, so that nothing of its last life (a template's tunables, a match's flags) reaches
    // the next, however many fields a class gains; a field-by-field reset always misses the next field. The
    // new object is left marked as Reset leaves a returned one.
    // Only the name's storage is kept (emptied), so the next clone's name copy allocates nothing.
    template <class T>
    static void RenewPooled(T& entity) noexcept {
        static_assert(std::is_base_of_v<GameEntity, T> && std::is_default_constructible_v<T>);
        std::string name = std::move(entity.GameEntity::_name);
        name.clear();
        std::destroy_at(&entity);
        std::construct_at(&entity)->GameEntity::Reset();
        if (entity.GameEntity::_name.empty()) entity.GameEntity::_name.swap(name);
    }

    bool Enabled() const noexcept { return _enabled; }
    void SetEnabled(bool enabled) noexcept { _enabled = enabled; }
    bool IsDestroyed() const noexcept { return _isDestroyed; }
    void SetIsDestroyed(bool destroyed) noexcept { _isDestroyed = destroyed; }

    GameEngine* Engine() const noexcept { return _engine; }
    zarvo::IZarvoLog* Logger() const;
    IDebugDrawer* DebugDrawer() const;
    // The engine's role; Client when not registered. Asked by every update, so kept with the engine pointer.
    GameContext Context() const noexcept { return _context; }

    // The entity as a T (a class or interface it implements), or null. The type of an object never changes,
    // so the answer of each kind is cast once per object and then looked up: the per-tick way to ask an
    // entity's kind. Not from constructors or destructors (the object is not yet, or no longer, its type).
    template <class T>
    T* As() {
        const KindCast cast = &CastTo<std::remove_const_t<T>>;
        // The lookup in line, the first cast of a kind out of line.
        for (const KnownKind& known : _knownKinds) {
            if (known.cast == cast) return static_cast<T*>(known.asKind);
        }
        return static_cast<T*>(CastOnce(cast));
    }
    template <class T>
    const T* As() const {
        return const_cast<GameEntity*>(this)->As<T>();
    }

    static bool IsValid(const GameEntity* entity) noexcept {
        return entity != nullptr && !entity->IsDestroyed();
    }

    // Expires when this incarnation of the object ends (returned to its pool or destroyed), so weak
    // references never reach a reused or freed object.
    std::weak_ptr<const void> LifeToken() const;
    // Tops up the idle storage life tokens are made in to `tokens` tokens (shared by every thread), so as
    // many entities' first references after it allocate nothing. A token's storage goes back when its last
    // reference lets go.
    static void ReserveLifeTokens(std::size_t tokens);
    static std::size_t IdleLifeTokens();

    static void Describe(zarvo::TypeBuilder<GameEntity>& type);

private:
    friend class GameEngine;

    using KindCast = void* (*)(GameEntity&);
    // Cast once per class of object (and thread), then answered from the class's offset.
    template <class T>
    static void* CastTo(GameEntity& entity) {
        thread_local ClassCasts casts;
        return casts.Answer(entity, [](GameEntity& e) -> void* { return dynamic_cast<T*>(&e); });
    }
    // Casts and remembers a kind not asked before.
    void* CastOnce(KindCast cast);

    // The kinds asked so far, with their answers; past the last slot the oldest answer makes room.
    static constexpr std::size_t KindSlots = 12;
    struct KnownKind {
        KindCast cast = nullptr;
        void* asKind = nullptr;
    };
    std::array<KnownKind, KindSlots> _knownKinds{};
    std::uint8_t _nextKindSlot = 0;

    GameEngine* _engine = nullptr;
    // The role of _engine (which never changes), Client without one.
    GameContext _context = GameContext::Client;
    std::uint32_t _spawnID = 0;
    std::string _guid;
    NetworkEntityID _networkID;
    SequenceNumber _lastReceivedSnapshot;
    std::string _name;
    bool _enabled = false;
    bool _isDestroyed = false;
    mutable std::shared_ptr<const char> _lifeToken;
};

}  // namespace vireo
