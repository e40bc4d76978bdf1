#pragma once
// Interactive widgets. A Selectable shows its state (Normal, Highlighted, Pressed, Selected,
// Disabled) through its target graphic's colour, a sprite swap or animator triggers of those
// names, and changes state instantly. Only the primary (left) pointer button presses; touches
// never hover. Buttons click, toggles switch (one of a group at most), sliders drag a value.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/MonoBehaviour.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Animator;
class Sprite;
}  // namespace engine

namespace engine::ui {

class Graphic;
class Image;
class RectTransform;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";
};

class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;
    Graphic* targetGraphic = nullptr;
    Animator* animator = nullptr;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // The flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    // Drops pointer and selection state and shows Normal at once.
    void InstantClearState();
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    // The state shown last (what the transition applied).
    SelectionState ShownState() const { return _shown; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Refresh();
    bool _isPointerDown = false;

private:
    void ApplyState(SelectionState state);
    bool _interactable = true;
    bool _isPointerInside = false;
    bool _hasSelection = false;
    SelectionState _shown = SelectionState::Normal;
    bool _applied = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
};

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // Shown while on.
    Graphic* graphic = nullptr;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value);
    // Without the value-changed event.
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

protected:
    void OnDestroy() override;

private:
    void Set(bool value, bool notify);
    bool _isOn = false;
    ToggleGroup* _group = nullptr;
};

// At most one toggle on; with allowSwitchOff all may be off.
class ToggleGroup final : public MonoBehaviour {
public:
    bool allowSwitchOff = false;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    // The index of the toggle that is on in registration order, -1 for none.
    int ActiveIndex() const;
    void SetAllTogglesOff();
    const std::vector<Toggle*>& Toggles() const { return _toggles; }

private:
    std::vector<Toggle*> _toggles;
};

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // The rect the value spans (the handle area) and the fill image sized to the value.
    RectTransform* handleRect = nullptr;
    RectTransform* fillRect = nullptr;
    Event<float> onValueChanged;
    // Raised when the pointer that moved the slider lifts.
    Event<float> onPointerUp;

    float value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    float _value = 0.0f;
};

}  // namespace engine::ui
