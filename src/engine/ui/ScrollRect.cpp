/*
 * Moves a content rect along one axis inside a view. Extents measures both in the view's local
 * space, Offset turns that into the correction needed at the edges, and Position and SetPosition
 * read and write the content's anchored coordinate. Drag handlers place the content directly,
 * while Step, run once per LateUpdate, springs or coasts it when no drag is on, measures the
 * drag's speed for the later coast, then reports a changed normalised position and updates the
 * scrollbar. The forwarder at the end hands the same events to the nearest scroll view above it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float ScrollRect::WheelStep(std::string_view platformName) {
    return platformName == "OSX" || platformName == "macOS" || platformName == "Mac OS X" ? 8.0f : 32.0f;
}

// The default rate 0.135 gives e^-1.135, about 0.32 s, so a release at 1000 units per second
// coasts about 321 units; a higher rate shortens that.
float ScrollRect::InertiaTimeConstant() const {
    return std::exp(-(decelerationRate + 1.0f));
}

RectTransform& ScrollRect::View() const {
    return viewport != nullptr ? *viewport : EnsureRectTransform(GetGameObject());
}

void ScrollRect::Extents(float& contentMin, float& contentMax, float& viewMin, float& viewMax) const {
    const int a = AxisIndex();
    const RectTransform& view = View();
    const engine::Rect vr = view.GetRect();
    viewMin = a == 0 ? vr.x : vr.y;
    viewMax = a == 0 ? vr.XMax() : vr.YMax();
    if (content == nullptr) {
        contentMin = viewMin;
        contentMax = viewMax;
        return;
    }
    contentMin = 1e30f;
    contentMax = -1e30f;
    // All four corners are needed, as scale or rotation between the two rects can change which
    // corner is outermost.
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 local = view.GetTransform().InverseTransformPoint(corner);
        const float v = a == 0 ? local.x : local.y;
        contentMin = std::min(contentMin, v);
        contentMax = std::max(contentMax, v);
    }
    // Content smaller than the view behaves as if it filled it (it rests at its start edge).
    const float viewSize = viewMax - viewMin;
    if (contentMax - contentMin < viewSize) {
        if (a == 0) {
            contentMax = contentMin + viewSize;
        } else {
            // The top edge is the vertical start: content at 250 to 400 in a view from 0 to 400
            // counts as 0 to 400 and needs no correction.
            contentMin = contentMax - viewSize;
        }
    }
}

// How far the content must move (along the axis) to sit inside the view after moving by delta.
float ScrollRect::Offset(float delta) const {
    float cMin = 0.0f;
    float cMax = 0.0f;
    float vMin = 0.0f;
    float vMax = 0.0f;
    Extents(cMin, cMax, vMin, vMax);
    cMin += delta;
    cMax += delta;
    // Content from -100 to 500 moved by 150 in a view from 0 to 400 starts at 50, so the answer is
    // -50. Since Extents makes the content at least as long as the view, a gap opens at one end
    // only.
    if (cMin > vMin) {
        return vMin - cMin;
    }
    if (cMax < vMax) {
        return vMax - cMax;
    }
    return 0.0f;
}

float ScrollRect::Overscroll() const {
    return std::fabs(Offset(0.0f));
}

float ScrollRect::Position() const {
    if (content == nullptr) {
        return 0.0f;
    }
    const Vector2 p = content->GetAnchoredPosition();
    return AxisIndex() == 0 ? p.x : p.y;
}

void ScrollRect::SetPosition(float value) {
    if (content == nullptr) {
        return;
    }
    Vector2 p = content->GetAnchoredPosition();
    (AxisIndex() == 0 ? p.x : p.y) = value;
    content->SetAnchoredPosition(p);
}

float ScrollRect::GetNormalizedPosition() const {
    float cMin = 0.0f;
    float cMax = 0.0f;
    float vMin = 0.0f;
    float vMax = 0.0f;
    Extents(cMin, cMax, vMin, vMax);
    const float range = (cMax - cMin) - (vMax - vMin);
    if (range <= 0.0f) {
        return vMin > cMin ? 1.0f : 0.0f;
    }
    // Content from -150 to 450 in a view from 0 to 400 has a range of 200 and reads 0.75. The
    // result is not clamped, so overscroll gives values below 0 or above 1.
    return (vMin - cMin) / range;
}

void ScrollRect::SetNormalizedPosition(float value) {
    float cMin = 0.0f;
    float cMax = 0.0f;
    float vMin = 0.0f;
    float vMax = 0.0f;
    Extents(cMin, cMax, vMin, vMax);
    const float range = (cMax - cMin) - (vMax - vMin);
    const float targetMin = vMin - value * std::max(range, 0.0f);
    SetPosition(Position() + (targetMin - cMin));
    _velocity = 0.0f;
}

void ScrollRect::LateUpdate() {
    Step(Time::UnscaledDeltaTime());
}

void ScrollRect::Step(float dt) {
    if (content == nullptr || dt <= 0.0f) {
        return;
    }
    const float offset = Offset(0.0f);
    float position = Position();
    if (offset == 0.0f) {
        _elasticVelocity = 0.0f;
    }
    if (!_dragging && (offset != 0.0f || _velocity != 0.0f)) {
        if (movementType == MovementType::Elastic && offset != 0.0f) {
            // A critically damped spring back to the edge over `elasticity` seconds.
            const float smooth = std::max(elasticity, 1e-4f);
            // The polynomial below approximates e^-x. With elasticity 0.1 and dt 0.016, x is 0.32
            // and the factor about 0.726, so content resting 50 units out is about 47.9 out after
            // the first step and speeds up from there.
            const float omega = 2.0f / smooth;
            const float x = omega * dt;
            const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
            const float change = -offset;
            const float temp = (_elasticVelocity + omega * change) * dt;
            _elasticVelocity = (_elasticVelocity - omega * temp) * exp;
            float next = (position + offset) + (change + temp) * exp;
            // Never overshoot the edge.
            if ((offset > 0.0f && next > position + offset) || (offset < 0.0f && next < position + offset)) {
                next = position + offset;
                _elasticVelocity = 0.0f;
            }
            position = next;
            _velocity = 0.0f;
        } else if (inertia) {
            // Exact integration of v e^(-t / tau) over the step.
            const float tau = InertiaTimeConstant();
            const float decay = std::exp(-dt / tau);
            // Uses the speed from before the decay; the steps then add up to velocity times tau
            // whatever their lengths.
            position += _velocity * tau * (1.0f - decay);
            _velocity *= decay;
            // Speed times tau is the distance still to travel, so the coast ends when that is
            // negligible.
            if (std::fabs(_velocity) * tau < 1e-4f) {
                _velocity = 0.0f;
            }
        } else {
            _velocity = 0.0f;
        }
        SetPosition(position);
        if (movementType == MovementType::Clamped) {
            const float clamp = Offset(0.0f);
            if (clamp != 0.0f) {
                SetPosition(Position() + clamp);
                _velocity = 0.0f;
            }
        }
    }
    if (_dragging && inertia) {
        // The speed eases towards the measured one, by 16 percent of the gap at dt 0.016 and all
        // of it from 0.1 s up, so one jerky frame does not decide the throw. The very first step
        // has no earlier position to compare with.
        if (_hasPrevious) {
            const float measured = (Position() - _previousPosition) / dt;
            _velocity = _velocity + (measured - _velocity) * std::min(dt * 10.0f, 1.0f);
        }
    }
    _previousPosition = Position();
    _hasPrevious = true;
    const float normalized = GetNormalizedPosition();
    // The stored value starts at -1, so the first step normally reports too.
    if (normalized != _lastNormalized) {
        _lastNormalized = normalized;
        onValueChanged.Invoke(normalized);
    }
    UpdateScrollbar();
}

void ScrollRect::UpdateScrollbar() {
    if (scrollbar == nullptr) {
        return;
    }
    float cMin = 0.0f;
    float cMax = 0.0f;
    float vMin = 0.0f;
    float vMax = 0.0f;
    Extents(cMin, cMax, vMin, vMax);
    const bool needed = (cMax - cMin) > (vMax - vMin) + 0.01f;
    const bool show = scrollbarVisibility == ScrollbarVisibility::Permanent || needed;
    if (scrollbar->ActiveSelf() != show) {
        scrollbar->SetActive(show);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == InputButton::Left) {
        // A press stops a coasting list even if no drag follows.
        _velocity = 0.0f;
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled()) {
        return;
    }
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(View(), e.position, local)) {
        return;
    }
    _pointerStart = AxisIndex() == 0 ? local.x : local.y;
    _contentStart = Position();
    _dragging = true;
    _elasticVelocity = 0.0f;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.button != InputButton::Left || !IsActiveAndEnabled()) {
        return;
    }
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(View(), e.position, local)) {
        return;
    }
    const float pointer = AxisIndex() == 0 ? local.x : local.y;
    // Measured from the drag's start rather than added up per event, so limits applied on the way
    // leave no drift.
    float position = _contentStart + (pointer - _pointerStart);
    const float offset = Offset(position - Position());
    if (offset != 0.0f) {
        if (movementType == MovementType::Clamped) {
            position += offset;
        } else if (movementType == MovementType::Elastic) {
            // Rubber band: the further past the edge, the less the content follows.
            float cMin = 0.0f;
            float cMax = 0.0f;
            float vMin = 0.0f;
            float vMax = 0.0f;
            Extents(cMin, cMax, vMin, vMax);
            const float viewSize = std::max(vMax - vMin, 1.0f);
            const float over = -offset;
            // In a view of 400, pulling 100 past the edge shows about 48 and pulling 1000 about
            // 232; the result stays below the view size.
            const float rubber = (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
                                 (over < 0.0f ? -1.0f : 1.0f);
            position = position + offset + rubber;
        }
    }
    SetPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == InputButton::Left) {
        _dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || content == nullptr) {
        return;
    }
    const float step = WheelStep(Platform::Name()) * scrollSensitivity;
    // Wheel up shows what lies above (vertical) or to the left (horizontal); a row that only scrolls
    // sideways takes the plain wheel, which has no sideways part, as its own.
    const float sideways = e.scrollDelta.x != 0.0f ? e.scrollDelta.x : e.scrollDelta.y;
    // With a step of 32, one notch up lowers a vertical position by 32: the content moves down.
    const float delta = AxisIndex() == 1 ? -e.scrollDelta.y * step : sideways * step;
    float position = Position() + delta;
    if (movementType == MovementType::Clamped || movementType == MovementType::Elastic) {
        position += Offset(position - Position());
    }
    SetPosition(position);
    _velocity = 0.0f;
}

// ---- forwarder -------------------------------------------------------------------------------------

ScrollRect* ScrollRectDragForwarder::Target() const {
    // Starts at the parent, so a scroll view on the same object is passed over; the lookup runs
    // per event and so follows re-parenting. With none above, Forward drops the event.
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
        if (ScrollRect* scroll = t->GetGameObject().GetComponent<ScrollRect>()) {
            return scroll;
        }
    }
    return nullptr;
}

void ScrollRectDragForwarder::OnInitializePotentialDrag(PointerEventData& e) {
    Forward([&](ScrollRect& s) { s.OnInitializePotentialDrag(e); });
}
void ScrollRectDragForwarder::OnBeginDrag(PointerEventData& e) {
    Forward([&](ScrollRect& s) { s.OnBeginDrag(e); });
}
void ScrollRectDragForwarder::OnDrag(PointerEventData& e) {
    Forward([&](ScrollRect& s) { s.OnDrag(e); });
}
void ScrollRectDragForwarder::OnEndDrag(PointerEventData& e) {
    Forward([&](ScrollRect& s) { s.OnEndDrag(e); });
}
void ScrollRectDragForwarder::OnScroll(PointerEventData& e) {
    Forward([&](ScrollRect& s) { s.OnScroll(e); });
}

}  // namespace engine::ui
