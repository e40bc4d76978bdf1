/*
 * Sorts networked entities into the kinds the netcode service knows by testing their runtime
 * class. The tests run in order and the first match wins; a class that matches none is reported as
 * Other.
 */
#include "presentation/projectiles/GameEntityKinds.h"

#include "game/core/SessionEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::presentation {

vireo::EntityKind GameEntityKinds::KindOf(const vireo::INetworkedEntity& entity) const {
    if (dynamic_cast<const game::ProjectileEntity*>(&entity) != nullptr) return vireo::EntityKind::Projectile;
    if (dynamic_cast<const game::SessionEntity*>(&entity) != nullptr) return vireo::EntityKind::Session;
    if (dynamic_cast<const game::IGameMode*>(&entity) != nullptr) return vireo::EntityKind::GameMode;
    return vireo::EntityKind::Other;
}

// An entity that is not a projectile gives 0.
std::int32_t GameEntityKinds::ProjectileVisualID(const vireo::INetworkedEntity& entity) const {
    const auto* projectile = dynamic_cast<const game::ProjectileEntity*>(&entity);
    return projectile != nullptr ? projectile->VisualID : 0;
}

}  // namespace skyrend::presentation
