/*
 * Buffers raw device events and turns them into state that readers can query for one frame. The
 * queue calls append to a list; BeginFrame resets the per-frame flags and deltas, swaps the list
 * out and applies it in arrival order. Gestures, the removal of disconnected pads and the
 * rebinding operations follow, in that order, because they work on the state the events have just
 * produced. Held keys, pad buttons and axes carry over between frames until an event changes them.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/InputActions.h"

namespace engine {

HapticPulse HapticPulseFor(HapticStrength strength) {
    switch (strength) {
        case HapticStrength::Light:
            return {0.25f, 0.25f, 0.1f};
        case HapticStrength::Medium:
            return {0.5f, 0.5f, 0.15f};
        case HapticStrength::Heavy:
            return {1.0f, 1.0f, 0.25f};
    }
    // Reached only by a value outside the enum, which then gives a pulse of no strength and no
    // length.
    return {0.0f, 0.0f, 0.0f};
}

Vector2 Gamepad::Dpad() const {
    // Opposite directions cancel: left and right together give x = 0. Up with right gives (1, 1),
    // which is not scaled to unit length.
    const auto on = [this](GamepadButton b) { return IsPressed(b) ? 1.0f : 0.0f; };
    return {on(GamepadButton::DpadRight) - on(GamepadButton::DpadLeft),
            on(GamepadButton::DpadUp) - on(GamepadButton::DpadDown)};
}

void Gamepad::PlayHaptic(HapticStrength strength) {
    if (_haptics != nullptr) {
        _haptics->Rumble(_id, HapticPulseFor(strength));
    }
}

InputSystem::InputSystem() {
    _queue.reserve(256);
    _applying.reserve(256);
    _gamepads.reserve(8);
    _disconnecting.reserve(8);
    _rebindings.reserve(4);
    _rebindingScratch.reserve(4);
}

InputSystem::~InputSystem() {
    // Operations outliving the system must not call back into it.
    for (RebindingOperation* operation : _rebindings) {
        operation->_input = nullptr;
    }
}

void InputSystem::QueueKey(KeyCode key, bool down) {
    // Bad codes are stopped here because Apply uses the code as a bitset index without checking it
    // again.
    if (!IsKeyCode(static_cast<int>(key)) || key == KeyCode::None) {
        return;
    }
    _queue.push_back({EventKind::Key, static_cast<int>(key), down ? 1 : 0, {}});
}

void InputSystem::QueueMouseButton(int button, bool down) {
    if (button >= 0 && button < MouseButtonCount) {
        // Mouse buttons live in the same bitsets as keys, so AnyKeyDown reports them as well.
        QueueKey(MouseButtonKey(button), down);
    }
}

void InputSystem::QueueMousePosition(Vector2 position) {
    _queue.push_back({EventKind::MousePosition, 0, 0, position});
}

void InputSystem::QueueMouseMotion(Vector2 delta) {
    _queue.push_back({EventKind::MouseMotion, 0, 0, delta});
}

void InputSystem::QueueMouseWheel(Vector2 delta) {
    _queue.push_back({EventKind::Wheel, 0, 0, delta});
}

void InputSystem::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    _queue.push_back({EventKind::Touch, fingerId, static_cast<int>(phase), position});
}

void InputSystem::QueueGamepadConnected(int id, std::string name, GamepadFamily family, int controllerType) {
    // PendingEvent has no room for a name, so the pad's description travels in a side list and the
    // Connect event finds it there by id. Both lists must therefore be swapped and cleared
    // together in BeginFrame.
    _pendingPads.push_back({id, std::move(name), family, controllerType});
    _queue.push_back({EventKind::Connect, id, 0, {}});
}

void InputSystem::QueueGamepadDisconnected(int id) {
    _queue.push_back({EventKind::Disconnect, id, 0, {}});
}

void InputSystem::QueueGamepadButton(int id, GamepadButton button, bool down) {
    // The id and the button fill both integer fields, so the down state travels as 1 or 0 in
    // value.x.
    _queue.push_back({EventKind::PadButton, id, static_cast<int>(button), {down ? 1.0f : 0.0f, 0.0f}});
}

void InputSystem::QueueGamepadAxis(int id, GamepadAxis axis, float value) {
    _queue.push_back(
        {EventKind::PadAxis, id, static_cast<int>(axis), {std::clamp(value, -1.0f, 1.0f), 0.0f}});
}

void InputSystem::SetHaptics(IGamepadHaptics* haptics) {
    _haptics = haptics;
    // Each pad keeps its own copy of the pointer, so connected pads are updated here; later ones
    // receive it when Apply creates them.
    for (const auto& pad : _gamepads) {
        pad->_haptics = haptics;
    }
}

void InputSystem::SetCursorBackend(ICursorBackend* backend) {
    _cursor = backend;
    // A newly set backend receives the remembered state at once, so visibility and lock mode
    // chosen before it was set still take effect.
    if (_cursor != nullptr) {
        _cursor->SetCursorVisible(_cursorVisible);
        _cursor->SetCursorLockState(_cursorLock);
    }
}

void InputSystem::BeginFrame(double realtimeSeconds) {
    _now = realtimeSeconds;
    _down.reset();
    _up.reset();
    _mouseDelta = {};
    _wheel = {};

    // Touches that ended last frame leave; the rest hold still until an event moves them.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _touchCount; ++i) {
        if (_touches[i].phase != TouchPhase::Ended && _touches[i].phase != TouchPhase::Canceled) {
            // Compacts in place and keeps the order: if touch 0 ended and touch 1 is held, touch 1
            // moves to slot 0. The parallel arrays must be written at the same index. The last
            // position becomes the baseline for this frame's deltas, and the held flag admits the
            // touch to the gestures.
            _touches[kept] = _touches[i];
            _touches[kept].phase = TouchPhase::Stationary;
            _touches[kept].deltaPosition = {};
            _touchStart[kept] = _touches[kept].position;
            _touchHeldBefore[kept] = true;
            ++kept;
        }
    }
    _touchCount = kept;

    for (const auto& pad : _gamepads) {
        pad->_pressed.reset();
        pad->_released.reset();
        // Copied before the events are applied; afterwards both arrays would hold the new values
        // and a threshold crossing could not be seen.
        pad->_previousAxes = pad->_axes;
    }

    // Events queued by callbacks during this pass belong to the next frame.
    _applying.swap(_queue);
    _applyingPads.swap(_pendingPads);
    for (const PendingEvent& event : _applying) {
        Apply(event);
    }
    _applying.clear();
    _applyingPads.clear();
    UpdateGestures();

    // Pads leave only after the whole event pass, so events queued behind a disconnect still find
    // their pad. An id listed twice finds nothing the second time and is skipped.
    for (const int id : _disconnecting) {
        const auto it = std::find_if(_gamepads.begin(), _gamepads.end(),
                                     [id](const auto& pad) { return pad->Id() == id; });
        if (it == _gamepads.end()) {
            continue;
        }
        // Taking ownership first keeps the pad alive through the erase and the callback; it is
        // destroyed at the end of this iteration. _current is moved on before listeners run, to
        // the most recently connected pad that remains.
        std::unique_ptr<Gamepad> leaving = std::move(*it);
        _gamepads.erase(it);
        if (_current == leaving.get()) {
            _current = _gamepads.empty() ? nullptr : _gamepads.back().get();
        }
        gamepadConnectionChanged.Invoke(*leaving, false);
    }
    _disconnecting.clear();

    // An operation may end (and unregister) itself or another one from its callbacks.
    _rebindingScratch.assign(_rebindings.begin(), _rebindings.end());
    for (RebindingOperation* operation : _rebindingScratch) {
        // The copy keeps the iteration valid while callbacks change the live list, and this lookup
        // comes before the pointer is dereferenced. An operation first added during the loop gets
        // its first update next frame.
        if (std::find(_rebindings.begin(), _rebindings.end(), operation) != _rebindings.end()) {
            operation->Update();
        }
    }
}

void InputSystem::Apply(const PendingEvent& event) {
    switch (event.kind) {
        case EventKind::Key: {
            const auto key = static_cast<std::size_t>(event.a);
            // Only a change of state sets a flag, so a repeated down does nothing. A tap between
            // two frames sets both _down and _up and leaves _held false.
            if (event.b != 0 && !_held[key]) {
                _held[key] = true;
                _down[key] = true;
            } else if (event.b == 0 && _held[key]) {
                _held[key] = false;
                _up[key] = true;
            }
            break;
        }
        case EventKind::MousePosition:
            _mousePosition = event.value;
            break;
        case EventKind::MouseMotion:
            // Motion and wheel add up over the frame, so (3, 0) and (2, 1) give (5, 1), whereas
            // for the position the last event wins.
            _mouseDelta += event.value;
            break;
        case EventKind::Wheel:
            _wheel += event.value;
            break;
        case EventKind::Touch:
            ApplyTouch(event.a, static_cast<TouchPhase>(event.b), event.value);
            break;
        case EventKind::Connect: {
            const auto pending = std::find_if(_applyingPads.begin(), _applyingPads.end(),
                                              [&](const PendingPad& p) { return p.id == event.a; });
            // A connect for an id that is already listed is ignored and raises no event.
            if (pending == _applyingPads.end() || FindGamepad(event.a) != nullptr) {
                break;
            }
            auto pad = std::make_unique<Gamepad>(pending->id, pending->name, pending->family,
                                                 pending->controllerType);
            pad->_haptics = _haptics;
            // Moving the unique_ptr does not move the Gamepad itself, so this raw pointer stays
            // valid. The pad is in the list before the event is raised, so listeners can find it
            // by id.
            _current = pad.get();
            _gamepads.push_back(std::move(pad));
            gamepadConnectionChanged.Invoke(*_current, true);
            break;
        }
        case EventKind::Disconnect:
            if (FindGamepad(event.a) != nullptr) {
                _disconnecting.push_back(event.a);
            }
            break;
        case EventKind::PadButton:
            if (Gamepad* pad = FindGamepad(event.a)) {
                const auto button = static_cast<std::size_t>(event.b);
                const bool down = event.value.x > 0.5f;
                // A new press also makes this pad the current one; a release or an axis change
                // does not.
                if (down && !pad->_buttons[button]) {
                    pad->_pressed[button] = true;
                    _current = pad;
                } else if (!down && pad->_buttons[button]) {
                    pad->_released[button] = true;
                }
                pad->_buttons[button] = down;
            }
            break;
        case EventKind::PadAxis:
            if (Gamepad* pad = FindGamepad(event.a)) {
                pad->_axes[static_cast<std::size_t>(event.b)] = event.value.x;
            }
            break;
    }
}

void InputSystem::ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Touch* touch = nullptr;
    for (std::size_t i = 0; i < _touchCount; ++i) {
        // Ended entries are passed over, so a finger id reused within the same frame gets a new
        // entry beside the old one.
        if (_touches[i].fingerId == fingerId && _touches[i].phase != TouchPhase::Ended &&
            _touches[i].phase != TouchPhase::Canceled) {
            touch = &_touches[i];
        }
    }
    if (phase == TouchPhase::Began) {
        // Entries that ended this frame keep their slot until the next BeginFrame and count toward
        // the limit.
        if (touch != nullptr || _touchCount == MaxTouches) {
            return;
        }
        _touches[_touchCount] = Touch{fingerId, TouchPhase::Began, position, {}};
        _touchStart[_touchCount] = position;
        _touchHeldBefore[_touchCount] = false;
        ++_touchCount;
        return;
    }
    if (touch == nullptr) {
        return;
    }
    // The touch's slot number, needed to reach its entry in the parallel _touchStart array.
    const std::size_t index = static_cast<std::size_t>(touch - _touches.data());
    touch->position = position;
    // Measured from the start of the frame instead of summed per event: x going from 10 to 14 and
    // then 13 gives 3.
    touch->deltaPosition = position - _touchStart[index];
    if (phase == TouchPhase::Moved) {
        // A touch that began this frame stays Began.
        if (touch->phase != TouchPhase::Began) {
            touch->phase = TouchPhase::Moved;
        }
    } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // An end replaces Began too, so a touch that starts and ends between two frames is listed
        // once, as Ended.
        touch->phase = phase;
    }
}

void InputSystem::UpdateGestures() {
    _pinchDelta = 0.0f;
    _panDelta = {};
    int held = 0;
    int first = -1;
    int second = -1;
    for (std::size_t i = 0; i < _touchCount; ++i) {
        // A touch that began this frame has no position from the previous frame to compare with.
        // One that ended this frame still counts, with its final motion.
        if (!_touchHeldBefore[i]) {
            continue;
        }
        _panDelta += _touches[i].position - _touchStart[i];
        ++held;
        if (first < 0) {
            first = static_cast<int>(i);
        } else if (second < 0) {
            second = static_cast<int>(i);
        }
    }
    // Avoids dividing by zero when nothing was held. Motions of (4, 0) and (0, 2) average to (2,
    // 1).
    if (held > 0) {
        _panDelta = _panDelta / static_cast<float>(held);
    }
    if (second >= 0) {
        const auto a = static_cast<std::size_t>(first);
        const auto b = static_cast<std::size_t>(second);
        // Positive when the fingers spread: a distance growing from 100 to 120 pixels gives 20.
        _pinchDelta = Vector2::Distance(_touches[a].position, _touches[b].position) -
                      Vector2::Distance(_touchStart[a], _touchStart[b]);
    }
}

bool InputSystem::GetKey(KeyCode key) const {
    const int value = static_cast<int>(key);
    // Codes outside the bitset read as not held; the bounds are tested first because operator[]
    // does not check them.
    return value > 0 && value < KeyCodeLimit && _held[static_cast<std::size_t>(value)];
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    const int value = static_cast<int>(key);
    return value > 0 && value < KeyCodeLimit && _down[static_cast<std::size_t>(value)];
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    const int value = static_cast<int>(key);
    return value > 0 && value < KeyCodeLimit && _up[static_cast<std::size_t>(value)];
}

float InputSystem::GetAxis(std::string_view name) const {
    if (name == "Mouse X") {
        return _mouseDelta.x;
    }
    if (name == "Mouse Y") {
        return _mouseDelta.y;
    }
    if (name == "Mouse ScrollWheel") {
        return _wheel.y;
    }
    return 0.0f;
}

const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _touchCount) {
        throw std::out_of_range("touch index out of range");
    }
    // The reference points into the live array, whose entries the next BeginFrame rewrites and may
    // shift, so it must not be kept across frames.
    return _touches[static_cast<std::size_t>(index)];
}

// The system keeps ownership; the pointer dangles once BeginFrame has removed the pad.
Gamepad* InputSystem::FindGamepad(int id) const {
    for (const auto& pad : _gamepads) {
        if (pad->Id() == id) {
            return pad.get();
        }
    }
    return nullptr;
}

void InputSystem::SetCursorVisible(bool visible) {
    _cursorVisible = visible;
    if (_cursor != nullptr) {
        _cursor->SetCursorVisible(visible);
    }
}

void InputSystem::SetCursorLockState(CursorLockMode mode) {
    _cursorLock = mode;
    if (_cursor != nullptr) {
        _cursor->SetCursorLockState(mode);
    }
}

void InputSystem::AddRebinding(RebindingOperation* operation) {
    // Registering twice has no effect, so an operation is updated at most once per frame.
    if (std::find(_rebindings.begin(), _rebindings.end(), operation) == _rebindings.end()) {
        _rebindings.push_back(operation);
    }
}

void InputSystem::RemoveRebinding(RebindingOperation* operation) {
    std::erase(_rebindings, operation);
}

}  // namespace engine
