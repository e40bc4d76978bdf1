#pragma once
// The client presentation of a robot (sentry, drone, suicide robot): a scene component made from the robot
// template for every robot entity. It loads the robot's model view, draws it one simulation step behind and
// turns edges of the robot's state (shots, health, destruction, portal) into view calls. Every view call is
// skipped until the model has arrived; the model then picks the current state up from the entity.

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>

#include "engine/Math.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "presentation/Interpolator.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/NameTagView.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/robots/IRobotView.h"
#include "presentation/world/MatchSignals.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class IDataService;
}
namespace skyrend::game {
class SentryRobotBase;
}

namespace skyrend::presentation {

// A robot's drawn frame: the same blend as a pilot's (linear position, shortest-arc angle).
using RobotFrame = PawnFrameData;

class VireoRobotFacade final : public zarvo::ZarvoBehaviour,
                               public vireo::IEntityFacade,
                               public zarvo::IPullInject,
                               public zarvo::IInitialize,
                               public ITeamColoredFacade {
public:
    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    std::shared_ptr<zarvo::IZarvoLog> ContainerLogger;
    std::shared_ptr<const data::IDataService> DataService;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<IRobotVisuals> VisualDataService;
    std::shared_ptr<ActorAngleChangedSignal> ActorAngleChanged;
    std::shared_ptr<online::PostGameTickSignal> PostGameTick;
    // The running match and its fixed step.
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChanged;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;

    // Robots of every kind.
    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnPreSnapshotReceived(const vireo::ISerializable* previous,
                               const vireo::ISerializable& next) override;
    void OnSnapshotReceived() override {}
    void OnEntityDespawned() override;

    void FireShot();
    // The name-tag controller calls it for every robot when the local pawn is created or spectating starts.
    void SetTeamColor(game::GameTeam team, game::GameTeam localPlayerTeam) override;

    // The owner's team; None without entity.
    game::GameTeam Team() const override;
    game::SentryRobotBase* Entity() const { return _entity; }
    IRobotView* View() const { return _visualAsset; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPostGameTick(const float& step);
    void OnGameStateChanged(const game::GameState& state);
    void OnRobotLoaded(IRobotView* view, bool loaded);
    void PlaceAt(game::Vector2D position);
    // Hands the view back to the visual data, which destroys it.
    void ReleaseView();
    void Listen(bool on);

    game::SentryRobotBase* _entity = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    IRobotView* _visualAsset = nullptr;
    engine::Vector3 _cachedVector3;
    WeaponRecord _equippedWeapon;
    const app::RobotVisualData* _robotVisualData = nullptr;
    Interpolator<RobotFrame> _interpolator{0.0f};
    // Cleared when the facade goes, so a model that arrives later is released instead of adopted.
    std::shared_ptr<VireoRobotFacade*> _alive = std::make_shared<VireoRobotFacade*>(this);
    bool _listening = false;
};

}  // namespace skyrend::presentation
