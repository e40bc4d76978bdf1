#pragma once
// Named input actions over control paths ("<Gamepad>/buttonSouth", "<Gamepad>/leftStick/up",
// "<Keyboard>/space", "<Mouse>/leftButton", "<Pointer>/press"), grouped in maps, with
// per-binding override paths that can be exported and imported as JSON, and interactive
// rebinding. Actions read the InputSystem's state of the current frame; they keep no state of
// their own, so they need no per-frame call. Paths are parsed when a binding changes, never
// while reading.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/input/InputSystem.h"

namespace engine {

// A parsed control path.
struct InputControl {
    enum class Device : std::uint8_t { None, Keyboard, Mouse, Pointer, Gamepad };
    enum class Kind : std::uint8_t { Key, PadButton, PadAxis, Stick, Dpad, Scroll, PointerPress };
    enum class Part : std::uint8_t { Whole, Up, Down, Left, Right, X, Y };

    Device device = Device::None;
    Kind kind = Kind::Key;
    Part part = Part::Whole;
    int index = 0;  // key code, button, axis, stick (0 left, 1 right)

    // nullopt for a path that names no control (wildcards included).
    static std::optional<InputControl> Parse(std::string_view path);

    // The value this frame (previous: the frame before): 0/1 for buttons, [-1, 1] or [0, 1]
    // for axes; the magnitude for 2D controls.
    float Read(const InputSystem& input, bool previous = false) const;
    Vector2 Read2D(const InputSystem& input) const;
    bool PressedThisFrame(const InputSystem& input) const;
    bool ReleasedThisFrame(const InputSystem& input) const;
};

// Path patterns: an exact path, or one ending in "/*" that matches every path below it.
bool InputPathMatches(std::string_view pattern, std::string_view path);
// The readable form of a control path: no device, short control names ("<Gamepad>/rightTrigger"
// is "RT", "<Keyboard>/7" is "7"). Empty for an empty path.
std::string InputPathToHumanReadable(std::string_view path);

enum class InputActionType { Button, Value, Value2D };
// Press: triggered in the frame the control is pressed; Release: in the frame it is released.
enum class InputInteraction { Press, Release };

class InputBinding {
public:
    explicit InputBinding(std::string path);
    const std::string& Path() const { return _path; }
    const std::string& OverridePath() const { return _overridePath; }
    bool HasOverride() const { return !_overridePath.empty(); }
    // The override when there is one, else the default path.
    const std::string& EffectivePath() const { return HasOverride() ? _overridePath : _path; }
    // Parsed effective path; nullopt when it names no control.
    const std::optional<InputControl>& Control() const { return _control; }

private:
    friend class InputAction;
    void SetOverride(std::string path);

    std::string _path;
    std::string _overridePath;
    std::optional<InputControl> _control;
};

class InputAction {
public:
    InputAction(const InputSystem& input, std::string name, InputActionType type,
                InputInteraction interaction);

    const std::string& Name() const { return _name; }
    InputActionType Type() const { return _type; }

    // 0 / zero while disabled. Of several bindings the strongest counts.
    float ReadValue() const;
    Vector2 ReadVector2() const;
    bool IsPressed() const { return ReadValue() >= PressPoint; }
    // This frame, by the interaction; false while disabled.
    bool Triggered() const;

    void Enable() { _enabled = true; }
    void Disable() { _enabled = false; }
    bool Enabled() const { return _enabled; }

    InputAction& AddBinding(std::string path);
    const std::vector<InputBinding>& Bindings() const { return _bindings; }
    // False (nothing changes) for a bad index or a path that names no control.
    bool ApplyBindingOverride(std::size_t index, std::string path);
    void RemoveBindingOverride(std::size_t index);
    void RemoveAllBindingOverrides();
    // Readable form of the binding's effective path; empty for a bad index.
    std::string GetBindingDisplayString(std::size_t index = 0) const;

    static constexpr float PressPoint = 0.5f;

private:
    const InputSystem& _input;
    std::string _name;
    InputActionType _type;
    InputInteraction _interaction;
    bool _enabled = false;
    std::vector<InputBinding> _bindings;
};

class InputActionMap {
public:
    InputActionMap(std::string name, const InputSystem& input);

    const std::string& Name() const { return _name; }
    // References stay valid for the map's life.
    InputAction& AddAction(std::string name, InputActionType type,
                           InputInteraction interaction = InputInteraction::Press);
    InputAction* FindAction(std::string_view name) const;
    std::size_t ActionCount() const { return _actions.size(); }
    InputAction& GetAction(std::size_t index) const { return *_actions.at(index); }

    void Enable();
    void Disable();

    // {"bindings":[{"action":..., "index":..., "path":...}]} for every overridden binding.
    std::string SaveBindingOverridesAsJson() const;
    // Clears every override, then applies the document's. A document that does not parse, or
    // names an unknown action, a bad index or a path that is no control, applies nothing: the
    // defaults stay, an error is logged and false returned.
    bool LoadBindingOverridesFromJson(std::string_view json);
    void RemoveAllBindingOverrides();

private:
    std::string _name;
    const InputSystem& _input;
    std::vector<std::unique_ptr<InputAction>> _actions;
};

// The "Gameplay" map with its default gamepad bindings (enabled).
std::unique_ptr<InputActionMap> CreateGameplayActionMap(const InputSystem& input);

// Listens for the next control that matches, then overrides a binding of the action with it.
// Runs from InputSystem::BeginFrame once started; the action is disabled while it runs and its
// enabled state restored before OnComplete / OnCancel are called. A match waits
// OnMatchWaitForAnother seconds for a stronger one. At the time-out a pending match completes;
// without one the operation cancels. Destroying a running operation cancels it silently.
class RebindingOperation {
public:
    RebindingOperation(InputSystem& input, InputAction& action);
    ~RebindingOperation();
    RebindingOperation(const RebindingOperation&) = delete;
    RebindingOperation& operator=(const RebindingOperation&) = delete;

    RebindingOperation& WithControlsHavingToMatchPath(std::string pattern);
    RebindingOperation& WithControlsExcluding(std::string pattern);
    RebindingOperation& WithCancelingThrough(std::string pattern);
    RebindingOperation& WithTimeout(float seconds);
    RebindingOperation& OnMatchWaitForAnother(float seconds);
    // The binding to override; by default the first whose device matches the chosen control,
    // else the first binding.
    RebindingOperation& WithTargetBinding(std::size_t index);
    RebindingOperation& OnComplete(std::function<void(RebindingOperation&)> callback);
    RebindingOperation& OnCancel(std::function<void(RebindingOperation&)> callback);

    void Start();
    void Cancel();

    bool Started() const { return _running; }
    bool Completed() const { return _completed; }
    bool Canceled() const { return _canceled; }
    InputAction& Action() const { return _action; }
    // Path of the chosen (or pending) control; empty before a match.
    const std::string& SelectedControlPath() const;

private:
    friend class InputSystem;
    void Update();
    void Finish(bool complete);
    bool Candidate(std::string_view path) const;

    InputSystem* _input;
    InputAction& _action;
    std::vector<std::string> _matchPatterns;
    std::vector<std::string> _excluded;
    std::vector<std::string> _cancelPatterns;
    float _timeout = 0.0f;  // 0: none
    float _waitForAnother = 0.0f;
    std::optional<std::size_t> _targetBinding;
    std::function<void(RebindingOperation&)> _onComplete;
    std::function<void(RebindingOperation&)> _onCancel;

    bool _running = false;
    bool _completed = false;
    bool _canceled = false;
    bool _wasEnabled = false;
    double _startTime = 0.0;
    double _matchTime = 0.0;
    int _match = -1;  // index into the control table
    float _matchMagnitude = 0.0f;
};

}  // namespace engine
