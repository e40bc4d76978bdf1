#pragma once
// The view of the fuel frenzy cell spawner: it stands at the spawner prop, winds its shader up over the
// last seconds before the next cell ("_Animate" 0 to 1, and past 1 while a due cell has not yet been
// cleared) and bursts its particles when the cell comes out.

#include <functional>
#include <memory>
#include <typeindex>

#include "engine/Material.h"
#include "engine/ObjectRef.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"

namespace engine {
class ParticleSystem;
class Renderer;
}  // namespace engine
namespace skyrend::game {
class FuelCellSpawnerEntity;
}

namespace skyrend::presentation {

class FuelCellSpawnerFacade final : public zarvo::ZarvoBehaviour,
                                    public vireo::IEntityFacade,
                                    public zarvo::IPullInject,
                                    public zarvo::IInitialize,
                                    public zarvo::IDisposable {
public:
    // ---- designer references and tunable ----
    engine::ObjectRef<engine::ParticleSystem> _emitOnSpawn;
    engine::ObjectRef<engine::Renderer> _renderer;
    float _windupTime = 3.0f;
    // Network time in seconds.
    std::function<double()> NetworkTime;
    // ---- injected ----
    std::shared_ptr<vireo::IVireoService> VireoService;

    void PullInject(zarvo::IContainer& container) override;

    // The wind-up for a cell due at `spawnTime` (0 or less: none scheduled) seen at `now`.
    static float AnimateValue(double spawnTime, double now, float windupTime);

    void Initialize() override;
    void Dispose() override;

    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnSnapshotReceived() override {}
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnFuelCellSpawned();
    void PlaceAtEntity();
    void Listen(bool on);

    game::FuelCellSpawnerEntity* _entity = nullptr;
    // The same entity, checked before unsubscribing: a facade torn down with its scene may outlive it.
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    bool _listening = false;
    engine::MaterialPropertyBlock _propertyBlock;
};

}  // namespace skyrend::presentation
