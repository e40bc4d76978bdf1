#pragma once
// The UI event system: the current selection, raycasts over every canvas, and the input modules
// that turn pointers, keys and the gamepad into events on UI objects.
//
// Pointer ids: fingers are 0..9 (by slot, lowest free first, whatever id the platform gives the
// touch); the mouse buttons are MouseLeftId, MouseRightId and MouseMiddleId. -1 is never issued:
// game code uses it for "no pointer".
//
// Handlers are interfaces a component implements; an event goes to every enabled handler of that
// kind on the object it is sent to. "Up the hierarchy" means the object itself or the nearest
// ancestor that has such a handler.

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/ui/Canvas.h"

namespace engine {
class InputSystem;
}

namespace engine::ui {

enum class InputButton { Left, Right, Middle };

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
    static constexpr int MouseLeftId = -2;
    static constexpr int MouseRightId = -3;
    static constexpr int MouseMiddleId = -4;

    int pointerId = MouseLeftId;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* lastPress = nullptr;
    GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<GameObject*> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    float clickTime = 0.0f;
    int clickCount = 0;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& e) = 0;
};

// Sending events to objects.
class ExecuteEvents {
public:
    template <class H, class Data, class Fn>
    static bool Execute(GameObject* target, Data& data, Fn fn) {
        if (target == nullptr || !target->IsAlive()) {
            return false;
        }
        bool handled = false;
        target->ForEachComponent<H>([&](H& handler) {
            if (IsLive(handler)) {
                fn(handler, data);
                handled = true;
            }
        });
        return handled;
    }
    // The object (itself or an ancestor) that took the event, nullptr when none.
    template <class H, class Data, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, Fn fn) {
        GameObject* handler = GetEventHandler<H>(root);
        if (handler != nullptr) {
            Execute<H>(handler, data, fn);
        }
        return handler;
    }
    template <class H>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* object = root; object != nullptr;) {
            bool found = false;
            object->ForEachComponent<H>([&](H& handler) { found = found || IsLive(handler); });
            if (found) {
                return object;
            }
            Transform* parent = object->GetTransform().GetParent();
            object = parent != nullptr ? &parent->GetGameObject() : nullptr;
        }
        return nullptr;
    }

private:
    template <class H>
    static bool IsLive(H& handler) {
        auto* behaviour = dynamic_cast<Behaviour*>(&handler);
        return behaviour == nullptr || (behaviour->IsAlive() && behaviour->IsActiveAndEnabled());
    }
};

class BaseInputModule;

class EventSystem final : public MonoBehaviour {
public:
    // The enabled event system of the running engine's UI, nullptr when none.
    static EventSystem* Current();

    int pixelDragThreshold = 10;
    GameObject* firstSelectedGameObject = nullptr;

    GameObject* currentSelectedGameObject() const { return _selected; }
    // Deselects the old object and selects the new one (no-op when it is already selected or a
    // selection is being changed).
    void SetSelectedGameObject(GameObject* selected);
    // Every raycast hit at the position, front to back: higher canvases (by kind, overlay over
    // camera, then sorting order) first, then higher draw depth.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // Whether the pointer (by id) is over a UI object now.
    bool IsPointerOverGameObject(int pointerId) const;
    // Whether the touch (pointer id 0..9) began over a UI object; the touch service ignores it then.
    bool TouchBeganOverUI(int pointerId) const;

    // One frame of the active input module (the UI system calls this before Update).
    void Process();
    BaseInputModule* CurrentInputModule() const { return _module; }
    // Where modules read input (the UI system's, when it has one).
    InputSystem* Input() const;
    void SetInput(InputSystem* input) { _input = input; }

    // Raised when the selection changes (old, new).
    Event<GameObject*, GameObject*> selectionChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PointerInputModule;
    GameObject* _selected = nullptr;
    bool _selecting = false;
    BaseInputModule* _module = nullptr;
    InputSystem* _input = nullptr;
    const std::map<int, PointerEventData>* _pointers = nullptr;
};

class BaseInputModule : public MonoBehaviour {
public:
    virtual void Process() = 0;
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}

protected:
    EventSystem* System() const { return GetGameObject().GetComponent<EventSystem>(); }
};

// Shared pointer handling: pointer data by id, press/release, enter/exit, drag.
class PointerInputModule : public BaseInputModule {
public:
    const std::map<int, PointerEventData>& Pointers() const { return _pointers; }
    void DeactivateModule() override;

protected:
    PointerEventData& GetPointerData(int id, bool& created);
    void Raycast(PointerEventData& data);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void ProcessScroll(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* currentOver);
    void ClearPointers();
    // Destroyed objects stay readable for one frame: each pointer lets go of them every frame.
    static void DropDeadObjects(PointerEventData& data);
    void DropDeadObjects();

    std::map<int, PointerEventData> _pointers;
    std::vector<RaycastResult> _hits;
};

// Mouse and touches; the Return key submits to the selected object.
class StandaloneInputModule : public PointerInputModule {
public:
    void Process() override;
    void ActivateModule() override;

private:
    void ProcessMouse(InputSystem& input);
    void ProcessTouches(InputSystem& input);
    // The platform finger id held in each pointer slot (any int is a valid finger id).
    struct FingerSlot {
        bool used = false;
        int fingerId = 0;
    };
    std::array<FingerSlot, 10> _fingers{};
};

// A virtual pointer the gamepad moves over the menus: starts at the screen centre, moves
// 0.015 × screen width × left stick per frame (× 0.85 over an interactable object), A pressed
// this frame presses, the next frame releases; the right stick or d-pad scrolls.
class GamepadPointerInputModule final : public PointerInputModule {
public:
    static constexpr float MoveBaseMultiplier = 0.015f;
    static constexpr float MoveOverRaycastMultiplier = 0.85f;
    static constexpr float GamepadRotationMultiplier = 3.0f;
    static constexpr float Threshold = 0.3f;

    GamepadPointerInputModule();

    void Process() override;
    void ActivateModule() override;
    void DeactivateModule() override;

    Vector2 Position() const { return _lastPosition; }
    bool IsOverInteractable() const { return _isOverInteractable; }
    bool IsSubmitPressedThisFrame() const { return _isSubmitButtonPressedChanged && _isSubmitButtonPressed; }
    bool IsSubmitReleasedThisFrame() const {
        return _isSubmitButtonPressedChanged && !_isSubmitButtonPressed;
    }
    static Vector2 ScreenCenter();

private:
    void BuildPointerEvent(PointerEventData& data);
    Vector2 _lastPosition;
    bool _isOverInteractable = false;
    bool _isSubmitButtonPressed = false;
    bool _isSubmitButtonPressedChanged = false;
    Vector2 _scrollDelta;
};

// Chooses each frame between the pointer module and the gamepad module; pointer activity wins.
class UIInputController {
public:
    enum class InputType { Standalone = 0, Gamepad = 1 };

    UIInputController(StandaloneInputModule* standaloneInput, GamepadPointerInputModule* gamepadInput,
                      InputSystem& input);

    InputType ActiveInput() const { return _activeInput; }
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool value);
    bool ForceStandaloneInput() const { return _forceStandaloneInput; }
    void SetForceStandaloneInput(bool value);
    void Tick();
    void OnSceneChanged(std::string_view newScene);

    Event<InputType> ActiveInputChanged;

private:
    InputType ChooseActiveInput() const;
    BaseInputModule* CurrentModule() const;
    static void SetModuleEnabled(BaseInputModule* module, bool enabled);

    StandaloneInputModule* _standalone;
    GamepadPointerInputModule* _gamepad;
    InputSystem& _input;
    InputType _activeInput = InputType::Standalone;
    bool _isEnabled = true;
    bool _forceStandaloneInput = false;
    Vector2 _mousePosition;
    Vector2 _lastMousePosition;
};

}  // namespace engine::ui
