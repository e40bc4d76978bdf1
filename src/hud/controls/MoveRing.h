#pragma once
// The movement indicator around the local pawn on touch screens: an arrow that follows the movement
// stick, points along the stick snapped to eight directions, and takes the jetpack colour while the
// stick is pushed up past the jetpack dead zone. Main thread only.

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "input/Joystick.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::hud {

class MoveRing final : public zarvo::ZarvoBehaviour, public presentation::IPawnWidget {
public:
    static constexpr float RingMaxRadius = 1.25f;
    static constexpr float RingSmoothingFactor = 0.5f;

    // Designer values; the arrow is drawn pointing up.
    engine::SpriteRenderer* Arrow = nullptr;
    engine::Color JetpackOffColor = engine::Color::White();
    engine::Color JetpackOnColor = engine::Color::Green();

    // The stick must outlive the ring (or be unbound first with SetJoystick(nullptr, ...)).
    void SetJoystick(input::Joystick* moveStick, float movementDeadzone, float jetpackDeadzone);
    void SetPosition(engine::Vector2 input);
    void SetActive(bool newActive) override;
    void RefreshVisibility();

    bool InUse() const { return _inUse; }

    // The pawn view's part: shown or hidden with the pawn; destroyed with its object.
    bool IsActive() const override { return _isVisible; }
    engine::Transform& Transform() override { return GetTransform(); }
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unbind();

    input::Joystick* _joystick = nullptr;
    engine::EventToken _changedToken = 0, _releasedToken = 0;
    bool _inUse = false;
    bool _isVisible = false;
    float _movementDeadzone = 0.0f;
    float _jetpackDeadzone = 0.0f;
};

}  // namespace skyrend::hud
