/*
 * Turns touches on a screen area into input for a joystick object and draws that joystick's state.
 * Configure has to come first: until it has made the stick, the touch handlers return early and
 * InArea answers false. A touch is converted from screen pixels to the area's local space and
 * handed to the stick with its finger index, then the backing and knob are redrawn at once. Update
 * picks up what changes between touches, such as the title's fade and the backing's visibility.
 */
#include "hud/controls/TouchStick.h"

#include <utility>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace skyrend::hud {

namespace {

// The rectangle is in the transform's own space, so the centre depends on the pivot: x 0, y 0 and
// a size of 400 by 300 give (200, 150), while x -200, y -150 with the same size give (0, 0).
engine::Vector2 RectCentre(const engine::ui::RectTransform& rect) {
    const engine::Rect r = rect.GetRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

struct StickParameters {
    int Pressed = engine::Animator::StringToHash("Pressed");
    int MoveLeftRight = engine::Animator::StringToHash("MoveLeftRight");
    int MoveFly = engine::Animator::StringToHash("MoveFly");
    int Shoot = engine::Animator::StringToHash("Shoot");
    int Throw = engine::Animator::StringToHash("Throw");
};

// The names are hashed on the first call and the ids are shared by all sticks after that.
const StickParameters& Parameters() {
    static const StickParameters ids;
    return ids;
}

}  // namespace

void TouchStick::Configure(float movementRange, bool fixed, input::Joystick::Clock now) {
    _stick = std::make_shared<input::Joystick>(movementRange, fixed, std::move(now));
    // Drawn without them, the stick still works.
    if (Backing == nullptr)
        engine::Console::LogError("Touch pad area reference not set! GameObject: " + GetName());
    if (Knob == nullptr)
        engine::Console::LogError("Touch pad nob reference not set! GameObject: " + GetName());
    // Children anchored at the area's centre: their anchored position is relative to it.
    if (Area != nullptr && Backing != nullptr)
        _restCentre = RectCentre(*Area) + Backing->GetAnchoredPosition();
    // Has to follow the reading of the rest centre, because Draw overwrites the backing's anchored
    // position.
    Draw();
}

bool TouchStick::ToArea(engine::Vector2 screenPoint, engine::Vector2& local) const {
    return Area != nullptr && engine::ui::ScreenPointToLocalPointInRectangle(*Area, screenPoint, local);
}

bool TouchStick::InArea(engine::Vector2 screenPoint) const {
    return _stick && Area != nullptr && GetTouchDownArea().Contains(screenPoint);
}

engine::Rect TouchStick::GetTouchDownArea() const {
    const engine::ui::RectTransform* rect =
        (_stick && !_stick->Adaptive() && Backing != nullptr) ? Backing : Area;
    if (rect == nullptr) return {};
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their difference is the size: (100, 50) and
    // (300, 250) give a 200 by 200 rectangle at (100, 50).
    const engine::Vector2 first = engine::ui::WorldToScreenPointInCanvas(rect->GetGameObject(), corners[0]);
    const engine::Vector2 third = engine::ui::WorldToScreenPointInCanvas(rect->GetGameObject(), corners[2]);
    return {first.x, first.y, third.x - first.x, third.y - first.y};
}

engine::Vector2 TouchStick::GetJoystickScreenCenter() const {
    if (Area == nullptr) return {};
    const engine::Vector2 local = _restCentre;
    // The rest centre is a point in the area's local space, so it goes through world space to
    // reach the screen.
    const engine::Vector3 world = Area->GetTransform().TransformPoint({local.x, local.y, 0.0f});
    return engine::ui::WorldToScreenPointInCanvas(Area->GetGameObject(), world);
}

engine::Vector2 TouchStick::GetAimOffsetVector(float angle) const {
    return _stick ? _stick->GetAimOffsetVector(angle) : engine::Vector2{};
}

void TouchStick::SetAnimatorBool(int id, bool value) {
    if (Animator != nullptr) Animator->SetBool(id, value);
}

void TouchStick::ResetFTUEAnimatorParams() {
    if (!IsActiveAndEnabled()) return;
    const StickParameters& p = Parameters();
    for (int id : {p.MoveLeftRight, p.MoveFly, p.Shoot, p.Throw}) SetAnimatorBool(id, false);
}

void TouchStick::SetFTUEWalkingStepParam() {
    SetAnimatorBool(Parameters().MoveLeftRight, true);
}
void TouchStick::SetFTUEFlyingStepParam() {
    SetAnimatorBool(Parameters().MoveFly, true);
}
void TouchStick::SetFTUEShootingStepParam() {
    SetAnimatorBool(Parameters().Shoot, true);
}
void TouchStick::SetFTUEGrenadeStepParam() {
    SetAnimatorBool(Parameters().Throw, true);
}

void TouchStick::ProcessTouchDown(const input::InputEventData& data) {
    engine::Vector2 local;
    if (!_stick || !ToArea(data.Position, local)) return;
    _stick->ProcessTouchDown(data.FingerIndex, local, _restCentre);
    Draw();
}

void TouchStick::ProcessTouchDrag(const input::InputEventData& data) {
    engine::Vector2 local;
    if (!_stick || !ToArea(data.Position, local)) return;
    _stick->ProcessTouchDrag(data.FingerIndex, local);
    Draw();
}

void TouchStick::ProcessTouchUp(const input::InputEventData& data) {
    if (!_stick) return;
    // Needs no position, so a release reaches the stick even when its point could not be
    // converted.
    _stick->ProcessTouchUp(data.FingerIndex);
    Draw();
}

void TouchStick::Update() {
    if (!_stick) return;
    DrawHeld();  // also after a release that came from elsewhere than a touch
    // The flag remembers what was last applied, so SetActive is called only on a change. It starts
    // as true, which expects a backing that is active at first.
    if (Backing != nullptr && _stick->BackingShown() != _backingShown) {
        _backingShown = _stick->BackingShown();
        Backing->GetGameObject().SetActive(_backingShown);
    }
    if (Title != nullptr) {
        const bool shown = _stick->TitleShown();
        if (Title->IsEnabled() != shown) Title->SetEnabled(shown);
        if (Title->GetText() != _stick->Title()) Title->SetText(_stick->Title());
        Title->color.a = _stick->TitleAlpha();
    }
}

void TouchStick::UpdateSprites(std::shared_ptr<engine::Sprite> on, std::shared_ptr<engine::Sprite> off) {
    KnobOn = std::move(on);
    KnobOff = std::move(off);
    ToggleNob(false);
    // Forgets the drawn state, so the next DrawHeld applies the held sprite again if a finger is
    // still on the stick.
    _drawnHeld.reset();
}

void TouchStick::ToggleNob(bool held) {
    if (Knob == nullptr) return;
    if (auto* image = Knob->GetGameObject().GetComponent<engine::ui::Image>())
        image->sprite = held ? KnobOn : KnobOff;
}

void TouchStick::DrawHeld() {
    const bool held = _stick && _stick->InUse();
    // An empty optional equals neither true nor false, so the first call gets past this check in
    // either state.
    if (_drawnHeld == held) return;
    // Only on a change: sprite swaps and the animator's parameter are not per-frame work.
    _drawnHeld = held;
    // With neither sprite set, the knob's image keeps the one it already has.
    if (KnobOn || KnobOff) ToggleNob(held);
    SetAnimatorBool(Parameters().Pressed, held);
}

void TouchStick::Draw() {
    DrawHeld();
    const bool held = _stick && _stick->InUse();
    if (Area == nullptr) return;
    const engine::Vector2 origin = RectCentre(*Area);
    const engine::Vector2 centre = held ? _stick->Centre() : _restCentre;
    // Both points are in the area's space, while anchored positions count from its centre: with
    // the origin at (200, 150), a centre at (150, 100) is drawn at (-50, -50).
    if (Backing != nullptr) Backing->SetAnchoredPosition(centre - origin);
    if (Knob != nullptr) Knob->SetAnchoredPosition((held ? _stick->KnobPosition() : _restCentre) - origin);
}

}  // namespace skyrend::hud
