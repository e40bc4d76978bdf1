#pragma once
// The pawn view's world-space widgets: the name tag, health bar, fuel-cell counter and chat bubble of every
// pilot, and for the local pilot the fuel gauge, move ring and aim ring. Owned by the view, which hands it
// its lifecycle (pull, listen, show, the facade's set-up, death, dispose) and, at construction, its state,
// its status effects and the collaborator fields it reads; it decides each widget's visibility, and
// follows the name, health-bar and crosshair settings and the pawn's fuel cells. Every widget, field and
// signal may be absent and then skips only its own step.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Color.h"
#include "input/InputSettingsSignals.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PawnViewState.h"
#include "presentation/world/SettingsSignals.h"

namespace engine {
class Transform;
}
namespace zarvo {
class CustomColors;
class IContainer;
}  // namespace zarvo

namespace skyrend::presentation {

class PawnStatusEffects;

class PawnWidgets {
public:
    static constexpr float LocalPlayerChatYOffset = 0.5f;

    // The view's state and status effects; `parts`, `settings`, `colours` and `effectsContainer` are the
    // view's fields, read when used (any may be absent).
    PawnWidgets(const PawnViewState& state, const PawnStatusEffects& status,
                const std::shared_ptr<IPawnViewParts>& parts,
                const std::shared_ptr<const PawnDisplaySettings>& settings,
                const std::shared_ptr<const zarvo::CustomColors>& colours,
                const PawnPart<IPlayerEffectsContainer>& effectsContainer)
        : _state(state),
          _status(status),
          _parts(parts),
          _settings(settings),
          _colours(colours),
          _effectsContainer(effectsContainer) {}
    PawnWidgets(const PawnWidgets&) = delete;
    PawnWidgets& operator=(const PawnWidgets&) = delete;

    // ---- collaborators: fired by the gameplay settings views; any may be absent ----
    std::shared_ptr<ShowAliasSignal> ShowAlias;
    std::shared_ptr<ShowHealthBarsSignal> ShowHealthBars;
    std::shared_ptr<CrosshairColorChangedSignal> CrosshairColorChanged;
    std::shared_ptr<ShowCrosshairSignal> ShowCrosshair;
    std::shared_ptr<input::AimAssistSignal> AimAssist;
    // The pawn's fuel cells, shown on the cell counter.
    std::shared_ptr<PawnFuelCellsChangedSignal> FuelCellsChanged;

    // ---- lifecycle (driven by the view) ----
    void Pull(zarvo::IContainer& container);
    void Listen(bool add);
    // Lets go of the widgets and the signals.
    void Dispose();
    // Each widget follows the view's shown state; the local pilot's fuel gauge waits for the next fuel
    // update below full.
    void OnShown(bool shown);
    // A death empties and hides the chat bubble.
    void EndOnDeath();

    // ---- set-up by the facade; `container` is where the view's world-space attachments hang ----
    // The name tag (under `tagParent`) and chat bubble of another player's pawn.
    void MakeOwnerWidgets(const std::string& ownerName, engine::Transform& tagParent,
                          engine::Transform& container);
    // The local pilot's widgets, in place of another player's name tag and chat bubble.
    void MakeLocalPlayerWidgets(engine::Transform& container);
    // The health bar and cell counter, made once; the chat bubble hidden until a message.
    void MakePlayerDataWidgets(engine::Transform& container);
    // The widgets take the pawn's side; under Blackout an enemy's name tag and health bar are drawn only
    // where the stencil test passes.
    void SetTeamColor(bool blackoutEnemy);

    // ---- visibility rules ----
    void RefreshAliasVisibility();
    void RefreshHealthBarVisibility();
    // The settings changed: names and health bars are read again from the settings.
    void OnShowAliasNames(const bool& value);
    void OnShowHealthBars(const bool& value);
    // The local pilot's aim ring follows the crosshair settings: the colour and the visibility are read
    // from the settings, the aim assist follows the payload.
    void OnCrosshairColorChanged(const engine::Color& color);
    // The palette entry of the user's crosshair setting; none without one.
    std::optional<engine::Color> CrosshairPaletteEntry() const;
    void RefreshAimRingColour();
    void OnShowCrosshairChanged(const bool& value);
    void OnAimAssistChanged(const bool& value);

    // ---- operations ----
    // The gauge sits on the side opposite to the aim.
    void OnAngleChanged(float angle);
    void SetChatMessage(const std::string& message, const engine::Color& colour);
    void ToggleTypingEffect(bool enabled);
    // The local pilot's gauge shows the fuel while the pawn is shown, else full.
    void UpdateFuel(float fraction);
    void OnFuelCellsChanged(const std::int32_t& cells);

    INameTag* NameTag() const { return _aliasTextInstance.get(); }
    IHealthBarMeter* HealthBar() const { return _healthBarMeter.get(); }
    IFuelGauge* FuelGauge() const { return _fuelGauge.get(); }
    IPlayerChatUI* Chat() const { return _playerChatUI.get(); }
    IPawnWidget* MoveRing() const { return _moveRing.get(); }
    IAimRing* AimRing() const { return _aimRing.get(); }
    ICellCounter* CellCounter() const { return _cellCounter.get(); }

private:
    // Shown and not ghosted: the pawn's widgets are seen.
    bool WidgetsShown() const;
    bool HiddenByInvisibility() const;

    const PawnViewState& _state;
    const PawnStatusEffects& _status;
    const std::shared_ptr<IPawnViewParts>& _parts;
    const std::shared_ptr<const PawnDisplaySettings>& _settings;
    const std::shared_ptr<const zarvo::CustomColors>& _colours;
    const PawnPart<IPlayerEffectsContainer>& _effectsContainer;
    PawnPart<INameTag> _aliasTextInstance;
    PawnPart<IFuelGauge> _fuelGauge;
    engine::Vector3 _fuelGaugePosition;
    PawnPart<IPawnWidget> _moveRing;
    PawnPart<IAimRing> _aimRing;
    PawnPart<IHealthBarMeter> _healthBarMeter;
    PawnPart<ICellCounter> _cellCounter;
    PawnPart<IPlayerChatUI> _playerChatUI;
};

}  // namespace skyrend::presentation
