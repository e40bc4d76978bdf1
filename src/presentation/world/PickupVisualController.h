#pragma once
// The model of a pickup (and of the bomb): spawn particles and then the model one second later, or the
// model at once for a dropped pickup; on despawn it leaves its facade, plays the despawn particles and
// destroys itself two seconds later. A weapon pickup also shows the weapon's model in its slot with the
// glow of the weapon's rarity. The weapon model is owned from its load until it is given back: when the
// visual goes, or at once when it arrives after the visual has gone.

#include <cstdint>
#include <memory>

#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/Vector2D.h"
#include "game/entities/SpawnItemType.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Prefab;
}  // namespace engine
namespace zarvo {
class CustomColors;
}
namespace skyrend::app {
class IVisualDataService;
}  // namespace skyrend::app
namespace skyrend::data {
class IDataService;
}

namespace skyrend::presentation {

// The interpolation frame of pickups and bombs.
struct PickupFrame {
    game::Vector2D Pos;
    static PickupFrame Lerp(const PickupFrame& a, const PickupFrame& b, float t);
};

// Gives a weapon's model back through the weapon's record, or only destroys it (when still alive) when the
// weapon has none.
void ReleaseWeaponModel(app::IVisualDataService& visuals, std::int32_t weaponID, engine::GameObject* model);

class PickupVisualController final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer references ----
    engine::ObjectRef<engine::GameObject> _pickupActive;
    engine::ObjectRef<engine::ParticleSystem> _spawnParticles;
    engine::ObjectRef<engine::ParticleSystem> _despawnParticles;
    engine::ObjectRef<engine::ParticleSystem> _glowEffect;
    // Receives a weapon model.
    engine::ObjectRef<engine::GameObject> _weaponSlot;
    // ---- tunables (seconds) ----
    float _spawnDelay = 1.0f;
    float _despawnDelay = 2.0f;

    // A dropped pickup (`immediate`) shows its model at once, a fresh one after the spawn delay.
    void PlaySpawnEffect(bool immediate);
    // Detaches from the facade, which is about to go, and destroys itself after the despawn delay.
    void PlayDespawnEffect();
    // Weapon pickups only: rarity glow and the weapon's model.
    void SetVisualID(game::SpawnItemType pickupType, std::int32_t visualID,
                     std::shared_ptr<app::IVisualDataService> visuals,
                     std::shared_ptr<const data::IDataService> dataService,
                     const zarvo::CustomColors* palette);

    bool WaitingToSpawn() const { return _waitingToSpawn; }
    bool WaitingToDespawn() const { return _waitingToDespawn; }
    engine::GameObject* WeaponModel() const { return _weaponModel.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnWeaponLoaded(engine::GameObject& model);
    void ReleaseWeapon();
    static void Show(engine::GameObject* object, bool shown);

    bool _waitingToSpawn = false;
    bool _waitingToDespawn = false;
    float _spawnTime = 0.0f;
    float _despawnTime = 0.0f;
    engine::GameObject* _spawnParticlesObject = nullptr;
    engine::GameObject* _despawnParticlesObject = nullptr;
    std::shared_ptr<app::IVisualDataService> _visuals;
    std::shared_ptr<const data::IDataService> _dataService;
    // The weapon model asked for, from the load until its release. A load that completes after its
    // request was dropped gives the model straight back.
    struct WeaponRequest {
        PickupVisualController* Owner = nullptr;
        std::int32_t VisualID = 0;
        bool Arrived = false;
    };
    std::shared_ptr<WeaponRequest> _weaponRequest;
    engine::ObjectRef<engine::GameObject> _weaponModel;
};

}  // namespace skyrend::presentation
