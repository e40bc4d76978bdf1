#pragma once
// The client presentation of a pickup: a scene component made from the pickup template for every pickup
// entity. It draws the pickup one simulation step behind, instantiates its visual (spawn effect, weapon
// model), reports while the local pilot hovers over it, and on despawn leaves the visual behind to play
// its despawn effect. Works for every kind of pickup. Its object goes back to the world facade pool, when
// there is one, for the next pickup of its template: a facade given out again is as a new one.

#include <cstdint>
#include <memory>
#include <typeindex>

#include "engine/Math.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "presentation/Interpolator.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/world/PickupVisualController.h"

namespace engine {
class Prefab;
}
namespace zarvo {
class CustomColors;
}
namespace skyrend::data {
class IDataService;
}
namespace skyrend::game {
class IPickup;
}

namespace skyrend::presentation {

class WorldFacadePool;

class PickupFacade final : public zarvo::ZarvoBehaviour,
                           public vireo::IEntityFacade,
                           public zarvo::IPullInject,
                           public zarvo::IInitialize {
public:
    // ---- designer reference: the visual's template (its recipe adds a PickupVisualController) ----
    const engine::Prefab* VisualTemplate = nullptr;

    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<online::PostGameTickSignal> PostGameTick;
    // The match's fixed step.
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<app::IVisualDataService> VisualDataService;
    std::shared_ptr<const data::IDataService> DataService;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<online::PickupHoverSignal> PickupHover;
    // Takes the facade's object back when its entity leaves; without it the object is destroyed.
    std::shared_ptr<WorldFacadePool> FacadePool;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;

    // Every kind of pickup.
    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnSnapshotReceived() override {}
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override;

    game::IPickup* Entity() const { return _entity; }
    PickupVisualController* Visual() const { return _visualController.Get(); }

    // Kind-independent reads of a pickup entity.
    struct Access {
        bool (*WasDropped)(const vireo::INetworkedEntity&) = nullptr;
        std::int32_t (*VisualID)(const vireo::INetworkedEntity&) = nullptr;
        bool (*IsIntersectingLocalPlayer)(const vireo::INetworkedEntity&) = nullptr;
    };

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPostGameTick(const float& step);
    void PlaceAt(game::Vector2D position);
    void Listen(bool on);

    game::IPickup* _entity = nullptr;
    vireo::INetworkedEntity* _networked = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    Access _access;
    engine::Vector3 _position;
    engine::ObjectRef<PickupVisualController> _visualController;
    Interpolator<PickupFrame> _interpolator{0.0f};
    bool _wasHovering = false;
    bool _listening = false;
};

}  // namespace skyrend::presentation
