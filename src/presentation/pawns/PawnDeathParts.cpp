/*
 * Looks up death sounds by avatar ID and a kill effect by weapon ID. An unknown ID gives empty
 * pointers without any log, and a known record may lack them too, so callers must test each
 * pointer.
 */
#include "presentation/pawns/PawnDeathParts.h"

#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"

namespace skyrend::presentation {

PawnDeathAudio DeathAudioOf(const app::IVisualDataService& visuals, std::int32_t avatarID) {
    const app::AvatarVisualData* avatar = visuals.GetAvatar(avatarID);
    if (avatar == nullptr) return {};
    return {avatar->DeathAudio(), avatar->LocalPlayerDeathAudio()};
}

std::shared_ptr<app::VisualEffectData> KillEffectOf(const app::IVisualDataService& visuals,
                                                    std::int32_t weaponID) {
    const app::WeaponVisualData* weapon = visuals.GetWeapon(weaponID);
    return weapon != nullptr ? weapon->KillEffect() : nullptr;
}

}  // namespace skyrend::presentation
