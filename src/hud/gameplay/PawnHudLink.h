#pragma once
// The HUD's view of the presentation's pawn facade: a component on the facade's own object, so that the
// HUD's weak references to it go with the pawn. It answers the queries from the facade and relays the
// facade's events as the HUD's.

#include <cstdint>
#include <memory>

#include "engine/Event.h"
#include "engine/MonoBehaviour.h"
#include "hud/overlays/HUDView.h"
#include "hud/state/HudServices.h"

namespace skyrend::presentation {
class PawnFacade;
}

namespace skyrend::hud {

class PawnHudLink final : public engine::MonoBehaviour, public IHudPawn, public IHudViewPawn {
public:
    // The facade's link, made on first use.
    static PawnHudLink& For(presentation::PawnFacade& facade);

    // ---- IHudPawn ----
    bool IsAlive() const override;
    bool IsGhosted() const override;
    std::shared_ptr<const data::Perk> Perk() const override;
    vireo::MulticastEvent<bool>& PawnFacadeGhostStateChange() override { return _ghostChanged; }
    vireo::MulticastEvent<IHudPawn*>& PawnFacadeDied() override { return _died; }

    // ---- IHudViewPawn ----
    bool IsCarryingBomb() const override;
    // 0 without an entity.
    float DodgeRechargeTime() const override;
    vireo::MulticastEvent<IHudViewPawn*>& PawnFacadeRespawned() override { return _respawned; }
    vireo::MulticastEvent<>& PawnDodged() override { return _dodged; }

protected:
    void OnDestroy() override;

private:
    void Attach(presentation::PawnFacade& facade);
    presentation::PawnFacade* Facade() const;

    presentation::PawnFacade* _facade = nullptr;
    engine::EventToken _ghostToken = 0, _diedToken = 0, _respawnedToken = 0, _dodgedToken = 0;
    vireo::MulticastEvent<bool> _ghostChanged;
    vireo::MulticastEvent<IHudPawn*> _died;
    vireo::MulticastEvent<IHudViewPawn*> _respawned;
    vireo::MulticastEvent<> _dodged;
};

// Maps the presentation's pawn facades onto their links; other facades get none.
class PawnFacadeHudAdapter final : public IHudPawnAdapter, public IHudViewPawnAdapter {
public:
    IHudPawn* AsHudPawn(vireo::IEntityFacade& facade) override;
    IHudViewPawn* AsHudViewPawn(vireo::IEntityFacade& facade) override;
};

}  // namespace skyrend::hud
