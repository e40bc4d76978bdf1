/*
 * Creates, colours, shows and hides the widgets around a pawn. The facade makes them through
 * _parts; after that, changes of settings, pawn state and fuel are passed on to whichever widgets
 * exist. The visibility of the name tag, health bar and chat bubble is worked out afresh from
 * _state, _status and _settings, which the view owns and must bring up to date before it calls in.
 * Pull fetches the signals, so it comes before Listen(true); Listen(false) comes before Dispose,
 * which lets those signals go.
 */
#include "presentation/pawns/PawnWidgets.h"

#include <vector>

#include "engine/Transform.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/CustomColors.h"
#include "presentation/pawns/PawnStatusEffects.h"
#include "presentation/pawns/PullIfBound.h"
#include "rendering/RenderIds.h"

namespace skyrend::presentation {

// ---- lifecycle ----

void PawnWidgets::Pull(zarvo::IContainer& c) {
    PullIfBound(c, ShowAlias);
    PullIfBound(c, ShowHealthBars);
    PullIfBound(c, CrosshairColorChanged);
    PullIfBound(c, ShowCrosshair);
    PullIfBound(c, AimAssist);
    PullIfBound(c, FuelCellsChanged);
}

void PawnWidgets::Listen(bool add) {
    zarvo::ListenIfBound(ShowAlias, {this, &PawnWidgets::OnShowAliasNames}, add);
    zarvo::ListenIfBound(ShowHealthBars, {this, &PawnWidgets::OnShowHealthBars}, add);
    zarvo::ListenIfBound(CrosshairColorChanged, {this, &PawnWidgets::OnCrosshairColorChanged}, add);
    zarvo::ListenIfBound(ShowCrosshair, {this, &PawnWidgets::OnShowCrosshairChanged}, add);
    zarvo::ListenIfBound(AimAssist, {this, &PawnWidgets::OnAimAssistChanged}, add);
    zarvo::ListenIfBound(FuelCellsChanged, {this, &PawnWidgets::OnFuelCellsChanged}, add);
}

void PawnWidgets::Dispose() {
    _aliasTextInstance.reset();
    _fuelGauge.reset();
    _moveRing.reset();
    _aimRing.reset();
    _healthBarMeter.reset();
    _cellCounter.reset();
    _playerChatUI.reset();
    ShowAlias.reset();
    ShowHealthBars.reset();
    CrosshairColorChanged.reset();
    ShowCrosshair.reset();
    AimAssist.reset();
    FuelCellsChanged.reset();
}

bool PawnWidgets::WidgetsShown() const {
    return _state.Visible && !_state.Ghosted;
}

// The rings follow the argument, while the name tag, health bar and chat bubble read _state, so
// the state has to hold the new visibility before this is called.
void PawnWidgets::OnShown(bool shown) {
    if (_state.Local) {
        // The next fuel update below full shows the gauge again.
        if (_fuelGauge) _fuelGauge->SetActive(false);
        if (_moveRing) _moveRing->SetActive(shown);
        if (_aimRing) _aimRing->SetActive(shown);
    }
    RefreshHealthBarVisibility();
    RefreshAliasVisibility();
    if (_playerChatUI) _playerChatUI->SetActive(WidgetsShown());
}

void PawnWidgets::EndOnDeath() {
    if (_playerChatUI) {
        _playerChatUI->SetText("", engine::Color::White());
        _playerChatUI->SetActive(false);
    }
    // The tag is worked out again rather than simply hidden, so the same rules decide it after a
    // death as at any other time.
    RefreshAliasVisibility();
}

// ---- set-up by the facade ----

void PawnWidgets::MakeOwnerWidgets(const std::string& ownerName, engine::Transform& tagParent,
                                   engine::Transform& container) {
    if (_parts) {
        _aliasTextInstance = _parts->CreateNameTag(tagParent);
        _playerChatUI = _parts->CreateChat(container);
    }
    if (_aliasTextInstance) _aliasTextInstance->SetOwnerName(ownerName);
}

void PawnWidgets::MakeLocalPlayerWidgets(engine::Transform& container) {
    // The other player's widgets, when the pawn was shown as someone else's first.
    _aliasTextInstance.reset();
    _playerChatUI.reset();
    const bool shown = WidgetsShown();
    if (_parts) {
        _fuelGauge = _parts->CreateFuelGauge(container);
        _moveRing = _parts->CreateMoveRing(container);
        _aimRing = _parts->CreateAimRing(container);
        _playerChatUI = _parts->CreateChat(container);
    }
    if (_playerChatUI) {
        _playerChatUI->SetActive(shown);
        _playerChatUI->SetText("", engine::Color::White());
        // The offset is added to the height the new bubble was created at: one made at y 1.0 ends
        // at 1.5.
        engine::Vector3 position = _playerChatUI->Transform().GetLocalPosition();
        position.y += LocalPlayerChatYOffset;
        _playerChatUI->Transform().SetLocalPosition(position);
    }
    if (_moveRing) _moveRing->SetActive(shown);
    if (_aimRing) {
        _aimRing->SetActive(shown);
        RefreshAimRingColour();
        // The argument has no effect: the handler reads ShowCrosshair from the settings.
        OnShowCrosshairChanged(true);
        // Later changes arrive as the signal's payload, so the starting value has to be read here.
        if (_settings) _aimRing->SetAimAssist(_settings->AimAssist);
    }
    if (_fuelGauge) _fuelGauge->SetActive(shown);
}

void PawnWidgets::MakePlayerDataWidgets(engine::Transform& container) {
    if (_playerChatUI) _playerChatUI->SetActive(false);
    if (_parts) {
        if (!_healthBarMeter) _healthBarMeter = _parts->CreateHealthBar(container);
        if (!_cellCounter) _cellCounter = _parts->CreateCellCounter(container);
    }
    RefreshHealthBarVisibility();
}

// Takes the side from _state and skips widgets that do not exist yet, so it has to run after the
// set-up calls for their widgets to be coloured.
void PawnWidgets::SetTeamColor(bool blackoutEnemy) {
    const bool friendly = _state.Friendly;
    const bool local = _state.Local;
    if (blackoutEnemy) {
        constexpr int equal = static_cast<int>(CompareFunction::Equal);
        if (_aliasTextInstance) _aliasTextInstance->SetStencilInfo(BlackoutStencilReference, equal);
        if (_healthBarMeter) _healthBarMeter->SetStencilInfo(BlackoutStencilReference, equal);
    }
    if (_aliasTextInstance) _aliasTextInstance->SetTeamColor(friendly, local);
    if (_healthBarMeter)
        _healthBarMeter->SetTeamColor(friendly, local, _state.LocalSpectating, _state.Survival);
    if (_cellCounter) _cellCounter->SetTeamColor(friendly, local);
}

// ---- visibility rules ----

bool PawnWidgets::HiddenByInvisibility() const {
    // An invisible pawn keeps its name tag for its own side and for a spectating local player.
    return !_state.Friendly && !_state.LocalSpectating && _status.IsInvisible();
}

void PawnWidgets::RefreshAliasVisibility() {
    if (!_aliasTextInstance || !_settings) return;
    const bool hidden = HiddenByInvisibility();
    // All conditions must hold together. In Survival an enemy's name stays hidden even with
    // PlayerNames on, while a friend's still shows.
    _aliasTextInstance->SetActive(WidgetsShown() && !_status.IsZombie() && !hidden &&
                                  _settings->PlayerNames && !(_state.Survival && !_state.Friendly));
    if (_cellCounter) _cellCounter->SetInvisible(hidden);
}

void PawnWidgets::RefreshHealthBarVisibility() {
    if (!_healthBarMeter || !_settings) return;
    // Unlike the name tag, the health bar also goes while the pawn is downed, and an enemy's is
    // not hidden by Survival or invisibility.
    _healthBarMeter->SetActive(WidgetsShown() && !_status.IsDowned() && !_status.IsZombie() &&
                               _settings->ShowHealthBars);
}

void PawnWidgets::OnShowAliasNames(const bool&) {
    RefreshAliasVisibility();
}

void PawnWidgets::OnShowHealthBars(const bool&) {
    RefreshHealthBarVisibility();
}

void PawnWidgets::OnCrosshairColorChanged(const engine::Color& colour) {
    // The effects container gets the payload's colour at half opacity; the aim ring ignores the
    // payload and looks up the palette entry, so the settings must already hold the new index.
    if (_effectsContainer) _effectsContainer->SetTargetCrosshairTint({colour.r, colour.g, colour.b, 0.5f});
    RefreshAimRingColour();
}

std::optional<engine::Color> PawnWidgets::CrosshairPaletteEntry() const {
    if (!_settings || !_colours) return std::nullopt;
    const std::vector<engine::Color>& palette = _colours->CrosshairColors();
    const int index = _settings->CrosshairColorIndex;
    // With five colours, indices 0 to 4 are accepted; -1 and 5 give none.
    if (index < 0 || index >= static_cast<int>(palette.size())) return std::nullopt;  // no such entry
    return palette[static_cast<std::size_t>(index)];
}

void PawnWidgets::RefreshAimRingColour() {
    if (!_aimRing) return;
    // Without an entry the ring keeps the colour it has.
    if (const std::optional<engine::Color> c = CrosshairPaletteEntry())
        _aimRing->SetColor({c->r, c->g, c->b, c->a});
}

void PawnWidgets::OnShowCrosshairChanged(const bool&) {
    if (_aimRing && _settings) _aimRing->SetCrosshairVisibility(_settings->ShowCrosshair);
}

void PawnWidgets::OnAimAssistChanged(const bool& value) {
    if (_aimRing) _aimRing->SetAimAssist(value);
}

// ---- operations ----

void PawnWidgets::OnAngleChanged(float angle) {
    // Angles up to 180 want a negative x and larger ones a positive x. At 90 degrees a gauge at x
    // 0.8 moves to -0.8; at 270 it returns to 0.8. A gauge already on its side, or at x 0, stays
    // put.
    if (!_state.Local || !_fuelGauge) return;
    _fuelGaugePosition = _fuelGauge->Transform().GetLocalPosition();
    if ((angle <= 180.0f && _fuelGaugePosition.x > 0.0f) || (angle > 180.0f && _fuelGaugePosition.x < 0.0f))
        _fuelGaugePosition.x = -_fuelGaugePosition.x;
    _fuelGauge->Transform().SetLocalPosition(_fuelGaugePosition);
}

void PawnWidgets::ToggleTypingEffect(bool enabled) {
    if (!_playerChatUI) return;
    // Switching typing off hides the bubble as well, even when it holds a message.
    _playerChatUI->SetActive(enabled && WidgetsShown());
    _playerChatUI->SetTypingEffect(enabled);
}

void PawnWidgets::SetChatMessage(const std::string& message, const engine::Color& colour) {
    if (!_playerChatUI) return;
    // A message shows the bubble again after ToggleTypingEffect(false), EndOnDeath or
    // MakePlayerDataWidgets has hidden it, provided the pawn's widgets are shown.
    _playerChatUI->SetActive(WidgetsShown());
    _playerChatUI->SetText(message, colour);
}

void PawnWidgets::UpdateFuel(float fraction) {
    if (!_state.Local || !_fuelGauge) return;
    _fuelGauge->SetJetpacking(_status.IsJetpacking());
    // For a hidden pawn a fraction of 0.3 is passed on as 1.0, so the gauge does not reveal itself
    // while the pilot is out of sight.
    _fuelGauge->SetFuel(_state.Visible ? fraction : 1.0f);
}

void PawnWidgets::OnFuelCellsChanged(const std::int32_t& cells) {
    if (_cellCounter) _cellCounter->SetNumCells(cells);
}

}  // namespace skyrend::presentation
