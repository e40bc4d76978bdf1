#include "presentation/pawns/PawnWidgets.h"

#include <vector>

#include "foundation/signals/FireIfBound.h"
#include "presentation/pawns/PawnView.h"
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
}

void PawnWidgets::Listen(bool add) {
    zarvo::ListenIfBound(ShowAlias, {this, &PawnWidgets::OnShowAliasNames}, add);
    zarvo::ListenIfBound(ShowHealthBars, {this, &PawnWidgets::OnShowHealthBars}, add);
    zarvo::ListenIfBound(CrosshairColorChanged, {this, &PawnWidgets::OnCrosshairColorChanged}, add);
    zarvo::ListenIfBound(ShowCrosshair, {this, &PawnWidgets::OnShowCrosshairChanged}, add);
    zarvo::ListenIfBound(AimAssist, {this, &PawnWidgets::OnAimAssistChanged}, add);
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
}

bool PawnWidgets::WidgetsShown() const {
    return _view._visible && !_view._isGhosted;
}

void PawnWidgets::OnShown(bool shown) {
    if (_view._isLocalPlayer) {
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
    RefreshAliasVisibility();
}

// ---- set-up by the facade ----

void PawnWidgets::MakeOwnerWidgets(const std::string& ownerName) {
    if (_view.Parts) {
        _aliasTextInstance = _view.Parts->CreateNameTag(_view.Transform());
        _playerChatUI = _view.Parts->CreateChat(_view.UiContainer());
    }
    if (_aliasTextInstance) _aliasTextInstance->SetOwnerName(ownerName);
}

void PawnWidgets::MakeLocalPlayerWidgets() {
    // The other player's widgets, when the pawn was shown as someone else's first.
    _aliasTextInstance.reset();
    _playerChatUI.reset();
    const bool shown = WidgetsShown();
    if (_view.Parts) {
        engine::Transform& container = _view.UiContainer();
        _fuelGauge = _view.Parts->CreateFuelGauge(container);
        _moveRing = _view.Parts->CreateMoveRing(container);
        _aimRing = _view.Parts->CreateAimRing(container);
        _playerChatUI = _view.Parts->CreateChat(container);
    }
    if (_playerChatUI) {
        _playerChatUI->SetActive(shown);
        _playerChatUI->SetText("", engine::Color::White());
        engine::Vector3 position = _playerChatUI->Transform().GetLocalPosition();
        position.y += LocalPlayerChatYOffset;
        _playerChatUI->Transform().SetLocalPosition(position);
    }
    if (_moveRing) _moveRing->SetActive(shown);
    if (_aimRing) {
        _aimRing->SetActive(shown);
        RefreshAimRingColour();
        OnShowCrosshairChanged(true);
        if (_view.UserSettings) _aimRing->SetAimAssist(_view.UserSettings->AimAssist);
    }
    if (_fuelGauge) _fuelGauge->SetActive(shown);
}

void PawnWidgets::MakePlayerDataWidgets() {
    if (_playerChatUI) _playerChatUI->SetActive(false);
    if (_view.Parts) {
        if (!_healthBarMeter) _healthBarMeter = _view.Parts->CreateHealthBar(_view.UiContainer());
        if (!_cellCounter) _cellCounter = _view.Parts->CreateCellCounter(_view.UiContainer());
    }
    RefreshHealthBarVisibility();
}

void PawnWidgets::SetTeamColor(bool blackoutEnemy) {
    const bool friendly = _view._isFriendlyToLocalPlayer;
    const bool local = _view._isLocalPlayer;
    if (blackoutEnemy) {
        constexpr int equal = static_cast<int>(CompareFunction::Equal);
        if (_aliasTextInstance) _aliasTextInstance->SetStencilInfo(PawnView::BlackoutStencilReference, equal);
        if (_healthBarMeter) _healthBarMeter->SetStencilInfo(PawnView::BlackoutStencilReference, equal);
    }
    if (_aliasTextInstance) _aliasTextInstance->SetTeamColor(friendly, local);
    if (_healthBarMeter)
        _healthBarMeter->SetTeamColor(friendly, local, _view._isLocalPlayerSpectating, _view._isSurvival);
    if (_cellCounter) _cellCounter->SetTeamColor(friendly, local);
}

// ---- visibility rules ----

bool PawnWidgets::HiddenByInvisibility() const {
    return !_view._isFriendlyToLocalPlayer && !_view._isLocalPlayerSpectating && _view.Status.IsInvisible();
}

void PawnWidgets::RefreshAliasVisibility() {
    if (!_aliasTextInstance || !_view.UserSettings) return;
    const bool hidden = HiddenByInvisibility();
    _aliasTextInstance->SetActive(WidgetsShown() && !_view.Status.IsZombie() && !hidden &&
                                  _view.UserSettings->PlayerNames &&
                                  !(_view._isSurvival && !_view._isFriendlyToLocalPlayer));
    if (_cellCounter) _cellCounter->SetInvisible(hidden);
}

void PawnWidgets::RefreshHealthBarVisibility() {
    if (!_healthBarMeter || !_view.UserSettings) return;
    _healthBarMeter->SetActive(WidgetsShown() && !_view.Status.IsDowned() && !_view.Status.IsZombie() &&
                               _view.UserSettings->ShowHealthBars);
}

void PawnWidgets::OnShowAliasNames(const bool&) {
    RefreshAliasVisibility();
}

void PawnWidgets::OnShowHealthBars(const bool&) {
    RefreshHealthBarVisibility();
}

void PawnWidgets::OnCrosshairColorChanged(const engine::Color& colour) {
    if (_view._effectsContainer)
        _view._effectsContainer->SetTargetCrosshairTint({colour.r, colour.g, colour.b, 0.5f});
    RefreshAimRingColour();
}

std::optional<engine::Color> PawnWidgets::CrosshairPaletteEntry() const {
    if (!_view.UserSettings || !_view.CustomColors) return std::nullopt;
    const std::vector<engine::Color>& palette = _view.CustomColors->CrosshairColors();
    const int index = _view.UserSettings->CrosshairColorIndex;
    if (index < 0 || index >= static_cast<int>(palette.size())) return std::nullopt;  // no such entry
    return palette[static_cast<std::size_t>(index)];
}

void PawnWidgets::RefreshAimRingColour() {
    if (!_aimRing) return;
    if (const std::optional<engine::Color> c = CrosshairPaletteEntry())
        _aimRing->SetColor({c->r, c->g, c->b, c->a});
}

void PawnWidgets::OnShowCrosshairChanged(const bool&) {
    if (_aimRing && _view.UserSettings) _aimRing->SetCrosshairVisibility(_view.UserSettings->ShowCrosshair);
}

void PawnWidgets::OnAimAssistChanged(const bool& value) {
    if (_aimRing) _aimRing->SetAimAssist(value);
}

// ---- operations ----

void PawnWidgets::OnAngleChanged(float angle) {
    if (!_view._isLocalPlayer || !_fuelGauge) return;
    _fuelGaugePosition = _fuelGauge->Transform().GetLocalPosition();
    if ((angle <= 180.0f && _fuelGaugePosition.x > 0.0f) || (angle > 180.0f && _fuelGaugePosition.x < 0.0f))
        _fuelGaugePosition.x = -_fuelGaugePosition.x;
    _fuelGauge->Transform().SetLocalPosition(_fuelGaugePosition);
}

void PawnWidgets::ToggleTypingEffect(bool enabled) {
    if (!_playerChatUI) return;
    _playerChatUI->SetActive(enabled && WidgetsShown());
    _playerChatUI->SetTypingEffect(enabled);
}

void PawnWidgets::SetChatMessage(const std::string& message, const engine::Color& colour) {
    if (!_playerChatUI) return;
    _playerChatUI->SetActive(WidgetsShown());
    _playerChatUI->SetText(message, colour);
}

void PawnWidgets::UpdateFuel(float fraction) {
    if (!_view._isLocalPlayer || !_fuelGauge) return;
    _fuelGauge->SetJetpacking(_view.Status.IsJetpacking());
    _fuelGauge->SetFuel(_view._visible ? fraction : 1.0f);
}

}  // namespace skyrend::presentation
