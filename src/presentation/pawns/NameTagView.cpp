/*
 * Keeps name tag colours in step with the local player's side. Initialize hooks two signals, local
 * pawn created and spectating granted; either one leads to UpdateTeamColors, which passes over all
 * pawn and robot facades. Dispose unhooks them and drops the service, after which a recolour does
 * nothing.
 */
#include "presentation/pawns/NameTagView.h"

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::presentation {

namespace {

void Recolour(ITeamColoredFacade* facade, game::GameTeam localTeam) {
    // The facade is handed its own team back along with the local one. Null also stands for a
    // facade that failed the cast to ITeamColoredFacade, which is skipped.
    if (facade != nullptr) facade->SetTeamColor(facade->Team(), localTeam);
}

}  // namespace

void AliasView::Initialize() {
    if (LocalPlayerCreated) LocalPlayerCreated->AddListener({this, &AliasView::OnLocalPawnCreated});
    if (SpectateRequestGrantedSignal)
        SpectateRequestGrantedSignal->AddListener({this, &AliasView::OnSpectateGranted});
    if (!DataService && Logger) Logger->LogError("Data Service Failed to be injected");
}

void AliasView::Dispose() {
    // Listeners come off before the pointers are reset, because the signals may outlive this
    // object and would call into it.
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
    for (const online::PawnEntry& entry : SkyrendClientService->PawnFacades())
        Recolour(dynamic_cast<ITeamColoredFacade*>(entry.Pawn), localPlayerTeam);
    for (const online::FacadeEntry& entry : SkyrendClientService->RobotFacades())
        Recolour(dynamic_cast<ITeamColoredFacade*>(entry.Facade), localPlayerTeam);
}

void AliasView::OnLocalPawnCreated(online::IClientPawn* const& pawn) {
    // A null pawn is treated like spectating.
    UpdateTeamColors(pawn != nullptr ? pawn->OwnerTeam() : game::GameTeam::None);
}

void AliasView::OnSpectateGranted() {
    UpdateTeamColors(game::GameTeam::None);
}

}  // namespace skyrend::presentation
