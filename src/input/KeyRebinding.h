#pragma once
// Rebinding one player action at a time, the logic behind the controls tab's binder rows, prompt and
// result toast:
//  - a desktop action captures one keyboard key, mouse button or wheel direction, from the frame after the
//    prompt opened (the press that opened it is no answer); Tab, Return and Escape cancel, a key outside the
//    supported set keeps the prompt waiting with "settings.unsupportedkey", and the UI input switching to the
//    gamepad cancels;
//  - the new key displaces every other desktop action bound to an equal key: the displaced binding is
//    reset whole (key code, wheel flag and direction), so it no longer answers to the wheel either;
//  - a gamepad action runs one interactive rebinding on the "Gameplay" action map (gamepad controls only;
//    Start, Select, the south button, d-pad up and both sticks excluded; a pointer press cancels; 10 s
//    time-out; 0.1 s wait for a better match); the overrides go back into the settings record as JSON.
// The user settings record holds the result at once (its file is written when the settings close).

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActions.h"
#include "input/KeyBindings.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class UserSettingsData;
}

namespace skyrend::input {

// The keys a desktop action may take, in the order a frame's presses are scanned: a to z, each top-row
// digit followed by its keypad digit, the shift, control and alt keys, space, the arrows, mouse buttons 0
// to 6.
inline constexpr int NumericKeyCodeOffset = 208;
inline constexpr int MaxMouseButtons = 6;
const std::array<int, 64>& SupportedDesktopKeys();
// Tab, Return and Escape: fixed keys, which cancel the prompt.
bool IsCancelKey(int code);
// Codes above 322 are mouse buttons.
inline bool IsMouseButtonCode(int code) {
    return code > 322;
}

// The label term of a desktop action ("settings.fireprimary" for "FIRE"); empty, logged through
// `log`, for another name.
std::string GetLocStringForAction(std::string_view actionName, zarvo::IZarvoLog* log);

// The toast that reports a desktop binding: its term and parameters, and whether it shows the error mark
// (an action was displaced) and the mouse image (a mouse button or wheel).
struct KeyBindMessage {
    bool Mapped = false;
    std::string Term;
    std::vector<std::string> Parameters;
    bool MouseImage = false;

    bool operator==(const KeyBindMessage&) const = default;
};
// `actionLabel` and `displacedLabel` are the localised labels; `keyName` the key code's name.
KeyBindMessage MakeKeyBindMessage(bool mapped, const std::string& actionLabel, const Key& key,
                                  const std::string& displacedLabel);

// Stores `newKey` for `actionName` in `buttons`, first resetting every other action bound to an equal
// key. The last displaced action, or empty; `displaced` collects all of them in the scan order (BOOST,
// FIRE, FIRE SECONDARY, MOVE LEFT, MOVE RIGHT, MOVE UP, MOVE DOWN, USE ULTIMATE, EMOJI 1 to 6).
std::string RemapKeys(DesktopButtons& buttons, const Key& newKey, std::string_view actionName,
                      std::vector<std::string>* displaced = nullptr);

class KeyRebinder {
public:
    // The rebindable gamepad actions of the "Gameplay" map.
    static constexpr std::array<std::string_view, 5> GamepadActions = {"FirePrimary", "FireSecondary", "Perk",
                                                                       "Dodge", "JetpackAlt"};
    static constexpr float GamepadTimeout = 10.0f;
    static constexpr float GamepadWaitForBetterMatch = 0.1f;

    struct Parts {
        engine::InputSystem* Input = nullptr;
        std::shared_ptr<data::UserSettingsData> UserSettings;
        std::shared_ptr<zarvo::IZarvoLog> Logger;
        // Told true when a prompt opens and false when it closes (the menus ignore back navigation
        // meanwhile).
        std::function<void(bool)> PromptActive;
        std::shared_ptr<KeyBindingChangedSignal> KeyBindingChanged;
        // The UI answers the gamepad now (a desktop prompt then cancels).
        std::function<bool()> GamepadActive;
        // Localised text of a term.
        std::function<std::string(std::string_view)> Translate;
        // A gamepad binding changed: the binding icons refresh.
        std::function<void()> GamepadBindingsChanged;
    };
    enum class State { Idle, CapturingKey, RebindingGamepad };

    explicit KeyRebinder(Parts parts);
    ~KeyRebinder();
    KeyRebinder(const KeyRebinder&) = delete;
    KeyRebinder& operator=(const KeyRebinder&) = delete;

    // Opens the prompt for a desktop action ("FIRE", ...); false for a name that is not rebindable.
    bool BindDesktopKey(std::string_view actionName);
    // Starts the interactive rebinding of a gamepad action ("FirePrimary", ...); false for another name.
    bool BindGamepadKey(std::string_view actionName);
    // Once per frame after the input's BeginFrame.
    void LateTick();
    // Closes an open prompt without binding anything (its panel went away).
    void Cancel();

    State CurrentState() const { return _state; }
    // The prompt's command text (the action's label, or the gamepad action's name) and status (a term's
    // text), while open.
    const std::string& CommandText() const { return _command; }
    const std::string& StatusText() const { return _status; }
    bool StatusIsInvalid() const { return _statusInvalid; }
    // The last toast shown, and how many keys have been taken (one toast each).
    const std::optional<KeyBindMessage>& LastMessage() const { return _message; }
    int KeysTaken() const { return _keysTaken; }
    // The desktop bindings as the record holds them.
    DesktopButtons Buttons() const;
    // The map the gamepad rebinding runs on: the defaults with the record's overrides.
    engine::InputActionMap* GamepadMap() const { return _gamepadMap.get(); }

private:
    void OpenPrompt(std::string command);
    void ClosePrompt();
    void Accept(const Key& key);
    void CancelPrompt();
    std::string Text(std::string_view term) const;
    void FinishGamepad(engine::RebindingOperation& operation, bool completed);

    Parts _p;
    State _state = State::Idle;
    std::string _action;
    std::string _command;
    std::string _status;
    bool _statusInvalid = false;
    bool _skipTick = false;
    std::optional<KeyBindMessage> _message;
    int _keysTaken = 0;
    std::unique_ptr<engine::InputActionMap> _gamepadMap;
    std::unique_ptr<engine::RebindingOperation> _operation;
    // Operations that finished inside their own callback, released on the next tick.
    std::unique_ptr<engine::RebindingOperation> _finished;
};

}  // namespace skyrend::input
