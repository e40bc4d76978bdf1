/*
 * Presents a pawn facade to the HUD through the HUD's own pawn interfaces. The adapter casts an
 * entity facade to a pawn and finds or adds the link on its object; the link then re-raises the
 * facade's events as its own and answers queries by asking the facade each time, caching no state.
 */
#include "hud/gameplay/PawnHudLink.h"

#include "engine/GameObject.h"
#include "presentation/pawns/PawnFacade.h"

namespace skyrend::hud {

// One link per pawn object: later calls return the first, so the facade's events are subscribed to
// once however often the HUD asks.
PawnHudLink& PawnHudLink::For(presentation::PawnFacade& facade) {
    engine::GameObject& object = facade.GetGameObject();
    if (PawnHudLink* existing = object.GetComponent<PawnHudLink>()) return *existing;
    PawnHudLink& link = object.AddComponent<PawnHudLink>();
    link.Attach(facade);
    return link;
}

void PawnHudLink::Attach(presentation::PawnFacade& facade) {
    _facade = &facade;
    _ghostToken =
        facade.PawnFacadeGhostStateChange.Add([this](bool ghosted) { _ghostChanged.Raise(ghosted); });
    // The facade argument is replaced by this link, cast to the interface that the event's
    // listeners expect.
    _diedToken = facade.PawnFacadeDied.Add(
        [this](presentation::PawnFacade*) { _died.Raise(static_cast<IHudPawn*>(this)); });
    _respawnedToken = facade.PawnFacadeRespawned.Add(
        [this](presentation::PawnFacade*) { _respawned.Raise(static_cast<IHudViewPawn*>(this)); });
    _dodgedToken = facade.PawnDodged.Add([this] { _dodged.Raise(); });
}

presentation::PawnFacade* PawnHudLink::Facade() const {
    // Null once the facade has been destroyed, which is why the queries below fall back to false,
    // null or zero.
    return engine::AliveOrNull(_facade);
}

void PawnHudLink::OnDestroy() {
    // The handlers capture this, so they are removed while the facade still lives; a dead facade
    // is not touched.
    if (presentation::PawnFacade* facade = Facade()) {
        facade->PawnFacadeGhostStateChange.Remove(_ghostToken);
        facade->PawnFacadeDied.Remove(_diedToken);
        facade->PawnFacadeRespawned.Remove(_respawnedToken);
        facade->PawnDodged.Remove(_dodgedToken);
    }
    _facade = nullptr;
}

bool PawnHudLink::IsAlive() const {
    const presentation::PawnFacade* facade = Facade();
    return facade != nullptr && facade->IsAlive();
}

bool PawnHudLink::IsGhosted() const {
    const presentation::PawnFacade* facade = Facade();
    return facade != nullptr && facade->IsGhosted();
}

std::shared_ptr<const data::Perk> PawnHudLink::Perk() const {
    const presentation::PawnFacade* facade = Facade();
    // The entity, its owner or the perk may each be absent, and any gap gives null.
    game::PawnEntity* entity = facade != nullptr ? facade->Entity() : nullptr;
    const game::PlayerEntity* owner = entity != nullptr ? entity->Owner() : nullptr;
    return owner != nullptr ? owner->EquippedPerk : nullptr;
}

bool PawnHudLink::IsCarryingBomb() const {
    const presentation::PawnFacade* facade = Facade();
    return facade != nullptr && facade->IsCarryingBomb();
}

float PawnHudLink::DodgeRechargeTime() const {
    const presentation::PawnFacade* facade = Facade();
    const game::PawnEntity* entity = facade != nullptr ? facade->Entity() : nullptr;
    return entity != nullptr ? entity->DodgeRechargeTime() : 0.0f;
}

IHudPawn* PawnFacadeHudAdapter::AsHudPawn(vireo::IEntityFacade& facade) {
    // A facade that is not a pawn gives null and gets no link.
    auto* pawn = dynamic_cast<presentation::PawnFacade*>(&facade);
    return pawn != nullptr ? &PawnHudLink::For(*pawn) : nullptr;
}

IHudViewPawn* PawnFacadeHudAdapter::AsHudViewPawn(vireo::IEntityFacade& facade) {
    auto* pawn = dynamic_cast<presentation::PawnFacade*>(&facade);
    return pawn != nullptr ? &PawnHudLink::For(*pawn) : nullptr;
}

}  // namespace skyrend::hud
