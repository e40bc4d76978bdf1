/*
 * Keeps the health and shield totals of one bar and draws them as stacked fills with a trailing
 * drain. SetHealth and SetShields first freeze the total now on display as the drain's start, then
 * store the new values, set the sliders and restart or cancel the drain. Step, run from
 * LateUpdate, decides visibility from the team flags, the health and the time stamps left by
 * SetHealth and RegisterHit, then advances the collapse, the pulse and the drain.
 */
#include "hud/overlays/HealthBarMeter.h"

#include <algorithm>
#include <string>

#include "engine/Time.h"
#include "rendering/RenderIds.h"

namespace skyrend::hud {

namespace {

engine::Color ToEngine(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

void HealthBarMeter::Awake() {
    ZarvoBehaviour::Awake();
    // Taken once as the base for UpdateScale, so repeated width changes do not build on each
    // other.
    if (_barTransform != nullptr) _originalBarWidth = _barTransform->GetRect().width;
    // The meter sits on its world-space canvas, scaled to world units: the squash keeps that scale.
    _originalScale = GetTransform().GetLocalScale();
    _t = 1.0f;
    _oldTotal = _newHealth = _maxHealth;
    _verticalScale = 1.0f;
}

void HealthBarMeter::ApplyVerticalScale() {
    GetTransform().SetLocalScale(
        {_originalScale.x, _originalScale.y * std::max(_verticalScale, 0.0f), _originalScale.z});
}

float HealthBarMeter::Now() const {
    return Clock ? static_cast<float>(Clock->ScaledTime()) : engine::Time::ScaledTime();
}

float HealthBarMeter::Fraction(std::int32_t total) const {
    const std::int32_t max = MaxTotal();
    if (max <= 0) return 0.0f;
    return static_cast<float>(std::clamp(total, 0, max)) / static_cast<float>(max);
}

engine::Color HealthBarMeter::OwnColour() const {
    if (!_customColors) return engine::Color::White();
    // Tested before the friendly flag, so the local player's own colour wins when both are set.
    if (_isLocalPlayer) return _customColors->LocalPlayerAlias().Text;
    return _isFriendlyToLocalPlayer ? _customColors->FriendlyAlias().Text : _customColors->EnemyAlias().Text;
}

std::int32_t HealthBarMeter::DisplayedTotal() const {
    // Step can push _t past 1, so it is clamped to stop at the new total. From 100 to 60, a _t of
    // 0.5 gives 80.
    const float t = std::clamp(_t, 0.0f, 1.0f);
    return static_cast<std::int32_t>(static_cast<float>(_oldTotal) +
                                     (static_cast<float>(NewTotal()) - static_cast<float>(_oldTotal)) * t);
}

void HealthBarMeter::SetTeamColor(bool isFriendlyToLocalPlayer, bool isLocalPlayer, bool isSpectateMode,
                                  bool isSurvival) {
    _isFriendlyToLocalPlayer = isFriendlyToLocalPlayer;
    _isLocalPlayer = isLocalPlayer;
    _isSpectateMode = isSpectateMode;
    _isSurvival = isSurvival;
    if (_healthFillImage != nullptr) _healthFillImage->color = ToEngine(OwnColour());
    if (_tweenFillImage != nullptr) _tweenFillImage->color = engine::Color::White();
    if (_healthTextObj != nullptr)
        _healthTextObj->SetActive(_isLocalPlayer || (_isSurvival && _isFriendlyToLocalPlayer));
    if (_canvas != nullptr) _canvas->sortingOrder = _isLocalPlayer ? 1 : 0;
}

void HealthBarMeter::SetHealth(std::int32_t health, std::int32_t maxHealth) {
    if (maxHealth == 0) {
        LogError("Cannot set max health to zero!");
        return;
    }
    _maxHealth = maxHealth;
    // Must come before _newHealth changes, because the displayed total depends on it. If a drain
    // from 100 to 60 has reached 80 when health drops to 40, the next drain runs from 80 to 40
    // without a jump.
    _oldTotal = DisplayedTotal();
    _prevHealth = _newHealth;
    _newHealth = health;
    if (health == maxHealth) _lastFullHealthTime = Now();
    if (health < 1) {
        _verticalScale = 1.0f;
        // Clears the marks of this life; once the clock is past the show duration, a zero stamp no
        // longer counts as recent.
        _lastHitTime = 0.0f;
        _lastFullHealthTime = 0.0f;
    }
    UpdateSlidersAndText();
    ResetTween();
}

void HealthBarMeter::SetShields(std::int32_t shield, std::int32_t maxShield, std::int32_t superShield,
                                std::int32_t maxSuperShield) {
    const bool hadShield = _newShield >= 1;
    const bool hadSuperShield = _newSuperShield >= 1;
    _oldTotal = DisplayedTotal();
    _newShield = shield;
    _newSuperShield = superShield;
    // A spent shield gives up its maximum too, so the remaining points are measured against a
    // smaller total.
    _maxShield = shield < 1 ? 0 : maxShield;
    _maxSuperShield = superShield < 1 ? 0 : maxSuperShield;
    UpdateSlidersAndText();
    // Drains only if neither shield appeared or ran out. Otherwise the maximum itself may have
    // changed, and the old total would be drawn against the wrong scale.
    if (hadShield == (shield >= 1) && hadSuperShield == (superShield >= 1)) {
        ResetTween();
    } else {
        // The bar changes width: no drain.
        UpdateScale();
        _t = 1.0f;
    }
}

void HealthBarMeter::RegisterHit(bool invisible) {
    // Kept until the next hit. While it is set, Step shows an enemy's bar only for the time after
    // the hit, even if the owner is still hurt.
    _invisible = invisible;
    _lastHitTime = Now();
}

void HealthBarMeter::UpdateSlidersAndText() {
    if (_healthText != nullptr) _healthText->SetText(std::to_string(NewTotal()));
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow.
    const std::int32_t h = std::clamp(_newHealth, 0, std::max(_maxHealth, 0));
    const std::int32_t s = std::clamp(_newShield, 0, std::max(_maxShield, 0));
    const std::int32_t ss = std::clamp(_newSuperShield, 0, std::max(_maxSuperShield, 0));
    // Each slider includes the ones before it. Health 60 of 100 with shield 30 of 50 gives 60/150
    // = 0.4 and 90/150 = 0.6, so the shield appears as the part between.
    if (_healthSlider != nullptr) _healthSlider->SetValueWithoutNotify(Fraction(h));
    if (_shieldSlider != nullptr) _shieldSlider->SetValueWithoutNotify(Fraction(h + s));
    if (_superShieldSlider != nullptr) _superShieldSlider->SetValueWithoutNotify(Fraction(h + s + ss));
}

void HealthBarMeter::UpdateScale() {
    if (_maxHealth == 0 || _barTransform == nullptr) return;
    // Whole health bars' worth of points; shields worth less than one leave the width as made.
    const std::int32_t q = MaxTotal() / _maxHealth;
    // With 100 health and a width factor of 0.5, a total of 150 gives q = 1 and the original
    // width, while 200 gives q = 2 and 1.5 times that width.
    _barTransform->SetSizeWithCurrentAnchors(
        0, _originalBarWidth * (_shieldBarScaleWidth * static_cast<float>(q - 1) + 1.0f));
}

void HealthBarMeter::ResetTween() {
    // Only a loss drains; a gain shows at once.
    if (NewTotal() < _oldTotal) {
        _t = 0.0f;
        if (_tweenSlider != nullptr) _tweenSlider->SetValueWithoutNotify(Fraction(_oldTotal));
    } else {
        _t = 1.0f;
    }
}

void HealthBarMeter::LateUpdate() {
    Step(engine::Time::DeltaTime());
}

void HealthBarMeter::Step(float deltaTime) {
    const float now = Now();
    bool reason = false;
    if (_showEnemyHealthWhenHurt) {
        const bool recentlyHit = _lastHitTime > now - _showEnemyHitDuration;
        if (_invisible)
            reason = recentlyHit;
        else
            reason =
                recentlyHit || _newHealth != _maxHealth || _lastFullHealthTime > now - _showEnemyHitDuration;
    }
    const bool always = _isFriendlyToLocalPlayer || _isSpectateMode;
    const bool canvasOn = _canvas != nullptr && _canvas->IsEnabled();
    // A missing canvas counts as off and lands in this branch, so the branches below can use
    // _canvas without a check.
    if (reason || always || !canvasOn) {
        if (!canvasOn && (reason || always)) {
            _verticalScale = 1.0f;
            ApplyVerticalScale();
            if (_canvas != nullptr) _canvas->SetEnabled(true);
        } else if (_verticalScale < 1.0f) {
            _verticalScale = 1.0f;
            ApplyVerticalScale();
        }
    } else if (_prevHealth != 0 || _newHealth < _maxHealth) {
        // At 0.25 s and frames of 0.125 s the scale goes 1, 0.5, 0. A duration of zero collapses
        // it in one step.
        _verticalScale -= _disappearDuration > 0.0f ? deltaTime / _disappearDuration : 1.0f;
        ApplyVerticalScale();
        if (_verticalScale <= 0.0f) _canvas->SetEnabled(false);
    } else {
        // A fresh spawn at full health: gone at once.
        _verticalScale = 0.0f;
        _canvas->SetEnabled(false);
    }

    if (_isLocalPlayer && _healthFillImage != nullptr) {
        if (_newHealth < _lowHealthThreshold) {
            const engine::Color c = _healthFillImage->color;
            // The pulse is held in the image's colour and moves per step, not per second. Green
            // fades faster than red; from 1.0 at 0.97 a step it falls below 0.1 on the 76th step,
            // and the own colour starts over.
            const float g = c.g * _lowHealthPulseSpeed;
            _healthFillImage->color = g < 0.1f
                                          ? ToEngine(OwnColour())
                                          : engine::Color{c.r * 0.99f, g, c.b * _lowHealthPulseSpeed, c.a};
        } else if (_prevHealth < _lowHealthThreshold) {
            _healthFillImage->color = ToEngine(OwnColour());
        }
    }

    if (_t >= 1.0f || NewTotal() >= _oldTotal) {
        // An empty slider hides the trailing fill once nothing is left to drain.
        if (_tweenSlider != nullptr) _tweenSlider->SetValueWithoutNotify(0.0f);
    } else {
        // At 2 per second a drain lasts half a second, whatever its size. From 100 to 60, a first
        // step of 0.125 s gives _t = 0.25 and shows 90.
        _t += _tPerSecond * deltaTime;
        if (_tweenSlider != nullptr) _tweenSlider->SetValueWithoutNotify(Fraction(DisplayedTotal()));
    }
}

void HealthBarMeter::SetStencilInfo(int referenceValue, int compareFunction) {
    // Each graphic's own copy, made on the first call and reused after.
    auto mask = [&](engine::ui::Graphic* graphic) {
        if (graphic == nullptr) return;
        engine::Material& material = graphic->GetMaterialCopy();
        material.SetFloat(presentation::ShaderIDs::StencilRefValue, static_cast<float>(referenceValue));
        material.SetFloat(presentation::ShaderIDs::CompareFunction, static_cast<float>(compareFunction));
    };
    // All these parts need the same pair of values, or one left out would still be masked by its
    // earlier setting.
    mask(_superShieldFillImage);
    mask(_normalShieldFillImage);
    mask(_healthFillImage);
    mask(_xpSliderFillImage);
    mask(_tweenFillImage);
    mask(_healthTextBacking);
    mask(_healthText);
}

}  // namespace skyrend::hud
