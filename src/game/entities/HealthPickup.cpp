/*
 * Checks the collector's health as a fraction, where 1 is full, and sends the heal only after the
 * base collection.
 */
#include "game/entities/HealthPickup.h"

#include "game/entities/EntityMessages.h"
#include "game/entities/IDamageable.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {

bool HealthPickup::CanPickUp(IPlayableEntity& entity) {
    const auto* damageable = dynamic_cast<const IDamageable*>(&entity);
    return PickupEntity::CanPickUp(entity) && damageable != nullptr && damageable->HealthPercent() < 1.0f;
}

void HealthPickup::OnPickedUp(IPlayableEntity& entity) {
    SkyrendGameCore* core = GameInstance();
    const IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    // Built before the base call, which takes the pickup out of the match; without a core or mode
    // the heal is 0.
    const FillHealthMessage fill{mode != nullptr ? mode->HealthPickupAmount() : 0};
    PickupEntity::OnPickedUp(entity);
    PickupLogic::Send(entity, fill);
}

}  // namespace skyrend::game
