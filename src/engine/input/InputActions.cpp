/*
 * Parses control paths such as "<Gamepad>/leftStick/up" into device, kind, index and part, and
 * reads such a control for the current or the previous frame. A binding keeps the parsed control
 * next to its path, so the actions query it without parsing again. Actions combine their bindings
 * by taking the strongest value, and maps own the actions and store binding overrides as JSON.
 * Rebinding disables an action, watches one shared table of concrete controls for fresh presses,
 * and writes the chosen path back as an override. Paths that do not parse yield no control and are
 * skipped when an action is read.
 */
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Console.h"

namespace engine {
namespace {

using Device = InputControl::Device;
using Kind = InputControl::Kind;
using Part = InputControl::Part;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, so a possibly
               // signed char has to pass through unsigned char first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct PadControlName {
    std::string_view name;    // as paths spell it
    // The trailing underscore is needed because "short" is a C++ keyword.
    std::string_view short_;  // readable form
    Kind kind;
    int index;
};

// Gamepad controls: buttons by GamepadButton, triggers by GamepadAxis, sticks 0 / 1.
constexpr PadControlName PadControls[] = {
    {"buttonSouth", "A", Kind::PadButton, static_cast<int>(GamepadButton::South)},
    {"buttonEast", "B", Kind::PadButton, static_cast<int>(GamepadButton::East)},
    {"buttonWest", "X", Kind::PadButton, static_cast<int>(GamepadButton::West)},
    {"buttonNorth", "Y", Kind::PadButton, static_cast<int>(GamepadButton::North)},
    {"Start", "Start", Kind::PadButton, static_cast<int>(GamepadButton::Start)},
    {"Select", "Back", Kind::PadButton, static_cast<int>(GamepadButton::Select)},
    {"leftShoulder", "LB", Kind::PadButton, static_cast<int>(GamepadButton::LeftShoulder)},
    {"rightShoulder", "RB", Kind::PadButton, static_cast<int>(GamepadButton::RightShoulder)},
    {"leftStickPress", "LSB", Kind::PadButton, static_cast<int>(GamepadButton::LeftStickPress)},
    {"rightStickPress", "RSB", Kind::PadButton, static_cast<int>(GamepadButton::RightStickPress)},
    {"leftTrigger", "LT", Kind::PadAxis, static_cast<int>(GamepadAxis::LeftTrigger)},
    {"rightTrigger", "RT", Kind::PadAxis, static_cast<int>(GamepadAxis::RightTrigger)},
    {"leftStick", "LS", Kind::Stick, 0},
    {"rightStick", "RS", Kind::Stick, 1},
    {"dpad", "DPad", Kind::Dpad, 0},
};

struct PartName {
    std::string_view name;
    std::string_view readable;
    Part part;
};
// Part::Whole has no row here: it stands for an absent part, which ParsePart handles before it
// searches this table.
constexpr PartName Parts[] = {
    {"up", "Up", Part::Up},          {"down", "Down", Part::Down}, {"left", "Left", Part::Left},
    {"right", "Right", Part::Right}, {"x", "X", Part::X},          {"y", "Y", Part::Y},
};

struct MouseButtonName {
    std::string_view name;
    int button;
};
// The numbers are mouse button indices; Parse passes them through MouseButtonKey to get the key
// code it stores.
constexpr MouseButtonName MouseButtons[] = {
    {"leftButton", 0}, {"rightButton", 1}, {"middleButton", 2}, {"backButton", 3}, {"forwardButton", 4},
};

// An empty text means the whole control, while nullopt means an unknown part, so callers must not
// treat the two alike.
std::optional<Part> ParsePart(std::string_view text) {
    if (text.empty()) {
        return Part::Whole;
    }
    for (const PartName& p : Parts) {
        if (EqualsNoCase(p.name, text)) {
            return p.part;
        }
    }
    return std::nullopt;
}

// Call this with one of the four directions only: the default case answers DpadRight for Right and
// would do so for Whole, X and Y too. Parse checks the part before it calls.
GamepadButton DpadButton(Part part) {
    switch (part) {
        case Part::Up:
            return GamepadButton::DpadUp;
        case Part::Down:
            return GamepadButton::DpadDown;
        case Part::Left:
            return GamepadButton::DpadLeft;
        default:
            return GamepadButton::DpadRight;
    }
}

// Reduces a vector to one number. Directions are clamped at zero, while X and Y keep their sign:
// for (-0.5, 0.25), Left gives 0.5, Right gives 0, Up gives 0.25 and X gives -0.5. Whole gives the
// length and so loses the direction.
float PartOf(Vector2 v, Part part) {
    switch (part) {
        case Part::Whole:
            return v.Magnitude();
        case Part::Up:
            return std::max(0.0f, v.y);
        case Part::Down:
            return std::max(0.0f, -v.y);
        case Part::Left:
            return std::max(0.0f, -v.x);
        case Part::Right:
            return std::max(0.0f, v.x);
        case Part::X:
            return v.x;
        case Part::Y:
            return v.y;
    }
    return 0.0f;
}

// Held in the previous frame, from this frame's held / went-down / went-up flags.
bool HeldBefore(bool held, bool down, bool up) {
    // A button held now was held before unless it went down this frame. One not held now was held
    // before only if it went up without also going down, so a tap that starts and ends within one
    // frame counts as not held before.
    return held ? !down : (up && !down);
}

bool PadButtonState(const Gamepad& pad, GamepadButton button, bool previous) {
    const bool held = pad.IsPressed(button);
    return previous ? HeldBefore(held, pad.WasPressedThisFrame(button), pad.WasReleasedThisFrame(button))
                    : held;
}

// Builds a stick-like vector from four buttons. Opposite directions cancel to 0, and diagonals are
// not normalised: up plus right gives (1, 1), whose length is about 1.41.
Vector2 DpadVector(const Gamepad& pad, bool previous) {
    const auto on = [&](GamepadButton b) { return PadButtonState(pad, b, previous) ? 1.0f : 0.0f; };
    return {on(GamepadButton::DpadRight) - on(GamepadButton::DpadLeft),
            on(GamepadButton::DpadUp) - on(GamepadButton::DpadDown)};
}

Vector2 StickVector(const Gamepad& pad, int stick, bool previous) {
    const auto x = stick == 0 ? GamepadAxis::LeftX : GamepadAxis::RightX;
    const auto y = stick == 0 ? GamepadAxis::LeftY : GamepadAxis::RightY;
    return previous ? Vector2{pad.PreviousAxis(x), pad.PreviousAxis(y)} : Vector2{pad.Axis(x), pad.Axis(y)};
}

// Any mouse button by `mouse`, or any touch in one of the phases.
bool AnyPointer(const InputSystem& input, bool (InputSystem::*mouse)(int) const,
                std::initializer_list<TouchPhase> phases) {
    // Callers must pair the mouse query with the matching touch phases: GetMouseButtonDown goes
    // with Began, GetMouseButtonUp with Ended and Canceled, and GetMouseButton with the phases of
    // a touch still in contact.
    for (int button = 0; button < MouseButtonCount; ++button) {
        if ((input.*mouse)(button)) {
            return true;
        }
    }
    for (int i = 0; i < input.TouchCount(); ++i) {
        const TouchPhase phase = input.GetTouch(i).phase;
        if (std::find(phases.begin(), phases.end(), phase) != phases.end()) {
            return true;
        }
    }
    return false;
}

// Every concrete control that rebinding scans, with its path; built once.
struct ControlEntry {
    std::string path;
    InputControl control;
};

// The table is filled on the first call and never changes afterwards, so RebindingOperation can
// keep an index into it and hand out references to its paths. Order matters as well: between
// equally strong presses in one update, the earlier entry wins.
const std::vector<ControlEntry>& ControlTable() {
    static const std::vector<ControlEntry> table = [] {
        std::vector<ControlEntry> built;
        const auto add = [&built](std::string path) {
            // Only paths that Parse accepts get in, so a path picked by rebinding can be parsed
            // again when it becomes an override.
            if (auto control = InputControl::Parse(path)) {
                built.push_back({std::move(path), *control});
            }
        };
        for (const PadControlName& pad : PadControls) {
            const std::string base = "<Gamepad>/" + std::string(pad.name);
            if (pad.kind == Kind::Stick || pad.kind == Kind::Dpad) {
                // Sticks and the d-pad are listed by direction and not as a whole, so pushing the
                // left stick upwards is offered as "<Gamepad>/leftStick/up".
                for (const char* part : {"up", "down", "left", "right"}) {
                    add(base + "/" + part);
                }
            } else {
                add(base);
            }
        }
        for (int code = 1; code < KeyCodeLimit; ++code) {
            const std::string_view name = KeyboardControlName(static_cast<KeyCode>(code));
            // Key codes without a keyboard control name have no path and are left out.
            if (!name.empty()) {
                add("<Keyboard>/" + std::string(name));
            }
        }
        for (const MouseButtonName& button : MouseButtons) {
            add("<Mouse>/" + std::string(button.name));
        }
        // A left click also counts as a pointer press with the same strength of 1. Being last,
        // this entry loses that tie to "<Mouse>/leftButton" unless the mouse path is filtered out.
        add("<Pointer>/press");
        return built;
    }();
    return table;
}

}  // namespace

// Splits "<Device>/name/part", where the part is optional: "<Gamepad>/leftStick/up" gives device
// "Gamepad", name "leftStick" and part Up. Device names and mouse control names must match
// exactly, while gamepad names and parts ignore case. Whatever does not fit gives nullopt.
std::optional<InputControl> InputControl::Parse(std::string_view path) {
    if (path.empty() || path.front() != '<') {
        return std::nullopt;
    }
    const std::size_t close = path.find('>');
    // Requiring a '/' right after the '>' also guarantees that close + 2 is at most the path's
    // length, so the substr below cannot throw.
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') {
        return std::nullopt;
    }
    const std::string_view device = path.substr(1, close - 1);
    const std::string_view rest = path.substr(close + 2);
    const std::size_t slash = rest.find('/');
    // Without a slash the count is npos, which takes all of rest. With more than one slash,
    // everything after the first becomes the part, so "leftStick/up/x" fails in ParsePart.
    const std::string_view name = rest.substr(0, slash);
    const std::string_view partText =
        slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    const std::optional<Part> part = ParsePart(partText);
    if (!part || name.empty()) {
        return std::nullopt;
    }

    InputControl control;
    control.part = *part;
    if (device == "Gamepad") {
        control.device = Device::Gamepad;
        for (const PadControlName& pad : PadControls) {
            if (!EqualsNoCase(pad.name, name)) {
                continue;
            }
            control.kind = pad.kind;
            control.index = pad.index;
            // A single d-pad direction is turned into the plain button behind it:
            // "<Gamepad>/dpad/up" becomes a PadButton with index DpadUp and part Whole. It then
            // uses the gamepad's own pressed and released flags instead of comparing values with
            // the press point. The whole d-pad and its x and y parts stay Kind::Dpad.
            if (pad.kind == Kind::Dpad &&
                (*part == Part::Up || *part == Part::Down || *part == Part::Left || *part == Part::Right)) {
                control.kind = Kind::PadButton;
                control.index = static_cast<int>(DpadButton(*part));
                control.part = Part::Whole;
            } else if (pad.kind != Kind::Stick && pad.kind != Kind::Dpad && *part != Part::Whole) {
                // Buttons and triggers have no parts, so a path like "<Gamepad>/leftTrigger/up" is
                // refused.
                return std::nullopt;
            }
            return control;
        }
        return std::nullopt;
    }
    if (device == "Keyboard") {
        const auto key = KeyFromKeyboardControlName(name);
        if (!key || *part != Part::Whole) {
            return std::nullopt;
        }
        control.device = Device::Keyboard;
        // The kind is left at the default that InputControl declares. The index is a KeyCode, as
        // the Kind::Key case of Read expects, so changing that default would affect keyboard keys
        // and mouse buttons alike.
        control.index = static_cast<int>(*key);
        return control;
    }
    if (device == "Mouse") {
        control.device = Device::Mouse;
        // Scroll keeps its part: "<Mouse>/scroll/up" later reads only the positive y of the scroll
        // delta.
        if (name == "scroll") {
            control.kind = Kind::Scroll;
            return control;
        }
        for (const MouseButtonName& button : MouseButtons) {
            if (button.name == name && *part == Part::Whole) {
                // Mouse buttons are stored as key codes, so they are read through the same key
                // queries as the keyboard.
                control.index = static_cast<int>(MouseButtonKey(button.button));
                return control;
            }
        }
        return std::nullopt;
    }
    if (device == "Pointer" && name == "press" && *part == Part::Whole) {
        control.device = Device::Pointer;
        control.kind = Kind::PointerPress;
        return control;
    }
    return std::nullopt;
}

// Returns 0 or 1 for keys, buttons and pointer presses, and the analog value for the rest. Kinds
// that need no gamepad are answered first; the others read 0 for both frames while no gamepad is
// present, so a missing pad causes neither a press nor a release.
float InputControl::Read(const InputSystem& input, bool previous) const {
    switch (kind) {
        case Kind::Key: {
            const auto key = static_cast<KeyCode>(index);
            const bool held = input.GetKey(key);
            return (previous ? HeldBefore(held, input.GetKeyDown(key), input.GetKeyUp(key)) : held) ? 1.0f
                                                                                                    : 0.0f;
        }
        case Kind::Scroll:
            // Scroll is a per-frame delta with no earlier state, so the previous value is 0 and a
            // press depends on this frame's delta alone.
            return previous ? 0.0f : PartOf(input.MouseScrollDelta(), part);
        case Kind::PointerPress: {
            const bool now = AnyPointer(input, &InputSystem::GetMouseButton,
                                        {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary});
            if (!previous) {
                return now ? 1.0f : 0.0f;
            }
            // The previous state is worked out from this frame's events: down now without a new
            // press, or released just now. Calling the two edge methods here is fine because their
            // PointerPress cases do not call Read; sending them through their default branch would
            // recurse without end.
            return (now && !PressedThisFrame(input)) || ReleasedThisFrame(input) ? 1.0f : 0.0f;
        }
        default:
            break;
    }
    const Gamepad* pad = input.CurrentGamepad();
    if (pad == nullptr) {
        return 0.0f;
    }
    switch (kind) {
        case Kind::PadButton:
            return PadButtonState(*pad, static_cast<GamepadButton>(index), previous) ? 1.0f : 0.0f;
        case Kind::PadAxis: {
            const auto axis = static_cast<GamepadAxis>(index);
            return previous ? pad->PreviousAxis(axis) : pad->Axis(axis);
        }
        case Kind::Stick:
            return PartOf(StickVector(*pad, index, previous), part);
        case Kind::Dpad:
            return PartOf(DpadVector(*pad, previous), part);
        default:
            return 0.0f;
    }
}

// Only a whole stick, d-pad or scroll gives a real vector. Anything else puts its single value in
// x: "<Gamepad>/leftStick/up" pushed halfway reads (0.5, 0), not (0, 0.5).
Vector2 InputControl::Read2D(const InputSystem& input) const {
    if (part == Part::Whole) {
        if (kind == Kind::Scroll) {
            return input.MouseScrollDelta();
        }
        if (kind == Kind::Stick || kind == Kind::Dpad) {
            const Gamepad* pad = input.CurrentGamepad();
            if (pad == nullptr) {
                return {};
            }
            return kind == Kind::Stick ? StickVector(*pad, index, false) : DpadVector(*pad, false);
        }
    }
    return {Read(input), 0.0f};
}

// Keys, buttons and pointers use the input system's own edge flags. Triggers, sticks, the d-pad
// and scroll have none, so their press is a crossing of PressPoint between the previous and the
// current value.
bool InputControl::PressedThisFrame(const InputSystem& input) const {
    switch (kind) {
        case Kind::Key:
            return input.GetKeyDown(static_cast<KeyCode>(index));
        case Kind::PadButton: {
            const Gamepad* pad = input.CurrentGamepad();
            return pad != nullptr && pad->WasPressedThisFrame(static_cast<GamepadButton>(index));
        }
        case Kind::PointerPress:
            return AnyPointer(input, &InputSystem::GetMouseButtonDown, {TouchPhase::Began});
        default:
            // Reaching PressPoint exactly already counts as pressed. The release test uses the
            // same boundary, so one pair of values cannot be both a press and a release.
            return Read(input, true) < InputAction::PressPoint && Read(input) >= InputAction::PressPoint;
    }
}

bool InputControl::ReleasedThisFrame(const InputSystem& input) const {
    switch (kind) {
        case Kind::Key:
            return input.GetKeyUp(static_cast<KeyCode>(index));
        case Kind::PadButton: {
            const Gamepad* pad = input.CurrentGamepad();
            return pad != nullptr && pad->WasReleasedThisFrame(static_cast<GamepadButton>(index));
        }
        case Kind::PointerPress:
            return AnyPointer(input, &InputSystem::GetMouseButtonUp,
                              {TouchPhase::Ended, TouchPhase::Canceled});
        default:
            return Read(input, true) >= InputAction::PressPoint && Read(input) < InputAction::PressPoint;
    }
}

bool InputPathMatches(std::string_view pattern, std::string_view path) {
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == "/*") {
        const std::string_view prefix = pattern.substr(0, pattern.size() - 1);  // keeps the '/'
        return path.size() > prefix.size() && EqualsNoCase(path.substr(0, prefix.size()), prefix);
    }
    return EqualsNoCase(pattern, path);
}

// Makes a short label for the user: "<Gamepad>/leftStick/up" becomes "LS Up" and
// "<Gamepad>/rightTrigger" becomes "RT". Names not found in the tables fall back to the text after
// the device, so "<Mouse>/leftButton" gives "leftButton", and a path without a device is returned
// whole.
std::string InputPathToHumanReadable(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    const std::size_t close = path.find(">/");
    const std::string_view device =
        close == std::string_view::npos ? std::string_view{} : path.substr(1, close - 1);
    const std::string_view rest = close == std::string_view::npos ? path : path.substr(close + 2);
    if (device == "Keyboard") {
        if (const auto key = KeyFromKeyboardControlName(rest)) {
            return std::string(KeyDisplayName(*key));
        }
    }
    if (device == "Gamepad") {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        const std::string_view partText =
            slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        for (const PadControlName& pad : PadControls) {
            if (!EqualsNoCase(pad.name, name)) {
                continue;
            }
            std::string text(pad.short_);
            for (const PartName& p : Parts) {
                if (EqualsNoCase(p.name, partText)) {
                    // The d-pad's directions read as one word ("DPadUp"), the sticks' as two.
                    text += pad.kind == Kind::Dpad ? "" : " ";
                    text += p.readable;
                }
            }
            return text;
        }
    }
    return std::string(rest);
}

// --- InputBinding / InputAction ---

InputBinding::InputBinding(std::string path) : _path(std::move(path)), _control(InputControl::Parse(_path)) {}

// The cached control must be parsed again whenever the path changes, otherwise reads would still
// follow the old one. Callers pass an empty path to drop the override.
void InputBinding::SetOverride(std::string path) {
    _overridePath = std::move(path);
    _control = InputControl::Parse(EffectivePath());
}

InputAction::InputAction(const InputSystem& input, std::string name, InputActionType type,
                         InputInteraction interaction)
    : _input(input), _name(std::move(name)), _type(type), _interaction(interaction) {}

// The value furthest from zero wins and keeps its sign: bindings reading 0.5 and -0.8 give -0.8.
// On a tie the earlier binding wins, and a disabled action reads 0.
float InputAction::ReadValue() const {
    if (!_enabled) {
        return 0.0f;
    }
    float best = 0.0f;
    for (const InputBinding& binding : _bindings) {
        if (binding.Control()) {
            const float value = binding.Control()->Read(_input);
            if (std::fabs(value) > std::fabs(best)) {
                best = value;
            }
        }
    }
    return best;
}

Vector2 InputAction::ReadVector2() const {
    if (!_enabled) {
        return {};
    }
    Vector2 best{};
    for (const InputBinding& binding : _bindings) {
        if (binding.Control()) {
            const Vector2 value = binding.Control()->Read2D(_input);
            // Squared lengths order vectors the same way as lengths do, without the square root.
            if (value.SqrMagnitude() > best.SqrMagnitude()) {
                best = value;
            }
        }
    }
    return best;
}

// One binding with the right edge this frame is enough, even while another binding is being held.
// The interaction selects which edge counts.
bool InputAction::Triggered() const {
    if (!_enabled) {
        return false;
    }
    for (const InputBinding& binding : _bindings) {
        if (!binding.Control()) {
            continue;
        }
        const InputControl& control = *binding.Control();
        if (_interaction == InputInteraction::Press ? control.PressedThisFrame(_input)
                                                    : control.ReleasedThisFrame(_input)) {
            return true;
        }
    }
    return false;
}

// A path that does not parse still takes a slot, so the indices of later bindings do not shift;
// the slot just has no control to read. Returning the action allows calls to be chained.
InputAction& InputAction::AddBinding(std::string path) {
    _bindings.emplace_back(std::move(path));
    return *this;
}

bool InputAction::ApplyBindingOverride(std::size_t index, std::string path) {
    // Both checks come before any change, so a false result leaves the binding as it was. An empty
    // path does not parse and is refused too, which is why removal goes through
    // RemoveBindingOverride.
    if (index >= _bindings.size() || !InputControl::Parse(path)) {
        return false;
    }
    _bindings[index].SetOverride(std::move(path));
    return true;
}

// An index out of range is ignored.
void InputAction::RemoveBindingOverride(std::size_t index) {
    if (index < _bindings.size()) {
        _bindings[index].SetOverride({});
    }
}

void InputAction::RemoveAllBindingOverrides() {
    for (InputBinding& binding : _bindings) {
        // Bindings without an override already hold the control of their own path, so they need no
        // new parse.
        if (binding.HasOverride()) {
            binding.SetOverride({});
        }
    }
}

std::string InputAction::GetBindingDisplayString(std::size_t index) const {
    return index < _bindings.size() ? InputPathToHumanReadable(_bindings[index].EffectivePath())
                                    : std::string{};
}

// --- InputActionMap ---

InputActionMap::InputActionMap(std::string name, const InputSystem& input)
    : _name(std::move(name)), _input(input) {}

// Each action is allocated on its own, so the returned reference stays valid when later additions
// make the vector grow.
InputAction& InputActionMap::AddAction(std::string name, InputActionType type, InputInteraction interaction) {
    _actions.push_back(std::make_unique<InputAction>(_input, std::move(name), type, interaction));
    return *_actions.back();
}

// Returns null for an unknown name and the first match if a name was added twice. The comparison
// is case-sensitive, and the map keeps ownership.
InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& action : _actions) {
        if (action->Name() == name) {
            return action.get();
        }
    }
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& action : _actions) {
        action->Enable();
    }
}

void InputActionMap::Disable() {
    for (const auto& action : _actions) {
        action->Disable();
    }
}

// Writes only overridden bindings, for example
// {"bindings":[{"action":"Dodge","index":0,"path":"<Gamepad>/leftShoulder"}]}, and an empty array
// when there are none. Entries refer to an action by name and to a binding by position, so
// renaming actions or reordering bindings changes what saved text refers to.
std::string InputActionMap::SaveBindingOverridesAsJson() const {
    nlohmann::json bindings = nlohmann::json::array();
    for (const auto& action : _actions) {
        for (std::size_t i = 0; i < action->Bindings().size(); ++i) {
            const InputBinding& binding = action->Bindings()[i];
            if (binding.HasOverride()) {
                bindings.push_back(
                    {{"action", action->Name()}, {"index", i}, {"path", binding.OverridePath()}});
            }
        }
    }
    return nlohmann::json{{"bindings", std::move(bindings)}}.dump();
}

void InputActionMap::RemoveAllBindingOverrides() {
    for (const auto& action : _actions) {
        action->RemoveAllBindingOverrides();
    }
}

bool InputActionMap::LoadBindingOverridesFromJson(std::string_view json) {
    // Clearing comes first so that text which fails to load leaves the map on its defaults, not on
    // the overrides it had before.
    RemoveAllBindingOverrides();
    struct Entry {
        InputAction* action;
        std::size_t index;
        std::string path;
    };
    // Entries are collected and checked before any is applied, so one bad entry rejects the whole
    // text and no partial set of overrides remains.
    std::vector<Entry> entries;
    try {
        const nlohmann::json document = nlohmann::json::parse(json);
        for (const nlohmann::json& item : document.at("bindings")) {
            const std::string name = item.at("action").get<std::string>();
            InputAction* action = FindAction(name);
            if (action == nullptr) {
                throw std::invalid_argument("unknown action " + name);
            }
            const auto index = item.at("index").get<std::size_t>();
            std::string path = item.at("path").get<std::string>();
            // These are the same conditions ApplyBindingOverride checks, so its result can be
            // ignored in the loop below.
            if (index >= action->Bindings().size() || !InputControl::Parse(path)) {
                throw std::invalid_argument("bad binding " + std::to_string(index) + " of " + name);
            }
            entries.push_back({action, index, std::move(path)});
        }
    } catch (const std::exception& e) {
        Console::LogError("Binding overrides of " + _name + " not loaded, defaults kept: " + e.what());
        return false;
    }
    // Entries are applied in document order, so if a binding is listed twice the last entry wins.
    for (Entry& entry : entries) {
        entry.action->ApplyBindingOverride(entry.index, std::move(entry.path));
    }
    return true;
}

std::unique_ptr<InputActionMap> CreateGameplayActionMap(const InputSystem& input) {
    auto map = std::make_unique<InputActionMap>("Gameplay", input);
    const auto add = [&](const char* name, InputActionType type, const char* path,
                         InputInteraction interaction = InputInteraction::Press) {
        map->AddAction(name, type, interaction).AddBinding(path);
    };
    add("Move", InputActionType::Value2D, "<Gamepad>/leftStick");
    add("Aim", InputActionType::Value2D, "<Gamepad>/rightStick");
    add("FirePrimary", InputActionType::Button, "<Gamepad>/rightTrigger");
    add("FireSecondary", InputActionType::Button, "<Gamepad>/leftTrigger");
    add("Perk", InputActionType::Button, "<Gamepad>/buttonNorth");
    add("Dodge", InputActionType::Button, "<Gamepad>/rightShoulder");
    add("JetpackAlt", InputActionType::Button, "<Gamepad>/leftShoulder");
    // Shares the left stick with Move: this action sees only the upward part as a number from zero
    // up, while Move reads the whole vector.
    add("Jetpack", InputActionType::Value, "<Gamepad>/leftStick/up");
    add("Scoreboard", InputActionType::Button, "<Gamepad>/Select");
    // An action has a single interaction, so reacting to both the press and the release of Select
    // takes two actions.
    add("ScoreboardReleased", InputActionType::Button, "<Gamepad>/Select", InputInteraction::Release);
    add("Emoji", InputActionType::Button, "<Gamepad>/dpad/up");
    add("MenuSelect", InputActionType::Button, "<Gamepad>/Start");
    add("Accept", InputActionType::Button, "<Gamepad>/buttonSouth");
    // Enabling comes after all additions because Enable reaches only the actions already in the
    // map.
    map->Enable();
    return map;
}

// --- RebindingOperation ---

RebindingOperation::RebindingOperation(InputSystem& input, InputAction& action)
    : _input(&input), _action(action) {}

// A running operation is still unregistered and its action enabled again if it was before. The
// cancel callback is dropped first, so no outside code receives an object that is being destroyed.
// The action is held by reference and must outlive the operation.
RebindingOperation::~RebindingOperation() {
    if (_running) {
        _onCancel = nullptr;
        Finish(false);
    }
}

// Several patterns act as alternatives; with none given, every control in the table is eligible.
RebindingOperation& RebindingOperation::WithControlsHavingToMatchPath(std::string pattern) {
    _matchPatterns.push_back(std::move(pattern));
    return *this;
}
RebindingOperation& RebindingOperation::WithControlsExcluding(std::string pattern) {
    _excluded.push_back(std::move(pattern));
    return *this;
}
RebindingOperation& RebindingOperation::WithCancelingThrough(std::string pattern) {
    _cancelPatterns.push_back(std::move(pattern));
    return *this;
}
// Zero, and any negative value, means no timeout.
RebindingOperation& RebindingOperation::WithTimeout(float seconds) {
    _timeout = std::max(0.0f, seconds);
    return *this;
}
// Leaves time for a stronger control to replace the first match. With zero, the operation
// completes in the same update that finds a match.
RebindingOperation& RebindingOperation::OnMatchWaitForAnother(float seconds) {
    _waitForAnother = std::max(0.0f, seconds);
    return *this;
}
// Without a target, Finish picks the binding by the device of the chosen control.
RebindingOperation& RebindingOperation::WithTargetBinding(std::size_t index) {
    _targetBinding = index;
    return *this;
}
RebindingOperation& RebindingOperation::OnComplete(std::function<void(RebindingOperation&)> callback) {
    _onComplete = std::move(callback);
    return *this;
}
RebindingOperation& RebindingOperation::OnCancel(std::function<void(RebindingOperation&)> callback) {
    _onCancel = std::move(callback);
    return *this;
}

// The reference stays valid after the operation ends, because both the table's paths and the empty
// string are static.
const std::string& RebindingOperation::SelectedControlPath() const {
    static const std::string none;
    return _match < 0 ? none : ControlTable()[static_cast<std::size_t>(_match)].path;
}

// Does nothing while already running; otherwise it resets the earlier result, so one operation can
// be started again.
void RebindingOperation::Start() {
    if (_running || _input == nullptr) {
        return;
    }
    _running = true;
    _completed = false;
    _canceled = false;
    _match = -1;
    _matchMagnitude = 0.0f;
    // The state has to be saved before Disable, since Finish uses it to decide whether to enable
    // the action again. While disabled, the action does not react to the very press that is meant
    // to rebind it.
    _wasEnabled = _action.Enabled();
    _action.Disable();
    _startTime = _input->Now();
    _input->AddRebinding(this);
}

void RebindingOperation::Cancel() {
    if (_running) {
        Finish(false);
    }
}

// Exclusion wins: a path that matches both a wanted and an excluded pattern is not a candidate.
bool RebindingOperation::Candidate(std::string_view path) const {
    const bool matches = _matchPatterns.empty() ||
                         std::any_of(_matchPatterns.begin(), _matchPatterns.end(),
                                     [&](const std::string& p) { return InputPathMatches(p, path); });
    return matches && std::none_of(_excluded.begin(), _excluded.end(),
                                   [&](const std::string& p) { return InputPathMatches(p, path); });
}

void RebindingOperation::Update() {
    if (!_running || _input == nullptr) {
        return;
    }
    const std::vector<ControlEntry>& table = ControlTable();
    // Cancel controls are searched in a full pass of their own, so a cancel press beats a
    // candidate pressed in the same frame wherever the two stand in the table.
    for (const ControlEntry& entry : table) {
        if (!entry.control.PressedThisFrame(*_input)) {
            continue;
        }
        for (const std::string& pattern : _cancelPatterns) {
            if (InputPathMatches(pattern, entry.path)) {
                Finish(false);
                return;
            }
        }
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ControlEntry& entry = table[i];
        // Only a press that begins this frame counts, so a control held since before Start is not
        // picked up.
        if (!entry.control.PressedThisFrame(*_input) || !Candidate(entry.path)) {
            continue;
        }
        const float magnitude = std::fabs(entry.control.Read(*_input));
        if (_match < 0 || magnitude > _matchMagnitude) {
            // The wait runs from the first match and is not extended by a stronger one. With a
            // wait of 0.5 s, a trigger at 0.6 matched at time 10.0 can be replaced by a button at
            // 1.0 at 10.25, and the first update at or after 10.5 completes with the button.
            if (_match < 0) {
                _matchTime = _input->Now();
            }
            _match = static_cast<int>(i);
            _matchMagnitude = magnitude;
        }
    }
    const double now = _input->Now();
    if (_match >= 0 && now - _matchTime >= static_cast<double>(_waitForAnother)) {
        Finish(true);
    } else if (_timeout > 0.0f && now - _startTime >= static_cast<double>(_timeout)) {
        // A timeout that hits while a match is still waiting for a stronger one accepts that
        // match; with no match it cancels.
        Finish(_match >= 0);
    }
}

// Single exit for completion, cancel, timeout and destruction. The operation is stopped,
// unregistered and the action restored before a callback runs, so the callback sees the final
// state and may call Start again.
void RebindingOperation::Finish(bool complete) {
    _running = false;
    if (_input != nullptr) {
        _input->RemoveRebinding(this);
    }
    if (complete) {
        const std::string& path = SelectedControlPath();
        std::size_t index = 0;
        if (_targetBinding) {
            index = *_targetBinding;
        } else {
            // Takes the device prefix, such as "<Gamepad>", and replaces the first binding on the
            // same device, so bindings for other devices survive. If no binding uses that device,
            // index stays 0 and the first one is overridden.
            const std::string_view device = std::string_view(path).substr(0, path.find('>') + 1);
            for (std::size_t i = 0; i < _action.Bindings().size(); ++i) {
                if (_action.Bindings()[i].EffectivePath().starts_with(device)) {
                    index = i;
                    break;
                }
            }
        }
        if (_action.Bindings().empty()) {
            // With nothing to override, the path becomes an ordinary binding, which
            // SaveBindingOverridesAsJson does not write out.
            _action.AddBinding(path);
        } else {
            _action.ApplyBindingOverride(index, path);
        }
    }
    _completed = complete;
    _canceled = !complete;
    if (_wasEnabled) {
        _action.Enable();
    }
    const auto& callback = complete ? _onComplete : _onCancel;
    if (callback) {
        const auto run = callback;  // the callback may destroy or restart this operation
        // No member may be touched after this call, since the object may be gone by then.
        run(*this);
    }
}

}  // namespace engine
