/*
 * Turns bindings into per-frame input answers and maps action names to the bindings a player can
 * change. A Key combines a button query with a test of the wheel axis, so callers ask the same
 * questions of either kind of binding. One table pairs each rebindable action name with its member
 * of DesktopButtons; lookup by name, assignment and conversion to and from saved records go
 * through it, while three fixed keys stay outside it as shared constants. Saved bindings are laid
 * over a full default set, so an action with no saved record keeps its default.
 */
#include "input/KeyBindings.h"

#include <array>
#include <string>
#include <utility>

#include "engine/Console.h"

namespace skyrend::input {

namespace {

engine::KeyCode Code(int button) {
    return static_cast<engine::KeyCode>(button);
}

}  // namespace

// Both comparisons are strict, so a resting wheel (axis 0) matches neither direction. With an axis
// of 0.1, a binding whose MouseScrollUpDirection is true answers true and one with false answers
// false.
bool Key::GetMouseScrollDown(const engine::InputSystem& input) const {
    if (!MouseScrollWheel) {
        return false;
    }
    const float axis = input.GetAxis(MouseScroll);
    return MouseScrollUpDirection ? axis > 0.0f : axis < 0.0f;
}

// No earlier frame is remembered: the answer is true on every frame the axis reads exactly zero,
// not just the first after a scroll. For a key binding it is false, so GetKeyUp then depends on
// the button alone.
bool Key::GetMouseScrollUp(const engine::InputSystem& input) const {
    return MouseScrollWheel && input.GetAxis(MouseScroll) == 0.0f;
}

bool Key::GetKeyDown(const engine::InputSystem& input) const {
    return input.GetKeyDown(Code(Button)) || GetMouseScrollDown(input);
}

// The wheel has no held state to query, so a wheel binding counts as held just on the frames where
// it moves in its direction, the same test GetKeyDown uses.
bool Key::GetKey(const engine::InputSystem& input) const {
    return input.GetKey(Code(Button)) || GetMouseScrollDown(input);
}

bool Key::GetKeyUp(const engine::InputSystem& input) const {
    return input.GetKeyUp(Code(Button)) || GetMouseScrollUp(input);
}

bool Key::GetKeyHeld(const engine::InputSystem& input) const {
    return input.GetKey(Code(Button));
}

// The switch has no default, which lets a compiler warn when a new enumerator lacks a case. The
// final return covers integers cast to the enum that match no enumerator. The views point at
// string literals and stay valid.
std::string_view BindingIconActionName(BindingIconAction action) {
    switch (action) {
        case BindingIconAction::MenuAccept:
            return "MenuAccept";
        case BindingIconAction::MenuBack:
            return "MenuBack";
        case BindingIconAction::MenuTabLeft:
            return "MenuTabLeft";
        case BindingIconAction::MenuTabRight:
            return "MenuTabRight";
        case BindingIconAction::MenuHome:
            return "MenuHome";
        case BindingIconAction::GameplayUltimate:
            return "GameplayUltimate";
        case BindingIconAction::GameplayFire:
            return "GameplayFire";
        case BindingIconAction::GameplayBoost:
            return "GameplayBoost";
        case BindingIconAction::GameplayMenu:
            return "GameplayMenu";
        case BindingIconAction::GameplaySelect:
            return "GameplaySelect";
        case BindingIconAction::GameplayScoreboard:
            return "GameplayScoreboard";
        case BindingIconAction::GameplayFireSecondary:
            return "GameplayFireSecondary";
        case BindingIconAction::GameplayEmoji:
            return "GameplayEmoji";
        case BindingIconAction::GameplayStartMatch:
            return "GameplayStartMatch";
        case BindingIconAction::GameplayJetpackAlt:
            return "GameplayJetpackAlt";
    }
    return "Unknown";
}

// Every member is assigned here; one left out would keep Button 0 and start unbound.
DesktopButtons DesktopButtons::Defaults() {
    using engine::KeyCode;
    const auto key = [](KeyCode code) { return Key(static_cast<int>(code)); };
    DesktopButtons b;
    b.MoveUp = key(KeyCode::W);
    b.MoveLeft = key(KeyCode::A);
    b.MoveRight = key(KeyCode::D);
    b.MoveDown = key(KeyCode::S);
    b.UsePerk = key(KeyCode::E);
    b.Fire = key(engine::MouseButtonKey(0));
    b.FireSecondary = key(engine::MouseButtonKey(1));
    b.Dodge = key(KeyCode::Space);
    b.Emoji1 = key(KeyCode::Alpha1);
    b.Emoji2 = key(KeyCode::Alpha2);
    b.Emoji3 = key(KeyCode::Alpha3);
    b.Emoji4 = key(KeyCode::Alpha4);
    b.Emoji5 = key(KeyCode::Alpha5);
    b.Emoji6 = key(KeyCode::Alpha6);
    return b;
}

// The local static is built on the first call and keeps its address until the program ends, so a
// pointer that GetKey returns for a fixed key outlives any DesktopButtons object. Pointers to the
// rebindable members do not.
const Key& DesktopButtons::Scoreboard() {
    static const Key key(static_cast<int>(engine::KeyCode::Tab));
    return key;
}

const Key& DesktopButtons::Select() {
    static const Key key(static_cast<int>(engine::KeyCode::Return));
    return key;
}

const Key& DesktopButtons::SettingsMenu() {
    static const Key key(static_cast<int>(engine::KeyCode::Escape));
    return key;
}

namespace {

using KeySlot = Key DesktopButtons::*;
// Names and members differ in two rows: "USE ULTIMATE" is stored in UsePerk and "BOOST" in Dodge.
// The row order is also the order ToSaved writes. A new row needs the array size raised with it,
// and an entry in the label and displacement tables of the rebinding code.
constexpr std::array<std::pair<std::string_view, KeySlot>, 14> RebindableKeys{{
    {ActionNames::MoveUp, &DesktopButtons::MoveUp},
    {ActionNames::MoveLeft, &DesktopButtons::MoveLeft},
    {ActionNames::MoveRight, &DesktopButtons::MoveRight},
    {ActionNames::MoveDown, &DesktopButtons::MoveDown},
    {ActionNames::UseUltimate, &DesktopButtons::UsePerk},
    {ActionNames::Fire, &DesktopButtons::Fire},
    {ActionNames::FireSecondary, &DesktopButtons::FireSecondary},
    {ActionNames::Boost, &DesktopButtons::Dodge},
    {ActionNames::Emoji1, &DesktopButtons::Emoji1},
    {ActionNames::Emoji2, &DesktopButtons::Emoji2},
    {ActionNames::Emoji3, &DesktopButtons::Emoji3},
    {ActionNames::Emoji4, &DesktopButtons::Emoji4},
    {ActionNames::Emoji5, &DesktopButtons::Emoji5},
    {ActionNames::Emoji6, &DesktopButtons::Emoji6},
}};

}  // namespace

// Self is deduced as const or non-const, so one scan serves both GetKey and SetKey. The result
// points into `self` and is valid only as long as that object.
template <class Self>
auto DesktopButtons::Rebindable(Self& self, std::string_view actionName) -> decltype(&self.MoveUp) {
    for (const auto& [name, slot] : RebindableKeys) {
        if (name == actionName) {
            return &(self.*slot);
        }
    }
    return nullptr;
}

bool DesktopButtons::IsRebindable(std::string_view actionName) {
    for (const auto& entry : RebindableKeys) {
        if (entry.first == actionName) return true;
    }
    return false;
}

// Records are applied in order, so for a repeated action the last one wins. If `saved` holds just
// "FIRE", the other thirteen bindings come from `defaults`. Button codes are taken as they are,
// without a range check.
DesktopButtons DesktopButtons::FromSaved(std::span<const data::SavedKeyBinding> saved,
                                         const DesktopButtons& defaults) {
    DesktopButtons buttons = defaults;
    for (const data::SavedKeyBinding& binding : saved) {
        Key key(binding.Button);
        key.MouseScrollWheel = binding.MouseScrollWheel;
        key.MouseScrollUpDirection = binding.MouseScrollUpDirection;
        buttons.SetKey(binding.Action, key);
    }
    return buttons;
}

// Writes all fourteen bindings, including those equal to a default, so FromSaved rebuilds the same
// set whatever defaults it is given.
std::vector<data::SavedKeyBinding> DesktopButtons::ToSaved() const {
    std::vector<data::SavedKeyBinding> saved;
    saved.reserve(RebindableKeys.size());
    for (const auto& [name, slot] : RebindableKeys) {
        const Key& key = this->*slot;
        saved.push_back({std::string(name), key.Button, key.MouseScrollWheel, key.MouseScrollUpDirection});
    }
    return saved;
}

const Key* DesktopButtons::GetKey(std::string_view actionName) const {
    if (actionName == ActionNames::Scoreboard) {
        return &Scoreboard();
    }
    if (actionName == ActionNames::Menu) {
        return &SettingsMenu();
    }
    if (actionName == ActionNames::Select) {
        return &Select();
    }
    if (const Key* key = Rebindable(*this, actionName)) {
        return key;
    }
    engine::Console::LogError("Unable to get action! " + std::string(actionName));
    return nullptr;
}

// Seven gameplay actions have a desktop key. The menu actions, emoji, start match and alternate
// jetpack fall to the default branch, so callers must be ready for nullptr.
const Key* DesktopButtons::GetKey(BindingIconAction action) const {
    switch (action) {
        case BindingIconAction::GameplayUltimate:
            return &UsePerk;
        case BindingIconAction::GameplayFire:
            return &Fire;
        case BindingIconAction::GameplayBoost:
            return &Dodge;
        case BindingIconAction::GameplayMenu:
            return &SettingsMenu();
        case BindingIconAction::GameplaySelect:
            return &Select();
        case BindingIconAction::GameplayScoreboard:
            return &Scoreboard();
        case BindingIconAction::GameplayFireSecondary:
            return &FireSecondary;
        default:
            engine::Console::LogError("Unsupported action: " + std::string(BindingIconActionName(action)));
            return nullptr;
    }
}

// Does not look for other actions that hold the same key; RemapKeys resets those before it
// assigns.
void DesktopButtons::SetKey(std::string_view actionName, const Key& key) {
    if (Key* slot = Rebindable(*this, actionName)) {
        *slot = key;
        return;
    }
    engine::Console::LogError("Unable to assign action! " + std::string(actionName));
}

}  // namespace skyrend::input
