/*
 * Drives the boot screen's widgets and turns button clicks into the view's own events. Awake
 * blanks the texts, zeroes the bar and subscribes to the buttons; OnDestroy removes those
 * subscriptions with the tokens kept from Awake. Missing widgets are skipped.
 */
#include "app/boot/BootView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace skyrend::app {

void BootView::Awake() {
    ZarvoBehaviour::Awake();
    if (TitleText) TitleText->SetText({});
    if (DescriptionText) DescriptionText->SetText({});
    UpdateProgress(0.0f);
    if (GuestLoginButton) {
        _guestToken = GuestLoginButton->onClick.Add([this] {
            if (GuestLoginPressed.Count() > 0) GuestLoginPressed.Invoke();
        });
    }
    if (KestroLoginButton) {
        _kestroToken = KestroLoginButton->onClick.Add([this] {
            if (KestroLoginPressed.Count() > 0) KestroLoginPressed.Invoke();
        });
    }
}

void BootView::OnDestroy() {
    // The button may be destroyed before this view, so it is checked for life before its event is
    // touched.
    if (GuestLoginButton && engine::IsAlive(GuestLoginButton)) GuestLoginButton->onClick.Remove(_guestToken);
    if (KestroLoginButton && engine::IsAlive(KestroLoginButton))
        KestroLoginButton->onClick.Remove(_kestroToken);
    ZarvoBehaviour::OnDestroy();
}

void BootView::UpdateProgress(const std::string& title, const std::string& description, float progress) {
    if (TitleText) TitleText->SetText(title);
    UpdateDescription(description);
    UpdateProgress(progress);
}

void BootView::UpdateDescription(const std::string& description) {
    if (DescriptionText) DescriptionText->SetText(description);
    // Nothing in this class shows the icons again; an empty text leaves them as they are.
    if (!description.empty() && InputIcons) InputIcons->SetActive(false);
}

void BootView::UpdateProgress(float progress) {
    // A progress of 1.2 sets the bar to 1.0, and -0.5 sets it to 0.
    if (ProgressBar) ProgressBar->SetValue(std::clamp(progress, 0.0f, 1.0f));
}

void BootView::ToggleLoginPanel(bool enabled) {
    // Recorded even when the panels are missing, so IsLoginPanelShowing tells the requested state.
    _isLoginPanelShowing = enabled;
    if (enabled) {
        if (LoginPanel) LoginPanel->SetActive(true);
        if (SliderPanel) SliderPanel->SetActive(false);
    } else {
        if (LoginPanel) LoginPanel->SetActive(false);
        if (SliderPanel) SliderPanel->SetActive(true);
    }
}

}  // namespace skyrend::app
