/*
 * Listens on the notification signal for the player's own account coming online and reacts if the
 * report is not from this device. The constructor subscribes and Dispose unsubscribes, and in
 * between the handler drops the match connection first and then shows the box that leads to a
 * reload. Missing services are logged once at construction, after which the handler skips the
 * steps that need them.
 */
#include "ui/overlays/SelfOnlineController.h"

#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/IVireoService.h"
#include "online/matchmaking/MatcherInterfaces.h"

namespace skyrend::ui {

SelfOnlineController::SelfOnlineController(
    std::shared_ptr<zarvo::IZarvoLog> logger,
    std::shared_ptr<data::ApplicationReloadSignal> applicationReloadSignal,
    std::shared_ptr<online::RTNEventReceivedSignal> rtnEventReceivedSignal,
    std::shared_ptr<app::IMessageBox> messageBox, std::shared_ptr<vireo::IVireoService> vireoService,
    std::shared_ptr<online::IMatchmakingClient> clientService, std::string deviceID)
    : _logger(std::move(logger)),
      _applicationReloadSignal(std::move(applicationReloadSignal)),
      _rtnEventReceivedSignal(std::move(rtnEventReceivedSignal)),
      _messageBox(std::move(messageBox)),
      _vireoService(std::move(vireoService)),
      _clientService(std::move(clientService)),
      _deviceID(std::move(deviceID)) {
    auto error = [this](const char* text) {
        if (_logger) _logger->LogError(text, {});
    };
    if (!_applicationReloadSignal) error("_applicationReloadSignal is null!");
    if (_rtnEventReceivedSignal) {
        // The listener refers to this object, so it has to be removed before the object goes away;
        // the destructor sees to that through Dispose.
        _rtnEventReceivedSignal->Register(
            zarvo::Listener<std::string, online::RTNRecord>(this, &SelfOnlineController::OnRTNEventReceived));
    } else {
        error("_rtnEventReceivedSignal is null!");
    }
    if (!_messageBox) error("_messageBox is null!");
    if (!_vireoService) error("_vireoService is null!");
    if (!_clientService) error("_clientService is null!");
}

SelfOnlineController::~SelfOnlineController() {
    Dispose();
}

// May run more than once: the first call clears the signal, so a later one, such as the
// destructor's, finds nothing to unregister. The listener is built from the same object and method
// as at registration, and must be removed before the pointer is cleared.
void SelfOnlineController::Dispose() {
    if (_rtnEventReceivedSignal) {
        _rtnEventReceivedSignal->UnRegister(
            zarvo::Listener<std::string, online::RTNRecord>(this, &SelfOnlineController::OnRTNEventReceived));
    }
    _logger = nullptr;
    _applicationReloadSignal = nullptr;
    _rtnEventReceivedSignal = nullptr;
    _messageBox = nullptr;
    _vireoService = nullptr;
    _clientService = nullptr;
}

void SelfOnlineController::OnRTNEventReceived(const std::string& eventType,
                                              const online::RTNRecord& eventData) {
    if (eventType != SelfOnlineEvent) return;
    // An empty own id never matches, as it would otherwise equal a report whose device id is empty
    // too. Such a report is treated as another device.
    if (const auto* update = std::get_if<data::UserPresenceUpdate>(&eventData);
        update != nullptr && update->Presence && !_deviceID.empty() &&
        update->Presence->DeviceId == _deviceID) {
        return;  // this device's own sign-in
    }
    // Comes before the message box test, so the match ends even when no box can be shown.
    if (_clientService && _clientService->Connected() && _vireoService) _vireoService->Disconnect();
    if (!_messageBox) return;
    // The box may be answered after this controller is gone, so the callback holds no reference to
    // it. The weak pointer does not keep the signal alive either; if the signal has been destroyed
    // by then, the answer does nothing.
    std::weak_ptr<data::ApplicationReloadSignal> reload = _applicationReloadSignal;
    _messageBox->Show(
        Loc::TranslateOrKey("fatal.account.title"), Loc::TranslateOrKey("fatal.account.description"),
        app::MessageBoxType::Confirm, Loc::TranslateOrKey("fatal.buttonaction"), std::nullopt,
        [reload] {
            if (const auto signal = reload.lock()) signal->Fire();
        },
        {}, true);
}

}  // namespace skyrend::ui
