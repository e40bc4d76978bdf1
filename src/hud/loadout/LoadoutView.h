#pragma once
// The loadout panel of a dead local pilot in a versus match: a row of slots, one per loadout, shown while
// the HUD is in SelectLoadout. A slot pressed by touch or mouse, or highlighted with the gamepad's stick or
// d-pad and confirmed with its south button, is selected and requested from the server; a tap on empty
// screen requests the selection again. A loadout the server reports used is greyed out until the round
// changes. Practice requests the first slot on every HUD state change and never shows the panel.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/boot/Telemetry.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "input/TouchEventService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::data {
class Weapon;
}

namespace skyrend::hud {

class LoadoutSlotView;

// The slots in loadout order: slot i shows loadout i.
class LoadoutCollection {
public:
    std::vector<LoadoutSlotView*> Slots;

    // -1 selects (highlights) none.
    void SetSelected(std::int32_t index);
    void SetHighlighted(std::int32_t index);
    void ToggleAllSlots(bool show);
    void SetElementScale(float scale);
    LoadoutSlotView* At(std::int32_t index) const;
};

class LoadoutView final : public zarvo::IInitialize,
                          public zarvo::ILateInitialize,
                          public zarvo::ITickable,
                          public zarvo::IDisposable {
public:
    static const int VisibleParam;
    static constexpr float JoystickDeadzone = 0.4f;
    static constexpr float HideSwitchOffSeconds = 3.0f;

    // One frame of the current gamepad: none without one.
    struct GamepadReading {
        float StickX = 0.0f;
        float DpadX = 0.0f;
        bool AcceptPressed = false;  // the south button went down this frame
    };
    // The local player's loadouts as weapon records, in order; none without a local player.
    struct LocalLoadouts {
        std::uint16_t PlayerID = 0;
        std::vector<std::pair<const data::Weapon*, const data::Weapon*>> Loadouts;
    };

    // ---- designer data ----
    LoadoutCollection Collection;
    engine::ui::CanvasGroup* PanelGroup = nullptr;
    engine::Animator* PanelAnimator = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<GameplayUIStateChangeSignal> GameplayUIStateChanged;
    std::shared_ptr<vireo::RequestLoadoutSignal> RequestLoadoutSignal;
    std::shared_ptr<online::RoundChangedSignal> RoundChangedSignal;
    std::shared_ptr<online::LoadoutUsedSignal> LoadoutUsedSignal;
    std::shared_ptr<online::LoadoutChangedSignal> LoadoutChangedSignal;
    std::shared_ptr<online::InGameMenuToggledSignal> InGameMenuToggledSignal;
    std::shared_ptr<input::ITouchInputService> TouchInput;
    std::function<std::optional<LocalLoadouts>()> LocalPlayer;
    std::function<bool()> GamepadDrivesUI;  // the active UI input is the gamepad
    std::function<std::optional<GamepadReading>()> Gamepad;
    std::function<float()> GameTime;       // scaled seconds
    std::function<void()> SelectionSound;  // highlighting and selecting
    // Each selection is a tutorial step: the first pick before any finished match, a free-play pick after.
    std::shared_ptr<app::ITelemetryService> Telemetry;
    std::function<std::int32_t()> TotalGames;  // the signed-in user's finished matches

    void Initialize() override;
    void LateInitialize() override;
    void Tick() override;
    void Dispose() override;

    void Highlight(std::int32_t index);
    void Select(std::int32_t index);

    void OnStateChangeSignal(GameplayUIState state);
    void OnRoundStateSignal(std::int32_t round);
    void OnLoadoutUsed(game::PlayerEntity* player, std::int32_t loadoutIndex);
    void OnLoadoutChanged(game::PlayerEntity* player);
    void OnInGameMenuToggled(bool isShown);
    void OnTouchDown(const input::InputEventData& data);
    void OnSlotSelected(LoadoutSlotView& slot);

    bool IsVisible() const { return _isShown && !_isInGameMenuShown; }
    bool BlocksPointer() const { return _blocksPointer; }
    std::int32_t SelectedIndex() const { return _lastLoadoutIDSelected; }
    std::int32_t HighlightedIndex() const { return _lastLoadoutIDHighlighted; }

private:
    void UpdateSlots();
    void RefreshDisplay();
    void UpdateSelection();
    void UpdateGamepadInput();
    bool IsLocal(const game::PlayerEntity* player) const;
    bool DrivenByGamepad() const { return GamepadDrivesUI && GamepadDrivesUI(); }
    float Now() const { return GameTime ? GameTime() : 0.0f; }

    std::int32_t _lastLoadoutIDHighlighted = 0;
    std::int32_t _lastLoadoutIDSelected = 0;
    bool _isShown = false;
    bool _isInGameMenuShown = false;
    bool _blocksPointer = false;
    bool _prevMoveLeft = false, _prevMoveRight = false, _prevAccept = false;
    float _switchOffTime = 0.0f;
    bool _initialized = false;
    engine::EventToken _touchToken = 0;
    std::vector<engine::EventToken> _slotTokens;
};

}  // namespace skyrend::hud
