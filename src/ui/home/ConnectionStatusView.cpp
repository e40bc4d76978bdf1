/*
 * Lets the status rules drive two scene images: SceneImage turns their show and colour calls into
 * engine calls, Bind hands everything over, and Update ticks the rules.
 */
#include "ui/home/ConnectionStatusView.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace skyrend::ui {

void ConnectionStatusView::SceneImage::SetVisible(bool visible) {
    if (Image != nullptr && Image->GetGameObject().ActiveSelf() != visible)
        Image->GetGameObject().SetActive(visible);
}

void ConnectionStatusView::SceneImage::SetColor(const engine::Color& color) {
    if (Image != nullptr) Image->color = color;
}

void ConnectionStatusView::Bind() {
    _rtn.Image = _rtnStatusImage;
    _party.Image = _partyStatusImage;
    _status.ConnectingColor = _connectingColor;
    _status.ConnectedColor = _connectedColor;
    _status.RTNStatusImage = &_rtn;
    _status.PartyStatusImage = &_party;
    _status.RTNService = RTNService;
    _status.PartyService = PartyService;
    _status.Environment = Environment;
    // Comes last, so that the rules start with both images, colours and connections already in
    // place.
    _status.Awake();
}

void ConnectionStatusView::Update() {
    _status.Tick();
}

}  // namespace skyrend::ui
