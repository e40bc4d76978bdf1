/*
 * Registers one lazily built projectile pool and assembles the service bundle its facades use.
 * InstallBindings only binds; the first Create on either provider runs MakePool, which fills the
 * services from the container and puts the pool in a slot both providers share. Whatever needs the
 * netcode or client service is left to Link, which the pool runs later through the callback given
 * to SetServicesLink. Link writes into the same ProjectileFacadeServices object the pool already
 * holds, so its additions show there without being passed on.
 */
#include "presentation/projectiles/ProjectilePoolInstaller.h"

#include <memory>

#include "app/content/IVisualDataService.h"
#include "effects/VisualEffectService.h"
#include "foundation/di/Providers.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/projectiles/GameEntityKinds.h"
#include "presentation/projectiles/ProjectileAssets.h"
#include "presentation/projectiles/ProjectilePool.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation {

namespace {

// Where the shooter's barrel is drawn: the pawn facade's displayed position plus the pawn's shoot offset.
std::optional<game::Vector2D> VisualMuzzle(const online::ISkyrendClientService& client,
                                           const vireo::IVireoService& netcode,
                                           const game::ProjectileEntity& projectile, game::Vector2D offset) {
    // The way from shot to barrel can end early: no such player, a controlled entity that is no
    // pawn, or a pawn without a facade. Each case gives nullopt, so the caller must have another
    // muzzle position to fall back on.
    game::PlayerEntity* player = client.GetPlayer(projectile.InstigatorID());
    auto* pawn = player != nullptr ? dynamic_cast<game::PawnEntity*>(player->ControlledEntity()) : nullptr;
    if (pawn == nullptr) return std::nullopt;
    const auto* facade = netcode.GetEntityFacade<PawnFacade>(*pawn);
    if (facade == nullptr) return std::nullopt;
    const game::WeaponRef weapon = projectile.WeaponInfo();
    const game::Vector2D shoot =
        pawn->GetShootOffset(weapon ? weapon.get() : nullptr, projectile.Angle(), offset);
    const engine::Vector3 shown = facade->Position();
    // The offset is added to where the facade is drawn, not to the entity's simulated position:
    // shown at (10, 4) with a shoot offset of (0.5, 0.2), the muzzle is (10.5, 4.2).
    return game::Vector2D{shown.x + shoot.X, shown.y + shoot.Y};
}

// Completes the services with the netcode service and the client game service, held weakly: both own
// the pool, directly or through each other.
void Link(zarvo::IContainer& c, ProjectileFacadeServices& services) {
    std::shared_ptr<vireo::IVireoService> netcode = c.Get<vireo::IVireoService>();
    auto client = c.Get<online::ISkyrendClientService>();
    // Set before the client check, so the netcode service is linked even when the container has no
    // client service; the timestep and both callbacks then keep their earlier values.
    services.VireoService = netcode;
    if (!client) return;
    if (const float step = client->Timestep(); step > 0.0f) services.Timestep = step;
    // A shared pointer in these callbacks would close a ring, client to pool to services to
    // callback and back to client, and none of them would be destroyed.
    std::weak_ptr<online::ISkyrendClientService> weakClient = client;
    services.LocalPlayer = [weakClient]() -> const game::PlayerEntity* {
        auto service = weakClient.lock();
        return service ? service->LocalPlayer() : nullptr;
    };
    std::weak_ptr<vireo::IVireoService> weakNetcode = netcode;
    services.VisualMuzzle = [weakClient, weakNetcode](
                                const game::ProjectileEntity& projectile,
                                game::Vector2D offset) -> std::optional<game::Vector2D> {
        // The locked pointers live until the call returns, so neither service can go away while
        // VisualMuzzle works on plain references to them.
        auto service = weakClient.lock();
        auto vireoService = weakNetcode.lock();
        if (!service || !vireoService) return std::nullopt;
        return VisualMuzzle(*service, *vireoService, projectile, offset);
    };
}

std::shared_ptr<ProjectilePool> MakePool(zarvo::IContainer& c) {
    auto log = c.Get<zarvo::IZarvoLog>();
    std::shared_ptr<app::IVisualDataService> visualData = c.Get<app::IVisualDataService>();
    auto services = std::make_shared<ProjectileFacadeServices>();
    services->Sounds = c.Get<app::ISoundPlayer>();
    if (auto effects = c.Get<effects::VisualEffectService>())
        services->Effects = std::make_shared<VisualEffectProjectileEffects>(effects);
    services->ProjectileDestroyed = c.Get<online::ProjectileDestroyedSignal>();
    services->PredictedProjectileDamaged = c.Get<online::PredictedProjectileDamagedSignal>();
    services->PostGameTick = c.Get<online::PostGameTickSignal>();
    services->PortalEnter = c.Get<online::PortalEnterSignal>();
    services->PortalExit = c.Get<online::PortalExitSignal>();
    services->PawnStuckChanged = c.Get<vireo::PawnStuckChangedSignal>();
    services->Sprites = c.Get<ISpriteSource>();
    // The lookup holds the records weakly and gives null once they are gone, so a caller of
    // GetProjectile has to accept null.
    std::weak_ptr<app::IVisualDataService> weakRecords = visualData;
    services->GetProjectile = [weakRecords](int id) -> const app::ProjectileVisualData* {
        auto records = weakRecords.lock();
        return records ? records->GetProjectile(id) : nullptr;
    };
    // The user's decals toggle is not part of the settings yet: decals are shown.
    services->ShowDecals = [] { return true; };
    auto pool = std::make_shared<ProjectilePool>(log, c.Get<ProjectileDepot>(), visualData,
                                                 c.Get<online::LoadoutChangedSignal>(),
                                                 c.Get<vireo::ISceneLoader>(), services);
    // The container is captured as a plain pointer and must still exist when the link runs. The
    // services are captured as the non-const pointer, because the pool itself sees them only as
    // const.
    zarvo::IContainer* container = &c;
    pool->SetServicesLink([container, services] { Link(*container, *services); });
    return pool;
}

// One pool behind both contracts, made on the first request of either.
template <class C>
class PoolProvider final : public zarvo::ProviderBase<C, ProjectilePool> {
public:
    PoolProvider(std::shared_ptr<std::shared_ptr<ProjectilePool>> slot, zarvo::IContainer& container)
        : _slot(std::move(slot)), _container(container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    zarvo::ObjectRef Create() override {
        // The slot is filled only after MakePool returns. Nothing MakePool asks for may request
        // the pool in turn: it would find the slot empty and start a second one.
        if (!*_slot) *_slot = MakePool(_container);
        return zarvo::ObjectRef::From<C>(std::shared_ptr<C>(*_slot));
    }

private:
    std::shared_ptr<std::shared_ptr<ProjectilePool>> _slot;
    zarvo::IContainer& _container;
};

}  // namespace

void ProjectilePoolInstaller::InstallBindings(zarvo::IContainer& container) {
    container.Bind<vireo::IEntityKinds>().AsSingle(std::make_shared<GameEntityKinds>());
    container.Bind<ProjectileDepot>().AsSingle(std::make_shared<ProjectileDepot>());
    // The outer pointer is a cell shared by both providers and the inner one is the pool. Handing
    // each provider a copy of the empty inner pointer would give each its own pool.
    auto slot = std::make_shared<std::shared_ptr<ProjectilePool>>();
    container.Bind<ProjectilePool>().ToFactory<ProjectilePool>(
        std::make_shared<PoolProvider<ProjectilePool>>(slot, container));
    container.Bind<vireo::IProjectilePool>().ToFactory<ProjectilePool>(
        std::make_shared<PoolProvider<vireo::IProjectilePool>>(slot, container));
}

}  // namespace skyrend::presentation
