#pragma once
// Double damage for Duration seconds to a pawn that has none. A dropped one (no spawn anchor) gives only what
// is left of its own lifetime; the pawn learns the duration before message 22 announces it.

#include "game/entities/PickupEntity.h"

namespace skyrend::game {

class DoubleDamagePickup final : public PickupEntity<DoubleDamagePickup> {
public:
    DoubleDamagePickup() : PickupEntity(SpawnItemType::DoubleDamage) {}
    bool CanPickUp(IPlayableEntity& entity) override;
    void OnPickedUp(IPlayableEntity& entity) override;
};

}  // namespace skyrend::game
