#pragma once
// The projectile facades' one-shot effects in the application: played on the visual effect service.
// (The projectile templates and records come from app::IVisualDataService.)

#include <memory>

#include "presentation/projectiles/ProjectileFacade.h"

namespace skyrend::effects {
class VisualEffectService;
}

namespace skyrend::presentation {

class VisualEffectProjectileEffects final : public IProjectileEffects {
public:
    explicit VisualEffectProjectileEffects(std::shared_ptr<effects::VisualEffectService> effects)
        : _effects(std::move(effects)) {}
    void Play(const std::shared_ptr<app::VisualEffectData>& record, engine::Vector3 position,
              engine::Quaternion rotation, bool isLocalPlayer, bool isEnemy) override;

private:
    std::shared_ptr<effects::VisualEffectService> _effects;
};

}  // namespace skyrend::presentation
