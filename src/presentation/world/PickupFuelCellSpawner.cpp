/*
 * Keeps the spawner's view in step with its network entity. SetEntity binds the entity and
 * subscribes to its spawn event through Listen; from then on LateUpdate copies the entity's
 * position and feeds AnimateValue's result to the shader each frame. Dispose undoes the binding,
 * and both OnEntityDespawned and OnDestroy go through it.
 */
#include "presentation/world/PickupFuelCellSpawner.h"

#include "foundation/di/IContainer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "game/modes/FuelCellSpawnerEntity.h"

namespace skyrend::presentation {

// Clamped only from below. With a spawn time of 10 and a wind-up of 3, now 7 gives 0, 8.5 gives
// 0.5, 10 gives 1 and 11.5 gives 1.5.
float FuelCellSpawnerFacade::AnimateValue(double spawnTime, double now, float windupTime) {
    if (spawnTime <= 0.0) return 0.0f;
    // Without a wind-up the spawner jumps to full at the spawn time.
    if (windupTime <= 0.0f) return now >= spawnTime ? 1.0f : 0.0f;
    return static_cast<float>(std::max(1.0 - (spawnTime - now) / windupTime, 0.0));
}

void FuelCellSpawnerFacade::PullInject(zarvo::IContainer& container) {
    VireoService = container.Get<vireo::IVireoService>();
}

void FuelCellSpawnerFacade::Initialize() {
    if (engine::Renderer* renderer = _renderer.Get()) renderer->GetPropertyBlock(_propertyBlock);
}

void FuelCellSpawnerFacade::Dispose() {
    // Must come before the two resets, because unsubscribing needs both the entity pointer and the
    // reference.
    Listen(false);
    _entity = nullptr;
    _entityReference = {};
}

bool FuelCellSpawnerFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::FuelCellSpawnerEntity);
}

void FuelCellSpawnerFacade::SetEntity(vireo::INetworkedEntity& entity) {
    // Drops the subscription to the previous entity while _entity still points at it. If the cast
    // below yields null, Listen(true) subscribes to nothing and _listening stays false.
    Listen(false);
    _entity = dynamic_cast<game::FuelCellSpawnerEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
    Listen(true);
}

void FuelCellSpawnerFacade::Listen(bool on) {
    if (on == _listening) return;
    _listening = on && _entity != nullptr;
    // When switching off, a reference that no longer resolves means the entity is gone, so the raw
    // pointer must not be used to unregister.
    if (_entity == nullptr || (!on && _entityReference.Get() == nullptr)) return;
    if (on)
        _entity->OnFuelCellSpawned().Register(this, &FuelCellSpawnerFacade::OnFuelCellSpawned);
    else
        _entity->OnFuelCellSpawned().UnRegister(this, &FuelCellSpawnerFacade::OnFuelCellSpawned);
}

void FuelCellSpawnerFacade::PlaceAtEntity() {
    // Starts from the current position so that z survives; only x and y come from the entity.
    engine::Vector3 position = GetTransform().GetPosition();
    position.x = _entity->Position().X;
    position.y = _entity->Position().Y;
    GetTransform().SetPosition(position);
}

void FuelCellSpawnerFacade::OnEntitySpawned() {
    if (_entity != nullptr) PlaceAtEntity();
}

void FuelCellSpawnerFacade::LateUpdate() {
    if (_entity == nullptr) return;
    PlaceAtEntity();
    engine::Renderer* renderer = _renderer.Get();
    if (renderer == nullptr) return;
    const double now = NetworkTime ? NetworkTime() : 0.0;
    _propertyBlock.SetFloat("_Animate", AnimateValue(_entity->ScheduledFuelSpawnTime(), now, _windupTime));
    renderer->SetPropertyBlock(_propertyBlock);
}

void FuelCellSpawnerFacade::OnFuelCellSpawned() {
    if (engine::ParticleSystem* burst = _emitOnSpawn.Get()) burst->Play(true);
}

void FuelCellSpawnerFacade::OnEntityDespawned() {
    Dispose();
    engine::Object::Destroy(GetGameObject());
}

void FuelCellSpawnerFacade::OnDestroy() {
    // Runs before Dispose, which clears the reference used here. After a despawn _entity is
    // already null, so this step is skipped.
    if (_entity != nullptr) vireo::UnregisterFacadeWhileAlive(VireoService.get(), _entityReference);
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::presentation
