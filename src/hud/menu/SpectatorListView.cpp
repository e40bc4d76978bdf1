/*
 * Shows the spectator names on one text label. Initialize registers for changes and then fills the
 * line from the client service, so it is right before the first signal arrives; each signal
 * rebuilds the whole line.
 */
#include "hud/menu/SpectatorListView.h"

#include "foundation/util/PlayerText.h"
#include "localization/catalogue/Loc.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

void SpectatorListView::Initialize() {
    if (SpectateListChangedSignal) {
        SpectateListChangedSignal->Register(this, &SpectatorListView::OnSpectateListChanged);
        _listening = true;
    } else {
        // A missing signal is logged but the line is still filled once below.
        LogError("_spectateListChangedSignal is null!");
    }
    if (ClientService)
        OnSpectateListChanged(ClientService->SpectatorNames());
    else
        LogError("_clientService is null!");
}

void SpectatorListView::Dispose() {
    if (_listening && SpectateListChangedSignal)
        SpectateListChangedSignal->UnRegister(this, &SpectatorListView::OnSpectateListChanged);
    // With the flag cleared and the signal released, a repeated Dispose does nothing.
    _listening = false;
    SpectateListChangedSignal.reset();
}

void SpectatorListView::OnSpectateListChanged(const std::vector<std::string>& spectators) {
    if (Text == nullptr) return;
    if (spectators.empty()) {
        Text->SetText("");
        return;
    }
    std::string line(Loc::Translate(SpectatorsTerm).value_or(SpectatorsTerm));
    line += ' ';
    for (std::size_t i = 0; i < spectators.size(); ++i) {
        // The separator goes before each name but the first: Ann and Bo give "Ann, Bo".
        if (i > 0) line += ", ";
        line += zarvo::PlayerText::Name(spectators[i]);
    }
    Text->SetText(line);
}

}  // namespace skyrend::hud
