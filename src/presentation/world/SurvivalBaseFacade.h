#pragma once
// The survival base's client presentation: places the base, announces its health, heals and entering
// enemies, sounds and animates the alarm, and draws a particle trail from its old place to the new one when
// it moves between waves. Its removal raises the bomb-exploded signal at the base, so the explosion plays
// there.

#include <cstdint>
#include <memory>
#include <typeindex>

#include "app/audio/ISoundPlayer.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "engine/animation/Animator.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/Signal.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/world/BombFacade.h"

namespace skyrend::game {
class SurvivalBaseEntity;
}

namespace skyrend::presentation {

// (health, maximum health) of the survival base.
class SurvivalBaseHealthChangedSignal : public zarvo::Signal<std::int32_t, std::int32_t> {};
// Whether enemies are entering the survival base.
class SurvivalBaseEnemyEnteringSignal : public zarvo::Signal<bool> {};

class SurvivalBaseFacade final : public zarvo::ZarvoBehaviour,
                                 public vireo::IEntityFacade,
                                 public zarvo::IPullInject,
                                 public zarvo::IInitialize,
                                 public zarvo::IDisposable {
public:
    static constexpr float ParticleMoveDuration = 2.0f;
    static constexpr float ParticleMoveExtensionDurationPerMeter = 0.025f;

    // ---- designer references ----
    engine::ObjectRef<engine::Animator> _animator;
    // Parent of the health bar; none: the bar goes on the base itself.
    engine::ObjectRef<engine::Transform> _healthBarContainer;
    engine::ObjectRef<engine::ParticleSystem> _movingParticles;
    engine::ObjectRef<engine::ParticleSystem> _spawnBlastParticles;
    AudioEventRef _alarmSound;
    AudioEventRef _damagedSound;

    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<SurvivalBaseHealthChangedSignal> HealthChanged;
    std::shared_ptr<online::EntityHealedSignal> EntityHealed;
    std::shared_ptr<SurvivalBaseEnemyEnteringSignal> EnemyEntering;
    std::shared_ptr<online::BombExplodedSignal> BombExploded;
    std::shared_ptr<app::ISoundPlayer> AudioService;
    // Makes the health bar from the player-attachment templates; without it the base has no bar.
    std::shared_ptr<IPawnViewParts> Parts;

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

    game::SurvivalBaseEntity* Entity() const { return _entity; }
    // Engine seconds at which the current move trail arrives.
    float ParticleMoveEndTime() const { return _particleMoveEndTime; }
    bool AlarmPlaying() const { return _alarmSoundID != app::ISoundPlayer::NoSound; }
    IHealthBarMeter* HealthBar() const { return _healthBar.get(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void MoveTrail(float now);
    void StopAlarm();

    engine::Vector3 _position;
    engine::Vector3 _previousBasePosition;
    game::SurvivalBaseEntity* _entity = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    float _particleMoveStartTime = 0.0f;
    float _particleMoveEndTime = 0.0f;
    std::int32_t _alarmSoundID = app::ISoundPlayer::NoSound;
    PawnPart<IHealthBarMeter> _healthBar;
};

}  // namespace skyrend::presentation
