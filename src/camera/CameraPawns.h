#pragma once
// The pawns the gameplay camera follows: the client game service's listed pawns, each held weakly (a
// destroyed pawn is skipped at once and dropped by the next refresh), and
// the two drawn facts the camera reads of presentation facades: an ended projectile's blast and the
// rectangle a bomb is drawn in.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "camera/PawnPoint.h"
#include "engine/Math.h"
#include "game/core/AABB2D.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::presentation {

// The damage radius, knockback, instigator and position of an ended projectile.
struct ProjectileBlast {
    engine::Vector3 Position;
    float DamageRadius = 0.0f;
    float HitKnockback = 0.0f;
    std::uint16_t InstigatorID = 0;
};

// From a projectile facade that still has its entity (it reports its end before letting it go); none for
// any other facade.
std::optional<ProjectileBlast> BlastOfProjectileFacade(const vireo::IEntityFacade* projectile);
// The world rectangle a bomb facade's model is drawn in; none for any other facade or when not drawn.
std::optional<game::AABB2D> DrawnBombBounds(const vireo::IEntityFacade* bomb);

class CameraPawns final {
public:
    explicit CameraPawns(std::shared_ptr<online::ISkyrendClientService> service)
        : _service(std::move(service)) {}

    // Brings the pawn list in step with the service's pawns; the controller calls it before each late tick.
    // `removed` hears each pawn dropped, by address: one that was destroyed or left the service's list.
    template <class OnRemoved>
    void Refresh(const OnRemoved& removed);

    // Skips a pawn destroyed since the last refresh.
    std::span<online::IClientPawn* const> Pawns() const;
    // `pawn`, held from now on; none for none or a destroyed pawn. A local pawn may be announced before the
    // next refresh: the list grows on demand.
    online::IClientPawn* PawnOf(online::IClientPawn* pawn) const;
    std::size_t PawnCount() const { return _pawns.size(); }

private:
    std::shared_ptr<online::ISkyrendClientService> _service;
    mutable std::vector<HeldPawn> _pawns;
    // Filled on each ask; kept to spare the per-frame allocation.
    mutable std::vector<online::IClientPawn*> _view;
};

template <class OnRemoved>
void CameraPawns::Refresh(const OnRemoved& removed) {
    if (!_service) return;
    const auto entries = _service->PawnFacades();
    const auto listed = [&entries](const online::IClientPawn* pawn) {
        for (const auto& entry : entries) {
            if (entry.Pawn == pawn) return true;
        }
        return false;
    };
    for (auto it = _pawns.begin(); it != _pawns.end();) {
        if (it->Get() == nullptr || !listed(it->Identity())) {
            const online::IClientPawn* pawn = it->Identity();
            it = _pawns.erase(it);
            removed(pawn);
        } else {
            ++it;
        }
    }
    // Kept in the service's order.
    for (const auto& entry : entries) (void)PawnOf(entry.Pawn);
    for (std::size_t i = 0, next = 0; i < entries.size(); ++i) {
        for (std::size_t j = next; j < _pawns.size(); ++j) {
            if (_pawns[j].Identity() != entries[i].Pawn) continue;
            std::swap(_pawns[j], _pawns[next++]);
            break;
        }
    }
}

}  // namespace skyrend::presentation
