#pragma once
// The netcode test scene: the netcode service and the client game service at work without the menus and
// the match scene. VireoTest takes the project's netcode services, reports each missing one, turns facade
// spawning on when the scene starts and writes every connection, room, spree and award event to the log.
// The two test facades stand in for the match's: each only keeps its object at its entity's position and
// removes itself when the entity goes. The scene itself sends nothing; its loopback starter opens the
// in-process match once the project is ready.
//
// Main thread only: the signals fire from the services' per-frame pump.

#include <memory>
#include <string>
#include <typeindex>

#include "engine/MonoBehaviour.h"
#include "engine/Routine.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/client/ConnectionStatus.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/LoopbackSignals.h"

namespace zarvo {
class IContainer;
}
namespace vireo {
class IVireoService;
}
namespace skyrend::data {
class IAPIService;
}
namespace skyrend::game {
class PawnEntity;
class ProjectileEntity;
}  // namespace skyrend::game
namespace skyrend::online {
class ISkyrendClientService;
class SkyrendLoopbackService;
}  // namespace skyrend::online

namespace skyrend::devtools {

class VireoTest final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float FacadeWaitSeconds = 1.0f;

    // Injected, in the order of the presence checks; any may be missing.
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<online::SkyrendLoopbackService> LoopbackService;
    std::shared_ptr<data::IAPIService> APIService;
    std::shared_ptr<vireo::ConnectedToServerSignal> ConnectedToServer;
    std::shared_ptr<vireo::ConnectionFailedSignal> ConnectionFailed;
    std::shared_ptr<vireo::DisconnectedSignal> Disconnected;
    std::shared_ptr<vireo::JoinedRoomSignal> JoinedRoom;
    std::shared_ptr<vireo::LeftRoomSignal> LeftRoom;
    std::shared_ptr<vireo::EntitySpawnedSignal> EntitySpawned;
    std::shared_ptr<vireo::EntityDespawnedSignal> EntityDespawned;
    std::shared_ptr<vireo::PreEntitySnapshotReceivedSignal> PreEntitySnapshotReceived;
    std::shared_ptr<vireo::EntitySnapshotReceivedSignal> EntitySnapshotReceived;
    std::shared_ptr<online::ArenaLoadedSignal> ArenaLoaded;
    std::shared_ptr<online::JoinRequestGrantedSignal> JoinRequestGranted;
    std::shared_ptr<online::JoinRequestDeniedSignal> JoinRequestDenied;
    std::shared_ptr<online::GameKillAwardSignal> GameKillAward;
    std::shared_ptr<online::GameMedalSignal> GameMedalAward;
    std::shared_ptr<online::SpreeStartedSignal> SpreeStarted;
    std::shared_ptr<online::SpreeEndedSignal> SpreeEnded;
    std::shared_ptr<online::PawnKilledSignal> PlayerKilled;

    // Takes the 21 references from `container`.
    void PullInject(zarvo::IContainer& container);
    // Logs each missing reference, then listens on every signal present.
    void Initialize();

    void OnConnectedToServer();
    void OnConnectionFailed(const vireo::ConnectionStatus& status, const std::string& message);
    void OnDisconnected(const vireo::ConnectionStatus& status, const std::string& message);
    void OnJoinedRoom(const vireo::DataReader::ReaderState& state,
                      const std::reference_wrapper<vireo::DataReader>& reader);
    void OnLeftRoom();
    void OnJoinRequestGranted(const std::int32_t& localPlayerID);
    void OnJoinRequestDenied(const game::JoinGameStatus& status);
    void OnSpreeStarted(game::PlayerEntity* const& player, const std::int32_t& killStreak);
    void OnSpreeEnded(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator);
    void OnGameKillAward(const game::AwardActionType& award, const std::int32_t& score,
                         const std::int32_t& victimID);
    void OnGameMedalAward(const game::AwardMedalType& medal, const std::int32_t& score);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartFacades();
    void Listen(bool on);

    bool _listening = false;
};

// Keeps its object at its entity's simulation position (x, y, 0) after every frame and destroys its object
// when the entity despawns. Holds only an entity of exactly the kind it shows.
template <class TEntity, class TFacade>
class FollowingFacade : public engine::MonoBehaviour, public TFacade {
public:
    // True only for the entity type itself, not for a type derived from it.
    bool SupportsEntityType(std::type_index entityType) const override;
    // Keeps an entity of the kind or derived from it; anything else leaves the facade empty.
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override {}
    void OnSnapshotReceived() override {}
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override;
    TEntity* Entity() const { return _entity; }

protected:
    void LateUpdate() override;

private:
    TEntity* _entity = nullptr;
};

class PlayerFacadeTest final : public FollowingFacade<game::PawnEntity, vireo::IEntityFacade> {};

class ProjectileFacadeTest final : public FollowingFacade<game::ProjectileEntity, vireo::IProjectileFacade> {
public:
    void OnPostReassignedProjectile() override {}
};

// The scene the netcode test runs in.
inline constexpr const char* NetcodeTestScene = "NetcodeTest";

// Registers the scene's recipe: VireoTest over the project's services, the test facades as the pawn's and
// the projectile's view templates while the scene lives, and the starter of the content services (asking
// for the bundles of `bundlePlatform`) and then of the in-process match.
void RegisterNetcodeTestScene(std::string bundlePlatform);

}  // namespace skyrend::devtools
