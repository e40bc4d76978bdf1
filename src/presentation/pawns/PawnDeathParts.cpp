#include "presentation/pawns/PawnDeathParts.h"

#include "app/content/VisualDataService.h"
#include "effects/VisualEffectService.h"

namespace skyrend::presentation {

PawnDeathAudio VisualServicesPawnDeath::DeathAudio(std::int32_t avatarID) const {
    const app::AvatarVisualData* avatar = _records ? _records->GetAvatar(avatarID) : nullptr;
    if (avatar == nullptr) return {};
    return {avatar->DeathAudio(), avatar->LocalPlayerDeathAudio()};
}

std::shared_ptr<app::VisualEffectData> VisualServicesPawnDeath::KillEffect(std::int32_t weaponID) const {
    const app::WeaponVisualData* weapon = _records ? _records->GetWeapon(weaponID) : nullptr;
    return weapon != nullptr ? weapon->KillEffect() : nullptr;
}

void VisualServicesPawnDeath::PlayEffect(const std::shared_ptr<app::VisualEffectData>& effect,
                                         engine::Vector3 position, bool isLocalPlayer, bool isEnemy) {
    if (_effects && effect) _effects->Play(effect, position, isLocalPlayer, isEnemy);
}

}  // namespace skyrend::presentation
