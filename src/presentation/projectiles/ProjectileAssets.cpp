/*
 * Passes a projectile's one-shot effect on to the visual effect service, and plays nothing when
 * the service or the record is missing.
 */
#include "presentation/projectiles/ProjectileAssets.h"

#include "effects/VisualEffectService.h"

namespace skyrend::presentation {

void VisualEffectProjectileEffects::Play(const std::shared_ptr<app::VisualEffectData>& record,
                                         engine::Vector3 position, engine::Quaternion rotation,
                                         bool isLocalPlayer, bool isEnemy) {
    if (_effects && record) _effects->Play(record, position, rotation, isLocalPlayer, isEnemy);
}

}  // namespace skyrend::presentation
