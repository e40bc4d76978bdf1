/*
 * Each Tick asks both connections for their state and sets their images from it, keeping nothing
 * in between.
 */
#include "online/notifications/ConnectionStatusUI.h"

namespace skyrend::online {

// Tick returns early in production and would not hide the images there, so they start hidden.
void ConnectionStatusUI::Awake() {
    if (RTNStatusImage) RTNStatusImage->SetVisible(false);
    if (PartyStatusImage) PartyStatusImage->SetVisible(false);
}

void ConnectionStatusUI::Tick() {
    if (data::EnvironmentTargetExtensions::IsProd(Environment)) return;
    UpdateImage(RTNStatusImage, RTNService.get());
    UpdateImage(PartyStatusImage, PartyService.get());
}

// An image or a connection that is not set is skipped, leaving the other pair working.
void ConnectionStatusUI::UpdateImage(IStatusImage* image, const IConnectionState* state) const {
    if (!image || !state) return;
    const bool connecting = state->IsConnecting();
    const bool connected = state->IsConnected();
    image->SetVisible(!connected || connecting);
    if (connecting) {
        image->SetColor(ConnectingColor);
    } else if (!connected) {
        image->SetColor(ConnectedColor);
    }
}

}  // namespace skyrend::online
