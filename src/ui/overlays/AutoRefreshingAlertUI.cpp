/*
 * Ties a badge's visibility to the alert service: being enabled refreshes the badge and subscribes
 * it, an event of a watched type refreshes it again, and being disabled unsubscribes it. Nothing
 * happens until Initialize has run.
 */
#include "ui/overlays/AutoRefreshingAlertUI.h"

#include <algorithm>

#include "data/caches/AlertService.h"
#include "engine/GameObject.h"

namespace skyrend::ui {

namespace {

// Adding and removing both build their handler here, so the two always name the same object and
// method.
data::AlertService::AlertHandler Handler(AutoRefreshingAlertUI* badge) {
    return data::AlertService::AlertHandler(badge, &AutoRefreshingAlertUI::OnAlertAddedOrRemoved);
}

}  // namespace

void AutoRefreshingAlertUI::Initialize() {
    _isInitialized = true;
    // An OnEnable that came before initialisation returned early, so a badge that is already
    // enabled makes up for it here.
    if (IsActiveAndEnabled()) OnEnable();
}

void AutoRefreshingAlertUI::OnEnable() {
    if (!_isInitialized) return;
    RefreshAlert();
    // Initialize can lead here while the badge already listens; the flag keeps it from subscribing
    // twice.
    if (AlertService && !_listening) {
        AlertService->AddAlertAdded(Handler(this));
        AlertService->AddAlertRemoved(Handler(this));
        _listening = true;
    }
}

void AutoRefreshingAlertUI::OnDisable() {
    if (!AlertService || !_listening) return;
    AlertService->RemoveAlertAdded(Handler(this));
    AlertService->RemoveAlertRemoved(Handler(this));
    _listening = false;
}

void AutoRefreshingAlertUI::RefreshAlert() {
    if (AlertLayout != nullptr) AlertLayout->SetActive(HasAnyAlerts());
}

bool AutoRefreshingAlertUI::HasAnyAlerts() const {
    if (!AlertService) return false;
    return std::any_of(AlertTypes.begin(), AlertTypes.end(),
                       [this](data::AlertType type) { return AlertService->HasAnyAlertsOfType(type); });
}

bool AutoRefreshingAlertUI::HasMatchingAlert(data::AlertType type) const {
    return std::find(AlertTypes.begin(), AlertTypes.end(), type) != AlertTypes.end();
}

void AutoRefreshingAlertUI::OnAlertAddedOrRemoved(data::AlertType type, std::int32_t) {
    // Asks the service again instead of trusting the event, since other watched alerts may remain
    // after one is removed.
    if (HasMatchingAlert(type)) RefreshAlert();
}

}  // namespace skyrend::ui
