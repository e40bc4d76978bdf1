/*
 * Follows one pickup entity at a time: ticks append its position to an interpolator, and
 * LateUpdate moves the object to the interpolated point. SetEntity must run before
 * OnEntitySpawned, which places the object and creates the visual. OnEntityDespawned clears the
 * binding and hands the object to the pool or destroys it. The tick listener stays registered in
 * between, so a null _entity marks the idle state in which ticks and frames do nothing.
 */
#include "presentation/world/PickupFacade.h"

#include <array>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "app/content/IVisualDataService.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/util/CustomColors.h"
#include "game/entities/DoubleDamagePickup.h"
#include "game/entities/FuelCellPickup.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/InvisibilityPickup.h"
#include "game/entities/PerkChargePickup.h"
#include "game/entities/ShieldPickup.h"
#include "game/entities/UpgradePickup.h"
#include "game/entities/WaveContinuePickup.h"
#include "game/entities/WeaponPickup.h"
#include "presentation/world/WorldFacadePool.h"

namespace skyrend::presentation {

namespace {

// Every kind of pickup entity (the pickup base is a template over its kind, never an entity itself).
using PickupKinds = std::tuple<game::HealthPickup, game::ShieldPickup, game::DoubleDamagePickup,
                               game::InvisibilityPickup, game::PerkChargePickup, game::FuelCellPickup,
                               game::WeaponPickup, game::UpgradePickup, game::WaveContinuePickup>;

template <class T>
PickupFacade::Access AccessOf() {
    // The casts are unchecked, so these reads are valid only for an entity that is a T; Bind hands
    // them out after a dynamic_cast to T has succeeded. The order must follow the members of
    // Access.
    return {
        [](const vireo::INetworkedEntity& e) { return static_cast<const T&>(e).WasDropped(); },
        [](const vireo::INetworkedEntity& e) { return static_cast<const T&>(e).VisualID; },
        [](const vireo::INetworkedEntity& e) { return static_cast<const T&>(e).IsIntersectingLocalPlayer; },
    };
}

template <std::size_t... I>
bool IsKind(std::type_index type, std::index_sequence<I...>) {
    return ((type == typeid(std::tuple_element_t<I, PickupKinds>)) || ...);
}

// The entity as a pickup with its reads; none when it is not one.
template <std::size_t... I>
game::IPickup* Bind(vireo::INetworkedEntity& entity, PickupFacade::Access& access,
                    std::index_sequence<I...>) {
    game::IPickup* pickup = nullptr;
    // The null pointer argument only carries the type. The first kind that fits wins and the
    // remaining calls return at once; if none fits, access is left unchanged.
    const auto tryKind = [&]<class T>(T*) {
        if (pickup != nullptr) return;
        if (auto* kind = dynamic_cast<T*>(&entity)) {
            pickup = kind;
            access = AccessOf<T>();
        }
    };
    (tryKind(static_cast<std::tuple_element_t<I, PickupKinds>*>(nullptr)), ...);
    return pickup;
}

constexpr auto Kinds = std::make_index_sequence<std::tuple_size_v<PickupKinds>>{};

}  // namespace

void PickupFacade::PullInject(zarvo::IContainer& container) {
    VireoService = container.Get<vireo::IVireoService>();
    PostGameTick = container.Get<online::PostGameTickSignal>();
    ClientService = container.Get<online::ISkyrendClientService>();
    VisualDataService = container.Get<app::IVisualDataService>();
    DataService = container.Get<data::IDataService>();
    CustomColors = container.Get<zarvo::CustomColors>();
    PickupHover = container.Get<online::PickupHoverSignal>();
    FacadePool = container.Get<WorldFacadePool>();
}

void PickupFacade::Initialize() {
    Listen(true);
    // The step is known only after PullInject, so the interpolator built with 0 is replaced here.
    // Without a client service the step stays 0.
    _interpolator = Interpolator<PickupFrame>(ClientService ? ClientService->Timestep() : 0.0f);
}

void PickupFacade::Listen(bool on) {
    // Returning when the state is unchanged keeps the listener registered at most once.
    if (on == _listening || !PostGameTick) return;
    _listening = on;
    const online::PostGameTickSignal::ListenerType listener(this, &PickupFacade::OnPostGameTick);
    if (on)
        PostGameTick->AddListener(listener);
    else
        PostGameTick->RemoveListener(listener);
}

bool PickupFacade::SupportsEntityType(std::type_index entityType) const {
    return IsKind(entityType, Kinds);
}

void PickupFacade::SetEntity(vireo::INetworkedEntity& entity) {
    _entity = Bind(entity, _access, Kinds);
    // _entity and _networked are either both set or both null. Other methods rely on this when
    // they test only _entity and then dereference _networked.
    _networked = _entity != nullptr ? &entity : nullptr;
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(
        _entity != nullptr ? dynamic_cast<vireo::GameEntity*>(&entity) : nullptr);
}

void PickupFacade::PlaceAt(game::Vector2D position) {
    // The current position is read first to keep its z: an object at (1, 2, 5) placed at (3, 4)
    // ends up at (3, 4, 5).
    _position = GetTransform().GetPosition();
    _position.x = position.X;
    _position.y = position.Y;
    GetTransform().SetPosition(_position);
}

void PickupFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    // A pooled object may have followed another pickup before, so the interpolator is started
    // again from this entity's position.
    _interpolator.Init({_entity->Position()});
    PlaceAt(_entity->Position());
    if (VisualTemplate == nullptr) return;
    engine::GameObject& visual = engine::Object::Instantiate(*VisualTemplate, &GetTransform());
    _visualController = visual.GetComponent<PickupVisualController>();
    PickupVisualController* controller = _visualController.Get();
    if (controller == nullptr) return;
    controller->PlaySpawnEffect(_access.WasDropped(*_networked));
    // An ID of 0 or below leaves the visual as its template made it.
    if (const std::int32_t visualID = _access.VisualID(*_networked); visualID > 0)
        controller->SetVisualID(_entity->PickupType(), visualID, VisualDataService, DataService,
                                CustomColors.get());
}

void PickupFacade::OnPostGameTick(const float&) {
    if (_entity == nullptr) return;
    _interpolator.AppendFrame({_entity->Position()});
    auto* entity = dynamic_cast<vireo::GameEntity*>(_networked);
    // True is fired on each tick of contact, false once when it ends: contact on ticks 1 to 3
    // gives three true calls and one false on tick 4.
    if (_access.IsIntersectingLocalPlayer(*_networked)) {
        if (PickupHover) PickupHover->Fire(true, entity);
        _wasHovering = true;
    } else if (_wasHovering) {
        if (PickupHover) PickupHover->Fire(false, entity);
        _wasHovering = false;
    }
}

void PickupFacade::LateUpdate() {
    if (_entity == nullptr) return;
    PlaceAt(_interpolator.Interpolate().Pos);
}

void PickupFacade::OnEntityDespawned() {
    // A pickup can vanish while hovered, so the hover is ended here. It must happen before
    // _networked is cleared, because the signal carries the entity.
    if (_wasHovering && PickupHover) PickupHover->Fire(false, dynamic_cast<vireo::GameEntity*>(_networked));
    _wasHovering = false;
    _entity = nullptr;
    _networked = nullptr;
    _entityReference = {};
    // The visual leaves the object before it goes inactive or is destroyed.
    if (PickupVisualController* visual = _visualController.Get()) visual->PlayDespawnEffect();
    _visualController = nullptr;
    // The object is destroyed when there is no pool or when the pool does not accept it.
    if (!FacadePool || !FacadePool->Give(GetGameObject())) engine::Object::Destroy(GetGameObject());
}

void PickupFacade::OnDestroy() {
    // After a normal despawn both fields are already clear and this is skipped. It applies when
    // the object is destroyed while its entity is still attached and alive.
    if (vireo::GameEntity* entity = _entityReference.Get();
        entity != nullptr && _entity != nullptr && VireoService)
        VireoService->UnregisterFacade(*entity);
    _entity = nullptr;
    _networked = nullptr;
    _entityReference = {};
    // The listener holds a plain pointer to this object, so it must be removed before the object
    // goes away.
    Listen(false);
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::presentation
