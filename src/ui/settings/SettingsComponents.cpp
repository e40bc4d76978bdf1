#include "ui/settings/SettingsComponents.h"

#include <string>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/audio/ISoundPlayer.h"
#include "app/settings/SettingsApplier.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/GenericSignals.h"
#include "foundation/util/CustomColors.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/settings/CustomizeHUDMenu.h"
#include "ui/settings/SettingsViews.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

// Deferred: the picker on a node (built in document order, maybe after this one).
void Picker(Context& context, const json& fields, const char* key, IteratingListView*& slot) {
    engine::GameObject* node = context.NodeField(fields, key);
    context.Defer([&slot, node] { slot = At<IteratingListView>(node); });
}

// A volume or sensitivity slider: the engine slider on `key`'s node, its number on `key`Value's.
DescriptiveSlider* Slider(Context& context, const json& fields, const std::string& key) {
    engine::GameObject* node = context.NodeField(fields, key);
    if (node == nullptr) return nullptr;
    auto& slider = node->AddComponent<DescriptiveSlider>();
    engine::GameObject* value = context.NodeField(fields, key + "Value");
    context.Defer([&slider, node, value] {
        slider.Slider = At<engine::ui::Slider>(node);
        slider.ValueText = At<engine::ui::Text>(value);
    });
    return &slider;
}

// {"ACTION": "path/of/row"}: each row's button and its "Key" label.
void Binders(Context& context, const json& fields, const char* key,
             std::map<std::string, KeyBinderRow, std::less<>>& rows) {
    const auto found = fields.find(key);
    if (found == fields.end() || !found->is_object()) return;
    for (const auto& [action, path] : found->items()) {
        if (!path.is_string()) continue;
        engine::GameObject* node = context.Node(path.get<std::string>());
        context.Defer([&rows, name = action, node] {
            KeyBinderRow& row = rows[name];
            row.Button = At<engine::ui::Button>(node);
            if (node != nullptr)
                if (engine::GameObject* label = FindUiNode(*node, "Key"))
                    row.Label = At<engine::ui::Text>(label);
        });
    }
}

// The published event the "SelectSound" field names, through the sound player.
SelectSound SelectSoundField(const Context& context, const json& fields) {
    const auto events = context.Injected<app::AudioEventLibrary>();
    const std::string name = Context::String(fields, "SelectSound");
    return {context.Injected<app::ISoundPlayer>(), events && !name.empty() ? events->Find(name) : nullptr};
}

void BuildScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<MenuSetingsView>();
    view._id = ScreenId::Settings;
    view._backgroundTrigger = Context::String(fields, "BackgroundTrigger");
    view.PanelLayout = Context::String(fields, "Panel", view.PanelLayout);
    view.RequestActiveMenuSignal = context.Injected<app::RequestActiveMenuSignal>();
    view.Layouts = context.Injected<UiLayouts>();
    view.Logger = context.Injected<zarvo::IZarvoLog>();
}

void BuildPanel(engine::GameObject& object, const json& fields, Context& context) {
    auto& panel = object.AddComponent<SettingsScrollView>();
    panel.SaveUserSettingsSignal = context.Injected<data::SaveUserSettingsSignal>();
    panel.HiddenInMatch = context.NodeListField(fields, "HiddenInMatch");
    engine::GameObject* tabs = context.NodeField(fields, "Tabs");
    context.Defer([&panel, tabs] { panel.Tabs = At<ZarvoToggleGroup>(tabs); });
}

void BuildGameplay(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<GameplaySettingsOptionsView>();
    Picker(context, fields, "PlayerNames", view.PlayerNames);
    Picker(context, fields, "DamageNumbers", view.DamageNumbers);
    Picker(context, fields, "ShowHUD", view.ShowHUD);
    Picker(context, fields, "ShowCrosshair", view.ShowCrosshair);
    Picker(context, fields, "ShowHealthBars", view.ShowHealthBars);
    Picker(context, fields, "ShowGore", view.ShowGore);
    Picker(context, fields, "ShowDecals", view.ShowDecals);
    Picker(context, fields, "Chat", view.Chat);
    Picker(context, fields, "CrosshairColor", view.CrosshairColor);
    Picker(context, fields, "FullScreen", view.FullScreen);
    Picker(context, fields, "FrameRate", view.FrameRate);
    Picker(context, fields, "ResolutionScale", view.ResolutionScale);
    Picker(context, fields, "VSync", view.VSync);
    Picker(context, fields, "NetworkMonitor", view.NetworkMonitor);
    Picker(context, fields, "Resolution", view.Resolution);
    engine::GameObject* apply = context.NodeField(fields, "Apply");
    context.Defer([&view, apply] { view.Apply = At<engine::ui::Button>(apply); });
    view.DesktopOnly = context.NodeListField(fields, "DesktopOnly");
    view.UserSettings = context.Injected<data::UserSettingsData>();
    view.Applier = context.Injected<app::ISettingsApplier>();
    view.Logger = context.Injected<zarvo::IZarvoLog>();
    view.Palette = context.Injected<zarvo::CustomColors>();
    view.Select = SelectSoundField(context, fields);
    // In the menus only the frame rate has a listener bound; a match's host adds its own.
    view.Announce = [frameRate = context.Injected<zarvo::FrameRateChangedSignal>()](
                        app::GameplayOption option, int value) {
        if (option == app::GameplayOption::FrameRate && frameRate) frameRate->Fire(value);
    };
}

void BuildAudio(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<AudioSettingsView>();
    view.Music = Slider(context, fields, "Music");
    view.VoiceOver = Slider(context, fields, "VoiceOver");
    view.SoundEffects = Slider(context, fields, "SoundEffects");
    view.Audio = context.Injected<app::AudioService>();
    view.Logger = context.Injected<zarvo::IZarvoLog>();
    if (const auto events = context.Injected<app::AudioEventLibrary>()) {
        view.VoiceOverSample = events->Find(Context::String(fields, "VoiceOverSample"));
        view.SoundEffectSample = events->Find(Context::String(fields, "SoundEffectSample"));
    }
}

void BuildControls(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<SettingsControlsView>();
    Picker(context, fields, "VirtualJoystick", view.VirtualJoystick);
    Picker(context, fields, "Haptics", view.Haptics);
    Picker(context, fields, "AimAssistTouch", view.AimAssistTouch);
    Picker(context, fields, "AimAssistGamepad", view.AimAssistGamepad);
    Picker(context, fields, "TouchJetpack", view.TouchJetpack);
    Picker(context, fields, "GamepadIcons", view.GamepadIcons);
    Picker(context, fields, "JetpackWithUp", view.JetpackWithUp);
    Picker(context, fields, "StickSwap", view.StickSwap);
    Binders(context, fields, "DesktopBinders", view.DesktopBinders);
    Binders(context, fields, "GamepadBinders", view.GamepadBinders);
    view.MouseSensitivitySlider = Slider(context, fields, "MouseSensitivity");
    engine::GameObject* customize = context.NodeField(fields, "CustomizeLayout");
    engine::GameObject* command = context.NodeField(fields, "PromptCommand");
    engine::GameObject* status = context.NodeField(fields, "PromptStatus");
    context.Defer([&view, customize, command, status] {
        view.CustomizeLayout = At<engine::ui::Button>(customize);
        view.PromptCommand = At<engine::ui::Text>(command);
        view.PromptStatus = At<engine::ui::Text>(status);
    });
    view.CustomizeUnavailable = context.NodeField(fields, "CustomizeUnavailable");
    view.TouchAimAssistRow = context.NodeField(fields, "TouchAimAssistRow");
    view.ControllerRows = context.NodeListField(fields, "ControllerRows");
    view.PlayStationLegend = context.NodeField(fields, "PlayStationLegend");
    view.XboxLegend = context.NodeField(fields, "XboxLegend");
    view.Prompt = context.NodeField(fields, "Prompt");
    view.NormalColor = Context::Color(fields, "NormalColor", view.NormalColor);
    view.InvalidColor = Context::Color(fields, "InvalidColor", view.InvalidColor);
    view.UserSettings = context.Injected<data::UserSettingsData>();
    view.Logger = context.Injected<zarvo::IZarvoLog>();
    view.RequestActiveMenuSignal = context.Injected<app::RequestActiveMenuSignal>();
    view.KeyBindPromptActive = context.Injected<app::KeyBindPromptActiveSignal>();
    view.Toast = context.Injected<vireo::IBlockingMessage>();
    view.GamePadIconSettingChanged = context.Injected<GamePadIconSettingChangedSignal>();
    view.AdaptiveController = context.Injected<input::AdaptiveControllerSignal>();
    view.AimAssist = context.Injected<input::AimAssistSignal>();
    view.TouchDedicatedJetpackChanged = context.Injected<input::TouchDedicatedJetpackChangedSignal>();
    view.Select = SelectSoundField(context, fields);
    if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) view.Input = ui->Input();
}

void BuildCustomizeScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<CustomizeHUDMenu>();
    view._id = ScreenId::CustomizeHUD;
    view._hideNavigation = Context::Bool(fields, "HideNavigation", false);
    view.RequestActiveMenuSignal = context.Injected<app::RequestActiveMenuSignal>();
    view.Area = context.NodeField(fields, "Area");
    view.SizeGroup = context.NodeField(fields, "SizeGroup");
    view.SizeSlider = Slider(context, fields, "Size");
    engine::GameObject* flip = context.NodeField(fields, "Flip");
    engine::GameObject* save = context.NodeField(fields, "Save");
    engine::GameObject* reset = context.NodeField(fields, "Reset");
    context.Defer([&view, flip, save, reset] {
        view.FlipButton = At<engine::ui::Button>(flip);
        view.SaveButton = At<engine::ui::Button>(save);
        view.ResetButton = At<engine::ui::Button>(reset);
    });
    view.UserSettings = context.Injected<data::UserSettingsData>();
    view.PlayerCache = context.Injected<data::PlayerCache>();
    view.Toast = context.Injected<vireo::IBlockingMessage>();
    if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) view.Input = ui->Input();
}

void BuildCustomizeElement(engine::GameObject& object, const json& fields, Context&) {
    auto& element = object.AddComponent<hud::CustomizeHUDElement>();
    static constexpr const char* names[] = {"MoveStick",   "PrimaryStick", "SecondaryStick", "MoveZone",
                                            "PrimaryZone", "BoostButton",  "Perk",           "Jetpack"};
    const std::string type = Context::String(fields, "Type", "MoveStick");
    for (int i = 0; i < 8; ++i)
        if (type == names[i]) element.Type = static_cast<hud::CustomizeHUDType>(i);
}

}  // namespace

void RegisterSettingsComponents(UiComponentRegistry& registry) {
    registry.Register("SettingsScreen", &BuildScreen);
    registry.Register("SettingsPanel", &BuildPanel);
    registry.Register("GameplaySettings", &BuildGameplay);
    registry.Register("AudioSettings", &BuildAudio);
    registry.Register("ControlsSettings", &BuildControls);
    registry.Register("CustomizeHUDScreen", &BuildCustomizeScreen);
    registry.Register("CustomizeHUDElement", &BuildCustomizeElement);
}

}  // namespace skyrend::ui
