/*
 * Builds a running match in which tests fire projectiles and read what came of it. ProjectileWorld
 * prepares the templates and the arena; a test then configures a weapon, places probes, fires, and
 * advances time with Ticks. Results are read from the messages a probe has stored, from the
 * entities still live, or from the messages the room has sent. ProjectileEventLog serves the
 * client side, where the outcome shows as view events.
 */
#pragma once
// A match for the projectile and bomb tests: the pawn test world (server or client) on a shipped arena or on
// the pawn tests' own arena, the projectile and bomb templates registered as the composition root does it,
// a flame template, weapons to fire, and a damage probe: a round target that the hit sweeps find and that
// records every damage message it is sent.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/ArenaTestSupport.h"
#include "game/arena/CollisionUtils.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/BombEntity.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/PawnTestSupport.h"
#include "game/entities/ProjectileEntity.h"
#include "game/entities/ProjectileTemplates.h"

namespace skyrend::game::test {

// The probe registers itself as a collider, which is how sweeps find it. It has no health and
// ignores forces, so it stays where the test put it and survives any number of hits; damage and
// push are visible only in the stored messages.
class DamageProbe final : public PropEntity<DamageProbe, PropEntityNetState>,
                          public IDamageable,
                          public IMoveableEntity,
                          public IOwnableEntity,
                          public ICollider,
                          public IMessageHandler<DamageMessage> {
public:
    static constexpr float Size = 0.5f;

    std::vector<DamageMessage> Received;
    // A switch for the test: damage does not change it.
    bool Alive = true;
    // Decides whether a shot may hit the probe: shots pass a probe owned by their shooter or by a
    // team mate. Null means no owner.
    PlayerEntity* OwnerPlayer = nullptr;

    bool CanTakeDamage() const override { return true; }
    bool IsAlive() const override { return Alive; }
    float HealthPercent() const override { return 1.0f; }
    // The call is qualified because a plain Position() would call this override again without end.
    Vector2D Position() const override { return PropEntity::Position(); }
    bool IsEnabled() const override { return true; }
    Vector2D Velocity() const override { return {}; }
    void AddForce(const Vector2D&) override {}
    PlayerEntity* Owner() override { return OwnerPlayer; }
    void SetOwner(PlayerEntity* owner) override { OwnerPlayer = owner; }
    bool IsOwnedBy(const vireo::IServerClient*) override { return false; }
    // Each message is kept, so the size of the list is the number of hits.
    void ReceiveMessage(const DamageMessage& message) override { Received.push_back(message); }

    // Treats the probe as a resting circle and ignores the layer mask. Example: a circle of radius
    // 0.1 swept from (0, 0) to (10, 0) meets a probe at (5, 0) when the centres are 0.6 apart, so
    // t is 0.44, the distance 4.4, the normal (-1, 0) and the point (4.5, 0).
    bool SweepCircle(const Vector2D& start, const Vector2D& end, float radius, std::int32_t,
                     RayHit2D& hit) override {
        // Cleared first, so that a miss does not leave the caller with values from an earlier hit.
        hit = RayHit2D{};
        float t = 0.0f;
        if (!CollisionUtils::SweepCircleCircle(start, radius, end - start, Position(), Size, Vector2D::Zero,
                                               t)) {
            return false;
        }
        const Vector2D path = end - start;
        hit.Distance = path.Magnitude() * t;
        // Points from the probe's centre to the moving circle's centre at the moment of contact.
        hit.Normal = (start + path * t - Position()).Normalized();
        // Lies on the probe's own rim, not at the centre of the moving circle.
        hit.Point = Position() + hit.Normal * Size;
        hit.HitCollider = this;
        return true;
    }
    // A ray is a sweep with radius zero, so both report hits in the same way.
    bool Raycast(const Vector2D& start, const Vector2D& end, std::int32_t mask, RayHit2D& hit) override {
        return SweepCircle(start, end, 0.0f, mask, hit);
    }
    bool ContainsPoint(const Vector2D& point) override { return (point - Position()).Magnitude() < Size; }

    // Puts back the initial values declared above; a field added to the probe has to be reset here
    // too.
    void Reset() override {
        Received.clear();
        Alive = true;
        OwnerPlayer = nullptr;
        PropEntity::Reset();
    }

protected:
    // The base starts first and is destroyed last, so the collider is registered only between the
    // two.
    void OnStart() override {
        PropEntity::OnStart();
        GameInstance()->RegisterCollider(*this);
    }
    void OnDestroy() override {
        if (GameInstance() != nullptr) GameInstance()->UnregisterCollider(*this);
        PropEntity::OnDestroy();
    }
};

// Watches the client view events of one projectile.
struct ProjectileEventLog {
    // Static because the handlers are lambdas without captures, turned into plain function
    // pointers by the unary plus, and cannot carry a this pointer. All logs share it, so keep one
    // alive at a time.
    static inline std::vector<std::string>* Sink = nullptr;
    std::vector<std::string> Lines;

    explicit ProjectileEventLog(ProjectileEntity& projectile) {
        Sink = &Lines;
        auto& events = projectile.Events();
        events.OnClientProjectileExploded.Register(+[](const ProjectileExplodeCause& cause, const Vector2D&) {
            // The cause is logged as its number: a cause of value 2 gives "exploded 2".
            Sink->push_back("exploded " + std::to_string(static_cast<int>(cause)));
        });
        events.OnClientProjectileBounced.Register(+[](const Vector2D&) { Sink->push_back("bounced"); });
        events.OnClientProjectileEnteredWall.Register(+[](const Vector2D&) { Sink->push_back("entered"); });
        events.OnClientProjectileExitedWall.Register(+[](const Vector2D&) { Sink->push_back("exited"); });
    }
    ~ProjectileEventLog() { Sink = nullptr; }
};

inline constexpr const char* FlameGUID = "flame-template-guid";

struct ProjectileWorld {
    PawnWorld World;
    FlameEntity* FlameTemplate = nullptr;
    ProjectileEntity* ProjectileTemplate = nullptr;

    // `shippedArena` names a file of content/Arena; empty keeps the pawn tests' arena (with its portals).
    ProjectileWorld(bool server, const std::string& shippedArena, const ArenaLayout& layout = {},
                    CombatFactories combat = {})
        : World(server, layout, std::move(combat)) {
        FlameTemplate = World.AddTemplate<FlameEntity>("Flame");
        // The GUID must be set before the registration below, which throws if the flame reference
        // finds no template.
        FlameTemplate->SetGUID(FlameGUID);
        World.AddTemplate<DamageProbe>("Probe");
        RegisterProjectileTemplates(World.Table, FlameGUID);
        // Kept so that tests can alter the template before they fire from it.
        ProjectileTemplate = World.Table.FindByName<ProjectileEntity>(ProjectileTemplateName);
        if (!shippedArena.empty()) {
            auto arena = std::make_shared<Arena>(World.Log);
            arena->LoadSceneInfo(ReadBytes(ContentDir() / "Arena" / (shippedArena + ".dat")));
            arena->PrepareArena();
            auto map = std::make_shared<data::Map>();
            map->ID = 2;
            map->Asset = shippedArena;
            World.Data->Add(&data::StaticData::Maps, map);
            (*World.Arenas)[2] = arena;
            // Loading comes last, once both the map data and the arena are stored under ID 2.
            World.Core->LoadMap(2);
        }
        World.Core->Session->WeaponForceScale = 1.0f;
        World.Core->Session->PickUpSize = 0.5f;
        // On a client the helper creates the mode itself and puts it in progress; the mode must
        // exist before its state can be set.
        if (!server) {
            World.Core->Instantiate<TestMode>("TestMode");
            World.Core->GameMode()->SetState(GameState::Progress);
        }
    }

    // The defaults are set before configure runs, so a test can override them and needs to name
    // only what matters to it.
    std::shared_ptr<data::Weapon> Weapon(std::int32_t id,
                                         const std::function<void(data::Weapon&)>& configure) {
        auto weapon = World.Data->AddWeapon(id, 1);
        weapon->Damage = 10;
        weapon->ExplodeTime = 3.0f;
        configure(*weapon);
        return weapon;
    }

    // Position, weapon and shot sequence are set before the launch. Nothing is ticked here, so the
    // projectile has not yet flown when the caller receives it.
    ProjectileEntity& Fire(PlayerEntity* owner, const WeaponRef& weapon, Vector2D at, float angle,
                           float speed, std::uint8_t shotSequence = 0) {
        ProjectileEntity& projectile = World.Core->Instantiate<ProjectileEntity>(ProjectileTemplate);
        projectile.SetLaunchPosition(at);
        projectile.SetWeaponInfo(weapon);
        projectile.SetShotSequence(shotSequence);
        projectile.Fire(owner, angle, speed, !World.Core->IsServer(), true);
        return projectile;
    }

    DamageProbe& Probe(Vector2D at) {
        DamageProbe& probe = World.Core->Instantiate<DamageProbe>("Probe");
        probe.SetPosition(at);
        return probe;
    }

    // A tick is 1/30 s, so a shot at speed 30 moves one unit per tick.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) World.Core->Tick(PawnWorld::Dt);
    }

    // Destroyed projectiles can still be listed by the core, hence the filter.
    std::vector<ProjectileEntity*> Live() const {
        std::vector<ProjectileEntity*> out;
        World.Core->GetEntitiesOfType<ProjectileEntity>(out);
        std::erase_if(out, [](const ProjectileEntity* p) { return p->IsDestroyed(); });
        return out;
    }
    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        World.Core->GetEntitiesOfType<T>(out);
        std::erase_if(out, [](const T* e) { return e->IsDestroyed(); });
        return out;
    }

    // Types come in the order of sending, with repeats kept, so tests can check sequence as well
    // as presence.
    std::vector<std::uint16_t> SentTypes() const {
        std::vector<std::uint16_t> out;
        for (const SentMessage& m : World.Room.Sent) out.push_back(m.Type);
        return out;
    }
};

}  // namespace skyrend::game::test
