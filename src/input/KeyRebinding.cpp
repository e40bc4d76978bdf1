/*
 * Runs the prompt that rebinds one action at a time, for desktop keys and for gamepad controls. A
 * desktop prompt opens in BindDesktopKey, is answered in a later LateTick and ends in Accept or a
 * cancel; Accept resets clashing bindings, updates the settings record, builds the toast and then
 * fires the change signals. A gamepad prompt leaves the listening to a RebindingOperation whose
 * callbacks end in FinishGamepad. Both share _state, _action and the prompt texts, so neither
 * starts unless the state is Idle. LateTick has to run each frame for capture to progress and
 * finished operations to be released.
 */
#include "input/KeyRebinding.h"

#include <utility>

#include "data/caches/UserSettingsData.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::input {

namespace {

// The groups fill the array exactly: 26 letters, 20 digits, 6 modifiers, 5 further keys and 7
// mouse buttons make 64. As this runs at compile time, one key too many fails the build, but one
// too few would leave a 0 at the end. A keypad digit is its top-row code plus the offset: '0' is
// 48, giving 256.
constexpr std::array<int, 64> BuildSupportedKeys() {
    std::array<int, 64> keys{};
    std::size_t n = 0;
    for (int letter = 'a'; letter <= 'z'; ++letter) keys[n++] = letter;
    for (int digit = '0'; digit <= '9'; ++digit) {
        keys[n++] = digit;
        keys[n++] = digit + NumericKeyCodeOffset;
    }
    for (int modifier : {304, 306, 308, 303, 305, 307}) keys[n++] = modifier;
    for (int key : {32, 273, 276, 275, 274}) keys[n++] = key;
    for (int button = 0; button <= MaxMouseButtons; ++button) keys[n++] = 323 + button;
    return keys;
}

constexpr std::array<int, 64> SupportedKeys = BuildSupportedKeys();

// The desktop actions, in the order a new key displaces them.
constexpr std::array<std::string_view, 14> RemapOrder = {
    ActionNames::Boost,     ActionNames::Fire,   ActionNames::FireSecondary, ActionNames::MoveLeft,
    ActionNames::MoveRight, ActionNames::MoveUp, ActionNames::MoveDown,      ActionNames::UseUltimate,
    ActionNames::Emoji1,    ActionNames::Emoji2, ActionNames::Emoji3,        ActionNames::Emoji4,
    ActionNames::Emoji5,    ActionNames::Emoji6};

std::string KeyName(int code) {
    return std::string(engine::KeyCodeName(static_cast<engine::KeyCode>(code)));
}

}  // namespace

const std::array<int, 64>& SupportedDesktopKeys() {
    return SupportedKeys;
}

// These codes must stay out of SupportedKeys: LateTick scans that list first and would bind the
// key instead of cancelling.
bool IsCancelKey(int code) {
    return code == 9 || code == 13 || code == 27;
}

// The table covers the same fourteen names IsRebindable accepts, so the lookup succeeds for any
// action that BindDesktopKey let through.
std::string GetLocStringForAction(std::string_view actionName, zarvo::IZarvoLog* log) {
    static constexpr std::pair<std::string_view, std::string_view> labels[] = {
        {ActionNames::MoveUp, "settings.moveup"},
        {ActionNames::MoveLeft, "settings.moveleft"},
        {ActionNames::MoveRight, "settings.moveright"},
        {ActionNames::MoveDown, "settings.movedown"},
        {ActionNames::UseUltimate, "settings.useultimate"},
        {ActionNames::Fire, "settings.fireprimary"},
        {ActionNames::FireSecondary, "settings.firesecondary"},
        {ActionNames::Boost, "settings.useboost"},
        {ActionNames::Emoji1, "settings.emoji1"},
        {ActionNames::Emoji2, "settings.emoji2"},
        {ActionNames::Emoji3, "settings.emoji3"},
        {ActionNames::Emoji4, "settings.emoji4"},
        {ActionNames::Emoji5, "settings.emoji5"},
        {ActionNames::Emoji6, "settings.emoji6"},
    };
    for (const auto& [name, term] : labels)
        if (name == actionName) return std::string(term);
    if (log) log->LogError("Unable to find key {0}!", std::string(actionName));
    return {};
}

// When something was displaced, the toast names the action that lost its key, not the one that
// gained it. Mouse and wheel terms get one parameter because the image stands for the input;
// keyboard terms also get the key's name. Button 323, for example, takes the mouse branch.
KeyBindMessage MakeKeyBindMessage(bool mapped, const std::string& actionLabel, const Key& key,
                                  const std::string& displacedLabel) {
    KeyBindMessage message;
    message.Mapped = mapped;
    if (IsMouseButtonCode(key.Button) || key.MouseScrollWheel) {
        message.Term = mapped ? "settings.mouseunbound" : "settings.mousebound";
        message.Parameters = {mapped ? displacedLabel : actionLabel};
        message.MouseImage = true;
    } else {
        message.Term = mapped ? "settings.keyunbound" : "settings.keybound";
        message.Parameters = {mapped ? displacedLabel : actionLabel, KeyName(key.Button)};
    }
    return message;
}

// Keys match only if button, wheel flag and direction are all equal, so wheel up does not displace
// wheel down. Giving "BOOST" the key held by "USE ULTIMATE" resets the latter and returns its
// name. `newKey` must not refer to a binding inside `buttons`, since the resets could change it
// midway.
std::string RemapKeys(DesktopButtons& buttons, const Key& newKey, std::string_view actionName,
                      std::vector<std::string>* displaced) {
    std::string last;
    for (std::string_view other : RemapOrder) {
        // Skipping the action itself means that choosing the key it already has displaces nothing
        // and reports a plain binding.
        if (other == actionName) continue;
        const Key* bound = buttons.GetKey(other);
        if (bound == nullptr || !(*bound == newKey)) continue;
        // The whole binding goes: a wheel binding left with its flag would still answer to the wheel.
        buttons.SetKey(other, Key());
        last = std::string(other);
        if (displaced) displaced->push_back(last);
    }
    buttons.SetKey(actionName, newKey);
    return last;
}

// Without an input system no gamepad map is created, and BindGamepadKey then returns false. Saved
// overrides are loaded over the fresh map, so later rebindings add to them.
KeyRebinder::KeyRebinder(Parts parts) : _p(std::move(parts)) {
    if (_p.Input != nullptr) {
        _gamepadMap = engine::CreateGameplayActionMap(*_p.Input);
        if (_p.UserSettings && _p.UserSettings->ControllerSetttings.GamepadActionJson)
            _gamepadMap->LoadBindingOverridesFromJson(
                *_p.UserSettings->ControllerSetttings.GamepadActionJson);
    }
}

// Members are destroyed in reverse order of declaration, so the rebinding operations go before the
// map whose action they work on.
KeyRebinder::~KeyRebinder() = default;

// Builds a new copy on each call; changing it has no effect on the settings until it is written
// back, as Accept does.
DesktopButtons KeyRebinder::Buttons() const {
    if (!_p.UserSettings) return DesktopButtons::Defaults();
    return DesktopButtons::FromSaved(_p.UserSettings->ControllerSetttings.DesktopButtons);
}

std::string KeyRebinder::Text(std::string_view term) const {
    return _p.Translate ? _p.Translate(term) : std::string(term);
}

// PromptActive is told before the texts are set and before the caller leaves Idle, so its handler
// must not read the new prompt from here.
void KeyRebinder::OpenPrompt(std::string command) {
    if (_p.PromptActive) _p.PromptActive(true);
    _command = std::move(command);
    _status = Text("settings.bindkey");
    _statusInvalid = false;
}

void KeyRebinder::ClosePrompt() {
    _state = State::Idle;
    if (_p.PromptActive) _p.PromptActive(false);
}

bool KeyRebinder::BindDesktopKey(std::string_view actionName) {
    if (_state != State::Idle || !DesktopButtons::IsRebindable(actionName)) return false;
    _action = std::string(actionName);
    OpenPrompt(Text(GetLocStringForAction(actionName, _p.Logger.get())));
    _state = State::CapturingKey;
    // The press that opened the prompt is no answer to it.
    _skipTick = true;
    return true;
}

void KeyRebinder::CancelPrompt() {
    ClosePrompt();
}

// A gamepad prompt is not closed here: cancelling the operation leads to FinishGamepad through its
// OnCancel callback, which closes it.
void KeyRebinder::Cancel() {
    if (_state == State::CapturingKey) CancelPrompt();
    if (_state == State::RebindingGamepad && _operation) _operation->Cancel();
}

// The record is updated before any signal fires, so a listener that calls Buttons() sees the
// finished set.
void KeyRebinder::Accept(const Key& key) {
    ClosePrompt();
    DesktopButtons buttons = Buttons();
    std::vector<std::string> displaced;
    const std::string last = RemapKeys(buttons, key, _action, &displaced);
    if (_p.UserSettings) _p.UserSettings->ControllerSetttings.DesktopButtons = buttons.ToSaved();
    zarvo::IZarvoLog* log = _p.Logger.get();
    ++_keysTaken;
    _message = MakeKeyBindMessage(!last.empty(), Text(GetLocStringForAction(_action, log)), key,
                                  last.empty() ? std::string() : Text(GetLocStringForAction(last, log)));
    if (_p.KeyBindingChanged) {
        // Displaced actions are announced first, each with an empty key, and the rebound action
        // last. Listeners thus drop the old uses of the key before they take the new one.
        for (const std::string& other : displaced) _p.KeyBindingChanged->Fire(other, Key());
        _p.KeyBindingChanged->Fire(_action, key);
    }
}

void KeyRebinder::LateTick() {
    // By now the callback that parked the operation here has returned, so it can be destroyed.
    // This comes before the early returns because the state is normally Idle after a rebinding.
    _finished.reset();
    if (_state != State::CapturingKey || _p.Input == nullptr) return;
    if (std::exchange(_skipTick, false)) return;
    if (_p.GamepadActive && _p.GamepadActive()) {
        CancelPrompt();
        return;
    }
    const engine::InputSystem& input = *_p.Input;
    // The wheel counts only on a frame without a key press. An axis of -0.1 gives Key(true,
    // false), the downward binding.
    if (!input.AnyKeyDown()) {
        const float wheel = input.GetAxis(Key::MouseScroll);
        if (wheel != 0.0f) Accept(Key(true, wheel > 0.0f));
        return;
    }
    // The first match in list order wins if several keys go down together, and a supported key
    // beats a cancel key pressed in the same frame.
    for (int code : SupportedKeys) {
        if (input.GetKeyDown(static_cast<engine::KeyCode>(code))) {
            Accept(Key(code));
            return;
        }
    }
    // Reached when no supported key went down, so this range sorts out cancel keys from
    // unsupported ones. The lowest pressed code decides, and an unsupported key leaves the state
    // unchanged so the next frame listens again.
    for (int code = 8; code <= 328; ++code) {
        if (!input.GetKeyDown(static_cast<engine::KeyCode>(code))) continue;
        if (IsCancelKey(code)) {
            CancelPrompt();
        } else {
            const std::string name = KeyName(code);
            _status = _p.Translate ? _p.Translate("settings.unsupportedkey")
                                   : std::string("settings.unsupportedkey");
            // The catalogue's parameter is "{[0]}".
            for (const std::string_view mark : {std::string_view("{[0]}"), std::string_view("{0}")}) {
                // Only the first mark found is replaced. A text with neither form, such as the
                // bare term used without a translator, is shown unchanged.
                if (const auto at = _status.find(mark); at != std::string::npos) {
                    _status.replace(at, mark.size(), name);
                    break;
                }
            }
            _statusInvalid = true;
        }
        return;
    }
}

bool KeyRebinder::BindGamepadKey(std::string_view actionName) {
    if (_state != State::Idle || !_gamepadMap || _p.Input == nullptr) return false;
    bool rebindable = false;
    for (std::string_view name : GamepadActions) rebindable = rebindable || name == actionName;
    // The map is searched only for names listed in GamepadActions; any other action it may hold is
    // refused just like an unknown one.
    engine::InputAction* action = rebindable ? _gamepadMap->FindAction(actionName) : nullptr;
    if (action == nullptr) {
        if (_p.Logger) _p.Logger->LogError("Unable to find key binder for {0}!", std::string(actionName));
        return false;
    }
    _action = std::string(actionName);
    OpenPrompt(_action);
    _state = State::RebindingGamepad;
    if (_p.Logger) _p.Logger->Log("Listening for input for {0}...", _action);
    _operation = std::make_unique<engine::RebindingOperation>(*_p.Input, *action);
    _operation->WithControlsHavingToMatchPath("<Gamepad>/*")
        .WithControlsExcluding("<Gamepad>/Start")
        .WithControlsExcluding("<Gamepad>/Select")
        .WithControlsExcluding("<Gamepad>/buttonSouth")
        .WithControlsExcluding("<Gamepad>/dpad/up")
        .WithControlsExcluding("<Gamepad>/leftStick/*")
        .WithControlsExcluding("<Gamepad>/rightStick/*")
        .WithCancelingThrough("<Pointer>/*")
        .WithTimeout(GamepadTimeout)
        .OnMatchWaitForAnother(GamepadWaitForBetterMatch)
        .OnComplete([this](engine::RebindingOperation& done) { FinishGamepad(done, true); })
        .OnCancel([this](engine::RebindingOperation& done) { FinishGamepad(done, false); });
    // Started last, once the filters and both callbacks are in place. The callbacks capture
    // `this`, which is why the rebinder can be neither copied nor moved.
    _operation->Start();
    return true;
}

void KeyRebinder::FinishGamepad(engine::RebindingOperation& operation, bool completed) {
    engine::InputAction& action = operation.Action();
    if (completed) {
        const std::string path =
            action.Bindings().empty() ? std::string() : action.Bindings().front().EffectivePath();
        if (_p.Logger)
            _p.Logger->Log("Action {0} rebound to {1} ({2})", action.Name(),
                           engine::InputPathToHumanReadable(path), path);
        // The overrides of the whole map are saved, not just this action's, so earlier rebindings
        // are kept in the new JSON.
        if (_p.UserSettings)
            _p.UserSettings->ControllerSetttings.GamepadActionJson =
                _gamepadMap->SaveBindingOverridesAsJson();
    } else if (_p.Logger) {
        _p.Logger->Log("Action {0} rebinding was cancelled", action.Name());
    }
    // Called from the operation itself: it is released on the next tick.
    _finished = std::move(_operation);
    // The operation is moved out first because closing sets the state to Idle, and a PromptActive
    // handler could then start another rebinding. Assigning over _operation at that point would
    // destroy the one whose callback is still running.
    ClosePrompt();
    if (completed && _p.GamepadBindingsChanged) _p.GamepadBindingsChanged();
}

}  // namespace skyrend::input
