/*
 * Turns raw mouse, touch and gamepad state into UI events. UIInputController enables one input
 * module at a time, and EventSystem::Process runs the first enabled one it finds on its own
 * object. A module writes each pointer's position into a PointerEventData kept from frame to
 * frame, raycasts it, then runs the press, move, drag and scroll steps, which compare the new hit
 * with the stored state to decide which handlers to call. The press step must come before the move
 * step, and objects that died must be dropped from the stored pointers before either of them.
 * Selection lives in EventSystem and is shared by the modules.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Canvases drawn later are in front: camera and world canvases under overlays, then by order.
int CanvasRank(const Canvas* canvas) {
    // No event camera means an overlay, rank 1. A null canvas ranks with the camera canvases.
    return canvas != nullptr && canvas->EventCamera() == nullptr ? 1 : 0;
}

// Walks up from `object`, so the cost is the depth of the object, not the size of the ancestor's
// subtree. A null `object` has no ancestors and gives false.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
    for (const Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->GetParent()) {
        if (&t->GetGameObject() == ancestor) {
            return true;
        }
    }
    return false;
}

// Measured from one press to the next, not from release to press.
constexpr float DoubleClickSeconds = 0.3f;

}  // namespace

// ---- EventSystem ---------------------------------------------------------------------------------

EventSystem* EventSystem::Current() {
    UiSystem* ui = UiSystem::Current();
    return ui != nullptr ? ui->CurrentEventSystem() : nullptr;
}

// The system enabled last becomes the current one, replacing any earlier one without disabling it.
void EventSystem::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->SetEventSystem(this);
    }
}

// Clears the current system only if it is still this one; otherwise disabling an older system
// would remove the newer one that had taken its place.
void EventSystem::OnDisable() {
    if (UiSystem* ui = UiSystem::Current(); ui != nullptr && ui->CurrentEventSystem() == this) {
        ui->SetEventSystem(nullptr);
    }
}

// An input set on this system wins over the UiSystem's shared one. The result can be null, so
// callers check it before use.
InputSystem* EventSystem::Input() const {
    if (_input != nullptr) {
        return _input;
    }
    UiSystem* ui = UiSystem::Current();
    return ui != nullptr ? ui->Input() : nullptr;
}

// Moves the selection and tells both sides. `_selecting` blocks re-entry: a handler that selects
// something from inside OnDeselect or OnSelect is ignored, so the two notifications cannot nest.
// Selecting the object that is already selected does nothing, and null clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (_selecting || selected == _selected) {
        return;
    }
    _selecting = true;
    BaseEventData data;
    GameObject* old = _selected;
    if (old != nullptr && old->IsAlive()) {
        ExecuteEvents::Execute<IDeselectHandler>(
            old, data, [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); });
    }
    // Changed between the two calls: OnDeselect still sees the old object as selected, OnSelect
    // already sees the new one.
    _selected = selected;
    if (selected != nullptr) {
        ExecuteEvents::Execute<ISelectHandler>(selected, data,
                                               [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); });
    }
    // Released before the event goes out, so listeners of selectionChanged may change the
    // selection again, unlike the handlers above.
    _selecting = false;
    selectionChanged.Invoke(old, selected);
}

// Fills `results` front to back, so the first entry is what the pointer hits. Earlier contents are
// discarded, also when there is no UiSystem. Canvases without a GraphicRaycaster contribute
// nothing.
void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    UiSystem* ui = UiSystem::Current();
    if (ui == nullptr) {
        return;
    }
    for (Canvas* canvas : ui->Canvases()) {
        if (!canvas->IsAlive() || !canvas->IsActiveAndEnabled()) {
            continue;
        }
        if (const GraphicRaycaster* raycaster = canvas->GetGameObject().GetComponent<GraphicRaycaster>()) {
            raycaster->Raycast(data.position, results);
        }
    }
    // Rank beats sorting order, which beats depth: an overlay canvas with order 0 comes before a
    // camera canvas with order 100. Two canvases equal in rank and order are mixed by depth. The
    // sort is stable, so full ties keep the order in which the canvases were visited.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.canvas != b.canvas) {
            const int ra = CanvasRank(a.canvas);
            const int rb = CanvasRank(b.canvas);
            if (ra != rb) {
                return ra > rb;
            }
            if (a.sortingOrder != b.sortingOrder) {
                return a.sortingOrder > b.sortingOrder;
            }
        }
        return a.depth > b.depth;
    });
}

// Answers from the hover state the running module last stored, without a new raycast. False when
// no pointer module is running or the id has no pointer yet.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (_pointers == nullptr) {
        return false;
    }
    const auto it = _pointers->find(pointerId);
    return it != _pointers->end() && it->second.pointerEnter != nullptr;
}

// Looks at what was hit when the finger landed, so the answer stays true while the finger slides
// off the UI. It ends when the finger's pointer is erased on lifting, or when the object that was
// hit dies.
bool EventSystem::TouchBeganOverUI(int pointerId) const {
    if (_pointers == nullptr || pointerId < 0) {
        return false;
    }
    const auto it = _pointers->find(pointerId);
    return it != _pointers->end() && it->second.pointerPressRaycast.gameObject != nullptr;
}

// One frame of UI input: the selected object gets its update first, then the module is chosen and
// run. A module enabled or disabled elsewhere therefore takes effect here, on the next call, and
// not at once.
void EventSystem::Process() {
    // A dead selection is dropped silently: no OnDeselect and no selectionChanged.
    if (_selected != nullptr && !_selected->IsAlive()) {
        _selected = nullptr;
    }
    if (_selected != nullptr) {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(
            _selected, data, [](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); });
    }
    // The first enabled module runs; switching modules deactivates the old one.
    BaseInputModule* chosen = nullptr;
    GetGameObject().ForEachComponent<BaseInputModule>([&](BaseInputModule& module) {
        if (chosen == nullptr && module.IsActiveAndEnabled()) {
            chosen = &module;
        }
    });
    // The old module is deactivated before the new one is activated, because deactivation clears
    // pointers and, for the gamepad module, the selection. The other way round, it would wipe what
    // the new module had just selected.
    if (chosen != _module) {
        if (_module != nullptr && _module->IsAlive()) {
            _module->DeactivateModule();
        }
        _module = chosen;
        if (_module != nullptr) {
            _module->ActivateModule();
        }
    }
    // Points at the running module's own map, so it is set anew each frame. It is set before the
    // module runs, so that handlers called from it can already ask IsPointerOverGameObject.
    _pointers = nullptr;
    if (_module != nullptr) {
        if (auto* pointer = dynamic_cast<PointerInputModule*>(_module)) {
            _pointers = &pointer->Pointers();
        }
        _module->Process();
    }
}

// ---- PointerInputModule --------------------------------------------------------------------------

PointerEventData& PointerInputModule::GetPointerData(int id, bool& created) {
    auto [it, inserted] = _pointers.try_emplace(id);
    created = inserted;
    if (inserted) {
        it->second.pointerId = id;
    }
    return it->second;
}

// Sends the exits still owed to hovered objects, then forgets the pointers. Dead objects go first
// because the exit code reads every hovered object.
void PointerInputModule::ClearPointers() {
    DropDeadObjects();
    for (auto& entry : _pointers) {
        HandlePointerExitAndEnter(entry.second, nullptr);
    }
    _pointers.clear();
}

void PointerInputModule::DeactivateModule() {
    ClearPointers();
}

void PointerInputModule::DropDeadObjects(PointerEventData& data) {
    // Destroyed objects stay readable for one frame; the module runs every frame, so references
    // are dropped before their memory goes.
    for (GameObject** object : {&data.pointerEnter, &data.pointerPress, &data.rawPointerPress,
                                &data.lastPress, &data.pointerDrag}) {
        if (*object != nullptr && !(*object)->IsAlive()) {
            *object = nullptr;
        }
    }
    // The whole result is reset, not just its object, so that no canvas or depth of a dead hit is
    // left behind.
    for (RaycastResult* hit : {&data.pointerCurrentRaycast, &data.pointerPressRaycast}) {
        if (hit->gameObject != nullptr && !hit->gameObject->IsAlive()) {
            *hit = RaycastResult{};
        }
    }
    // Dead objects leave the hover list without an OnPointerExit.
    std::erase_if(data.hovered, [](GameObject* object) { return !object->IsAlive(); });
}

void PointerInputModule::DropDeadObjects() {
    // Every pointer, also those this frame's input does not touch (the right and middle buttons,
    // the mouse while fingers are down): any of them may be the next to read its objects.
    for (auto& entry : _pointers) {
        DropDeadObjects(entry.second);
    }
}

// Stores the frontmost hit as the pointer's current raycast, or an empty result when nothing is
// hit. The steps that follow read only this stored hit, so it must be refreshed after the position
// changes.
void PointerInputModule::Raycast(PointerEventData& data) {
    EventSystem* system = System();
    _hits.clear();
    if (system != nullptr) {
        system->RaycastAll(data, _hits);
    }
    data.pointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
}

// Pressing outside the selected object clears the selection. Nothing is selected here: that is
// left to the handlers of the press that follows. With nothing selected yet, the call falls
// through SetSelectedGameObject's early return.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOver) {
    EventSystem* system = System();
    if (system == nullptr) {
        return;
    }
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOver);
    if (selectHandler != system->currentSelectedGameObject()) {
        system->SetSelectedGameObject(nullptr);
    }
}

// Handles both edges of a button. `pressed` and `released` may both be true, and then a full press
// and click pass through in one call. Needs this frame's raycast already in `data`.
void PointerInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* currentOver = data.pointerCurrentRaycast.gameObject;
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = {};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOver);
        if (data.pointerEnter != currentOver) {
            // A touch has no hover before it lands: enter on press.
            HandlePointerExitAndEnter(data, currentOver);
        }
        // The press belongs to the nearest object up the chain that takes pointer-down. If none
        // does, the click handler is used, so that an object handling only clicks can still be
        // matched on release.
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOver, data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
        if (newPressed == nullptr) {
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
        }
        const auto now = static_cast<float>(Time::UnscaledTime());
        // Counts quick presses on one object. Presses at 10.0, 10.2 and 10.4 s count 1, 2 and 3;
        // the next at 10.8 s comes 0.4 s later and counts 1 again. `lastPress` is written on
        // release, and is null after a drag that took the press over, which also restarts the
        // count.
        if (newPressed == data.lastPress && newPressed != nullptr) {
            data.clickCount = now - data.clickTime < DoubleClickSeconds ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.pointerPress = newPressed;
        data.rawPointerPress = currentOver;
        data.clickTime = now;
        // Only a candidate: dragging starts later, in ProcessDrag, once the pointer has moved far
        // enough.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOver);
        if (data.pointerDrag != nullptr) {
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                data.pointerDrag, data, [](IInitializePotentialDragHandler& h, PointerEventData& d) {
                    h.OnInitializePotentialDrag(d);
                });
        }
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
        // A click needs the object that took the press to be the click handler under the pointer
        // now, so sliding off a button before releasing cancels it. The drop is the alternative:
        // an object that is both pressed and dragged and is released over itself gets a click and
        // no OnDrop is sent.
        if (data.pointerPress != nullptr && data.pointerPress == clickHandler && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(
                data.pointerPress, data,
                [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
        } else if (data.pointerDrag != nullptr && data.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(
                currentOver, data, [](IDropHandler& h, PointerEventData& d) { h.OnDrop(d); });
        }
        // Cleared after the click and drop, whose handlers may still read the press. OnEndDrag
        // runs later, with `pointerPress` already null but `dragging` still true.
        data.eligibleForClick = false;
        data.lastPress = data.pointerPress;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        if (data.pointerDrag != nullptr && data.dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(
                data.pointerDrag, data, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
        }
        data.dragging = false;
        data.pointerDrag = nullptr;
        // Goes through null first, so that the whole chain is left and entered anew, including
        // parents common to both objects.
        if (currentOver != data.pointerEnter) {
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, currentOver);
        }
    }
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject);
}

// Starts a drag once the pointer is far enough from where it was pressed, then sends OnDrag on
// each frame with movement. A pointer at rest sends nothing.
void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || data.pointerDrag == nullptr) {
        return;
    }
    EventSystem* system = System();
    const float threshold = system != nullptr ? static_cast<float>(system->pixelDragThreshold) : 10.0f;
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100, which reaches 100 and starts the drag. A handler can clear `useDragThreshold` in
    // OnInitializePotentialDrag to start on the first movement.
    if (!data.dragging && (!data.useDragThreshold ||
                           (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(
            data.pointerDrag, data, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        data.dragging = true;
    }
    if (data.dragging) {
        // When another object, such as a list around a button, takes the drag, the pressed one
        // gets its pointer-up now and loses the click. An object that handles both keeps its press
        // and can still be clicked on release.
        if (data.pointerPress != data.pointerDrag) {
            ExecuteEvents::Execute<IPointerUpHandler>(
                data.pointerPress, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, data,
                                             [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
    }
}

void PointerInputModule::ProcessScroll(PointerEventData& data) {
    if (!data.IsScrolling()) {
        return;
    }
    GameObject* target =
        ExecuteEvents::GetEventHandler<IScrollHandler>(data.pointerCurrentRaycast.gameObject);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(
        target, data, [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
}

// Keeps `hovered` equal to the object under the pointer plus its ancestors, sending only the
// differences. With buttons A and B in one panel, moving from A to B exits A, leaves the panel
// alone and enters B. A null `newEnter` exits everything.
void PointerInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    // A null `pointerEnter` with a filled list happens when the hovered object died and was
    // dropped. The survivors then all get an exit, and those still under the pointer are entered
    // again below.
    if (newEnter == nullptr || data.pointerEnter == nullptr) {
        for (GameObject* object : data.hovered) {
            if (object->IsAlive()) {
                ExecuteEvents::Execute<IPointerExitHandler>(
                    object, data, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
            }
        }
        data.hovered.clear();
        if (newEnter == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == newEnter && newEnter != nullptr) {
        return;
    }
    // Leave what is not above the new object; enter the new object's chain up to what stays.
    for (auto it = data.hovered.begin(); it != data.hovered.end();) {
        if (!IsAncestorOrSelf(*it, newEnter)) {
            if ((*it)->IsAlive()) {
                ExecuteEvents::Execute<IPointerExitHandler>(
                    *it, data, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
            }
            it = data.hovered.erase(it);
        } else {
            ++it;
        }
    }
    // Exit handlers above still see the old object here; enter handlers below see the new one.
    data.pointerEnter = newEnter;
    for (Transform* t = &newEnter->GetTransform(); t != nullptr; t = t->GetParent()) {
        GameObject* object = &t->GetGameObject();
        // The first ancestor already in the list ends the walk, since those above it were entered
        // along with it.
        if (std::find(data.hovered.begin(), data.hovered.end(), object) != data.hovered.end()) {
            break;
        }
        ExecuteEvents::Execute<IPointerEnterHandler>(
            object, data, [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
        data.hovered.push_back(object);
    }
}

// ---- StandaloneInputModule -------------------------------------------------------------------------

void StandaloneInputModule::ActivateModule() {
    if (InputSystem* input = System() != nullptr ? System()->Input() : nullptr) {
        input->SetCursorVisible(true);
    }
}

// Touches replace the mouse for as long as any finger is reported. Submit comes last, so it goes
// to whatever the pointer events of this same frame left selected.
void StandaloneInputModule::Process() {
    EventSystem* system = System();
    InputSystem* input = system != nullptr ? system->Input() : nullptr;
    if (input == nullptr) {
        return;
    }
    DropDeadObjects();
    if (input->TouchCount() > 0) {
        ProcessTouches(*input);
    } else {
        ProcessMouse(*input);
    }
    if (input->GetKeyDown(KeyCode::Return) || input->GetKeyDown(KeyCode::KeypadEnter)) {
        if (GameObject* selected = system->currentSelectedGameObject()) {
            BaseEventData data;
            ExecuteEvents::Execute<ISubmitHandler>(
                selected, data, [](ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); });
        }
    }
}

// Entry i of both arrays describes one button, and i is also the number passed to the input
// system, so the three orders must stay in step.
void StandaloneInputModule::ProcessMouse(InputSystem& input) {
    static constexpr std::array<int, 3> Ids{PointerEventData::MouseLeftId, PointerEventData::MouseRightId,
                                            PointerEventData::MouseMiddleId};
    static constexpr std::array<InputButton, 3> Buttons{InputButton::Left, InputButton::Right,
                                                        InputButton::Middle};
    bool created = false;
    PointerEventData& left = GetPointerData(Ids[0], created);
    const Vector2 position = input.MousePosition();
    // A new pointer has no earlier position, and a delta taken from it would look like a jump.
    left.delta = created ? Vector2{} : position - left.position;
    left.position = position;
    left.scrollDelta = input.MouseScrollDelta();
    left.button = InputButton::Left;
    Raycast(left);
    // The other buttons share the left one's position and hit.
    for (std::size_t b = 1; b < Ids.size(); ++b) {
        PointerEventData& data = GetPointerData(Ids[b], created);
        data.delta = left.delta;
        data.position = left.position;
        data.scrollDelta = {};
        data.button = Buttons[b];
        data.pointerCurrentRaycast = left.pointerCurrentRaycast;
    }
    // Press comes first so that a drag candidate and press position exist before ProcessDrag reads
    // them. Hover and scroll are driven by the left pointer alone.
    ProcessPress(left, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0));
    ProcessMove(left);
    ProcessDrag(left);
    for (std::size_t b = 1; b < Ids.size(); ++b) {
        PointerEventData& data = GetPointerData(Ids[b], created);
        const int button = static_cast<int>(b);
        ProcessPress(data, input.GetMouseButtonDown(button), input.GetMouseButtonUp(button));
        ProcessDrag(data);
    }
    ProcessScroll(left);
}

// Runs each finger as its own pointer, with the slot as pointer id. With platform ids 71 and 84 in
// slots 0 and 1, lifting 71 frees slot 0 for the next finger while 84 stays in 1.
void StandaloneInputModule::ProcessTouches(InputSystem& input) {
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        // Map the platform's finger id to the lowest free slot 0..9.
        int slot = -1;
        for (std::size_t s = 0; s < _fingers.size(); ++s) {
            if (_fingers[s].used && _fingers[s].fingerId == touch.fingerId) {
                slot = static_cast<int>(s);
            }
        }
        if (slot < 0) {
            // A finger first seen in mid-gesture has no press to belong to, so it is ignored until
            // it lands again.
            if (touch.phase != TouchPhase::Began) {
                continue;
            }
            for (std::size_t s = 0; s < _fingers.size(); ++s) {
                if (!_fingers[s].used) {
                    _fingers[s] = {true, touch.fingerId};
                    slot = static_cast<int>(s);
                    break;
                }
            }
            // All slots are taken. The finger gets none, and its later phases are skipped by the
            // check above.
            if (slot < 0) {
                continue;
            }
        }
        bool created = false;
        PointerEventData& data = GetPointerData(slot, created);
        data.delta = created ? Vector2{} : touch.position - data.position;
        data.position = touch.position;
        data.button = InputButton::Left;
        data.scrollDelta = {};
        Raycast(data);
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        ProcessPress(data, pressed, released);
        // Must follow ProcessPress, which still needs the pointer for the up and click events.
        // Skipping the move step keeps the lifted finger from hovering again.
        if (released) {
            // A lifted finger hovers nothing; its id is free again.
            HandlePointerExitAndEnter(data, nullptr);
            _pointers.erase(slot);
            _fingers[static_cast<std::size_t>(slot)].used = false;
            continue;
        }
        ProcessMove(data);
        ProcessDrag(data);
    }
}

// ---- GamepadPointerInputModule ---------------------------------------------------------------------

GamepadPointerInputModule::GamepadPointerInputModule() : _lastPosition(ScreenCenter()) {}

Vector2 GamepadPointerInputModule::ScreenCenter() {
    return {static_cast<float>(Screen::Width()) / 2.0f, static_cast<float>(Screen::Height()) / 2.0f};
}

// Starts the virtual cursor in the middle of the screen and makes sure something is selected if it
// can: the current selection if there is one, else `firstSelectedGameObject`. Keeping the current
// one sends no second OnSelect.
void GamepadPointerInputModule::ActivateModule() {
    EventSystem* system = System();
    if (system == nullptr) {
        return;
    }
    _lastPosition = ScreenCenter();
    GameObject* toSelect = system->currentSelectedGameObject();
    if (toSelect == nullptr) {
        toSelect = system->firstSelectedGameObject;
    }
    system->SetSelectedGameObject(toSelect);
    if (InputSystem* input = system->Input()) {
        input->SetCursorVisible(false);
    }
}

// Pointers are cleared first, so hovered objects get their exits before the selected one gets
// OnDeselect.
void GamepadPointerInputModule::DeactivateModule() {
    PointerInputModule::DeactivateModule();
    if (EventSystem* system = System()) {
        system->SetSelectedGameObject(nullptr);
    }
}

// Moves the virtual cursor by the left stick, raycasts there and reads the submit button and
// scroll input for Process. Without a gamepad it leaves the data as it was.
void GamepadPointerInputModule::BuildPointerEvent(PointerEventData& data) {
    EventSystem* system = System();
    InputSystem* input = system != nullptr ? system->Input() : nullptr;
    Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
    if (pad == nullptr) {
        return;
    }
    // Uses the flag worked out by the previous call, from the hit at the old position; this call's
    // hit sets the speed of the next.
    const float speed =
        _isOverInteractable ? MoveBaseMultiplier * MoveOverRaycastMultiplier : MoveBaseMultiplier;
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    const Vector2 stick = pad->LeftStick();
    // Both axes scale with the screen width.
    const Vector2 delta{speed * stick.x * width, speed * stick.y * width};
    _lastPosition = {std::clamp(_lastPosition.x + delta.x, 0.0f, width),
                     std::clamp(_lastPosition.y + delta.y, 0.0f, height)};
    // The unclamped stick movement, so it can be non-zero while the cursor is held at a screen
    // edge.
    data.delta = delta;
    data.position = _lastPosition;
    data.scrollDelta = {};
    data.button = InputButton::Left;
    Raycast(data);
    _hits.clear();
    GameObject* hit = data.pointerCurrentRaycast.gameObject;
    if (hit == nullptr) {
        // A Selectable decides by its own interactable state, so a disabled one does not count.
        // Other objects count if something in their chain handles clicks.
        _isOverInteractable = false;
    } else if (GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
               selectable != nullptr && selectable->GetComponent<Selectable>() != nullptr) {
        _isOverInteractable = selectable->GetComponent<Selectable>()->IsInteractable();
    } else {
        _isOverInteractable = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit) != nullptr;
    }
    // True only in the frame the button goes down. The flag therefore changes twice: that frame
    // sends the press, and the next one sends the release, even if the button is still held.
    const bool pressed = pad->WasPressedThisFrame(GamepadButton::South);
    _isSubmitButtonPressedChanged = pressed != _isSubmitButtonPressed;
    _isSubmitButtonPressed = pressed;
    const Vector2 right = pad->RightStick();
    const float dpadX = (pad->IsPressed(GamepadButton::DpadRight) ? 1.0f : 0.0f) -
                        (pad->IsPressed(GamepadButton::DpadLeft) ? 1.0f : 0.0f);
    const float dpadY = (pad->IsPressed(GamepadButton::DpadUp) ? 1.0f : 0.0f) -
                        (pad->IsPressed(GamepadButton::DpadDown) ? 1.0f : 0.0f);
    // The stronger of d-pad and right stick wins on each axis, the stick on a tie. D-pad up (1)
    // with the stick at 0.6 scrolls by 1; opposite d-pad buttons cancel to 0 and leave the stick
    // in charge. The horizontal sign is flipped for both sources.
    _scrollDelta.x = std::fabs(dpadX) > std::fabs(right.x) ? -dpadX : -right.x;
    _scrollDelta.y = std::fabs(dpadY) > std::fabs(right.y) ? dpadY : right.y;
}

void GamepadPointerInputModule::Process() {
    DropDeadObjects();
    bool created = false;
    PointerEventData& data = GetPointerData(PointerEventData::MouseLeftId, created);
    BuildPointerEvent(data);
    if (_isSubmitButtonPressedChanged) {
        ProcessPress(data, _isSubmitButtonPressed, !_isSubmitButtonPressed);
    }
    ProcessMove(data);
    ProcessDrag(data);
    // BuildPointerEvent zeroes the pointer's scroll, so it is put in only now, after the press,
    // move and drag handlers have run.
    data.scrollDelta = _scrollDelta;
    // Squared length, so the limit is a scroll of one millionth.
    if (_scrollDelta.SqrMagnitude() > 1e-12f) {
        ProcessScroll(data);
    }
}

// ---- UIInputController -----------------------------------------------------------------------------

UIInputController::UIInputController(StandaloneInputModule* standaloneInput,
                                     GamepadPointerInputModule* gamepadInput, InputSystem& input)
    : _standalone(standaloneInput), _gamepad(gamepadInput), _input(input) {}

void UIInputController::SetModuleEnabled(BaseInputModule* module, bool enabled) {
    if (module != nullptr && module->IsAlive()) {
        module->SetEnabled(enabled);
    }
}

// The module that should be on for the current input and force flag, whether or not the controller
// is enabled. May be null.
BaseInputModule* UIInputController::CurrentModule() const {
    if (_activeInput == InputType::Gamepad && !_forceStandaloneInput) {
        return _gamepad;
    }
    return _standalone;
}

// Touches the modules only on a real change, and only when both exist, but records the value in
// any case.
void UIInputController::SetIsEnabled(bool value) {
    if (_standalone != nullptr && _gamepad != nullptr) {
        if (_isEnabled && !value) {
            SetModuleEnabled(CurrentModule(), false);
        } else if (!_isEnabled && value) {
            SetModuleEnabled(CurrentModule(), true);
        }
    }
    _isEnabled = value;
}

// Swaps modules only while the gamepad is the active input, since otherwise the standalone one is
// already in use. While the controller is disabled just the flag is kept, and SetIsEnabled applies
// it later through CurrentModule.
void UIInputController::SetForceStandaloneInput(bool value) {
    _forceStandaloneInput = value;
    if (_isEnabled && _activeInput == InputType::Gamepad) {
        SetModuleEnabled(_gamepad, !value);
        SetModuleEnabled(_standalone, value);
    }
}

// The force flag is lifted before enabling, so that SetIsEnabled picks the module that matches the
// active input.
void UIInputController::OnSceneChanged(std::string_view newScene) {
    if (newScene == "Menus") {
        SetForceStandaloneInput(false);
        SetIsEnabled(true);
    }
}

// Mouse, Escape or touch activity wins over the gamepad in the same frame. When nothing is
// touched, the last choice stands, so letting go of the stick does not switch back.
UIInputController::InputType UIInputController::ChooseActiveInput() const {
    const bool pointerActive = _input.GetMouseButtonDown(0) || _input.GetKey(KeyCode::Escape) ||
                               (_mousePosition - _lastMousePosition).SqrMagnitude() > 0.0f ||
                               _input.TouchCount() > 0;
    if (pointerActive) {
        return InputType::Standalone;
    }
    Gamepad* pad = _input.CurrentGamepad();
    if (pad == nullptr) {
        return InputType::Standalone;
    }
    static constexpr std::array<GamepadButton, 8> Buttons{
        GamepadButton::South, GamepadButton::East,         GamepadButton::West,
        GamepadButton::North, GamepadButton::LeftShoulder, GamepadButton::RightShoulder,
        GamepadButton::Start, GamepadButton::Select};
    for (GamepadButton button : Buttons) {
        if (pad->IsPressed(button)) {
            return InputType::Gamepad;
        }
    }
    // The engine's float tolerance for "approximately 0".
    constexpr float Epsilon = std::numeric_limits<float>::denorm_min() * 8.0f;
    const float dpadX = (pad->IsPressed(GamepadButton::DpadRight) ? 1.0f : 0.0f) -
                        (pad->IsPressed(GamepadButton::DpadLeft) ? 1.0f : 0.0f);
    const float dpadY = (pad->IsPressed(GamepadButton::DpadUp) ? 1.0f : 0.0f) -
                        (pad->IsPressed(GamepadButton::DpadDown) ? 1.0f : 0.0f);
    const std::array<float, 6> axes{
        pad->LeftStick().x, pad->LeftStick().y, pad->RightStick().x, pad->RightStick().y, dpadX, dpadY};
    // The tolerance is so small that practically any stick reading other than zero selects the
    // gamepad; there is no dead zone here.
    for (float axis : axes) {
        if (std::fabs(axis) > Epsilon) {
            return InputType::Gamepad;
        }
    }
    return _activeInput;
}

// Call once per frame. The old mouse position is saved before the new one is read, because
// ChooseActiveInput detects movement from the difference of the two.
void UIInputController::Tick() {
    _lastMousePosition = _mousePosition;
    _mousePosition = _input.MousePosition();
    const InputType chosen = ChooseActiveInput();
    // Under the force flag, gamepad use still becomes the active input and raises the event, but
    // the standalone module stays on. SetForceStandaloneInput(false) can then switch to the
    // gamepad at once.
    if (_isEnabled) {
        if (_activeInput == InputType::Gamepad &&
            (chosen == InputType::Standalone || _forceStandaloneInput)) {
            SetModuleEnabled(_standalone, true);
            SetModuleEnabled(_gamepad, false);
        } else if (_activeInput == InputType::Standalone && !_forceStandaloneInput &&
                   chosen == InputType::Gamepad) {
            SetModuleEnabled(_gamepad, true);
            SetModuleEnabled(_standalone, false);
        }
    }
    // Tracked while disabled too, so that enabling later starts with the right module. The field
    // is updated before the event, so listeners see the new input.
    const InputType previous = _activeInput;
    _activeInput = chosen;
    if (chosen != previous) {
        ActiveInputChanged.Invoke(chosen);
    }
}

}  // namespace engine::ui
