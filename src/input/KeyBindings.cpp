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

bool Key::GetMouseScrollDown(const engine::InputSystem& input) const {
    if (!MouseScrollWheel) {
        return false;
    }
    const float axis = input.GetAxis(MouseScroll);
    return MouseScrollUpDirection ? axis > 0.0f : axis < 0.0f;
}

bool Key::GetMouseScrollUp(const engine::InputSystem& input) const {
    return MouseScrollWheel && input.GetAxis(MouseScroll) == 0.0f;
}

bool Key::GetKeyDown(const engine::InputSystem& input) const {
    return input.GetKeyDown(Code(Button)) || GetMouseScrollDown(input);
}

bool Key::GetKey(const engine::InputSystem& input) const {
    return input.GetKey(Code(Button)) || GetMouseScrollDown(input);
}

bool Key::GetKeyUp(const engine::InputSystem& input) const {
    return input.GetKeyUp(Code(Button)) || GetMouseScrollUp(input);
}

bool Key::GetKeyHeld(const engine::InputSystem& input) const {
    return input.GetKey(Code(Button));
}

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

template <class Self>
auto DesktopButtons::Rebindable(Self& self, std::string_view actionName) -> decltype(&self.MoveUp) {
    using Pointer = decltype(&self.MoveUp);
    const std::array<std::pair<std::string_view, Pointer>, 14> table{{
        {ActionNames::MoveUp, &self.MoveUp},
        {ActionNames::MoveLeft, &self.MoveLeft},
        {ActionNames::MoveRight, &self.MoveRight},
        {ActionNames::MoveDown, &self.MoveDown},
        {ActionNames::UseUltimate, &self.UsePerk},
        {ActionNames::Fire, &self.Fire},
        {ActionNames::FireSecondary, &self.FireSecondary},
        {ActionNames::Boost, &self.Dodge},
        {ActionNames::Emoji1, &self.Emoji1},
        {ActionNames::Emoji2, &self.Emoji2},
        {ActionNames::Emoji3, &self.Emoji3},
        {ActionNames::Emoji4, &self.Emoji4},
        {ActionNames::Emoji5, &self.Emoji5},
        {ActionNames::Emoji6, &self.Emoji6},
    }};
    for (const auto& [name, key] : table) {
        if (name == actionName) {
            return key;
        }
    }
    return nullptr;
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

void DesktopButtons::SetKey(std::string_view actionName, const Key& key) {
    if (Key* slot = Rebindable(*this, actionName)) {
        *slot = key;
        return;
    }
    engine::Console::LogError("Unable to assign action! " + std::string(actionName));
}

}  // namespace skyrend::input
