#pragma once
// A scroll view: content moved inside a viewport along exactly one axis, by drags, the wheel
// and inertia. A released scroll's velocity decays as e^(-t / tau) with
// tau = e^-(decelerationRate + 1), so it comes to rest at position + v * tau (what carousels
// predict for their snapping); stepping with any fixed dt lands there. Elastic views pull back
// content dragged past the edges over `elasticity` seconds; clamped views stop at them.
// Clip the viewport with a Mask on it.

#include <string_view>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/MonoBehaviour.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class RectTransform;

class ScrollRect final : public MonoBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class Axis { Horizontal, Vertical };
    enum class MovementType { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility { Permanent, AutoHide };

    RectTransform* content = nullptr;
    // nullptr: the scroll view's own rect.
    RectTransform* viewport = nullptr;
    Axis axis = Axis::Vertical;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    // Shown always, or only while the content is larger than the viewport.
    GameObject* scrollbar = nullptr;
    ScrollbarVisibility scrollbarVisibility = ScrollbarVisibility::AutoHide;
    // The normalised position after every change.
    Event<float> onValueChanged;

    // Wheel steps in content units: 32 per notch, 8 on macOS-like platforms (finer wheels).
    static float WheelStep(std::string_view platformName);
    // The time constant of the inertia decay.
    float InertiaTimeConstant() const;

    // Along the axis, 0..1: vertical 0 = bottom, horizontal 0 = left.
    float GetNormalizedPosition() const;
    void SetNormalizedPosition(float value);
    // Content units per second along the axis.
    float GetVelocity() const { return _velocity; }
    void SetVelocity(float velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = 0.0f; }
    bool IsDragging() const { return _dragging; }
    // How far the content is past the viewport's edges (0 when inside).
    float Overscroll() const;

    // One step of inertia / elasticity (LateUpdate calls it with the unscaled frame time).
    void Step(float dt);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform& View() const;
    int AxisIndex() const { return axis == Axis::Horizontal ? 0 : 1; }
    // Content and view extents along the axis in the viewport's local space.
    void Extents(float& contentMin, float& contentMax, float& viewMin, float& viewMax) const;
    float Offset(float delta) const;
    float Position() const;
    void SetPosition(float value);
    void UpdateScrollbar();

    float _velocity = 0.0f;
    bool _dragging = false;
    float _pointerStart = 0.0f;
    float _contentStart = 0.0f;
    float _previousPosition = 0.0f;
    float _lastNormalized = -1.0f;
    bool _hasPrevious = false;
    float _elasticVelocity = 0.0f;
};

// Put on a row inside a scroll list: drags and wheel steps that start on the row (a button,
// say) move the list instead of stopping at the row.
class ScrollRectDragForwarder final : public MonoBehaviour,
                                      public IInitializePotentialDragHandler,
                                      public IBeginDragHandler,
                                      public IDragHandler,
                                      public IEndDragHandler,
                                      public IScrollHandler {
public:
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    ScrollRect* Target() const;
    template <class Fn>
    void Forward(Fn fn) const {
        if (ScrollRect* target = Target()) {
            fn(*target);
        }
    }
};

}  // namespace engine::ui
