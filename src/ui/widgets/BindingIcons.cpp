#include "ui/widgets/BindingIcons.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/input/InputActions.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "input/GamepadInput.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::ui {

using input::BindingIconAction;

namespace {

// The effective path of the gamepad action's first binding: what the user bound it to.
std::string FirstBinding(const engine::InputActionMap* actions, std::string_view action) {
    const engine::InputAction* found = actions != nullptr ? actions->FindAction(action) : nullptr;
    if (found == nullptr || found->Bindings().empty()) return {};
    return found->Bindings().front().EffectivePath();
}

}  // namespace

std::string ToGamepadBindingPath(BindingIconAction action, const engine::InputActionMap* gamepadActions) {
    namespace names = input::GamepadActionNames;
    switch (action) {
        case BindingIconAction::MenuAccept:
        case BindingIconAction::GameplaySelect:
            return "<Gamepad>/buttonSouth";
        case BindingIconAction::MenuBack:
            return "<Gamepad>/buttonEast";
        case BindingIconAction::MenuTabLeft:
            return "<Gamepad>/leftShoulder";
        case BindingIconAction::MenuTabRight:
            return "<Gamepad>/rightShoulder";
        case BindingIconAction::MenuHome:
            return "<Gamepad>/buttonNorth";
        case BindingIconAction::GameplayMenu:
            return "<Gamepad>/Start";
        case BindingIconAction::GameplayScoreboard:
            return "<Gamepad>/Select";
        case BindingIconAction::GameplayEmoji:
            return "<Gamepad>/dpad/up";
        case BindingIconAction::GameplayUltimate:
            return FirstBinding(gamepadActions, names::Perk);
        case BindingIconAction::GameplayFire:
            return FirstBinding(gamepadActions, names::FirePrimary);
        case BindingIconAction::GameplayBoost:
            return FirstBinding(gamepadActions, names::Dodge);
        case BindingIconAction::GameplayFireSecondary:
        case BindingIconAction::GameplayStartMatch:
            return FirstBinding(gamepadActions, names::FireSecondary);
        case BindingIconAction::GameplayJetpackAlt:
            return FirstBinding(gamepadActions, names::JetpackAlt);
    }
    engine::Console::LogError("Unsupported action: " + std::string(input::BindingIconActionName(action)));
    return {};
}

std::string ToActionLocalization(std::string_view actionName) {
    static constexpr std::pair<std::string_view, std::string_view> terms[] = {
        {"Emoji", "settings.emotemenu"},
        {"Perk", "settings.useultimate"},
        {"MenuSelect", "general.settings"},
        {"Scoreboard", "general.scoreboard"},
        {"Accept", "general.confirm"},
        {"Move", "settings.move"},
        {"Aim", "game.aim"},
        {"FirePrimary", "settings.fireprimary"},
        {"FireSecondary", "settings.firesecondary"},
        {"Dodge", "settings.useboost"},
    };
    if (actionName == "JetpackAlt") return "Jetpack";
    for (const auto& [name, term] : terms)
        if (name == actionName) return Loc::TranslateOrKey(term);
    engine::Console::LogError("No loc found for: " + std::string(actionName));
    return {};
}

app::IconSet IconSetFor(data::GamePadIconSetting setting, bool playStationPadConnected) {
    switch (setting) {
        case data::GamePadIconSetting::AutoDetect:
            return playStationPadConnected ? app::IconSet::PlayStation : app::IconSet::Xbox;
        case data::GamePadIconSetting::Xbox:
            return app::IconSet::Xbox;
        case data::GamePadIconSetting::PlayStation:
            return app::IconSet::PlayStation;
    }
    engine::Console::LogError("Unsupported GamePadIconSetting: " + std::to_string(static_cast<int>(setting)));
    return app::IconSet::Xbox;
}

void BindingIconUI::Initialize() {
    _isInitialized = true;
    if (IconSettingChanged)
        IconSettingChanged->Register(
            zarvo::Listener<data::GamePadIconSetting>(this, &BindingIconUI::OnIconSettingChanged));
    if (InputController != nullptr)
        _inputToken = InputController->ActiveInputChanged.Add(
            [this](engine::ui::UIInputController::InputType) { RefreshIfShown(); });
    RefreshIfShown();
}

void BindingIconUI::Dispose() {
    if (IconSettingChanged)
        IconSettingChanged->UnRegister(
            zarvo::Listener<data::GamePadIconSetting>(this, &BindingIconUI::OnIconSettingChanged));
    if (InputController != nullptr) InputController->ActiveInputChanged.Remove(_inputToken);
    _inputToken = 0;
}

void BindingIconUI::OnEnable() {
    if (_isInitialized) Refresh();
}

void BindingIconUI::RefreshIfShown() {
    if (_isInitialized && IsActiveAndEnabled()) Refresh();
}

void BindingIconUI::Refresh() {
    const bool gamepad = InputController != nullptr &&
                         InputController->ActiveInput() == engine::ui::UIInputController::InputType::Gamepad;
    const bool visible = AlwaysShowGamepadIcon || ShowForGamepad == gamepad || ShowForPC == !gamepad;
    if (Image != nullptr) Image->SetEnabled(visible);
    if (Text != nullptr) Text->SetEnabled(visible);
    for (engine::GameObject* element : AdditionalElementsToHide)
        if (element != nullptr) element->SetActive(visible);
    if (!visible || !Atlas) return;
    if (gamepad || AlwaysShowGamepadIcon) {
        const data::GamePadIconSetting setting =
            UserSettingsData ? UserSettingsData->ControllerSetttings.GamepadIconSetting
                             : data::GamePadIconSetting::AutoDetect;
        const app::IconSet set = IconSetFor(setting, PlayStationPadConnected && PlayStationPadConnected());
        Show(Atlas->GetSpriteAndText(set, ToGamepadBindingPath(Type, GamepadActions)));
        return;
    }
    const input::DesktopButtons buttons =
        UserSettingsData
            ? input::DesktopButtons::FromSaved(UserSettingsData->ControllerSetttings.DesktopButtons)
            : input::DesktopButtons::Defaults();
    const input::Key* key = buttons.GetKey(Type);
    // An action without a desktop key shows neither an icon nor a text.
    Show(key != nullptr ? Atlas->GetSpriteAndText(app::BindingKey{key->Button, key->MouseScrollWheel,
                                                                  key->MouseScrollUpDirection})
                        : app::BindingGlyph{});
}

void BindingIconUI::Show(const app::BindingGlyph& glyph) {
    if (Image != nullptr) {
        Image->SetEnabled(glyph.Icon != nullptr);
        if (glyph.Icon) Image->sprite = glyph.Icon;
    }
    if (Text != nullptr) {
        Text->SetEnabled(!glyph.Text.empty());
        if (!glyph.Text.empty()) Text->SetText(glyph.Text);
    }
}

void GamepadBindingText::Initialize() {
    if (IconSettingChanged)
        IconSettingChanged->Register(
            zarvo::Listener<data::GamePadIconSetting>(this, &GamepadBindingText::OnIconSettingChanged));
    Refresh();
}

void GamepadBindingText::Dispose() {
    if (IconSettingChanged)
        IconSettingChanged->UnRegister(
            zarvo::Listener<data::GamePadIconSetting>(this, &GamepadBindingText::OnIconSettingChanged));
}

void GamepadBindingText::Refresh() {
    // The first binding on the control names the action; an action without a label hides the hint.
    std::string name;
    for (std::size_t i = 0; GamepadActions != nullptr && i < GamepadActions->ActionCount(); ++i) {
        const engine::InputAction& action = GamepadActions->GetAction(i);
        const auto& bindings = action.Bindings();
        const bool bound =
            std::any_of(bindings.begin(), bindings.end(),
                        [this](const engine::InputBinding& b) { return b.EffectivePath() == ButtonBinding; });
        if (!bound) continue;
        name = ToActionLocalization(action.Name());
        break;
    }
    if (Root != nullptr) Root->SetActive(!name.empty());
    if (!name.empty() && Text != nullptr) Text->SetText(name);
}

}  // namespace skyrend::ui
