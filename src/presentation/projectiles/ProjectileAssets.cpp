#include "presentation/projectiles/ProjectileAssets.h"

#include <string>

#include "app/content/ResourceService.h"
#include "app/content/VisualDataRecords.h"
#include "app/content/VisualDataService.h"
#include "effects/VisualEffectService.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::presentation {

namespace {

engine::Routine AwaitProjectile(std::weak_ptr<int> life, std::shared_ptr<zarvo::IZarvoLog> logger,
                                std::shared_ptr<app::AssetBundleLoadAsyncOperation> request, int weaponId,
                                std::string weaponName, std::string reference,
                                IProjectileAssets::Loaded onLoaded, IProjectileAssets::Failed onFailed) {
    while (!request->IsDone()) {
        co_yield engine::WaitForNextFrame{};
        if (life.expired()) co_return;
    }
    const engine::Prefab* asset =
        request->Asset() ? engine::Resources::LoadPrefab(request->Asset()->Name) : nullptr;
    if (asset == nullptr) {
        if (logger) {
            logger->LogError(
                "Unable to get projectile prefab for WeaponID: {0} WeaponVisualData: {1} "
                "WeaponTypeVisaulData: {2}",
                weaponId, weaponName, reference);
        }
        onFailed(weaponId);
        co_return;
    }
    onLoaded(weaponId, asset);
}

}  // namespace

VisualDataProjectileAssets::VisualDataProjectileAssets(std::shared_ptr<app::VisualDataService> visualData,
                                                       std::shared_ptr<app::ResourceService> resources,
                                                       std::shared_ptr<zarvo::CoroutineStarter> routines,
                                                       std::shared_ptr<zarvo::IZarvoLog> logger)
    : _visualData(std::move(visualData)),
      _resources(std::move(resources)),
      _routines(std::move(routines)),
      _logger(std::move(logger)) {}

// Every way out answers once, so the pool never keeps a weapon loading for good.
void VisualDataProjectileAssets::LoadProjectile(int weaponId, Loaded onLoaded, Failed onFailed) {
    const app::ProjectileVisualData* record = GetProjectile(weaponId);
    if (record == nullptr || !_resources || !_routines) {
        onFailed(weaponId);
        return;
    }
    const app::AssetReference& reference = record->InGamePrefab();
    if (!reference.IsValid(true)) {
        if (_logger) {
            _logger->LogError("No valid AB location found: WeaponID: {0} AssetReference: {1}", weaponId,
                              reference.ToString());
        }
        onFailed(weaponId);
        return;
    }
    _routines->StartCoroutine(AwaitProjectile(_life, _logger, _resources->GetAsset(reference), weaponId,
                                              WeaponName(weaponId), reference.ToString(), std::move(onLoaded),
                                              std::move(onFailed)));
}

void VisualDataProjectileAssets::ReleaseProjectile(int weaponId) {
    const app::ProjectileVisualData* record = GetProjectile(weaponId);
    if (record != nullptr && _resources) _resources->UnloadAssetBundle(record->InGamePrefab(), false);
}

bool VisualDataProjectileAssets::HasWeapon(int weaponId) const {
    return _visualData && _visualData->GetWeapon(weaponId) != nullptr;
}

std::vector<int> VisualDataProjectileAssets::SpecialWeaponProjectiles() const {
    std::vector<int> ids;
    if (!_visualData) return ids;
    for (const app::WeaponVisualData* weapon : _visualData->GetSpecialWeapons()) {
        if (weapon != nullptr && weapon->Projectile()) ids.push_back(weapon->ID());
    }
    return ids;
}

std::string VisualDataProjectileAssets::WeaponName(int weaponId) const {
    const app::WeaponVisualData* weapon = _visualData ? _visualData->GetWeapon(weaponId) : nullptr;
    return weapon != nullptr ? "WeaponVisualData " + std::to_string(weapon->ID()) : std::string("null");
}

const app::ProjectileVisualData* VisualDataProjectileAssets::GetProjectile(int weaponId) const {
    return _visualData ? _visualData->GetProjectile(weaponId) : nullptr;
}

void VisualEffectProjectileEffects::Play(const std::shared_ptr<app::VisualEffectData>& record,
                                         engine::Vector3 position, engine::Quaternion rotation,
                                         bool isLocalPlayer, bool isEnemy) {
    if (_effects && record) _effects->Play(record, position, rotation, isLocalPlayer, isEnemy);
}

}  // namespace skyrend::presentation
