/*
 * Runs a pickup's visual through timed spawn and despawn phases and manages the weapon model it
 * may carry. PlaySpawnEffect and PlayDespawnEffect switch objects on and off and set a deadline,
 * which Update acts on. Separately, SetVisualID asks for a weapon model, OnWeaponLoaded places it
 * in the slot and ReleaseWeapon gives it back. The shared WeaponRequest links these steps: a load
 * holds it only weakly, so dropping it is what cancels the delivery.
 */
#include "presentation/world/PickupVisualController.h"

#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::presentation {

PickupFrame PickupFrame::Lerp(const PickupFrame& a, const PickupFrame& b, float t) {
    return {{a.Pos.X + (b.Pos.X - a.Pos.X) * t, a.Pos.Y + (b.Pos.Y - a.Pos.Y) * t}};
}

void ReleaseWeaponModel(app::IVisualDataService& visuals, std::int32_t weaponID, engine::GameObject* model) {
    if (const app::WeaponVisualData* record = visuals.GetWeapon(weaponID)) {
        visuals.ReleaseWeaponInGame(*record, model);
    } else if (engine::IsAlive(model)) {
        engine::Object::Destroy(*model);
    }
}

void PickupVisualController::Awake() {
    ZarvoBehaviour::Awake();
    const std::string& name = GetGameObject().GetName();
    if (!_pickupActive) LogError("GameObject: {0}'s _pickupActive is null", name);
    if (!_spawnParticles) LogError("GameObject: {0}'s _spawnParticles is null", name);
    if (!_despawnParticles) LogError("GameObject: {0}'s _despawnParticles is null", name);
    // The particle systems' objects are looked up once here. A missing system leaves its pointer
    // null, and Show then has nothing to switch.
    if (engine::ParticleSystem* spawn = _spawnParticles.Get())
        _spawnParticlesObject = &spawn->GetGameObject();
    if (engine::ParticleSystem* despawn = _despawnParticles.Get())
        _despawnParticlesObject = &despawn->GetGameObject();
}

void PickupVisualController::Show(engine::GameObject* object, bool shown) {
    if (engine::IsAlive(object)) object->SetActive(shown);
}

void PickupVisualController::PlaySpawnEffect(bool immediate) {
    // Sets no timer and leaves both waiting flags as they are.
    if (immediate) {
        Show(_pickupActive.Get(), true);
        Show(_spawnParticlesObject, false);
        return;
    }
    Show(_pickupActive.Get(), false);
    Show(_spawnParticlesObject, true);
    if (engine::ParticleSystem* spawn = _spawnParticles.Get()) spawn->Play();
    _waitingToSpawn = true;
    // At most one of the two flags is set by these effects, so Update never has both deadlines to
    // serve.
    _waitingToDespawn = false;
    // Scaled time, the same clock Update reads: started at 20 with a delay of 1, the model appears
    // in the first update at 21 or later.
    _spawnTime = engine::Time::ScaledTime() + _spawnDelay;
}

void PickupVisualController::PlayDespawnEffect() {
    GetTransform().SetParent(nullptr, true);
    Show(_pickupActive.Get(), false);
    Show(_spawnParticlesObject, false);
    Show(_despawnParticlesObject, true);
    if (engine::ParticleSystem* despawn = _despawnParticles.Get()) despawn->Play();
    // Cancels a spawn still pending; otherwise Update would show the model again in the middle of
    // the despawn effect.
    _waitingToSpawn = false;
    _waitingToDespawn = true;
    _despawnTime = engine::Time::ScaledTime() + _despawnDelay;
}

void PickupVisualController::Update() {
    const float now = engine::Time::ScaledTime();
    if (_waitingToSpawn && now >= _spawnTime) {
        Show(_pickupActive.Get(), true);
        _waitingToSpawn = false;
    } else if (_waitingToDespawn && now >= _despawnTime) {
        _waitingToDespawn = false;
        engine::Object::Destroy(GetGameObject());
    }
}

void PickupVisualController::SetVisualID(game::SpawnItemType pickupType, std::int32_t visualID,
                                         std::shared_ptr<app::IVisualDataService> visuals,
                                         std::shared_ptr<const data::IDataService> dataService,
                                         const zarvo::CustomColors* palette) {
    // Other pickup types leave here with nothing changed, so a weapon model already held is kept.
    if (pickupType != game::SpawnItemType::Weapon) return;
    _visuals = std::move(visuals);
    _dataService = std::move(dataService);
    // The glow is optional: without data, palette, weapon, card or particle system the colour
    // stays as it was and the model is still requested.
    if (_dataService && palette != nullptr) {
        if (const auto weapon = _dataService->GetWeapon(visualID)) {
            const zarvo::WeaponCardPalette* card = palette->RarityToColorPalette(weapon->RarityID);
            if (engine::ParticleSystem* glow = _glowEffect.Get(); glow != nullptr && card != nullptr) {
                const engine::Color& c = card->TriHexGlow;
                glow->startColor.kind = engine::StartColor::Kind::Color;
                // Minimum and maximum are set alike so that both ends of the start colour hold the
                // rarity's glow.
                glow->startColor.colorMin = glow->startColor.colorMax = {c.r, c.g, c.b, c.a};
            }
        }
    }
    // One model per visual: a second id gives the first model back before asking for the next.
    ReleaseWeapon();
    if (!_visuals) return;
    auto request = std::make_shared<WeaponRequest>(WeaponRequest{this, visualID, false});
    // The completion gets a weak pointer to the request and its own strong pointer to the visuals.
    // It can therefore tell that the request was dropped, and still return the model when this
    // controller no longer exists.
    std::weak_ptr<WeaponRequest> pending = request;
    std::shared_ptr<app::IVisualDataService> visualsForLate = _visuals;
    // Stored before the load starts, because OnWeaponLoaded goes through this member and would
    // find it null if the completion ran inside the load call.
    _weaponRequest = request;
    const app::WeaponVisualData* record = _visuals->GetWeapon(visualID);
    const bool loading = record != nullptr &&
                         _visuals->LoadWeaponInGame(
                             *record, [pending, visualsForLate, visualID](engine::GameObject& model, bool) {
                                 if (const auto live = pending.lock()) {
                                     live->Owner->OnWeaponLoaded(model);
                                 } else {
                                     ReleaseWeaponModel(*visualsForLate, visualID, &model);
                                 }
                             });
    // A load that did not start leaves no request behind. The comparison spares a newer request
    // that may have replaced this one during the call.
    if (!loading && _weaponRequest == request) _weaponRequest.reset();
}

void PickupVisualController::OnWeaponLoaded(engine::GameObject& model) {
    // From here on the model is owned by this controller, and ReleaseWeapon has to give it back
    // even when there is no slot to put it in.
    _weaponRequest->Arrived = true;
    _weaponModel = &model;
    if (engine::GameObject* slot = _weaponSlot.Get()) {
        model.SetActive(true);
        engine::Transform& transform = model.GetTransform();
        transform.SetParent(&slot->GetTransform(), false);
        transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
}

void PickupVisualController::ReleaseWeapon() {
    if (!_weaponRequest) return;
    // Emptying the member first marks the request as dropped. If id 5 is replaced by id 7 before
    // its model arrives, the completion for 5 can no longer lock its request and releases that
    // model under id 5, while 7 goes into the slot.
    const std::shared_ptr<WeaponRequest> request = std::move(_weaponRequest);
    engine::GameObject* model = _weaponModel.Get();
    _weaponModel = nullptr;
    // Not arrived yet: its completion finds the request dropped and gives the model back itself.
    if (request->Arrived) ReleaseWeaponModel(*_visuals, request->VisualID, model);
}

void PickupVisualController::OnDestroy() {
    // Needed for a model already in the slot as well as for one still loading, whose completion
    // must not call back into a destroyed owner.
    ReleaseWeapon();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::presentation
