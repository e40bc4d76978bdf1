#pragma once
// The touch device's on-screen controls: the move stick and the two fire sticks with the weapon gauges
// shown beside them, and the perk, dodge and dedicated-jetpack buttons. The package holds no gameplay
// logic: it routes each new touch to one stick, passes drags and releases on, turns its buttons into
// four plain events (the touch device's buttons), places the controls where the user's layout puts them and
// shows or hides the whole set. Main thread only; touches
// arrive in the frame step.

#include <memory>
#include <optional>
#include <vector>

#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "engine/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/controls/CustomizeHUDElement.h"
#include "hud/controls/TouchStick.h"
#include "input/AmmoChargeController.h"
#include "input/TouchEventService.h"
#include "input/TouchInputDevice.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class ChargeIndicator;
class PerkButtonDisplay;
class HudLayouts;

// A button that reports its press and its release (the dedicated jetpack is held; the dodge fires on
// the press).
class TouchHoldButton final : public engine::MonoBehaviour,
                              public engine::ui::IPointerDownHandler,
                              public engine::ui::IPointerUpHandler {
public:
    engine::Event<> PointerDown;
    engine::Event<> PointerUp;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
};

class TouchHUDPackage final : public zarvo::ZarvoBehaviour,
                              public zarvo::IPullInject,
                              public zarvo::IInitialize,
                              public zarvo::IDisposable,
                              public input::TouchButtonEvents {
public:
    // Designer references; missing buttons are skipped.
    TouchHoldButton* DodgeButton = nullptr;
    engine::ui::Button* PerkButton = nullptr;
    PerkButtonDisplay* PerkDisplay = nullptr;
    TouchHoldButton* JetpackButton = nullptr;
    TouchStick* MoveStickView = nullptr;
    TouchStick* PrimaryStickView = nullptr;
    TouchStick* SecondaryStickView = nullptr;
    ChargeIndicator* PrimaryCharge = nullptr;
    ChargeIndicator* SecondaryCharge = nullptr;
    engine::ui::CanvasGroup* CanvasGroup = nullptr;

    // Injected; without the touch service no stick moves, a missing signal is skipped.
    std::shared_ptr<input::ITouchInputService> TouchInputService;
    std::shared_ptr<input::UpdateWeaponFillSignal> UpdateWeaponFillSignal;
    std::shared_ptr<online::LocalCarryingBombChangedSignal> LocalCarryingBombChangedSignal;
    // The user's dedicated-jetpack setting is applied at setup and followed through the signal; without
    // the settings the button starts hidden.
    std::shared_ptr<const data::UserSettingsData> UserSettingsData;
    std::shared_ptr<input::TouchDedicatedJetpackChangedSignal> TouchDedicatedJetpackChangedSignal;
    // The signed-in user's touch layout; without it the controls keep their designed places.
    std::shared_ptr<data::PlayerCache> PlayerCache;

    input::Joystick* MoveStick() const { return StickOf(MoveStickView); }
    input::Joystick* PrimaryStick() const { return StickOf(PrimaryStickView); }
    input::Joystick* SecondaryStick() const { return StickOf(SecondaryStickView); }

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    // Undoes the setup and lets the injected services go.
    void Dispose() override;

    // Showing applies the user's layout first, so the editor's changes show at the next showing.
    void SetActive(bool isActive) override;
    void SetWeaponGaugePressed(bool primary, bool pressed) override;
    // Every layout element (found among the active descendants on waking) of a stored record's type goes
    // to the record's viewport point with its scale, in the list's order; unreadable records are skipped.
    void ApplyUserSettings();
    void OnTouchDedicatedJetpackChanged(bool isOn);
    void OnTouchDown(const input::InputEventData& data);
    void OnTouchDrag(const input::InputEventData& data);
    void OnTouchUp(const input::InputEventData& data);
    void OnUpdateWeaponFillSignal(bool isPrimary, float fill);
    void OnLocalCarryingBombChanged(bool isCarryingBomb) { _isCarryingBomb = isCarryingBomb; }

    bool IsSecondaryRecharging() const { return _isSecondaryRecharging; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static input::Joystick* StickOf(TouchStick* view) { return view != nullptr ? &view->Stick() : nullptr; }
    void SetupIfInitializedAndActive();
    void OnPerkButtonPressed();
    bool SecondaryTakes(engine::Vector2 point) const;

    bool _isSecondaryRecharging = false;
    bool _isCarryingBomb = false;
    bool _isInitialized = false;
    bool _isSetUp = false;
    std::optional<engine::EventToken> _perkToken, _dodgeToken, _jetpackDownToken, _jetpackUpToken;
    std::optional<engine::EventToken> _downToken, _dragToken, _upToken;
    std::vector<CustomizeHUDElement*> _customizeElements;
};

inline constexpr const char* TouchHudLayout = "HudTouchControls";

// The package's controls (their layout) under `parent` (the HUD canvas), hidden until SetActive(true).
// The sticks run on `now` (seconds of scaled game time). Nullptr (logged) when the layout cannot be read.
TouchHUDPackage* BuildTouchHud(engine::GameObject& parent, const HudLayouts& layouts,
                               input::Joystick::Clock now);

// Where the HUD's pawn parts find the scene's touch controls: the scene's HUD sets it while its package
// lives.
struct TouchHudLink {
    TouchHUDPackage* Package = nullptr;
};

}  // namespace skyrend::hud
