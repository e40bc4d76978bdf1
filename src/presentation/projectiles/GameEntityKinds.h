#pragma once
// The netcode service's view of the game's entity classes: the game mode, the session and projectiles
// (a projectile's visual id is its weapon, which keys the projectile pools).

#include "netcode/service/IEntityKinds.h"

namespace skyrend::presentation {

class GameEntityKinds final : public vireo::IEntityKinds {
public:
    vireo::EntityKind KindOf(const vireo::INetworkedEntity& entity) const override;
    std::int32_t ProjectileVisualID(const vireo::INetworkedEntity& entity) const override;
};

}  // namespace skyrend::presentation
