/*
 * Holds the visual state of interactive controls and the behaviour of buttons, toggles and
 * sliders. Pointer and selection events set flags, Refresh reduces them and the interactable state
 * to one result, and ApplyState shows it by tint, sprite or animator trigger when it differs from
 * the last. A toggle routes both of its setters through Set, which checks its group before going
 * off and tells it after going on. A slider routes pointer positions and direct values through its
 * own Set, which limits the value, updates the visuals and then notifies.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

Color Times(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

}  // namespace

// ---- Selectable ----------------------------------------------------------------------------------

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    if (!value) {
        // Cleared so that enabling it again does not show an old press or hover; a pointer still
        // over it must enter anew to highlight.
        _isPointerDown = false;
        _isPointerInside = false;
        if (EventSystem* system = EventSystem::Current();
            system != nullptr && system->currentSelectedGameObject() == &GetGameObject()) {
            system->SetSelectedGameObject(nullptr);
        }
    }
    Refresh();
}

bool Selectable::IsInteractable() const {
    return _interactable && ResolveGroups(GetGameObject()).interactable;
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    // The order is the priority: a selected control under the pointer shows Pressed while held and
    // Selected after release, not Highlighted.
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (_isPointerDown) {
        return SelectionState::Pressed;
    }
    if (_hasSelection) {
        return SelectionState::Selected;
    }
    if (_isPointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::Refresh() {
    const SelectionState state = CurrentSelectionState();
    // Update calls this each frame, so the comparison is what keeps animator triggers from being
    // fired again and again.
    if (!_applied || state != _shown) {
        ApplyState(state);
    }
}

void Selectable::ApplyState(SelectionState state) {
    _shown = state;
    _applied = true;
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            if (targetGraphic == nullptr) {
                break;
            }
            // Indexed by the state's integer value, so the row order must match SelectionState;
            // the two tables below depend on it in the same way.
            static constexpr Color ColorBlock::*Colors[] = {
                &ColorBlock::normalColor, &ColorBlock::highlightedColor, &ColorBlock::pressedColor,
                &ColorBlock::selectedColor, &ColorBlock::disabledColor};
            targetGraphic->tint = Times(colors.*Colors[static_cast<int>(state)], colors.colorMultiplier);
            break;
        }
        case Transition::SpriteSwap: {
            auto* image = dynamic_cast<Image*>(targetGraphic);
            if (image == nullptr) {
                break;
            }
            // Normal has no sprite of its own, and its null entry clears the override.
            static constexpr std::shared_ptr<Sprite> SpriteState::*Sprites[] = {
                nullptr, &SpriteState::highlightedSprite, &SpriteState::pressedSprite,
                &SpriteState::selectedSprite, &SpriteState::disabledSprite};
            const auto member = Sprites[static_cast<int>(state)];
            image->overrideSprite = member != nullptr ? spriteState.*member : nullptr;
            break;
        }
        case Transition::Animation: {
            if (animator == nullptr) {
                break;
            }
            const std::string* triggers[] = {
                &animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
                &animationTriggers.pressedTrigger, &animationTriggers.selectedTrigger,
                &animationTriggers.disabledTrigger};
            // Clears a trigger still pending from an earlier state, so only the new state's
            // remains set.
            for (const std::string* trigger : triggers) {
                animator->ResetTrigger(*trigger);
            }
            animator->SetTrigger(*triggers[static_cast<int>(state)]);
            break;
        }
    }
}

void Selectable::InstantClearState() {
    _isPointerInside = false;
    _isPointerDown = false;
    _hasSelection = false;
    // Applies Normal directly, since Refresh could pick Disabled here.
    ApplyState(SelectionState::Normal);
}

void Selectable::Select() {
    if (EventSystem* system = EventSystem::Current()) {
        system->SetSelectedGameObject(&GetGameObject());
    }
}

void Selectable::OnEnable() {
    // Forces one full application even if the state equals the one last shown.
    _applied = false;
    Refresh();
}

void Selectable::OnDisable() {
    InstantClearState();
}

void Selectable::Update() {
    // Canvas groups above can change without telling us.
    Refresh();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) {
        return;
    }
    if (IsInteractable()) {
        Select();
    }
    _isPointerDown = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) {
        return;
    }
    _isPointerDown = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEventData& e) {
    // Fingers never hover: a touch shows Pressed while down and nothing after.
    if (e.pointerId >= 0) {
        return;
    }
    _isPointerInside = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData& e) {
    (void)e;
    _isPointerInside = false;
    Refresh();
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    Refresh();
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    Refresh();
}

// ---- Button --------------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

void Button::OnSubmit(BaseEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

// ---- Toggle --------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    // An unchanged value does nothing, so no event fires and setting a group's active toggle on
    // again leaves the others alone.
    if (_isOn == value) {
        return;
    }
    // Refused only for the group's first toggle that is on; the test does not hold while the group
    // itself lifts allowSwitchOff.
    if (_group != nullptr && _isOn && !value && !_group->allowSwitchOff && _group->ActiveIndex() >= 0 &&
        _group->Toggles()[static_cast<std::size_t>(_group->ActiveIndex())] == this) {
        // The group keeps one on.
        return;
    }
    _isOn = value;
    if (graphic != nullptr) {
        graphic->SetEnabled(value);
    }
    // The others go off before this one's event: with A on, setting B gives A's false first, then
    // B's true. A's event fires even when B was set without notification, because the group uses
    // SetIsOn.
    if (_group != nullptr && value) {
        _group->NotifyToggleOn(*this);
    }
    if (notify) {
        onValueChanged.Invoke(_isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group != nullptr) {
        _group->Unregister(*this);
    }
    _group = group;
    if (_group != nullptr) {
        _group->Register(*this);
        // A toggle that is on when it joins wins over the one already on.
        if (_isOn) {
            _group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::OnDestroy() {
    // The group may be destroyed before its toggles.
    if (_group != nullptr && _group->IsAlive()) {
        _group->Unregister(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!_isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    // A second registration is ignored; the list order is what ActiveIndex counts in.
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) {
        _toggles.push_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(_toggles, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    for (Toggle* other : _toggles) {
        if (other != &toggle && other->isOn()) {
            // Switched off through the group: bypasses the keep-one-on rule.
            const bool allow = allowSwitchOff;
            allowSwitchOff = true;
            other->SetIsOn(false);
            allowSwitchOff = allow;
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveIndex() >= 0;
}

// Index of the first toggle that is on, in registration order, or -1 when none is; Set uses it to
// find the toggle it must keep.
int ToggleGroup::ActiveIndex() const {
    for (std::size_t i = 0; i < _toggles.size(); ++i) {
        if (_toggles[i]->isOn()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* toggle : _toggles) {
        toggle->SetIsOn(false);
    }
    allowSwitchOff = allow;
}

// ---- Slider --------------------------------------------------------------------------------------

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A reversed range still works: from 10 to 0 the value 4 gives 0.6.
    if (maxValue == minValue) {
        return 0.0f;
    }
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    // Undoes normalizedValue: with limits 10 and 30, 0.25 becomes 15; Set limits inputs outside
    // 0..1.
    SetValue(minValue + (maxValue - minValue) * value);
}

void Slider::Set(float value, bool notify) {
    // NaN would pass through the clamp and never compare equal, so it becomes minValue. The bounds
    // are sorted because std::clamp needs the lower one first, and the limits may be reversed.
    float v = std::isnan(value)
                  ? minValue
                  : std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        v = std::round(v);
    }
    if (v == _value) {
        // Updated even so, as limits, direction or rects may have changed.
        UpdateVisuals();
        return;
    }
    _value = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(_value);
    }
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto setAxis = [&](Vector2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (fillRect != nullptr) {
        Vector2 min{0.0f, 0.0f};
        Vector2 max{1.0f, 1.0f};
        // At 0.25 the fill covers 0 to 0.25, or 0.75 to 1 when reversed, and the handle sits at
        // 0.25 or 0.75.
        if (reverse) {
            min = setAxis(min, 1.0f - n);
        } else {
            max = setAxis(max, n);
        }
        fillRect->SetAnchors(min, max);
    }
    if (handleRect != nullptr) {
        const float at = reverse ? 1.0f - n : n;
        handleRect->SetAnchors(setAxis(handleRect->GetAnchorMin(), at),
                               setAxis(handleRect->GetAnchorMax(), at));
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform& rect = EnsureRectTransform(GetGameObject());
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, e.position, local)) {
        return;
    }
    const engine::Rect r = rect.GetRect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float size = horizontal ? r.width : r.height;
    if (size <= 0.0f) {
        return;
    }
    // Subtracting the rect's start removes the pivot: in a width of 200 centred on the pivot, x 50
    // gives 0.75, or 0.25 when reversed.
    float n = std::clamp(horizontal ? (local.x - r.x) / r.width : (local.y - r.y) / r.height, 0.0f, 1.0f);
    if (reverse) {
        n = 1.0f - n;
    }
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base handler selects and marks the press first; then the value jumps to the pointer,
    // before any drag.
    Selectable::OnPointerDown(e);
    if (e.button == InputButton::Left && IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(e);
    }
}

void Slider::OnPointerUp(PointerEventData& e) {
    // Read before the base handler clears it, so a release whose press began elsewhere reports
    // nothing.
    const bool wasDown = _isPointerDown;
    Selectable::OnPointerUp(e);
    if (wasDown && e.button == InputButton::Left) {
        onPointerUp.Invoke(_value);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == InputButton::Left && IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(e);
    }
}

}  // namespace engine::ui
