/*
 * Presents the survival base from two sources: pairs of snapshot records drive health, healing,
 * damage and alarm, while the entity's live position, polled in LateUpdate, drives movement. A
 * position change moves the base at once and starts a particle trail that catches up over the
 * following frames. Spawning records the starting position, so it does not count as a move.
 * Despawning raises the explosion signal, stops the alarm and destroys the object, whose teardown
 * goes through Dispose.
 */
#include "presentation/world/SurvivalBaseFacade.h"

#include <cmath>
#include <typeinfo>

#include "app/audio/AudioService.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/util/Easing.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/netstate/SurvivalBaseEntityNetState.h"

namespace skyrend::presentation {

void SurvivalBaseFacade::PullInject(zarvo::IContainer& container) {
    VireoService = container.Get<vireo::IVireoService>();
    HealthChanged = container.Get<SurvivalBaseHealthChangedSignal>();
    EntityHealed = container.Get<online::EntityHealedSignal>();
    EnemyEntering = container.Get<SurvivalBaseEnemyEnteringSignal>();
    BombExploded = container.Get<online::BombExplodedSignal>();
    AudioService = container.Get<app::ISoundPlayer>();
    Parts = container.Get<IPawnViewParts>();
}

void SurvivalBaseFacade::Initialize() {
    // An existing bar is kept, so a repeated call does not make a second one.
    if (!Parts || _healthBar) return;
    engine::Transform* container = _healthBarContainer.Get();
    _healthBar = Parts->CreateHealthBar(container != nullptr ? *container : Transform());
    if (!_healthBar) return;
    // A friendly survival object: the bar shows its health text.
    _healthBar->SetTeamColor(true, false, false, true);
    _healthBar->SetActive(true);
}

bool SurvivalBaseFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::SurvivalBaseEntity);
}

void SurvivalBaseFacade::SetEntity(vireo::INetworkedEntity& entity) {
    // An entity of another type leaves the pointer null, and the spawn and per-frame steps then do
    // nothing.
    _entity = dynamic_cast<game::SurvivalBaseEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
}

void SurvivalBaseFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    // Starts from the transform's position to keep the depth set in the scene; x and y come from
    // the entity. Storing the result in _position makes the first LateUpdate see no move unless
    // the entity has moved since.
    _position = Transform().GetPosition();
    _position.x = _entity->Position().X;
    _position.y = _entity->Position().Y;
    Transform().SetPosition(_position);
}

void SurvivalBaseFacade::OnPreSnapshotReceived(const vireo::ISerializable* previous,
                                               const vireo::ISerializable& next) {
    const auto* to = dynamic_cast<const game::SurvivalBaseEntityNetState*>(&next);
    if (to == nullptr) return;
    const auto* from = dynamic_cast<const game::SurvivalBaseEntityNetState*>(previous);
    // The first record fills the bar and fires HealthChanged but counts as neither healing nor
    // damage. Later, 80 to 100 fires EntityHealed with 20, and 100 to 70 plays the damage sound. A
    // change of maximum health alone only refreshes the bar and the signal.
    if (from == nullptr || from->Health != to->Health || from->MaxHealth != to->MaxHealth) {
        if (_healthBar) _healthBar->SetHealth(to->Health, to->MaxHealth);
        if (HealthChanged) HealthChanged->Fire(to->Health, to->MaxHealth);
        if (from != nullptr && to->Health > from->Health && EntityHealed)
            EntityHealed->Fire(_entity, static_cast<std::int32_t>(to->Health - from->Health));
        if (from != nullptr && to->Health < from->Health && AudioService && _damagedSound)
            AudioService->PlayUnplaced(*_damagedSound, false);
    }
    if (from == nullptr || from->EnemyEntering != to->EnemyEntering) {
        if (engine::Animator* animator = _animator.Get()) animator->SetBool("Alarm", to->EnemyEntering);
        if (EnemyEntering) EnemyEntering->Fire(to->EnemyEntering);
        // Runs on either change: it ends the sound when the enemies are gone, and before a new
        // alarm it stops one still held, whose id would otherwise be overwritten and could no
        // longer be stopped.
        StopAlarm();
        if (to->EnemyEntering && AudioService && _alarmSound)
            _alarmSoundID = AudioService->PlayUnplaced(*_alarmSound, false);
    }
}

void SurvivalBaseFacade::StopAlarm() {
    if (_alarmSoundID == app::ISoundPlayer::NoSound) return;
    if (AudioService) AudioService->Stop(_alarmSoundID);
    _alarmSoundID = app::ISoundPlayer::NoSound;
}

void SurvivalBaseFacade::LateUpdate() {
    if (_entity == nullptr) return;
    const float now = engine::Time::ScaledTime();
    const game::Vector2D at = _entity->Position();
    if (at.X != _position.x || at.Y != _position.y) {
        // The old place must be saved before _position is overwritten, since the trail, the blast
        // and the distance all start from it.
        _previousBasePosition = _position;
        _position.x = at.X;
        _position.y = at.Y;
        Transform().SetPosition(_position);
        const float distance = engine::Vector3::Distance(_previousBasePosition, _position);
        if (engine::ParticleSystem* trail = _movingParticles.Get()) {
            engine::Transform& t = trail->GetTransform();
            // Set after the base has moved, so the trail begins at the old place even if it is
            // parented to the base. It keeps its own depth.
            t.SetPosition({_previousBasePosition.x, _previousBasePosition.y, t.GetPosition().z});
        }
        _particleMoveStartTime = now;
        // Longer moves take slightly longer: 40 units give 2 + 40 * 0.025 = 3 seconds.
        _particleMoveEndTime = now + ParticleMoveDuration + distance * ParticleMoveExtensionDurationPerMeter;
        if (engine::ParticleSystem* blast = _spawnBlastParticles.Get()) {
            engine::Transform& t = blast->GetTransform();
            t.SetPosition({_previousBasePosition.x, _previousBasePosition.y, t.GetPosition().z});
            // Activated it plays; already active from an earlier move, it plays again.
            engine::GameObject& object = blast->GetGameObject();
            if (object.ActiveSelf())
                blast->Play(true);
            else
                object.SetActive(true);
        }
    }
    MoveTrail(now);
}

void SurvivalBaseFacade::MoveTrail(float now) {
    engine::ParticleSystem* trail = _movingParticles.Get();
    if (trail == nullptr) return;
    engine::Transform& t = trail->GetTransform();
    const engine::Vector3 at = t.GetPosition();
    const float dx = at.x - _position.x;
    const float dy = at.y - _position.y;
    // Compares squared distance, so the trail stops emitting once it is within one unit of the
    // base. A move that short never shows a trail.
    if (dx * dx + dy * dy <= 1.0f) {
        trail->emissionEnabled = false;
        return;
    }
    trail->emissionEnabled = true;
    const float elapsed = now - _particleMoveStartTime;
    const float duration = _particleMoveEndTime - _particleMoveStartTime;
    // Time is up, so the trail is put on the base; the next frame's distance check turns emission
    // off. Before the first move both times are 0, and a trail that starts away from the base is
    // brought to it here.
    if (elapsed >= duration) {
        t.SetPosition({_position.x, _position.y, at.z});
        return;
    }
    // The two axes ease differently, which bends the path: halfway through the time, x has covered
    // a quarter of its way and y three quarters.
    const float x = zarvo::Easing::Value(zarvo::EasingTypes::QuadIn, elapsed, _previousBasePosition.x,
                                         _position.x, duration);
    const float y = zarvo::Easing::Value(zarvo::EasingTypes::QuadOut, elapsed, _previousBasePosition.y,
                                         _position.y, duration);
    t.SetPosition({x, y, at.z});
}

void SurvivalBaseFacade::OnEntityDespawned() {
    // Fired first, while the entity pointer is still there to give the position. With no entity
    // bound the base goes without the signal.
    if (BombExploded && _entity != nullptr) BombExploded->Fire(_entity->Position());
    StopAlarm();
    _entity = nullptr;
    _entityReference = {};
    engine::Object::Destroy(GetGameObject());
}

void SurvivalBaseFacade::Dispose() {
    // Unregisters only while an entity is still bound. After a despawn, or on a second call such
    // as the one from OnDestroy, the pointer and the reference are already cleared and this is
    // skipped.
    if (vireo::GameEntity* entity = _entityReference.Get();
        entity != nullptr && _entity != nullptr && VireoService)
        VireoService->UnregisterFacade(*entity);
    _entity = nullptr;
    _entityReference = {};
    _healthBar.reset();
}

void SurvivalBaseFacade::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::presentation
