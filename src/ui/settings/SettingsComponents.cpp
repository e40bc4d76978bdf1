/*
 * Ties the settings screens' layout data to their view classes. One Describe function for each
 * view lists the fields read from the layout's json, the services taken from the build's container
 * and the callbacks run while the layout is built. The templates at the top hold wiring that
 * several views share: sliders, key rows, the select sound and the UI's input.
 * RegisterSettingsComponents hands each function to the registry under the name a layout uses. No
 * setting is read or changed here; the views do that later, through the pointers filled in here.
 */
#include "ui/settings/SettingsComponents.h"

#include <string>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/audio/ISoundPlayer.h"
#include "app/boot/MessageBox.h"
#include "app/settings/SettingsApplier.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/PlayerCacheSignals.h"
#include "data/caches/SettingsFileState.h"
#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/text/TextLocalizer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/GenericSignals.h"
#include "foundation/util/CustomColors.h"
#include "localization/package/ILocalizationPackage.h"
#include "netcode/service/IBlockingMessage.h"
#include "platform/account/AccountService.h"
#include "platform/thirdparty/ThirdPartyServices.h"
#include "ui/account/AccountComponents.h"
#include "ui/account/AccountPopups.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/settings/AccountSettings.h"
#include "ui/settings/CustomizeHUDMenu.h"
#include "ui/settings/SettingsViews.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

// Required turns the slider's field kind from "node" into "node!"; the number beside the slider
// stays a plain "node" either way.
enum class SliderUse { Optional, Required };

// A volume or sensitivity slider: the engine slider on `key`'s node, its number on `key`Value's. The
// DescriptiveSlider is added to the slider's node while the layout is built.
template <class T>
void SliderField(LayoutOf<T>& t, const std::string& key, DescriptiveSlider* T::*member,
                 SliderUse use = SliderUse::Optional) {
    // The wiring takes three steps that share the view's member pointer: add the
    // DescriptiveSlider, find its engine slider, find its number text. For the key "Music" the
    // layout's fields are "Music" and "MusicValue".
    t.Custom(key, use == SliderUse::Required ? "node!" : "node",
             [member](T& view, const json& value, UiBuildContext& context) {
                 // Without a node the member is left as it was, and both linked steps below test
                 // it for null, so a layout can leave out an optional slider.
                 if (engine::GameObject* node = UiNodeValue(value, context))
                     view.*member = &node->AddComponent<DescriptiveSlider>();
             });
    // The engine slider is looked up in the linked step and not in the callback above, so it does
    // not matter which of the node's components was added first.
    t.OnLinked([member](T& view, UiBuildContext&) {
        if (DescriptiveSlider* slider = view.*member)
            slider->Slider = slider->GetGameObject().GetComponent<engine::ui::Slider>();
    });
    t.CustomLinked(key + "Value", "node", [member](T& view, const json& value, UiBuildContext& context) {
        if (DescriptiveSlider* slider = view.*member)
            slider->ValueText = UiFieldReader<engine::ui::Text*>::Read(value, context);
    });
}

// {"ACTION": "path/of/row"}: each row's button, its "Key" label and its "KeyIcon" glyph.
void BindersField(LayoutOf<SettingsControlsView>& t, std::string key,
                  std::map<std::string, KeyBinderRow, std::less<>> SettingsControlsView::*rows) {
    // Read in the linked step because each value is a path to another node of the layout, which
    // has to exist before it can be found.
    t.CustomLinked(std::move(key), "any",
                   [rows](SettingsControlsView& view, const json& value, UiBuildContext& context) {
                       // A value of another shape leaves the map empty, and the controls view then
                       // has no rows to wire or redraw.
                       if (!value.is_object()) return;
                       for (const auto& [action, path] : value.items()) {
                           // Skipped before the map is touched, so a malformed entry adds no row.
                           if (!path.is_string()) continue;
                           engine::GameObject* node = context.Node(path.get<std::string>());
                           // Indexing makes the row even when the path finds no node. The action
                           // then has an entry without a label or icon, and the controls view
                           // tests the button for null before it listens to it.
                           KeyBinderRow& row = (view.*rows)[action];
                           row.Button = At<engine::ui::Button>(node);
                           if (node == nullptr) continue;
                           // Label and glyph are both optional: a row lacking either child keeps
                           // that pointer as it was.
                           if (engine::GameObject* label = FindUiNode(*node, "Key"))
                               row.Label = At<engine::ui::Text>(label);
                           if (engine::GameObject* icon = FindUiNode(*node, "KeyIcon"))
                               row.Icon = At<engine::ui::Image>(icon);
                       }
                   });
}

// The published event the "SelectSound" field names, through the sound player.
template <class T>
void SelectSoundField(LayoutOf<T>& t, SelectSound T::*member) {
    // The player and the sound arrive by separate ways, the container and the layout.
    // SelectSound::Play needs both, so a layout without a "SelectSound" field makes a silent view.
    t.OnBuild([member](T& view, UiBuildContext& context) {
        (view.*member).Player = context.Injected<app::ISoundPlayer>();
    });
    t.Custom("SelectSound", "string", [member](T& view, const json& value, UiBuildContext& context) {
        (view.*member).Sound = UiAudioEventValue(value, context);
    });
}

// The UI's input, for the views that read keys themselves.
template <class T>
void UiInput(LayoutOf<T>& t, engine::InputSystem* T::*member) {
    // The input comes from the running UI system and not from the container. With no UI system the
    // member is left alone, and the controls view reads a null input as no gamepad connected.
    t.OnBuild([member](T& view, UiBuildContext&) {
        if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) view.*member = ui->Input();
    });
}

void DescribeScreen(LayoutOf<MenuSetingsView>& t) {
    t.OnBuild([](MenuSetingsView& view, UiBuildContext&) { view._id = ScreenId::Settings; });
    t.Field("BackgroundTrigger", &MenuSetingsView::_backgroundTrigger);
    // Names the layout that the view's Awake instantiates under itself. It is required because the
    // screen gets its tabs from that panel alone.
    t.Layout("Panel", &MenuSetingsView::PanelLayout).Required();
    t.Inject(&MenuSetingsView::RequestActiveMenuSignal);
    t.Inject(&MenuSetingsView::Layouts);
    t.Inject(&MenuSetingsView::Logger);
    // The settings file's state and the toast work as a pair: the notice that settings are not
    // being kept needs both, and is skipped if either is missing.
    t.Inject(&MenuSetingsView::SettingsFile);
    t.Inject(&MenuSetingsView::Toast);
}

void DescribePanel(LayoutOf<SettingsScrollView>& t) {
    t.Inject(&SettingsScrollView::SaveUserSettingsSignal);
    // These are the tab objects that the panel's OnEnable shows in the menus and hides in a match.
    t.Field("HiddenInMatch", &SettingsScrollView::HiddenInMatch);
    // Required because opening, switching and cycling tabs go through this bar; without it those
    // methods do nothing.
    t.Field("Tabs", &SettingsScrollView::Tabs).Required();
}

// The pickers are optional, as the view's set-up skips a null one, so a layout can drop a row
// without a code change. The "DesktopOnly" rows are hidden on mobile platforms.
void DescribeGameplay(LayoutOf<GameplaySettingsOptionsView>& t) {
    using V = GameplaySettingsOptionsView;
    t.Field("PlayerNames", &V::PlayerNames);
    t.Field("DamageNumbers", &V::DamageNumbers);
    t.Field("ShowHUD", &V::ShowHUD);
    t.Field("ShowCrosshair", &V::ShowCrosshair);
    t.Field("ShowHealthBars", &V::ShowHealthBars);
    t.Field("ShowGore", &V::ShowGore);
    t.Field("ShowDecals", &V::ShowDecals);
    t.Field("Chat", &V::Chat);
    t.Field("CrosshairColor", &V::CrosshairColor);
    t.Field("FullScreen", &V::FullScreen);
    t.Field("FrameRate", &V::FrameRate);
    t.Field("ResolutionScale", &V::ResolutionScale);
    t.Field("VSync", &V::VSync);
    t.Field("NetworkMonitor", &V::NetworkMonitor);
    t.Field("Resolution", &V::Resolution);
    t.Field("Apply", &V::Apply);
    t.Field("DesktopOnly", &V::DesktopOnly);
    t.Inject(&V::UserSettings);
    t.Inject(&V::Applier);
    t.Inject(&V::Logger);
    // The palette supplies the crosshair colours; without one the picker offers white alone.
    t.Inject(&V::Palette);
    SelectSoundField(t, &V::Select);
    // In the menus only the frame rate has a listener bound; a match's host adds its own.
    t.OnBuild([](V& view, UiBuildContext& context) {
        // The signal is looked up once, at build time, and kept by the lambda; changes to other
        // options are dropped here. The view copies Announce into its model during SetUp, so a
        // replacement has to be assigned before that call to have an effect.
        view.Announce = [frameRate = context.Injected<zarvo::FrameRateChangedSignal>()](
                            app::GameplayOption option, int value) {
            if (option == app::GameplayOption::FrameRate && frameRate) frameRate->Fire(value);
        };
    });
}

void DescribeAudio(LayoutOf<AudioSettingsView>& t) {
    // The view also copes with a missing slider, by logging an error and wiring the others.
    SliderField(t, "Music", &AudioSettingsView::Music, SliderUse::Required);
    SliderField(t, "VoiceOver", &AudioSettingsView::VoiceOver, SliderUse::Required);
    SliderField(t, "SoundEffects", &AudioSettingsView::SoundEffects, SliderUse::Required);
    t.Inject(&AudioSettingsView::Audio);
    t.Inject(&AudioSettingsView::Logger);
    // Played when the matching slider is released, so the player hears the new level. Music has no
    // sample.
    AudioEventField(t, "VoiceOverSample", &AudioSettingsView::VoiceOverSample);
    AudioEventField(t, "SoundEffectSample", &AudioSettingsView::SoundEffectSample);
}

void DescribeControls(LayoutOf<SettingsControlsView>& t) {
    using V = SettingsControlsView;
    t.Field("VirtualJoystick", &V::VirtualJoystick);
    t.Field("Haptics", &V::Haptics);
    t.Field("AimAssistTouch", &V::AimAssistTouch);
    t.Field("AimAssistGamepad", &V::AimAssistGamepad);
    t.Field("TouchJetpack", &V::TouchJetpack);
    t.Field("GamepadIcons", &V::GamepadIcons);
    t.Field("JetpackWithUp", &V::JetpackWithUp);
    t.Field("StickSwap", &V::StickSwap);
    // The names in these two maps must be the ones the input code knows: desktop names are looked
    // up among the desktop buttons, gamepad names among the gamepad map's actions. An unknown name
    // shows an empty glyph.
    BindersField(t, "DesktopBinders", &V::DesktopBinders);
    BindersField(t, "GamepadBinders", &V::GamepadBinders);
    SliderField(t, "MouseSensitivity", &V::MouseSensitivitySlider);
    t.Field("CustomizeLayout", &V::CustomizeLayout);
    t.Field("PromptCommand", &V::PromptCommand);
    t.Field("PromptStatus", &V::PromptStatus);
    t.Field("CustomizeUnavailable", &V::CustomizeUnavailable);
    t.Field("TouchAimAssistRow", &V::TouchAimAssistRow);
    t.Field("ControllerRows", &V::ControllerRows);
    t.Field("PlayStationLegend", &V::PlayStationLegend);
    t.Field("XboxLegend", &V::XboxLegend);
    // The prompt is the object shown while a key is awaited. Its command and status texts may be
    // missing, since the view tests them before writing.
    t.Field("Prompt", &V::Prompt).Required();
    // The two colours of the prompt's status text: the invalid one while the rebinder reports an
    // invalid status, the normal one otherwise.
    t.Field("NormalColor", &V::NormalColor);
    t.Field("InvalidColor", &V::InvalidColor);
    t.Inject(&V::UserSettings);
    t.Inject(&V::Logger);
    t.Inject(&V::RequestActiveMenuSignal);
    t.Inject(&V::KeyBindPromptActive);
    t.Inject(&V::Toast);
    t.Inject(&V::GamePadIconSettingChanged);
    t.Inject(&V::AdaptiveController);
    t.Inject(&V::AimAssist);
    t.Inject(&V::TouchDedicatedJetpackChanged);
    t.Inject(&V::Atlas);
    t.Inject(&V::ThirdParty);
    SelectSoundField(t, &V::Select);
    // Used to count gamepads and passed on to the key rebinder, so it has to be in place before
    // the view's SetUp.
    UiInput(t, &V::Input);
}

void DescribeAccount(LayoutOf<AccountSettingsView>& t) {
    using V = AccountSettingsView;
    t.Field("Name", &V::NameText);
    t.Field("UserId", &V::UserIdText);
    t.Field("LoginButton", &V::LoginButton);
    t.Field("LogoutButton", &V::LogoutButton);
    t.Field("CommunityButton", &V::CommunityButton);
    t.Field("TermsButton", &V::TermsButton);
    t.Field("SupportButton", &V::SupportButton);
    t.Field("OfflineButton", &V::OfflineButton);
    t.Field("OfflineText", &V::OfflineText);
    t.Field("LanguageOpener", &V::LanguageOpener);
    t.Field("LanguageDropdown", &V::LanguageDropdown);
    t.Field("CommunityURL", &V::CommunityURL);
    t.Field("TermsURL", &V::TermsURL);
    t.Field("SupportURL", &V::SupportURL);
    t.Inject(&V::PlayerCache);
    t.Inject(&V::MessageBox);
    t.Inject(&V::AccountService);
    t.Inject(&V::UserSettings);
    t.Inject(&V::ApplicationReloadSignal);
    t.Inject(&V::NameChangedSignal);
    t.Inject(&V::MenuChangedSignal);
    t.Inject(&V::Languages);
    t.Inject(&V::Logger);
    SelectSoundField(t, &V::Select);
    // The view receives these actions as callbacks, so it can open popups and addresses or
    // announce a new language without knowing the overlay layer, the platform or the text
    // catalogue. Both popups open on the same overlay layer.
    t.OnBuild([](V& view, UiBuildContext& context) {
        const auto overlays = context.Injected<OverlayLayer>();
        view.OpenUpsell = OpenOverlayPopup<QXIDUpsell>(overlays);
        view.OpenAccountMenu = OpenOverlayPopup<QXIDMenu>(overlays);
        view.OpenAddress = [](const std::string& url) { engine::Platform::OpenUrl(url); };
        view.LanguageChanged = [] { UiCatalogueLocalizer().LanguageChanged(); };
    });
}

void DescribeCustomizeScreen(LayoutOf<CustomizeHUDMenu>& t) {
    t.OnBuild([](CustomizeHUDMenu& view, UiBuildContext&) { view._id = ScreenId::CustomizeHUD; });
    t.Field("HideNavigation", &CustomizeHUDMenu::_hideNavigation);
    t.Inject(&CustomizeHUDMenu::RequestActiveMenuSignal);
    t.Field("Area", &CustomizeHUDMenu::Area).Required();
    t.Field("SizeGroup", &CustomizeHUDMenu::SizeGroup);
    // Reads "Size" and, for the number beside it, "SizeValue".
    SliderField(t, "Size", &CustomizeHUDMenu::SizeSlider);
    t.Field("Flip", &CustomizeHUDMenu::FlipButton);
    t.Field("Save", &CustomizeHUDMenu::SaveButton);
    t.Field("Reset", &CustomizeHUDMenu::ResetButton);
    t.Inject(&CustomizeHUDMenu::UserSettings);
    t.Inject(&CustomizeHUDMenu::PlayerCache);
    t.Inject(&CustomizeHUDMenu::Toast);
    UiInput(t, &CustomizeHUDMenu::Input);
}

}  // namespace

// The strings are the component names written in layouts, so changing one here means changing the
// layouts that use it. Names and classes need not match: "ControlsSettings" makes a
// SettingsControlsView.
void RegisterSettingsComponents(UiComponentRegistry& registry) {
    registry.Declare<MenuSetingsView>("SettingsScreen", &DescribeScreen);
    registry.Declare<SettingsScrollView>("SettingsPanel", &DescribePanel);
    registry.Declare<GameplaySettingsOptionsView>("GameplaySettings", &DescribeGameplay);
    registry.Declare<AudioSettingsView>("AudioSettings", &DescribeAudio);
    registry.Declare<SettingsControlsView>("ControlsSettings", &DescribeControls);
    registry.Declare<AccountSettingsView>("AccountSettings", &DescribeAccount);
    registry.Declare<CustomizeHUDMenu>("CustomizeHUDScreen", &DescribeCustomizeScreen);
}

}  // namespace skyrend::ui
