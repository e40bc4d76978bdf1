#pragma once
// The battle-ball mode's fixed objects: the capture point (friendly or enemy look, the score animation, the
// pre-explosion and explosion sounds) and the bomb spawner (charge, spawn and pick-up animations and the
// respawn countdown).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <typeindex>

#include "app/audio/ISoundPlayer.h"
#include "engine/ObjectRef.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameTeam.h"
#include "input/GameplayUIState.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/world/BombFacade.h"

namespace skyrend::game {
class BombCapturePointEntity;
class BombSpawnerEntity;
}  // namespace skyrend::game

namespace skyrend::presentation {

class BombCapturePointFacade final : public zarvo::ZarvoBehaviour,
                                     public vireo::IEntityFacade,
                                     public zarvo::IPullInject,
                                     public zarvo::IInitialize,
                                     public zarvo::IDisposable {
public:
    // ---- designer references ----
    engine::ObjectRef<engine::Animator> _animator;
    AudioEventRef _preExplodeAudio;
    AudioEventRef _explodeAudio;

    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPawnCreated;
    std::shared_ptr<online::SpectateRequestGrantedSignal> SpectateRequestGranted;
    std::shared_ptr<app::ISoundPlayer> AudioService;
    std::shared_ptr<online::ISkyrendClientService> ClientService;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;

    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnPreSnapshotReceived(const vireo::ISerializable* previous,
                               const vireo::ISerializable& next) override;
    void OnSnapshotReceived() override {}
    void OnEntityDespawned() override;

    // The gameplay interface's state changes (its signal belongs to the interface, which forwards it).
    void OnGameplayUIStateChanged(input::GameplayUIState state);

    game::GameTeam Team() const { return _gameTeam; }
    bool HasBomb() const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdateColor(game::GameTeam team, game::GameTeam localTeam);
    // The local player's team; Team1 without one.
    game::GameTeam LocalTeam() const;
    void OnLocalPawnCreated(online::IClientPawn* const& pawn);
    void OnSpectateRequestGranted();
    void Play(const AudioEventRef& audio) const;
    void PlaceAtEntity();

    game::BombCapturePointEntity* _entity = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    game::GameTeam _gameTeam = game::GameTeam::None;
    bool _listening = false;
};

class BombSpawnerFacade final : public zarvo::ZarvoBehaviour,
                                public vireo::IEntityFacade,
                                public zarvo::IPullInject {
public:
    // ---- designer references ----
    engine::ObjectRef<engine::Animator> _animator;
    engine::ObjectRef<engine::Animator> _countdownAnimator;
    engine::ObjectRef<engine::ui::Text> _countdownText;
    AudioEventRef _ball5SecondsAudio;
    AudioEventRef _ball4SecondsAudio;
    AudioEventRef _ball3SecondsAudio;
    AudioEventRef _ball2SecondsAudio;
    AudioEventRef _ball1SecondsAudio;
    AudioEventRef _ballPrespawnAudio;

    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<app::ISoundPlayer> AudioService;

    void PullInject(zarvo::IContainer& container) override;

    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnSnapshotReceived() override;
    // Only drops the entity: the spawner stays in the scene.
    void OnEntityDespawned() override;

    // A neutral bomb is present.
    bool HasBomb() const { return _hasBomb; }

private:
    void Play(const AudioEventRef& audio) const;

    game::BombSpawnerEntity* _entity = nullptr;
    bool _hasBomb = false;
    bool _hasPlayedCharge = false;
    std::int32_t _lastTimeShown = 0;
};

}  // namespace skyrend::presentation
