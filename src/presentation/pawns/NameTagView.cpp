#include "presentation/pawns/NameTagView.h"

#include "foundation/logging/IZarvoLog.h"
#include "presentation/pawns/PawnFacade.h"

namespace skyrend::presentation {

namespace {

void Recolour(vireo::IEntityFacade* facade, game::GameTeam localTeam) {
    if (auto* pawn = dynamic_cast<PawnFacade*>(facade)) {
        pawn->SetTeamColor(pawn->Team(), localTeam);
    } else if (auto* other = dynamic_cast<ITeamColoredFacade*>(facade)) {
        other->SetTeamColor(other->Team(), localTeam);
    }
}

}  // namespace

void AliasView::Initialize() {
    if (LocalPlayerCreated) LocalPlayerCreated->AddListener({this, &AliasView::OnLocalPawnCreated});
    if (SpectateRequestGrantedSignal)
        SpectateRequestGrantedSignal->AddListener({this, &AliasView::OnSpectateGranted});
    if (!DataService && Logger) Logger->LogError("Data Service Failed to be injected");
}

void AliasView::Dispose() {
    if (LocalPlayerCreated) LocalPlayerCreated->RemoveListener({this, &AliasView::OnLocalPawnCreated});
    if (SpectateRequestGrantedSignal)
        SpectateRequestGrantedSignal->RemoveListener({this, &AliasView::OnSpectateGranted});
    LocalPlayerCreated.reset();
    SpectateRequestGrantedSignal.reset();
    SkyrendClientService.reset();
    DataService.reset();
}

void AliasView::UpdateTeamColors(game::GameTeam localPlayerTeam) {
    if (!SkyrendClientService) return;
    for (const online::FacadeEntry& entry : SkyrendClientService->PawnFacades())
        Recolour(entry.Facade, localPlayerTeam);
    for (const online::FacadeEntry& entry : SkyrendClientService->RobotFacades())
        Recolour(entry.Facade, localPlayerTeam);
}

void AliasView::OnLocalPawnCreated(vireo::IEntityFacade* const& facade) {
    const auto* pawn = dynamic_cast<const PawnFacade*>(facade);
    UpdateTeamColors(pawn != nullptr ? pawn->Team() : game::GameTeam::None);
}

void AliasView::OnSpectateGranted() {
    UpdateTeamColors(game::GameTeam::None);
}

}  // namespace skyrend::presentation
