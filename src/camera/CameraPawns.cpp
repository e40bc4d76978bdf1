#include "camera/CameraPawns.h"

#include "game/entities/ProjectileEntity.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/world/BombFacade.h"

namespace skyrend::presentation {

std::optional<ProjectileBlast> BlastOfProjectileFacade(const vireo::IEntityFacade* projectile) {
    const auto* facade = dynamic_cast<const ProjectileFacade*>(projectile);
    const game::ProjectileEntity* entity = facade != nullptr ? facade->ProjectileEntity() : nullptr;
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

online::IClientPawn* CameraPawns::PawnOf(const vireo::IEntityFacade* facade) const {
    if (facade == nullptr) return nullptr;
    for (const Listed& listed : _pawns) {
        if (listed.Facade == facade) return listed.Pawn.Get();
    }
    // A facade destroyed while still listed is not taken (again).
    HeldPawn pawn(online::ClientPawnOf(const_cast<vireo::IEntityFacade*>(facade)));
    if (pawn.Get() == nullptr) return nullptr;
    _pawns.push_back({facade, pawn});
    return pawn.Get();
}

std::span<online::IClientPawn* const> CameraPawns::Pawns() const {
    _view.clear();
    for (const Listed& listed : _pawns) {
        if (online::IClientPawn* pawn = listed.Pawn.Get()) _view.push_back(pawn);
    }
    return _view;
}

}  // namespace skyrend::presentation
