#pragma once
// Per-frame device state: keys and mouse, touches, gamepads and the cursor. A backend (the SDL
// bridge, or a test) queues raw events at any time on the main thread; BeginFrame applies them
// in order, so "down" and "up" are true for exactly the frame after the event, even when a key
// went down and up between two frames. The frame loop calls BeginFrame once per frame, before
// Update. Nothing here allocates per frame once the queues have grown to their working size.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class RebindingOperation;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};       // pixels, origin bottom-left
    Vector2 deltaPosition{};  // since the previous frame
};

// None: free; Locked: hidden at the window centre, only motion reported; Confined: kept
// inside the window.
enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

class ICursorBackend {
public:
    virtual ~ICursorBackend() = default;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual void SetCursorLockState(CursorLockMode mode) = 0;
};

enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Start,
    Select,
    LeftShoulder,
    RightShoulder,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr int GamepadButtonCount = 14;

// Sticks in [-1, 1] with y up; triggers in [0, 1].
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int GamepadAxisCount = 6;

enum class GamepadFamily { Unknown, Xbox, PlayStation, Other };

enum class HapticStrength { Light, Medium, Heavy };

struct HapticPulse {
    float lowFrequency;   // [0, 1]
    float highFrequency;  // [0, 1]
    float seconds;
};
// The motor strengths and lengths of the three pulse strengths.
HapticPulse HapticPulseFor(HapticStrength strength);

class IGamepadHaptics {
public:
    virtual ~IGamepadHaptics() = default;
    virtual void Rumble(int gamepadId, const HapticPulse& pulse) = 0;
};

class Gamepad {
public:
    int Id() const { return _id; }
    const std::string& Name() const { return _name; }
    GamepadFamily Family() const { return _family; }
    // The backend's own controller type number (SDL_GameControllerType for the SDL bridge).
    int ControllerType() const { return _controllerType; }

    bool IsPressed(GamepadButton button) const { return _buttons[Index(button)]; }
    bool WasPressedThisFrame(GamepadButton button) const { return _pressed[Index(button)]; }
    bool WasReleasedThisFrame(GamepadButton button) const { return _released[Index(button)]; }
    float Axis(GamepadAxis axis) const { return _axes[static_cast<std::size_t>(axis)]; }
    float PreviousAxis(GamepadAxis axis) const { return _previousAxes[static_cast<std::size_t>(axis)]; }
    Vector2 LeftStick() const { return {Axis(GamepadAxis::LeftX), Axis(GamepadAxis::LeftY)}; }
    Vector2 RightStick() const { return {Axis(GamepadAxis::RightX), Axis(GamepadAxis::RightY)}; }
    float LeftTrigger() const { return Axis(GamepadAxis::LeftTrigger); }
    float RightTrigger() const { return Axis(GamepadAxis::RightTrigger); }
    // (right - left, up - down) of the d-pad buttons.
    Vector2 Dpad() const;

    // Passes the pulse to the backend's haptics; nothing without one.
    void PlayHaptic(HapticStrength strength);

    Gamepad(int id, std::string name, GamepadFamily family, int controllerType)
        : _id(id), _name(std::move(name)), _family(family), _controllerType(controllerType) {}

private:
    friend class InputSystem;
    static std::size_t Index(GamepadButton button) { return static_cast<std::size_t>(button); }

    int _id;
    std::string _name;
    GamepadFamily _family;
    int _controllerType;
    IGamepadHaptics* _haptics = nullptr;
    std::bitset<GamepadButtonCount> _buttons;
    std::bitset<GamepadButtonCount> _pressed;
    std::bitset<GamepadButtonCount> _released;
    std::array<float, GamepadAxisCount> _axes{};
    std::array<float, GamepadAxisCount> _previousAxes{};
};

class InputSystem {
public:
    static constexpr int MaxTouches = 10;

    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // --- Backend side: queue raw events (applied by the next BeginFrame). ---
    void QueueKey(KeyCode key, bool down);
    // Buttons 0-6; the same as QueueKey(MouseButtonKey(button), down).
    void QueueMouseButton(int button, bool down);
    // Pixels, origin bottom-left.
    void QueueMousePosition(Vector2 position);
    void QueueMouseMotion(Vector2 delta);
    // y: wheel up positive.
    void QueueMouseWheel(Vector2 delta);
    // Began, Moved, Ended or Canceled; a touch beyond the tenth is ignored.
    void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    void QueueGamepadConnected(int id, std::string name, GamepadFamily family, int controllerType);
    void QueueGamepadDisconnected(int id);
    void QueueGamepadButton(int id, GamepadButton button, bool down);
    void QueueGamepadAxis(int id, GamepadAxis axis, float value);
    // Non-owning; nullptr for none. Kept alive by the caller while set.
    void SetHaptics(IGamepadHaptics* haptics);
    void SetCursorBackend(ICursorBackend* backend);

    // --- Frame entry: applies the queued events, then runs the rebinding operations. ---
    void BeginFrame(double realtimeSeconds);
    // Real time handed to the latest BeginFrame.
    double Now() const { return _now; }

    // --- Keys and mouse. ---
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKeyDown() const { return _down.any(); }
    bool GetMouseButton(int button) const { return GetKey(MouseButtonKey(button)); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonKey(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonKey(button)); }
    Vector2 MousePosition() const { return _mousePosition; }
    Vector2 MouseDelta() const { return _mouseDelta; }
    Vector2 MouseScrollDelta() const { return _wheel; }
    // "Mouse X", "Mouse Y" (motion this frame), "Mouse ScrollWheel"; 0 for other names.
    float GetAxis(std::string_view name) const;

    // --- Touches (at most MaxTouches; ended ones are listed for the frame they end in). ---
    int TouchCount() const { return static_cast<int>(_touchCount); }
    // Throws std::out_of_range for a bad index.
    const Touch& GetTouch(int index) const;
    // Change of the distance between the first two touches since the previous frame (0 with
    // fewer than two touches held in both frames).
    float PinchDelta() const { return _pinchDelta; }
    // Mean motion of the touches held in both frames.
    Vector2 PanDelta() const { return _panDelta; }

    // --- Gamepads. ---
    std::size_t GamepadCount() const { return _gamepads.size(); }
    Gamepad& GetGamepad(std::size_t index) const { return *_gamepads.at(index); }
    Gamepad* FindGamepad(int id) const;
    // The gamepad connected or used last; nullptr when none is connected.
    Gamepad* CurrentGamepad() const { return _current; }
    // (gamepad, connected), raised from BeginFrame; a disconnected pad is removed afterwards.
    Event<Gamepad&, bool> gamepadConnectionChanged;

    // --- Cursor. ---
    void SetCursorVisible(bool visible);
    bool CursorVisible() const { return _cursorVisible; }
    void SetCursorLockState(CursorLockMode mode);
    CursorLockMode CursorLockState() const { return _cursorLock; }

private:
    friend class RebindingOperation;
    enum class EventKind : std::uint8_t {
        Key,
        MousePosition,
        MouseMotion,
        Wheel,
        Touch,
        Connect,
        Disconnect,
        PadButton,
        PadAxis
    };
    struct PendingEvent {
        EventKind kind;
        int a = 0;  // key, finger, gamepad id
        int b = 0;  // down, phase, button, axis
        Vector2 value{};
    };
    struct PendingPad {
        int id;
        std::string name;
        GamepadFamily family;
        int controllerType;
    };

    void Apply(const PendingEvent& event);
    void ApplyTouch(int fingerId, TouchPhase phase, Vector2 position);
    void UpdateGestures();
    void AddRebinding(RebindingOperation* operation);
    void RemoveRebinding(RebindingOperation* operation);

    std::vector<PendingEvent> _queue;
    std::vector<PendingPad> _pendingPads;
    std::vector<PendingEvent> _applying;  // the queue being applied (swapped, so both keep capacity)
    std::vector<PendingPad> _applyingPads;
    double _now = 0.0;

    std::bitset<KeyCodeLimit> _held;
    std::bitset<KeyCodeLimit> _down;
    std::bitset<KeyCodeLimit> _up;
    Vector2 _mousePosition{};
    Vector2 _mouseDelta{};
    Vector2 _wheel{};

    std::array<Touch, MaxTouches> _touches{};
    std::array<Vector2, MaxTouches> _touchStart{};  // position at the start of the frame
    std::array<bool, MaxTouches> _touchHeldBefore{};
    std::size_t _touchCount = 0;
    float _pinchDelta = 0.0f;
    Vector2 _panDelta{};

    std::vector<std::unique_ptr<Gamepad>> _gamepads;
    std::vector<int> _disconnecting;
    Gamepad* _current = nullptr;
    IGamepadHaptics* _haptics = nullptr;

    ICursorBackend* _cursor = nullptr;
    bool _cursorVisible = true;
    CursorLockMode _cursorLock = CursorLockMode::None;

    std::vector<RebindingOperation*> _rebindings;
    std::vector<RebindingOperation*> _rebindingScratch;
};

}  // namespace engine
