/*
 * Shows one flame entity from its spawn until its last particles are gone. SetEntity has to run
 * before OnEntitySpawned, which places the facade and hangs an effect and a light below it. While
 * the entity is held, LateUpdate copies its position to the transform. OnEntityDespawned lets the
 * entity go and raises _despawn; LateUpdate then waits for the effect to die before it destroys
 * the objects, so the facade outlives its flame.
 */
#include "presentation/robots/FlameFacade.h"

#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/PlayerEntity.h"
#include "rendering/Lights.h"

namespace skyrend::presentation {

namespace {

// Emitting, or with live particles, in the system or any system below it.
bool IsAliveWithChildren(const engine::ParticleSystem& system) {
    if (system.IsPlaying()) return true;
    const engine::Transform& transform = system.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        // The callback cannot end the component loop early, so it collects into `alive`; once that
        // is true, the short circuit skips further recursion.
        bool alive = false;
        transform.GetChild(i).GetGameObject().ForEachComponent<engine::ParticleSystem>(
            [&alive](engine::ParticleSystem& child) { alive = alive || IsAliveWithChildren(child); });
        if (alive) return true;
    }
    return false;
}

// The local player's own flames and its team mates' are friendly; a spectator sees only enemy flames.
bool IsFriendly(game::FlameEntity& flame) {
    game::SkyrendGameCore* core = flame.GameInstance();
    game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
    game::PlayerEntity* owner = flame.Owner();
    if (local == nullptr || owner == nullptr) return false;
    // The ID test comes first, so a player's own flame is friendly whatever CompareTeam answers.
    // With no local player or no owner the result is already false, which selects the enemy
    // effect.
    return owner->PlayerID == local->PlayerID || owner->CompareTeam(local->Team);
}

}  // namespace

void VireoFlameFacade::PullInject(zarvo::IContainer& container) {
    VireoService = container.Get<vireo::IVireoService>();
}

bool VireoFlameFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::FlameEntity);
}

void VireoFlameFacade::SetEntity(vireo::INetworkedEntity& entity) {
    // An entity of another type leaves _entity null, and OnEntitySpawned then does nothing.
    _entity = dynamic_cast<game::FlameEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
}

void VireoFlameFacade::PlaceAt(float x, float y) {
    // The current position is read first so that z survives; only x and y follow the flame.
    _position = Transform().GetPosition();
    _position.x = x;
    _position.y = y;
    Transform().SetPosition(_position);
}

void VireoFlameFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    // The facade moves to the flame before the copies are made, because both are parented to its
    // transform.
    const game::Vector2D at = _entity->Position();
    PlaceAt(at.X, at.Y);
    if (const engine::Prefab* effect = IsFriendly(*_entity) ? FriendlyFlameTemplate : EnemyFlameTemplate) {
        engine::GameObject& copy = engine::Object::Instantiate(*effect, &Transform());
        _visualAsset = copy.GetComponent<engine::ParticleSystem>();
        if (engine::ParticleSystem* system = _visualAsset.Get()) system->Play();
    }
    if (FlameLightTemplate != nullptr) {
        engine::GameObject& copy = engine::Object::Instantiate(*FlameLightTemplate, &Transform());
        copy.GetTransform().SetLocalPosition({0.0f, LightPositionOffset, 0.0f});
        _flameLightInstance = copy.GetComponent<AnimatedPointLight>();
        // Stays lit until the despawn fades it.
        if (AnimatedPointLight* light = _flameLightInstance.Get()) light->ShowLight(false);
    }
}

void VireoFlameFacade::OnEntityDespawned() {
    _entity = nullptr;
    _entityReference = {};
    _despawn = true;
    if (engine::ParticleSystem* system = _visualAsset.Get()) system->Stop(true);
    if (AnimatedPointLight* light = _flameLightInstance.Get()) light->HideLight();
}

void VireoFlameFacade::LateUpdate() {
    if (_entity != nullptr) {
        // This stops once the despawn has cleared _entity, so the dying effect stays at the
        // flame's last position.
        const game::Vector2D at = _entity->Position();
        PlaceAt(at.X, at.Y);
    }
    if (!_despawn) return;
    engine::ParticleSystem* system = _visualAsset.Get();
    // With no effect at all, `system` is null and the facade goes in the first LateUpdate after
    // the despawn.
    if (system != nullptr && IsAliveWithChildren(*system)) return;
    _despawn = false;
    if (AnimatedPointLight* light = _flameLightInstance.Get())
        engine::Object::Destroy(light->GetGameObject());
    if (system != nullptr) engine::Object::Destroy(system->GetGameObject());
    engine::Object::Destroy(GetGameObject());
}

void VireoFlameFacade::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    // A normal despawn has already cleared _entity, so only a facade destroyed while its flame
    // still lives unregisters itself here.
    if (vireo::GameEntity* entity = _entityReference.Get();
        entity != nullptr && _entity != nullptr && VireoService)
        VireoService->UnregisterFacade(*entity);
    _entity = nullptr;
    _entityReference = {};
}

}  // namespace skyrend::presentation
