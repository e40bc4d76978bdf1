/*
 * Keeps a copy of the player's last net state and compares the live entity against it after each
 * snapshot, firing a signal only for what differs. OnPreSnapshotReceived must run before
 * OnSnapshotReceived, because it stores the state the comparison reads. SetEntity comes before
 * both. The entity pointer is borrowed: despawning clears it, so OnDestroy unregisters the facade
 * only if it still holds an entity.
 */
#include "presentation/pawns/PlayerFacade.h"

#include "data/staticdata/LoadoutData.h"
#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "game/ai/BotPlayerEntity.h"

namespace skyrend::presentation {

namespace {

// Gives an empty weapon reference the id 0, so it can be compared with the ids in the net state.
std::uint16_t WeaponID(const game::WeaponRef& weapon) {
    return weapon ? static_cast<std::uint16_t>(weapon->ID) : 0;
}

}  // namespace

void PlayerFacade::PullInject(zarvo::IContainer& container) {
    VireoService = container.Get<vireo::IVireoService>();
    PlayerReadinessesChangedSignal = container.Get<online::PlayerReadinessesChangedSignal>();
    SkyrendClientService = container.Get<online::ISkyrendClientService>();
    LoadoutChangedSignal = container.Get<online::LoadoutChangedSignal>();
}

void PlayerFacade::Initialize() {
    if (!VireoService) LogError("Vireo Service not injected!");
    if (!PlayerReadinessesChangedSignal) LogError("PlayerReadinessesChangedSignal not injected!");
    if (!SkyrendClientService) LogError("SkyrendClientService not injected!");
}

bool PlayerFacade::SupportsEntityType(std::type_index entityType) const {
    // The player class and the classes derived from it (the bots).
    return entityType == typeid(game::PlayerEntity) || entityType == typeid(game::BotPlayerEntity);
}

// An entity of another type leaves _entity null, and the reads then give their neutral values.
void PlayerFacade::SetEntity(vireo::INetworkedEntity& entity) {
    _entity = dynamic_cast<game::PlayerEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
}

void PlayerFacade::OnEntitySpawned() {
    FireReadinesses();
}

void PlayerFacade::OnPreSnapshotReceived(const vireo::ISerializable* previous, const vireo::ISerializable&) {
    const auto* state = dynamic_cast<const game::PlayerEntityNetState*>(previous);
    // Without a previous player state the copy is emptied, which makes OnSnapshotReceived treat
    // the snapshot as the first one.
    if (state != nullptr)
        _prevState = *state;
    else
        _prevState.reset();
}

void PlayerFacade::OnSnapshotReceived() {
    if (_entity == nullptr) return;
    // With nothing to compare against, both facts count as changed.
    if (!_prevState) {
        FireReadinesses();
        if (LoadoutChangedSignal) LoadoutChangedSignal->Fire(_entity);
        return;
    }
    if (_prevState->IsReady != _entity->IsReady()) FireReadinesses();
    if (!LoadoutsUnchanged() && LoadoutChangedSignal) LoadoutChangedSignal->Fire(_entity);
}

bool PlayerFacade::LoadoutsUnchanged() const {
    // This check also keeps the index below within the stored ids, two for each loadout: loadout 1
    // is compared with entries 2 and 3.
    if (_entity->Loadouts.size() != static_cast<std::size_t>(data::LoadoutData::Count)) return false;
    for (std::size_t i = 0; i < _entity->Loadouts.size(); ++i) {
        // A loadout slot without its weapon record compares as weapon id 0.
        const game::LoadoutInfo& loadout = _entity->Loadouts[i];
        if (_prevState->LoadoutWeaponIDs[i * 2] != WeaponID(loadout.PrimaryWeapon) ||
            _prevState->LoadoutWeaponIDs[i * 2 + 1] != WeaponID(loadout.SecondaryWeapon))
            return false;
    }
    return true;
}

void PlayerFacade::OnEntityDespawned() {
    _entity = nullptr;
    _entityReference = {};
    _prevState.reset();
    engine::Object::Destroy(GetGameObject());
    // Fired after _entity is cleared, so a listener that asks this facade already gets "not
    // ready".
    FireReadinesses();
}

void PlayerFacade::FireReadinesses() const {
    if (PlayerReadinessesChangedSignal) PlayerReadinessesChangedSignal->Fire();
}

void PlayerFacade::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    // The entity may have gone before the scene (the match torn down first): then there is nothing to do.
    if (_entity != nullptr) vireo::UnregisterFacadeWhileAlive(VireoService.get(), _entityReference);
    _entity = nullptr;
    _entityReference = {};
    VireoService.reset();
    PlayerReadinessesChangedSignal.reset();
    SkyrendClientService.reset();
    LoadoutChangedSignal.reset();
}

}  // namespace skyrend::presentation
