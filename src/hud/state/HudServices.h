#pragma once
// What the HUD reads of its neighbours besides the client game service: the local pawn's view object, the
// mode intro card, the respawn prompt and the presentation records. The HUD's classes hold these as plain
// interfaces so that a scene can be assembled from whichever implementations it has.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Perk.h"
#include "foundation/util/GameEnums.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/IEntityFacade.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

// The local pawn's view object. Implemented by a scene component: the HUD keeps it through a weak scene
// reference, so a destroyed pawn counts as absent.
class IHudPawn {
public:
    virtual ~IHudPawn() = default;
    virtual bool IsAlive() const = 0;
    virtual bool IsGhosted() const = 0;
    // The owning player's equipped perk; none without one.
    virtual std::shared_ptr<const data::Perk> Perk() const = 0;
    // The ghosted flag changed (the new value).
    virtual vireo::MulticastEvent<bool>& PawnFacadeGhostStateChange() = 0;
    virtual vireo::MulticastEvent<IHudPawn*>& PawnFacadeDied() = 0;
};

// Finds the HUD's view of a local pawn facade that does not implement IHudPawn itself (the presentation's
// pawn facade lives below the HUD); none when it cannot.
class IHudPawnAdapter {
public:
    virtual ~IHudPawnAdapter() = default;
    virtual IHudPawn* AsHudPawn(vireo::IEntityFacade& facade) = 0;
};

// The facade itself when it implements IHudPawn, else the adapter's answer (none without one).
inline IHudPawn* ResolveHudPawn(vireo::IEntityFacade* facade, IHudPawnAdapter* adapter) {
    if (facade == nullptr) return nullptr;
    if (auto* pawn = dynamic_cast<IHudPawn*>(facade)) return pawn;
    return adapter != nullptr ? adapter->AsHudPawn(*facade) : nullptr;
}

// The mode intro card shown once when the player enters a match.
class IModeIntro {
public:
    virtual ~IModeIntro() = default;
    virtual void Show() = 0;
    virtual bool IsPlaying() const = 0;
};

// The respawn prompt.
class IInGameRespawn {
public:
    virtual ~IInGameRespawn() = default;
    virtual void DisableInGameRespawnMessage() = 0;
};

// Presentation records by id; none for an unknown id.
class IVisualDataLookup {
public:
    virtual ~IVisualDataLookup() = default;
    virtual std::shared_ptr<const app::PerkVisualData> GetPerk(std::int32_t perkID) const = 0;
    virtual std::shared_ptr<const app::WeaponVisualData> GetWeapon(std::int32_t weaponID) const = 0;
};

}  // namespace skyrend::hud
