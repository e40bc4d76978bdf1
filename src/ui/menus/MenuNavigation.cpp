/*
 * Connects the engine's button clicks to the menu signals. The base class subscribes on wake and
 * unsubscribes on destruction, while the derived buttons only say what a press fires. The badge
 * and highlight setters can be called without their parts, in which case they do nothing.
 */
#include "ui/menus/MenuNavigation.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/LUTUtility.h"

namespace skyrend::ui {

void MenuButtonPress::Awake() {
    ZarvoBehaviour::Awake();
    _button = GetGameObject().GetComponent<engine::ui::Button>();
    if (_button == nullptr) {
        LogError("A menu button needs a Button on its object. GameObject: {0}", GetGameObject().GetName());
        return;
    }
    // The callback captures this, so the token is kept for removing it before the object goes
    // away.
    _token = _button->onClick.Add([this] { OnPressed(); });
}

void MenuButtonPress::OnDestroy() {
    // The button may have been destroyed first, and then there is nothing to unsubscribe from.
    if (_token && engine::IsAlive(_button)) _button->onClick.Remove(*_token);
    _token.reset();
    ZarvoBehaviour::OnDestroy();
}

const int* MenusNavButton::SocialContext() {
    // Static because the pointer travels in the request and may sit on the menu stack long after
    // the press.
    static const int tab = SocialMenuTabChooseAutomatically;
    return &tab;
}

void MenusNavButton::OnPressed() {
    if (!RequestActiveMenuSignal) return;
    RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, _menu,
                                  _menu == ScreenId::Social ? SocialContext() : nullptr);
}

bool MenusNavButton::BadgeParts() const {
    return engine::IsAlive(_alertBadge) && engine::IsAlive(_alertCountText);
}

void MenusNavButton::PopulateAlertsBadge(int alerts) {
    // Both parts are required, even by the overload that touches only the badge.
    if (!BadgeParts()) return;
    _alertBadge->SetActive(alerts > 0);
    _alertCountText->SetText(zarvo::LUTUtility::GetIntStringFromLUT(alerts));
}

void MenusNavButton::PopulateAlertsBadge(bool isActive, const std::string& text) {
    if (!BadgeParts()) return;
    _alertBadge->SetActive(isActive);
    _alertCountText->SetText(text);
}

void MenusNavButton::PopulateAlertsBadge(bool alerts) {
    if (!BadgeParts()) return;
    _alertBadge->SetActive(alerts);
}

void MenusNavButton::SetHighlighted(bool highlighted) {
    if (engine::IsAlive(_buttonAnimator)) _buttonAnimator->SetBool("SpecialOffer", highlighted);
}

}  // namespace skyrend::ui
