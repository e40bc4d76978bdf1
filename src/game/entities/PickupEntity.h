/*
 * Splits a pickup into PickupLogic, whose static functions work on passed-in values, and the
 * template PickupEntity, which holds the state and calls them. Update moves an awake pickup, while
 * OnServerUpdate checks expiry first and then looks for a collector. Both endings, OnPickedUp and
 * OnPickupDespawn, announce first and then go through RemoveFromMatch, after which the pickup must
 * not be used. OnStart and Reset both clear the placement, so an anchor, a drop or a linked entity
 * has to be set after the start.
 */
#pragma once
// Base of every item lying in the arena (health, perk charge, upgrades, fuel cells...). A pickup may fall
// and bounce off the static arena while awake, and goes to sleep after half a second without motion. Only
// the server collects: every tick the first living pawn of the core's pawn list that overlaps it (within the
// session's PickUpSize) and may take it collects it; the other overlapping pawns are listed as hovering.
// Collection broadcasts message 22, expiry at the despawn time message 45; both despawn and destroy the
// pickup. Clients only mark whether the local pawn overlaps it. Each kind T lives in its own pool.

#include <cstdint>
#include <vector>

#include "game/core/SkyrendGameCore.h"
#include "game/core/Vector2D.h"
#include "game/entities/ILogicalEntity.h"
#include "game/entities/IPickup.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/ItemDataEntity.h"
#include "game/entities/PropEntity.h"
#include "game/netstate/PickupEntityNetState.h"
#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

// The parts of a pickup that do not depend on its kind.
struct PickupLogic {
    // Added to the pickup size for the arena sweep only; overlap tests with pawns use the plain
    // size.
    static constexpr float CollisionPadding = 0.5f;
    // Share of the speed kept after a bounce: an impact at 8 leaves at 2.
    static constexpr float CollisionBounce = 0.25f;
    static constexpr float SleepDelay = 0.5f;
    static constexpr float SurfaceOffset = 0.01f;

    // A working copy of the moving state. Update fills it, lets Step change it and writes all four
    // values back.
    struct Motion {
        Vector2D Position;
        Vector2D Velocity;
        float SleepTimer = 0.0f;
        bool Sleeping = false;
    };

    static float PickUpSize(const SkyrendGameCore& core);
    // One step of falling and bouncing off the static arena.
    static void Step(SkyrendGameCore& core, Motion& motion, std::int32_t collisionMask, float dt);
    // A living pawn overlapping the circle; false for dead or untestable ones.
    static bool Touches(IPlayableEntity& pawn, const Vector2D& centre, float radius);
    // Clients use this for marking only; it collects nothing.
    static bool TouchesLocalPlayer(const SkyrendGameCore& core, const Vector2D& centre, float radius);
    // Message 22 to every client, reliably.
    static void AnnouncePickedUp(SkyrendGameCore& core, IPlayableEntity& collector, SpawnItemType type,
                                 const Vector2D& position, float duration, const ItemSpawnAnchor* anchor);
    // Message 45 to every client, reliably.
    static void AnnounceDespawned(SkyrendGameCore& core, SpawnItemType type, const Vector2D& position);
    static ItemDataEntity* FindItemData(SkyrendGameCore& core, std::uint32_t networkID);

    template <class M>
    static void Send(IPlayableEntity& entity, const M& message) {
        // An entity that takes no messages is skipped silently.
        if (auto* logical = dynamic_cast<ILogicalEntity*>(&entity)) logical->SendMessage(message);
    }
};

template <class T>
class PickupEntity : public PropEntity<T, PickupEntityNetState>, public IPickup {
    using Base = PropEntity<T, PickupEntityNetState>;

public:
    static constexpr float CollisionPadding = PickupLogic::CollisionPadding;
    static constexpr float CollisionBounce = PickupLogic::CollisionBounce;

    // -1 has all bits set, so by default the mask excludes nothing from the sweep.
    std::int32_t CollisionMask = -1;
    // Seconds of a timed power-up's effect; 0 for others.
    float Duration = 0.0f;
    float TotalAggro = 0.0f;
    bool IsIntersectingLocalPlayer = false;

    vireo::GameEntity* PickupGameEntity() override { return this; }
    Vector2D Position() const override { return Base::Position(); }
    void PlaceAt(const Vector2D& position) override { this->SetPosition(position); }
    // The pointer is not owned. The anchor must outlive its use here, because its respawn time is
    // read when the pickup is collected.
    void SetSourceAnchor(const ItemSpawnAnchor* anchor) override { _spawnAnchor = anchor; }
    const ItemSpawnAnchor* SourceAnchor() const noexcept { return _spawnAnchor; }
    void SetWasDropped(bool dropped) override { _wasDropped = dropped; }
    bool WasDropped() const noexcept override { return _wasDropped; }
    // Wakes the pickup and restarts its sleep timer, so the given velocity takes effect at the
    // next Update. A despawnTime of zero or less means that it never expires. The dropped flag is
    // separate and is set through SetWasDropped.
    void Drop(const Vector2D& velocity, double despawnTime, float duration, std::int32_t visualID) override {
        _velocity = velocity;
        _isSleeping = false;
        _sleepTimer = 0.0f;
        _despawnTime = despawnTime;
        Duration = duration;
        this->VisualID = visualID;
    }

    SpawnItemType PickupType() const override { return _pickupType; }
    const std::vector<IPlayableEntity*>& HoveringEntities() const override { return _hovering; }
    bool Sleeping() const noexcept { return _isSleeping; }
    void SetSleeping(bool sleeping) noexcept { _isSleeping = sleeping; }
    Vector2D Velocity() const noexcept { return _velocity; }
    // Does not wake the pickup: while it sleeps, Update returns early and the velocity has no
    // effect.
    void SetVelocity(const Vector2D& velocity) noexcept { _velocity = velocity; }
    double DespawnTime() const noexcept { return _despawnTime; }
    void SetDespawnTime(double time) noexcept { _despawnTime = time; }
    ItemDataEntity* LinkedEntity() const { return _linkedEntity.Get(); }
    // Link a spawned item-data entity: the reference keeps the network id it has now.
    void SetLinkedEntity(ItemDataEntity* entity) {
        _linkedEntity = vireo::GameEntityReference<ItemDataEntity>(entity);
    }

    // A kind that returns false is never collected by OnServerUpdate; every living pawn that
    // overlaps it is listed as hovering instead.
    virtual bool AutoPickup() const { return true; }
    // Kinds with a further condition should combine it with this test, as PerkChargePickup does,
    // or pawns that may not collect would get through.
    bool CanPickUp(IPlayableEntity& entity) override { return entity.CanCollectPickups(); }

    void OnPickedUp(IPlayableEntity& entity) override {
        SkyrendGameCore* core = this->GameInstance();
        // The destroyed check keeps a pickup from being announced and removed twice.
        if (core == nullptr || this->IsDestroyed()) return;
        PickupLogic::AnnouncePickedUp(*core, entity, _pickupType, Position(), Duration, _spawnAnchor);
        RemoveFromMatch(*core);
    }

    virtual void OnPickupDespawn() {
        SkyrendGameCore* core = this->GameInstance();
        if (core == nullptr || this->IsDestroyed()) return;
        PickupLogic::AnnounceDespawned(*core, _pickupType, Position());
        RemoveFromMatch(*core);
    }

    std::int32_t GetUpdatePriority(const vireo::IServerClient*) const override { return -1; }

    void Update(float dt) override {
        Base::Update(dt);
        SkyrendGameCore* core = this->GameInstance();
        // Sleeping pickups skip the arena sweep altogether.
        if (core == nullptr || this->IsDestroyed() || _isSleeping) return;
        PickupLogic::Motion motion{Position(), _velocity, _sleepTimer, _isSleeping};
        PickupLogic::Step(*core, motion, CollisionMask, dt);
        this->SetPosition(motion.Position);
        _velocity = motion.Velocity;
        _sleepTimer = motion.SleepTimer;
        _isSleeping = motion.Sleeping;
    }

    // Returns the pickup to its initial values, so that nothing from one use carries over to the
    // next.
    void Reset() override {
        Duration = 0.0f;
        CollisionMask = -1;
        TotalAggro = 0.0f;
        IsIntersectingLocalPlayer = false;
        ResetPlacement();
        Base::Reset();
    }

protected:
    explicit PickupEntity(SpawnItemType type) : _pickupType(type) {}

    vireo::Pooled<T> CloneEntity() const override {
        // Only the effect's duration and the collision mask are added to what the base copies.
        // Velocity, expiry, anchor and linked entity are not copied here.
        vireo::Pooled<T> clone = Base::CloneEntity();
        clone->Duration = Duration;
        clone->CollisionMask = CollisionMask;
        return clone;
    }

    vireo::Pooled<PickupEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                       bool isInitialState) override {
        vireo::Pooled<PickupEntityNetState> state = Base::GetEntityState(client, isInitialState);
        const ItemDataEntity* linked = LinkedEntity();
        // 0 stands for no linked entity, and SetEntityState compares with the same convention.
        state->LinkedEntityID = linked != nullptr ? linked->NetworkID().Value : 0;
        state->SetPrecisePosition(Position());
        state->IsDropped = _wasDropped;
        state->IsAwake = !_isSleeping;
        state->SetVelocity(_velocity);
        return state;
    }

    void SetEntityState(const PickupEntityNetState& state, double timestamp) override {
        Base::SetEntityState(state, timestamp);
        const ItemDataEntity* linked = LinkedEntity();
        const std::uint32_t current = linked != nullptr ? linked->NetworkID().Value : 0;
        SkyrendGameCore* core = this->GameInstance();
        // The lookup runs only when the id differs from the linked one. If the entity is not found
        // the link stays empty, so the next state with that id tries again.
        if (state.LinkedEntityID != current) {
            SetLinkedEntity(core != nullptr ? PickupLogic::FindItemData(*core, state.LinkedEntityID)
                                            : nullptr);
        }
        this->SetPosition(state.PrecisePosition());
        _isSleeping = !state.IsAwake;
        _wasDropped = state.IsDropped;
        // The velocity matters only while awake; a sleeping pickup keeps its old one unused.
        if (state.IsAwake) _velocity = state.Velocity();
    }

    void OnStart() override {
        Base::OnStart();
        ResetPlacement();
    }

    void OnServerUpdate(float dt) override {
        Base::OnServerUpdate(dt);
        SkyrendGameCore* core = this->GameInstance();
        if (core == nullptr) return;
        // The default of -1 fails the first test, so such a pickup never expires. Expiry comes
        // before collection: with a despawn time of 130, a pawn that touches the pickup in the
        // first tick at or after 130 gets nothing.
        if (_despawnTime > 0.0 && _despawnTime <= this->Now()) {
            OnPickupDespawn();
            return;
        }
        // Rebuilt in each tick, so the raw pawn pointers are not carried from one tick into the
        // next.
        _hovering.clear();
        const float radius = PickupLogic::PickUpSize(*core);
        const Vector2D centre = Position();
        for (IPlayableEntity* pawn : core->Pawns()) {
            if (pawn == nullptr || !PickupLogic::Touches(*pawn, centre, radius)) continue;
            if (AutoPickup() && CanPickUp(*pawn)) {
                OnPickedUp(*pawn);
                // Leaves at once, since the pickup has been removed and a second pawn must not
                // collect it. The order of the pawn list thus decides between two pawns that touch
                // it in the same tick.
                return;
            }
            _hovering.push_back(pawn);
        }
    }

    void OnClientUpdate(float dt) override {
        Base::OnClientUpdate(dt);
        SkyrendGameCore* core = this->GameInstance();
        IsIntersectingLocalPlayer = core != nullptr && PickupLogic::TouchesLocalPlayer(
                                                           *core, Position(), PickupLogic::PickUpSize(*core));
    }

    void RemoveFromMatch(SkyrendGameCore& core) {
        core.Despawn(*this);
        this->Destroy();
    }

private:
    // Leaves the pickup asleep, without expiry, anchor or link. Duration and position are not
    // touched, so values given before OnStart survive it.
    void ResetPlacement() {
        _isSleeping = true;
        _despawnTime = -1.0;
        _spawnAnchor = nullptr;
        _wasDropped = false;
        _velocity = Vector2D::Zero;
        _sleepTimer = 0.0f;
        _linkedEntity = {};
        _hovering.clear();
    }

    SpawnItemType _pickupType;
    const ItemSpawnAnchor* _spawnAnchor = nullptr;
    bool _isSleeping = true;
    Vector2D _velocity;
    float _sleepTimer = 0.0f;
    double _despawnTime = -1.0;
    bool _wasDropped = false;
    vireo::GameEntityReference<ItemDataEntity> _linkedEntity;
    std::vector<IPlayableEntity*> _hovering;
};

}  // namespace skyrend::game
