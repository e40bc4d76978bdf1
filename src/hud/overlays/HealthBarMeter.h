#pragma once
// The small bar floating over a pawn, robot or survival base: stacked health, shield and super-shield
// fills, a trailing fill that drains after a hit, an optional number, team colours and a low-health pulse
// on the local player's own bar. An enemy's bar shows after a hit or while hurt and collapses away once
// there is no reason left; a friend's (or any, while spectating) always shows.
//
// The maxima may be zero (no shield points); every fraction is guarded against a zero total. Stencil
// changes go to each graphic's own material copy, made once and reused. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/CustomColors.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::hud {

class HealthBarMeter final : public zarvo::ZarvoBehaviour, public presentation::IHealthBarMeter {
public:
    // ---- designer references ----
    engine::ui::Canvas* _canvas = nullptr;
    engine::GameObject* _healthTextObj = nullptr;
    engine::ui::RectTransform* _barTransform = nullptr;
    engine::ui::Image* _healthTextBacking = nullptr;
    engine::ui::Text* _healthText = nullptr;
    engine::ui::Slider* _tweenSlider = nullptr;
    engine::ui::Slider* _shieldSlider = nullptr;
    engine::ui::Slider* _superShieldSlider = nullptr;
    engine::ui::Slider* _healthSlider = nullptr;
    engine::ui::Image* _tweenFillImage = nullptr;
    engine::ui::Image* _superShieldFillImage = nullptr;
    engine::ui::Image* _normalShieldFillImage = nullptr;
    engine::ui::Image* _healthFillImage = nullptr;
    engine::ui::Image* _xpSliderFillImage = nullptr;
    std::shared_ptr<const zarvo::CustomColors> _customColors;
    // Game time; none: the engine's.
    std::shared_ptr<presentation::IPresentationClock> Clock;

    // ---- designer values ----
    float _tPerSecond = 2.0f;
    float _showEnemyHitDuration = 2.0f;
    float _disappearDuration = 0.25f;
    bool _showEnemyHealthWhenHurt = true;
    std::int32_t _lowHealthThreshold = 30;
    float _lowHealthPulseSpeed = 0.97f;
    float _shieldBarScaleWidth = 0.5f;

    // ---- IHealthBarMeter ----
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
    void SetActive(bool active) override { GetGameObject().SetActive(active); }
    bool IsActive() const override { return GetGameObject().ActiveSelf(); }
    engine::Transform& Transform() override { return GetTransform(); }
    // A zero maximum is refused (logged).
    void SetHealth(std::int32_t health, std::int32_t maxHealth) override;
    void SetShields(std::int32_t shield, std::int32_t maxShield, std::int32_t superShield,
                    std::int32_t maxSuperShield) override;
    void SetTeamColor(bool isFriendlyToLocalPlayer, bool isLocalPlayer, bool isSpectateMode,
                      bool isSurvival) override;
    void SetStencilInfo(int referenceValue, int compareFunction) override;

    // The owner was hit (now); `invisible`: the owner was invisible then.
    void RegisterHit(bool invisible) override;
    std::int32_t NewTotal() const { return _newHealth + _newShield + _newSuperShield; }
    std::int32_t MaxTotal() const { return _maxHealth + _maxShield + _maxSuperShield; }
    // The total the bar shows, draining from the last total to the new one.
    std::int32_t DisplayedTotal() const;
    float VerticalScale() const { return _verticalScale; }
    // One frame of `deltaTime` seconds: visibility, collapse, pulse and drain.
    void Step(float deltaTime);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float Now() const;
    float Fraction(std::int32_t total) const;
    engine::Color OwnColour() const;
    void UpdateSlidersAndText();
    void UpdateScale();
    void ResetTween();

    bool _isLocalPlayer = false;
    bool _isFriendlyToLocalPlayer = false;
    bool _isSpectateMode = false;
    bool _isSurvival = false;
    std::int32_t _prevHealth = 0;
    std::int32_t _maxHealth = 0;
    std::int32_t _maxShield = 0;
    std::int32_t _maxSuperShield = 0;
    std::int32_t _oldTotal = 0;
    std::int32_t _newHealth = 0;
    std::int32_t _newShield = 0;
    std::int32_t _newSuperShield = 0;
    float _t = 1.0f;
    float _lastHitTime = 0.0f;
    float _lastFullHealthTime = 0.0f;
    float _originalBarWidth = 0.0f;
    bool _invisible = false;
    float _verticalScale = 1.0f;
    engine::Vector3 _originalScale{1.0f, 1.0f, 1.0f};
    void ApplyVerticalScale();
};

}  // namespace skyrend::hud
