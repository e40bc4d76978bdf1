/*
 * Keeps weak records of the service's pawns, one for each address, and reads blast and bounds data
 * off facades. PawnOf is the one place that adds records, whether for Refresh or on demand. Pawns
 * turns the live ones into a plain pointer list.
 */
#include "camera/CameraPawns.h"

#include "game/entities/ProjectileEntity.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/world/BombFacade.h"

namespace skyrend::presentation {

std::optional<ProjectileBlast> BlastOfProjectileFacade(const vireo::IEntityFacade* projectile) {
    const auto* facade = dynamic_cast<const ProjectileFacade*>(projectile);
    const game::ProjectileEntity* entity = facade != nullptr ? facade->ProjectileEntity() : nullptr;
    // Covers a null projectile, a facade of another type and one that has already let its entity
    // go.
    if (entity == nullptr) return std::nullopt;
    ProjectileBlast blast;
    blast.Position = facade->GetTransform().GetLocalPosition();
    blast.DamageRadius = facade->DamageRadius();
    blast.HitKnockback = facade->HitKnockback();
    blast.InstigatorID = static_cast<std::uint16_t>(entity->InstigatorID());
    return blast;
}

std::optional<game::AABB2D> DrawnBombBounds(const vireo::IEntityFacade* bomb) {
    const auto* facade = dynamic_cast<const BombFacade*>(bomb);
    return facade != nullptr ? DrawnRect(facade->Renderer()) : std::nullopt;
}

online::IClientPawn* CameraPawns::PawnOf(online::IClientPawn* pawn) const {
    if (pawn == nullptr) return nullptr;
    for (const HeldPawn& held : _pawns) {
        // A record whose pawn has died answers null here, so no second record is made for its
        // address.
        if (held.Identity() == pawn) return held.Get();
    }
    // A pawn destroyed while still listed is not taken (again).
    HeldPawn held(pawn);
    if (held.Get() == nullptr) return nullptr;
    _pawns.push_back(held);
    return held.Get();
}

std::span<online::IClientPawn* const> CameraPawns::Pawns() const {
    _view.clear();
    for (const HeldPawn& held : _pawns) {
        if (online::IClientPawn* pawn = held.Get()) _view.push_back(pawn);
    }
    // The span looks into _view, so the next call of Pawns overwrites what it shows.
    return _view;
}

}  // namespace skyrend::presentation
