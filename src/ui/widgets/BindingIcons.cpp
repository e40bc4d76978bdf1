/*
 * Keeps on-screen control hints in step with the active input, the icon setting and the saved
 * bindings. A layout's link step gives a BindingIconUI its controller and action map and then
 * initialises it; from there events lead to Refresh, which decides visibility, turns the action
 * into a binding path or a desktop key, and asks the atlas for the glyph. MenuHint builds such a
 * hint from a layout and searches the scenes for a controller while its icon has none.
 * GamepadBindingText goes the other way, from a control to the name of its action.
 */
#include "ui/widgets/BindingIcons.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/input/InputActions.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/SceneContext.h"
#include "input/GamepadBindingPaths.h"
#include "localization/catalogue/Loc.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::ui {

app::IconSet IconSetFor(data::GamePadIconSetting setting, bool playStationPadConnected) {
    switch (setting) {
        case data::GamePadIconSetting::AutoDetect:
            return playStationPadConnected ? app::IconSet::PlayStation : app::IconSet::Xbox;
        case data::GamePadIconSetting::Xbox:
            return app::IconSet::Xbox;
        case data::GamePadIconSetting::PlayStation:
            return app::IconSet::PlayStation;
    }
    // Reached only by a value that matches none of the cases, since each of them returns. The
    // error is logged and a usable style still comes back, so callers need no failure path.
    engine::Console::LogError("Unsupported GamePadIconSetting: " + std::to_string(static_cast<int>(setting)));
    return app::IconSet::Xbox;
}

bool PlayStationPadConnected(const engine::InputSystem* input) {
    const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
    return pad != nullptr && pad->Family() == engine::GamepadFamily::PlayStation;
}

void BindingIconUI::Initialize() {
    // Set before the refresh below, because RefreshIfShown does nothing while this is false. An
    // inactive hint draws nothing here; OnEnable draws it later.
    _isInitialized = true;
    if (IconSettingChanged)
        IconSettingChanged->Register(
            zarvo::Listener<data::GamePadIconSetting>(this, &BindingIconUI::OnIconSettingChanged));
    if (InputController != nullptr)
        _inputToken = InputController->ActiveInputChanged.Add(
            [this](engine::ui::UIInputController::InputType) { RefreshIfShown(); });
    RefreshIfShown();
}

// Undoes Initialize. The listener must name the same object and method as the one registered
// there, and clearing the flag keeps the destructor from undoing it a second time.
void BindingIconUI::Dispose() {
    if (IconSettingChanged)
        IconSettingChanged->UnRegister(
            zarvo::Listener<data::GamePadIconSetting>(this, &BindingIconUI::OnIconSettingChanged));
    if (InputController != nullptr) InputController->ActiveInputChanged.Remove(_inputToken);
    _inputToken = 0;
    _isInitialized = false;
}

void BindingIconUI::FollowInput(std::shared_ptr<engine::ui::UIInputController> controller) {
    // Dispose clears the flag, so it is saved first. The old controller must lose its handler
    // while `_heldController` still keeps it alive, hence the pointers change only after that. A
    // hint not yet initialised just stores the controller, and its later Initialize subscribes.
    const bool initialized = _isInitialized;
    if (initialized) Dispose();
    _heldController = std::move(controller);
    InputController = _heldController.get();
    if (initialized) Initialize();
}

void BindingIconUI::OnEnable() {
    // Changes that arrive while the hint is inactive are dropped by RefreshIfShown, so it catches
    // up when enabled.
    if (_isInitialized) Refresh();
}

BindingIconUI::~BindingIconUI() {
    // A glyph built under an object that never woke is destroyed without OnDestroy: what it holds lets go of
    // it here (a borrowed input controller may be gone by now and is left alone).
    if (!_isInitialized) return;
    if (IconSettingChanged)
        IconSettingChanged->UnRegister(
            zarvo::Listener<data::GamePadIconSetting>(this, &BindingIconUI::OnIconSettingChanged));
    if (_heldController) _heldController->ActiveInputChanged.Remove(_inputToken);
}

void BindingIconUI::OnDestroy() {
    if (_isInitialized) Dispose();
    ZarvoBehaviour::OnDestroy();
}

void BindingIconUI::UseSavedGamepadBindings(const engine::InputSystem& input) {
    _savedGamepadActions = engine::CreateGameplayActionMap(input);
    // Read for the glyphs only: the match's own map takes the input.
    _savedGamepadActions->Disable();
    if (UserSettingsData && UserSettingsData->ControllerSetttings.GamepadActionJson)
        _savedGamepadActions->LoadBindingOverridesFromJson(
            *UserSettingsData->ControllerSetttings.GamepadActionJson);
    // A borrowed view of the map owned by this hint, valid until this method runs again or the
    // hint is destroyed. Nothing is redrawn here, so call it before Initialize or follow it with
    // Refresh.
    GamepadActions = _savedGamepadActions.get();
}

void BindingIconUI::RefreshIfShown() {
    if (_isInitialized && IsActiveAndEnabled()) Refresh();
}

void BindingIconUI::Refresh() {
    const bool gamepad = InputController != nullptr &&
                         InputController->ActiveInput() == engine::ui::UIInputController::InputType::Gamepad;
    // Equal flags show the hint for both kinds of input, because one of the two comparisons then
    // always holds. Different flags choose one: with ShowForGamepad true and ShowForPC false, a
    // gamepad gives true == true and shows it, while on desktop both comparisons fail and hide it.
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
        // Inside the class this name means the std::function member, not the free function: the
        // first use tests that it is set, the second calls it. Unset counts as no PlayStation pad,
        // so AutoDetect gives Xbox.
        const app::IconSet set = IconSetFor(setting, PlayStationPadConnected && PlayStationPadConnected());
        Show(Atlas->GetSpriteAndText(set, input::ToGamepadBindingPath(Type, GamepadActions, Logger())));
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

void ShowBindingGlyph(engine::ui::Image* image, engine::ui::Text* text, const app::BindingGlyph& glyph) {
    if (image != nullptr) {
        // This overrides the enabling done by Refresh: a visible hint whose glyph has text but no
        // icon ends with its image off and its label on. The old sprite stays in the disabled
        // image.
        image->SetEnabled(glyph.Icon != nullptr);
        if (glyph.Icon) image->sprite = glyph.Icon;
    }
    if (text != nullptr) {
        text->SetEnabled(!glyph.Text.empty());
        text->SetText(glyph.Text);
    }
}

void BindingIconUI::Show(const app::BindingGlyph& glyph) {
    ShowBindingGlyph(Image, Text, glyph);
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
    // A missing map is handled by the loop condition: no action is looked at, the name stays empty
    // and the root is hidden.
    for (std::size_t i = 0; GamepadActions != nullptr && i < GamepadActions->ActionCount(); ++i) {
        const engine::InputAction& action = GamepadActions->GetAction(i);
        const auto& bindings = action.Bindings();
        const bool bound =
            std::any_of(bindings.begin(), bindings.end(),
                        [this](const engine::InputBinding& b) { return b.EffectivePath() == ButtonBinding; });
        if (!bound) continue;
        // The display term of the action (a literal when it has no term).
        name = Loc::TranslateOrKey(input::ToActionLocalization(action.Name(), Logger()));
        break;
    }
    if (Root != nullptr) Root->SetActive(!name.empty());
    if (!name.empty() && Text != nullptr) Text->SetText(name);
}

namespace {

// The actions by their names, the menus' first when `menusOnly`.
std::vector<std::pair<std::string, input::BindingIconAction>> ActionNames(bool menusOnly) {
    using A = input::BindingIconAction;
    std::vector<std::pair<std::string, A>> actions;
    for (const A action :
         {A::MenuAccept, A::MenuBack, A::MenuTabLeft, A::MenuTabRight, A::MenuHome, A::GameplayUltimate,
          A::GameplayFire, A::GameplayBoost, A::GameplayMenu, A::GameplaySelect, A::GameplayScoreboard,
          A::GameplayFireSecondary, A::GameplayEmoji, A::GameplayStartMatch, A::GameplayJetpackAlt}) {
        // Stops at the first gameplay action instead of skipping it, so the menu actions must stay
        // first in the list above and keep enum values below GameplayUltimate.
        if (menusOnly && std::int32_t(action) >= std::int32_t(A::GameplayUltimate)) break;
        actions.emplace_back(std::string(input::BindingIconActionName(action)), action);
    }
    return actions;
}

}  // namespace

BindingIconUI* MenuHint::Place(UiLayouts& layouts) {
    engine::GameObject* made = layouts.Instantiate(Layout, GetGameObject().GetTransform());
    BindingIconUI* icon = made != nullptr ? made->GetComponentInChildren<BindingIconUI>(true) : nullptr;
    if (icon == nullptr) return nullptr;
    if (Right) {
        // The layout stands at its host's left edge; mirrored to the right one.
        if (auto* rect = made->GetComponent<engine::ui::RectTransform>()) {
            // Anchors and pivot move to the middle of the right edge and the x offset changes
            // sign: a hint at (24, 0), 24 units in from the left, ends at (-24, 0), 24 units in
            // from the right.
            const engine::Vector2 at = rect->GetAnchoredPosition();
            rect->SetAnchorMin({1.0f, 0.5f});
            rect->SetAnchorMax({1.0f, 0.5f});
            rect->SetPivot({1.0f, 0.5f});
            rect->SetAnchoredPosition({-at.x, at.y});
        }
    }
    icon->Type = Action;
    // Called directly, not through RefreshIfShown, so the new action's glyph is set even when the
    // icon is inactive or not yet initialised.
    icon->Refresh();
    return icon;
}

void MenuHint::Update() {
    if (Icon == nullptr || Icon->InputController != nullptr || !engine::IsAlive(Icon)) return;
    // Scenes make their input controller only where the UI reads an input system; without one there is
    // nothing to look for (and the search walks every object).
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    if (ui == nullptr || ui->Input() == nullptr) return;
    for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>()) {
        zarvo::IContainer* container = context->GetContainer();
        const auto controller =
            container != nullptr ? container->Get<engine::ui::UIInputController>() : nullptr;
        if (!controller) continue;
        // The first context that yields a controller wins. FollowInput shares its ownership and,
        // for an initialised icon, subscribes and redraws at once if it is shown.
        Icon->FollowInput(controller);
        return;
    }
}

void RegisterBindingIconComponents(UiComponentRegistry& registry) {
    registry.Declare<MenuHint>("MenuHint", [](LayoutOf<MenuHint>& t) {
        t.Enum("Action", &MenuHint::Action, ActionNames(true)).Required();
        t.Field("Layout", &MenuHint::Layout);
        t.Field("Right", &MenuHint::Right);
        t.OnLinked([](MenuHint& hint, UiBuildContext& context) {
            if (const auto layouts = context.Injected<UiLayouts>()) hint.Icon = hint.Place(*layouts);
        });
    });
    registry.Declare<BindingIconUI>("BindingIconUI", [](LayoutOf<BindingIconUI>& t) {
        auto actions = ActionNames(false);
        t.Field("Image", &BindingIconUI::Image);
        t.Field("Text", &BindingIconUI::Text);
        t.Field("AdditionalElementsToHide", &BindingIconUI::AdditionalElementsToHide);
        t.Field("ShowForGamepad", &BindingIconUI::ShowForGamepad);
        t.Field("ShowForPC", &BindingIconUI::ShowForPC);
        t.Field("AlwaysShowGamepadIcon", &BindingIconUI::AlwaysShowGamepadIcon);
        t.Enum("Type", &BindingIconUI::Type, std::move(actions)).Required();
        t.Inject(&BindingIconUI::UserSettingsData);
        t.Inject(&BindingIconUI::IconSettingChanged);
        t.Inject(&BindingIconUI::Atlas);
        // Initialize comes last because it draws the first glyph, which needs the controller, the
        // pad check and the saved bindings already in place.
        t.OnLinked([](BindingIconUI& hint, UiBuildContext& context) {
            if (const auto controller = context.Injected<engine::ui::UIInputController>())
                hint.FollowInput(controller);
            engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
            if (const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr) {
                // The input system is captured by raw pointer, so it has to outlive every refresh
                // of this hint.
                hint.PlayStationPadConnected = [input] { return PlayStationPadConnected(input); };
                hint.UseSavedGamepadBindings(*input);
            }
            hint.Initialize();
        });
    });
}

}  // namespace skyrend::ui
