/*
 * Connects touches, buttons and stored layout to the on-screen controls. Awake hooks the buttons
 * for the object's whole life, while the touch and signal subscriptions wait until the package is
 * both initialized and active, and last until Dispose. A new touch goes to at most one stick,
 * chosen in OnTouchDown from the weapon fill and bomb state that the signals keep up to date;
 * drags and releases go to all sticks. BuildTouchHud creates the layout and configures its sticks
 * with the clock.
 */
#include "hud/controls/TouchHUDPackage.h"

#include <cmath>
#include <string>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "hud/controls/PerkButtonDisplay.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/overlay/ChargeIndicator.h"

namespace skyrend::hud {

namespace {

// A fill at or below it counts as empty: the weapon has just been fired.
constexpr float EmptyFill = 1e-5f;

// The element's pivot to the screen point the record's viewport point is, at the record's scale.
void Place(CustomizeHUDElement& element, const CustomizeHUDElementData& record) {
    // A missing rect also yields a null parent, so the one test below covers both.
    auto* rect = element.GetGameObject().GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* parent = rect != nullptr ? rect->Parent() : nullptr;
    if (parent == nullptr) return;
    const engine::Vector2 screen{record.ViewportPositionX * static_cast<float>(engine::Screen::Width()),
                                 record.ViewportPositionY * static_cast<float>(engine::Screen::Height())};
    engine::Vector2 local;
    // When the point cannot be mapped, the element keeps its designed place and its scale too.
    if (!engine::ui::ScreenPointToLocalPointInRectangle(*parent, screen, local)) return;
    // The anchored position is the pivot's offset from the anchors' point under it.
    const engine::Rect p = parent->GetRect();
    const engine::Vector2 min = rect->GetAnchorMin();
    const engine::Vector2 max = rect->GetAnchorMax();
    const engine::Vector2 pivot = rect->GetPivot();
    // Per axis, the anchors' point at the pivot is taken in the parent's space. For a parent with
    // x = -960 and width 1920 and both anchors at 1, it is 960; a local x of 800 then gives an
    // anchored x of -160. Anchors at 0 and 1 with a pivot of 0.5 give 0.
    const engine::Vector2 anchor{p.x + p.width * (min.x + (max.x - min.x) * pivot.x),
                                 p.y + p.height * (min.y + (max.y - min.y) * pivot.y)};
    rect->SetAnchoredPosition(local - anchor);
    element.GetTransform().SetLocalScale({record.Scale, record.Scale, 1.0f});
}

}  // namespace

// Both handlers ignore the pointer's data, so listeners learn only that a press or release
// happened.
void TouchHoldButton::OnPointerDown(engine::ui::PointerEventData&) {
    PointerDown.Invoke();
}

void TouchHoldButton::OnPointerUp(engine::ui::PointerEventData&) {
    PointerUp.Invoke();
}

// Has to run before the setup: that happens once, and a service or signal still null at that
// moment would stay unsubscribed.
void TouchHUDPackage::PullInject(zarvo::IContainer& c) {
    TouchInputService = c.Get<input::ITouchInputService>();
    UpdateWeaponFillSignal = c.Get<input::UpdateWeaponFillSignal>();
    LocalCarryingBombChangedSignal = c.Get<online::LocalCarryingBombChangedSignal>();
    UserSettingsData = c.Get<data::UserSettingsData>();
    TouchDedicatedJetpackChangedSignal = c.Get<input::TouchDedicatedJetpackChangedSignal>();
    PlayerCache = c.Get<data::PlayerCache>();
}

void TouchHUDPackage::Awake() {
    ZarvoBehaviour::Awake();
    // Collected before the setup below, which may hide the jetpack button; as only active elements
    // are found, one on that button would otherwise miss its stored place.
    _customizeElements = ActiveLayoutElements(GetGameObject());
    if (PerkButton != nullptr) _perkToken = PerkButton->onClick.Add([this] { OnPerkButtonPressed(); });
    // The dodge takes only the press; the jetpack below needs the release as well, because it is
    // held.
    if (DodgeButton != nullptr) _dodgeToken = DodgeButton->PointerDown.Add([this] { DodgePressed.Invoke(); });
    if (JetpackButton != nullptr) {
        _jetpackDownToken = JetpackButton->PointerDown.Add([this] { JetpackPressed.Invoke(); });
        _jetpackUpToken = JetpackButton->PointerUp.Add([this] { JetpackReleased.Invoke(); });
    }
    SetupIfInitializedAndActive();
}

void TouchHUDPackage::OnEnable() {
    SetupIfInitializedAndActive();
}

void TouchHUDPackage::Initialize() {
    _isInitialized = true;
    SetupIfInitializedAndActive();
}

// Called from Awake, OnEnable and Initialize because their order is not fixed here: whichever call
// first finds the package initialized and active does the work, and the flag turns later calls
// into no-ops. Disabling the object does not undo it; only Dispose does.
void TouchHUDPackage::SetupIfInitializedAndActive() {
    if (!_isInitialized || _isSetUp || !IsActiveAndEnabled()) return;
    _isSetUp = true;
    if (TouchInputService) {
        _downToken =
            TouchInputService->TouchDown().Add([this](const input::InputEventData& d) { OnTouchDown(d); });
        _dragToken =
            TouchInputService->TouchDrag().Add([this](const input::InputEventData& d) { OnTouchDrag(d); });
        _upToken = TouchInputService->TouchUp().Add([this](const input::InputEventData& d) { OnTouchUp(d); });
    } else {
        LogError("Touch input service not found: the sticks stay at rest");
    }
    if (UpdateWeaponFillSignal)
        UpdateWeaponFillSignal->Register(this, &TouchHUDPackage::OnUpdateWeaponFillSignal);
    if (LocalCarryingBombChangedSignal)
        LocalCarryingBombChangedSignal->Register(this, &TouchHUDPackage::OnLocalCarryingBombChanged);
    if (TouchDedicatedJetpackChangedSignal)
        TouchDedicatedJetpackChangedSignal->Register(this, &TouchHUDPackage::OnTouchDedicatedJetpackChanged);
    // The signal reports later changes only, so the current setting is applied by hand once.
    // Missing settings count as off.
    OnTouchDedicatedJetpackChanged(UserSettingsData &&
                                   UserSettingsData->ControllerSetttings.TouchDedicatedJetpack);
}

void TouchHUDPackage::Dispose() {
    // Cleared first so that enabling the object after disposal cannot subscribe again.
    _isInitialized = false;
    // Makes a second call harmless, which matters because OnDestroy calls Dispose again after an
    // earlier explicit one.
    if (!_isSetUp) return;
    _isSetUp = false;
    // Removal goes through the services, so it has to come before the pointers are cleared below.
    if (TouchInputService) {
        if (_downToken) TouchInputService->TouchDown().Remove(*_downToken);
        if (_dragToken) TouchInputService->TouchDrag().Remove(*_dragToken);
        if (_upToken) TouchInputService->TouchUp().Remove(*_upToken);
    }
    _downToken.reset();
    _dragToken.reset();
    _upToken.reset();
    if (UpdateWeaponFillSignal)
        UpdateWeaponFillSignal->UnRegister(this, &TouchHUDPackage::OnUpdateWeaponFillSignal);
    if (LocalCarryingBombChangedSignal)
        LocalCarryingBombChangedSignal->UnRegister(this, &TouchHUDPackage::OnLocalCarryingBombChanged);
    if (TouchDedicatedJetpackChangedSignal)
        TouchDedicatedJetpackChangedSignal->UnRegister(this,
                                                       &TouchHUDPackage::OnTouchDedicatedJetpackChanged);
    // The touch service may hold its devices, which read the sticks: let it go with the scene.
    TouchInputService = nullptr;
    UpdateWeaponFillSignal = nullptr;
    LocalCarryingBombChangedSignal = nullptr;
    UserSettingsData = nullptr;
    TouchDedicatedJetpackChangedSignal = nullptr;
    PlayerCache = nullptr;
}

void TouchHUDPackage::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
    // The buttons are separate objects that may already be destroyed when this runs, leaving the
    // pointer non-null; IsAlive is what tells that apart.
    if (PerkButton != nullptr && engine::IsAlive(PerkButton) && _perkToken)
        PerkButton->onClick.Remove(*_perkToken);
    if (DodgeButton != nullptr && engine::IsAlive(DodgeButton) && _dodgeToken)
        DodgeButton->PointerDown.Remove(*_dodgeToken);
    if (JetpackButton != nullptr && engine::IsAlive(JetpackButton)) {
        if (_jetpackDownToken) JetpackButton->PointerDown.Remove(*_jetpackDownToken);
        if (_jetpackUpToken) JetpackButton->PointerUp.Remove(*_jetpackUpToken);
    }
}

// Hiding works through the canvas group and leaves the object active, so the subscriptions stay in
// place. The layout is applied before the group becomes visible, so the controls do not jump into
// place on screen.
void TouchHUDPackage::SetActive(bool isActive) {
    if (isActive) ApplyUserSettings();
    if (CanvasGroup == nullptr) return;
    CanvasGroup->alpha = isActive ? 1.0f : 0.0f;
    CanvasGroup->interactable = isActive;
    CanvasGroup->blocksRaycasts = isActive;
}

void TouchHUDPackage::SetWeaponGaugePressed(bool primary, bool pressed) {
    if (ChargeIndicator* gauge = primary ? PrimaryCharge : SecondaryCharge) gauge->SetPressed(pressed);
}

void TouchHUDPackage::ApplyUserSettings() {
    if (!PlayerCache) return;
    const std::shared_ptr<data::IndividualUserSettingsData> user = PlayerCache->GetOrCreateUserSettings();
    if (!user) return;
    // One record places every element of its type, and a later record of the same type overrides
    // an earlier one. Elements were collected on waking, so each is checked for being alive before
    // use.
    for (const nlohmann::json& stored : user->CustomizeHUDElements) {
        const std::optional<CustomizeHUDElementData> record = CustomizeHUDElementData::FromJson(stored);
        if (!record) continue;
        for (CustomizeHUDElement* element : _customizeElements)
            if (engine::IsAlive(element) && element->Type == record->Type) Place(*element, *record);
    }
}

void TouchHUDPackage::OnTouchDedicatedJetpackChanged(bool isOn) {
    if (JetpackButton != nullptr) JetpackButton->GetGameObject().SetActive(isOn);
}

// The click alone is not enough: the press is passed on only while the display is visible and a
// tier is charged. Without a display no press gets through.
void TouchHUDPackage::OnPerkButtonPressed() {
    if (PerkDisplay != nullptr && PerkDisplay->IsVisible() && PerkDisplay->IsAvailable())
        PerkPressed.Invoke();
}

// A stick already held does not take a second finger, so that touch can still fall through to the
// primary stick.
bool TouchHUDPackage::SecondaryTakes(engine::Vector2 point) const {
    return SecondaryStickView != nullptr && !SecondaryStickView->InUse() && SecondaryStickView->InArea(point);
}

// Sticks are asked in the order move, secondary, primary, which decides who wins where areas
// overlap.
void TouchHUDPackage::OnTouchDown(const input::InputEventData& data) {
    const engine::Vector2 point = data.Position;
    TouchStick* chosen = nullptr;
    if (MoveStickView != nullptr && !MoveStickView->InUse() && MoveStickView->InArea(point)) {
        // In the secondary area without the bomb, a fill of 0 skips this branch, so the primary
        // stick may take the touch; a fill of 0.3 enters it and the touch is dropped; a full gauge
        // gives the secondary stick. Carrying the bomb gives it at any fill. Without a gauge, full
        // is false, so only the bomb case gets through.
        chosen = MoveStickView;
    } else if ((!_isSecondaryRecharging || _isCarryingBomb) && SecondaryTakes(point)) {
        // A filling gauge keeps the touch from the primary stick behind it.
        const bool full = SecondaryCharge != nullptr && SecondaryCharge->IsFull();
        if (!_isCarryingBomb && !full) return;
        chosen = SecondaryStickView;
    } else if (PrimaryStickView != nullptr && !PrimaryStickView->InUse() && PrimaryStickView->InArea(point)) {
        chosen = PrimaryStickView;
    }
    if (chosen != nullptr) chosen->ProcessTouchDown(data);
}

// The package keeps no record of which touch belongs to which stick, so each stick receives every
// drag and has to sort out its own; releases work the same way.
void TouchHUDPackage::OnTouchDrag(const input::InputEventData& data) {
    for (TouchStick* stick : {MoveStickView, SecondaryStickView, PrimaryStickView})
        if (stick != nullptr) stick->ProcessTouchDrag(data);
}

void TouchHUDPackage::OnTouchUp(const input::InputEventData& data) {
    for (TouchStick* stick : {MoveStickView, SecondaryStickView, PrimaryStickView})
        if (stick != nullptr) stick->ProcessTouchUp(data);
}

void TouchHUDPackage::OnUpdateWeaponFillSignal(bool isPrimary, float fill) {
    // Only the secondary weapon affects routing, so primary reports are ignored. The absolute
    // value lets a tiny rounding error on either side of zero count as empty, while 0.01 already
    // ends the recharging state.
    if (!isPrimary) _isSecondaryRecharging = std::abs(fill) <= EmptyFill;
}

TouchHUDPackage* BuildTouchHud(engine::GameObject& parent, const HudLayouts& layouts,
                               input::Joystick::Clock now) {
    engine::GameObject* root = layouts.Instantiate(TouchHudLayout, parent.GetTransform());
    auto* package = root != nullptr ? root->GetComponent<TouchHUDPackage>() : nullptr;
    // Covers both a layout that could not be created and one without the package; only the second
    // is logged here.
    if (package == nullptr) {
        if (root != nullptr)
            engine::Console::LogError(std::string("HUD: the layout ") + TouchHudLayout +
                                      " has no TouchHUDPackage");
        return nullptr;
    }
    // The sticks get their clock here, before the caller receives the package; a stick missing
    // from the layout is skipped.
    for (TouchStick* stick : {package->MoveStickView, package->PrimaryStickView, package->SecondaryStickView})
        if (stick != nullptr) stick->ConfigureDesigned(now);
    return package;
}

}  // namespace skyrend::hud
