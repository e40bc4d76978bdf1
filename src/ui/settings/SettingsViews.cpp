/*
 * Runs the settings screen, its tab panel and the gameplay, audio and controls tabs. The screen
 * makes the panel from a layout and tells it which tab to open; the panel switches tabs and fires
 * the save signal as it hides. Each tab first puts the stored values into its widgets, then passes
 * the player's changes to a model or service. Widget handlers refer back to the view and its
 * models, so OnDestroy removes handlers from outside widgets before it frees what they use. The
 * InMatch flag and the active scene's name decide which menu-only parts appear.
 */
#include "ui/settings/SettingsViews.h"

#include <algorithm>
#include <utility>

#include "app/audio/AudioService.h"
#include "app/audio/ISoundPlayer.h"
#include "app/scenes/SceneNames.h"
#include "app/settings/SettingsApplier.h"
#include "data/caches/SettingsFileState.h"
#include "data/caches/UserSettingsData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/SceneContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/IBlockingMessage.h"
#include "platform/thirdparty/ThirdPartyServices.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/MenuToast.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

namespace {

std::string Text(std::string_view term) {
    return Loc::TranslateOrKey(term);
}

// The terms are translated at the time of the call and handed on as plain strings, so a picker
// keeps these words until it is given new ones.
std::vector<std::string> Texts(std::initializer_list<std::string_view> terms) {
    std::vector<std::string> texts;
    for (std::string_view term : terms) texts.push_back(Text(term));
    return texts;
}

// The order is the meaning: index 0 is off and 1 is on, matching the "value ? 1 : 0" start index
// used for the on/off pickers.
std::vector<std::string> OnOff() {
    return Texts({"settings.off", "settings.on"});
}

// Accepts null because the objects come from optional layout fields.
void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// A picker the layout left out is skipped, and its option then simply cannot be changed from this
// panel.
void InitPicker(IteratingListView* picker, int start, std::vector<std::string> texts,
                std::function<void(int)> handler) {
    if (picker == nullptr) return;
    picker->Init(std::move(handler), start, std::move(texts));
}

}  // namespace

// Asks the scene contexts one after another and returns the first service found, passing over
// contexts that have no container yet. The result is null if no context binds T, so callers must
// test it.
template <class T>
std::shared_ptr<T> SceneService() {
    for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
        if (zarvo::IContainer* container = context->GetContainer())
            if (auto found = container->Get<T>()) return found;
    return nullptr;
}

// Silent unless both the player and the sound were supplied.
void SelectSound::Play() const {
    if (Player && Sound) Player->PlayUnplaced(*Sound, false);
}

bool InMenusScene() {
    return engine::SceneManager::GetActiveScene().GetName() == app::scenes::Menus;
}

// ---- SettingsScrollView ----

void SettingsScrollView::Awake() {
    ZarvoBehaviour::Awake();
    // The token is kept so that OnDestroy can take this handler off again; it captures the panel
    // and must not outlive it.
    if (Tabs != nullptr) _pressed = Tabs->TogglePressed.Add([this](int index) { OnTabPressed(index); });
}

void SettingsScrollView::Start() {
    _started = true;
}

void SettingsScrollView::OnEnable() {
    // Each showing starts on the first tab, so a caller that wants another one has to ask after
    // the panel is enabled, or this line undoes its choice.
    if (Tabs != nullptr) Tabs->Select(0);
    // InMatch wins over the scene's name: a panel marked as in a match hides these tabs even if
    // the menus scene is the active one.
    const bool inMenus = !InMatch && InMenusScene();
    for (engine::GameObject* tab : HiddenInMatch) SetActive(tab, inMenus);
}

void SettingsScrollView::OnDisable() {
    // A panel hidden before it ever showed (the screens start hidden) has nothing to write.
    if (_started && SaveUserSettingsSignal) SaveUserSettingsSignal->Fire();
}

void SettingsScrollView::OnDestroy() {
    // The tab bar is an object of its own and may be destroyed before the panel, hence the check
    // before touching it.
    if (Tabs != nullptr && engine::IsAlive(Tabs)) Tabs->TogglePressed.Remove(_pressed);
    SaveUserSettingsSignal.reset();
    ZarvoBehaviour::OnDestroy();
}

void SettingsScrollView::Update() {
    if (Tabs != nullptr) Tabs->TickCycling();
}

void SettingsScrollView::OnTabPressed(int index) {
    if (Tabs != nullptr) Tabs->Select(index);
}

// The enum's number is used as the position in the tab bar, so the order of SettingTabType must
// follow the order of the layout's toggles. With four toggles, 0 to 3 are accepted; an index
// outside that range, or one whose toggle is null, leaves the current tab selected.
void SettingsScrollView::ForceTabMenuToDisplay(SettingTabType type) {
    const int index = static_cast<int>(type);
    if (Tabs == nullptr || index < 0 || index >= static_cast<int>(Tabs->Toggles.size()) ||
        Tabs->Toggles[static_cast<std::size_t>(index)] == nullptr)
        return;
    Tabs->Select(index);
}

// Returns -1 when there is no tab bar.
int SettingsScrollView::SelectedTab() const {
    return Tabs != nullptr ? Tabs->Index() : -1;
}

// ---- MenuSetingsView ----

void MenuSetingsView::Awake() {
    MenuView::Awake();
    // The panel becomes a child of this screen. If there is no layout service or the layout cannot
    // be made, the error is logged and _panel stays null, which OnMenuTransitionIn checks.
    engine::GameObject* root =
        Layouts ? Layouts->Instantiate(PanelLayout, GetGameObject().GetTransform()) : nullptr;
    if (root == nullptr) {
        if (Logger)
            Logger->LogError("{0}: the settings panel {1} could not be made", GetGameObject().GetName(),
                             PanelLayout);
        return;
    }
    // Anchors at opposite corners with no offset and no extra size stretch the panel over its
    // whole parent, whatever the parent's size.
    if (auto* rect = root->GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    _panel = root->GetComponent<SettingsScrollView>();
}

void MenuSetingsView::OnMenuTransitionIn(const void* menuContext) {
    // The shown flag lives on the shared file state and not on this view, so the notice appears
    // once however often the screen is opened. This comes before the panel check, so the notice
    // does not depend on the panel having been made.
    if (SettingsFile && Toast && SettingsFile->SavesSkipped() && !SettingsFile->SavesSkippedShown) {
        SettingsFile->SavesSkippedShown = true;
        Toast->Display(Text("settings.notkept"), NotKeptSeconds);
    }
    if (_panel == nullptr) return;
    // The context is untyped: a caller that passes one must point to a SettingTabType that lives
    // through this call. Null opens the gameplay tab.
    const SettingTabType tab =
        menuContext != nullptr ? *static_cast<const SettingTabType*>(menuContext) : SettingTabType::Gameplay;
    _panel->ForceTabMenuToDisplay(tab);
}

// ---- GameplaySettingsOptionsView ----

void GameplaySettingsOptionsView::SetUp() {
    // Runs once. Without settings it returns before the flag is set, so a later call can still do
    // the work.
    if (_setUp || !UserSettings) return;
    _setUp = true;
    app::GameplayOptionsModel::Parts parts;
    parts.UserSettings = UserSettings;
    parts.Applier = Applier;
    parts.Logger = Logger;
    // Copied into the model here, like InMatch just below, so a host has to set both before
    // calling SetUp.
    parts.Announce = Announce;
    parts.InMenus = !InMatch && InMenusScene();
    parts.UncappedText = Text("settings.uncapped");
    _model = std::make_unique<app::GameplayOptionsModel>(std::move(parts));

    std::vector<engine::DisplayMode> modes;
    // The starting value is also the floor: modes of 50 and 144 Hz give 144, a lone 30 Hz mode
    // gives 60, and without a running engine the list stays empty and the rate is 60.
    int refreshRate = 60;
    if (engine::Engine::Current() != nullptr) {
        // The record lists the modes smallest first, so that a new record's choice, its last entry, is the
        // largest mode (the engine lists the largest first).
        modes = engine::Screen::Resolutions();
        std::reverse(modes.begin(), modes.end());
        for (const engine::DisplayMode& mode : modes) refreshRate = std::max(refreshRate, mode.refreshRate);
    }
    // Has to come before the pickers are filled, because the frame rates and modes they list are
    // read from the model.
    _model->SetUp(modes, refreshRate);
    // Keeps the resolution picker from playing the select sound if it reports its starting entry
    // while being filled.
    _settingUp = true;

    const data::GameplaySettingsData& g = UserSettings->GameplaySettings;
    // The handlers below keep references to the model and the select sound. That holds because the
    // view owns both and SetUp does not run twice, so the model is not replaced under them.
    app::GameplayOptionsModel& model = *_model;
    const SelectSound& select = Select;
    // Fills one on/off picker and sends its changes to the model under the given option. The
    // option is captured by value because it is a parameter that ends with this call.
    const auto toggle = [&](IteratingListView* picker, app::GameplayOption option, bool value) {
        InitPicker(picker, value ? 1 : 0, OnOff(), [&model, &select, option](int i) {
            model.SetToggle(option, i);
            select.Play();
        });
    };
    toggle(PlayerNames, app::GameplayOption::PlayerNames, g.PlayerNames);
    toggle(DamageNumbers, app::GameplayOption::DamageNumbers, g.ShowDamageNumbers);
    toggle(ShowHUD, app::GameplayOption::ShowHUD, g.ShowHUD);
    toggle(ShowCrosshair, app::GameplayOption::ShowCrosshair, g.ShowCrosshair);
    toggle(ShowHealthBars, app::GameplayOption::ShowHealthBars, g.ShowHealthBars);
    toggle(ShowGore, app::GameplayOption::ShowGore, g.ShowGore);
    toggle(ShowDecals, app::GameplayOption::ShowDecals, g.ShowDecals);
    if (CrosshairColor != nullptr) {
        std::vector<engine::Color> colours;
        if (Palette) colours = Palette->CrosshairColors();
        // One entry is the least the clamp below can work with: an empty list would make its upper
        // bound -1.
        if (colours.empty()) colours.push_back({1, 1, 1, 1});
        // A stored index past the end falls back to the last colour: 7 with five colours starts at
        // 4.
        const int start = std::clamp(g.CrosshairColorIndex, 0, static_cast<int>(colours.size()) - 1);
        CrosshairColor->Init(
            [&model, &select](int i) {
                model.SetCrosshairColor(i);
                select.Play();
            },
            start, std::nullopt, std::move(colours));
    }
    InitPicker(VSync, g.VSync ? 1 : 0, OnOff(), [&model, &select](int i) {
        model.SetVSync(i);
        select.Play();
    });
    toggle(NetworkMonitor, app::GameplayOption::NetworkMonitor, g.NetworkMonitor);
    const app::FrameRateOptions& rates = model.FrameRates();
    // The sound plays only if the model reports that it took the rate. With no picker the starting
    // rate is still passed to the model, so the stored choice takes effect all the same.
    if (FrameRate != nullptr)
        InitPicker(FrameRate, rates.StartIndex, rates.Texts, [&model, &select](int i) {
            if (model.SetFrameRate(i)) select.Play();
        });
    else
        model.SetFrameRate(rates.StartIndex);
    // Index 0 is dynamic scaling, and 1 to 3 are 50%, 75% and 100%. A stored 5 is shown as 3.
    InitPicker(ResolutionScale, std::clamp(g.ResolutionScaleIndex, 0, 3),
               {Text("settings.dynamic"), "50%", "75%", "100%"}, [&model, &select](int i) {
                   model.SetResolutionScale(i);
                   select.Play();
               });

    const bool desktop = !engine::Platform::IsMobile();
    for (engine::GameObject* row : DesktopOnly) SetActive(row, desktop);
    if (desktop) {
        // The stored mode counts from 1 and the picker from 0, so a stored 3 starts at index 2,
        // and a stored 0 is clamped to index 0. The handler adds the 1 back when it compares.
        InitPicker(FullScreen, std::clamp(g.FullScreenMode - 1, 0, 2),
                   Texts({"settings.fullscreenwindowed", "settings.maximizedwindowed", "settings.windowed"}),
                   [this](int i) {
                       // Choosing the mode already set changes nothing.
                       if (i + 1 == UserSettings->GameplaySettings.FullScreenMode) return;
                       _model->SetFullScreen(i);
                       Select.Play();
                   });
        if (Resolution != nullptr) {
            std::vector<std::string> texts;
            for (const data::ResolutionData& mode : model.Modes()) texts.push_back(app::ResolutionText(mode));
            // The picker shows the applied mode (showing it is no choice); moving it only makes a pending
            // one.
            Resolution->Init(
                [this](int i) {
                    // Only marks the mode as chosen; the screen changes when the apply button is
                    // pressed. The button is refreshed at once so that it follows the pending
                    // choice.
                    _model->ChooseResolution(i);
                    RefreshApply();
                    // The range check limits the sound to entries that stand for a real mode,
                    // since the list may be empty.
                    if (!_settingUp && i >= 0 && i < static_cast<int>(_model->Modes().size())) Select.Play();
                },
                std::max(g.ResolutionIndex, 0), std::move(texts));
        }
        if (Apply != nullptr)
            _applyToken = Apply->onClick.Add([this] {
                // The sound depends on whether a mode was applied, but the button is refreshed
                // either way, because the pending choice may be gone.
                if (_model->ApplyResolution()) Select.Play();
                RefreshApply();
            });
        // Gives the button its first state, which would otherwise stay as the layout made it until
        // the picker moved.
        RefreshApply();
    }
    toggle(Chat, app::GameplayOption::Chat, g.Chat);
    _settingUp = false;
}

void GameplaySettingsOptionsView::RefreshApply() {
    if (Apply != nullptr && _model) Apply->SetInteractable(_model->CanApply());
}

void GameplaySettingsOptionsView::OnDestroy() {
    // The token is still 0 if no handler was added, as on mobile platforms. The handler uses the
    // model, so it is removed before the model is freed.
    if (Apply != nullptr && engine::IsAlive(Apply) && _applyToken != 0) Apply->onClick.Remove(_applyToken);
    _model.reset();
    ZarvoBehaviour::OnDestroy();
}

// ---- AudioSettingsView ----

void AudioSettingsView::Start() {
    // -1 stands for no sample played yet; only ids above 0 are stopped later.
    _lastVoiceOver = -1;
    _lastSoundEffect = -1;
    const app::AudioVolumes* volumes = Audio ? Audio->Volumes() : nullptr;
    if (!Audio && Logger) Logger->LogError("_audioService is not valid!");
    // Wires one slider: stored value, change handler and, where lastId is given, a sample on
    // release. lastId points at a member of the view, so the handler can write the new id back
    // after this function has ended. Music passes null for both and plays nothing.
    const auto wire = [this, volumes](DescriptiveSlider* slider, const char* missing, float stored,
                                      void (app::AudioService::*set)(float), int* lastId,
                                      std::shared_ptr<const app::AudioEvent> sample) {
        // A missing slider is logged and skipped, and the remaining ones are still wired.
        if (slider == nullptr) {
            if (Logger) Logger->LogError(missing);
            return;
        }
        // Without an audio service the slider keeps its own value; the 100 passed by the callers
        // below is then not used.
        if (volumes != nullptr) slider->SetValue(stored);
        // Set before listening: building the tab changes nothing.
        _valueTokens.emplace_back(slider, slider->ValueChanged.Add([this, set](float value) {
            // The service is tested at each change, since OnDestroy lets go of it.
            if (Audio) (Audio.get()->*set)(value);
        }));
        if (lastId != nullptr)
            _releaseTokens.emplace_back(
                slider, slider->SliderReleased.Add([this, lastId, sample] { PlaySample(sample, *lastId); }));
    };
    wire(Music, "_musicSlider is not set in the inspector!", volumes ? volumes->MusicVolume : 100.0f,
         &app::AudioService::SetMusicVolume, nullptr, nullptr);
    wire(VoiceOver, "_voiceOverSlider is not set in the inspector!", volumes ? volumes->VOVolume : 100.0f,
         &app::AudioService::SetVOVolume, &_lastVoiceOver, VoiceOverSample);
    wire(SoundEffects, "_soundEffectsSlider is not set in the inspector!",
         volumes ? volumes->SFXVolume : 100.0f, &app::AudioService::SetSoundEffectVolume, &_lastSoundEffect,
         SoundEffectSample);
}

// Stops this slider's previous sample before starting the next, so quick releases do not pile up.
// The id is kept per slider, so a voice sample does not cut off a sound effect.
void AudioSettingsView::PlaySample(const std::shared_ptr<const app::AudioEvent>& sample, int& lastId) {
    if (!Audio || !sample) return;
    if (lastId > 0) Audio->Stop(lastId);
    lastId = Audio->Play(sample.get(), static_cast<engine::Transform*>(nullptr), false);
}

void AudioSettingsView::OnDestroy() {
    // The sliders may already be destroyed, so each is checked before its handler is removed.
    // Samples still sounding are stopped next, which needs the service, and only then is the
    // service released.
    for (auto& [slider, token] : _valueTokens)
        if (engine::IsAlive(slider)) slider->ValueChanged.Remove(token);
    for (auto& [slider, token] : _releaseTokens)
        if (engine::IsAlive(slider)) slider->SliderReleased.Remove(token);
    _valueTokens.clear();
    _releaseTokens.clear();
    if (Audio) {
        if (_lastVoiceOver > 0) Audio->Stop(_lastVoiceOver);
        if (_lastSoundEffect > 0) Audio->Stop(_lastSoundEffect);
    }
    Audio.reset();
    ZarvoBehaviour::OnDestroy();
}

// ---- SettingsControlsView ----

std::string KeyLabel(const input::Key& key) {
    // The wheel is tested first so that a wheel binding without a button still gets a name and is
    // not taken for an unbound key.
    if (key.MouseScrollWheel) return key.MouseScrollUpDirection ? "Wheel Up" : "Wheel Down";
    if (key.NoKeyBound()) return {};
    return std::string(engine::KeyDisplayName(static_cast<engine::KeyCode>(key.Button)));
}

app::BindingGlyph DesktopGlyph(const app::BindingIconAtlas* atlas, const input::Key& key) {
    // An unbound key gives an empty glyph, which clears the row.
    if (key.NoKeyBound() && !key.MouseScrollWheel) return {};
    app::BindingGlyph glyph;
    if (atlas != nullptr)
        glyph = atlas->GetSpriteAndText(
            app::BindingKey{key.Button, key.MouseScrollWheel, key.MouseScrollUpDirection});
    // Before the atlas arrives a mouse glyph has no picture: name the control instead.
    if (!glyph.Icon && glyph.Text.empty()) glyph.Text = KeyLabel(key);
    return glyph;
}

// Builds the key rebinder and the options model, then fills the widgets from the stored settings
// and listens to them. It runs once, and can be called again if the settings were missing the
// first time.
void SettingsControlsView::SetUp() {
    if (_setUp || !UserSettings) return;
    _setUp = true;
    // What the scene binds: a match's input signals, and the UI's choice of input.
    if (!KeyBindingChanged) KeyBindingChanged = SceneService<input::KeyBindingChangedSignal>();
    // A signal the host has already supplied is kept; the scene is searched only to fill a gap,
    // and the member may still be null afterwards.
    if (!MouseSensitivityChanged)
        MouseSensitivityChanged = SceneService<input::MouseSensitivityChangedSignal>();
    // The callback holds the controller weakly, so this tab does not keep a scene's service alive.
    // Once the controller is gone the answer is that no gamepad is active.
    if (!GamepadActive)
        if (const auto controller = SceneService<engine::ui::UIInputController>())
            GamepadActive = [weak = std::weak_ptr<engine::ui::UIInputController>(controller)] {
                const auto held = weak.lock();
                return held && held->ActiveInput() == engine::ui::UIInputController::InputType::Gamepad;
            };
    input::KeyRebinder::Parts rebind;
    rebind.Input = Input;
    rebind.UserSettings = UserSettings;
    rebind.Logger = Logger;
    rebind.PromptActive = [weak =
                               std::weak_ptr<app::KeyBindPromptActiveSignal>(KeyBindPromptActive)](bool on) {
        if (const auto signal = weak.lock()) signal->Fire(on);
    };
    rebind.KeyBindingChanged = KeyBindingChanged;
    rebind.GamepadActive = GamepadActive;
    rebind.Translate = [](std::string_view term) { return Text(term); };
    // The icon setting itself has not changed here. Firing its signal with the stored value lets
    // its listeners know that the gamepad's glyphs may differ now.
    rebind.GamepadBindingsChanged = [this] {
        RefreshBinders();
        if (GamePadIconSettingChanged)
            GamePadIconSettingChanged->Fire(UserSettings->ControllerSetttings.GamepadIconSetting);
    };
    _rebinder = std::make_unique<input::KeyRebinder>(std::move(rebind));

    input::ControlsOptionsModel::Parts parts;
    parts.UserSettings = UserSettings;
    // The model works on the rebinder's own gamepad map, which is why the rebinder is made first.
    parts.Gamepad = _rebinder->GamepadMap();
    parts.AdaptiveController = AdaptiveController;
    parts.AimAssist = AimAssist;
    parts.TouchDedicatedJetpackChanged = TouchDedicatedJetpackChanged;
    parts.MouseSensitivityChanged = MouseSensitivityChanged;
    parts.HapticPulse = [weak = std::weak_ptr<platform::ThirdPartyServices>(ThirdParty)] {
        if (const auto services = weak.lock()) services->Vibrate(engine::HapticStrength::Medium);
    };
    // The legend and rows of this tab are redrawn before the signal tells the listeners elsewhere.
    parts.GamepadIconsChanged = [this] {
        RefreshLegend();
        RefreshBinders();
        if (GamePadIconSettingChanged)
            GamePadIconSettingChanged->Fire(UserSettings->ControllerSetttings.GamepadIconSetting);
    };
    _model = std::make_unique<input::ControlsOptionsModel>(std::move(parts));

    const data::ControlsSettingData& c = UserSettings->ControllerSetttings;
    input::ControlsOptionsModel& model = *_model;
    const SelectSound& select = Select;
    // The option's change, then the select sound.
    const auto sounding = [&select](std::function<void(int)> change) {
        return [&select, change = std::move(change)](int i) {
            change(i);
            select.Play();
        };
    };
    InitPicker(VirtualJoystick, c.AdaptiveJoystick ? 1 : 0, Texts({"settings.fixed", "settings.adaptive"}),
               sounding([&model](int i) { model.SetAdaptiveJoystick(i); }));
    InitPicker(Haptics, c.Haptics ? 1 : 0, OnOff(), sounding([&model](int i) { model.SetHaptics(i); }));
    // Either aim-assist picker moves the other without a second report.
    const auto aim = [&model, &sounding](IteratingListView* other) {
        return sounding([&model, other](int i) {
            if (other != nullptr && other->Iterator() != i) other->SetIterator(i, true);
            model.SetAimAssist(i);
        });
    };
    InitPicker(AimAssistTouch, c.AimAssist ? 1 : 0, OnOff(), aim(AimAssistGamepad));
    InitPicker(AimAssistGamepad, c.AimAssist ? 1 : 0, OnOff(), aim(AimAssistTouch));
    InitPicker(TouchJetpack, c.TouchDedicatedJetpack ? 1 : 0, OnOff(),
               [&model](int i) { model.SetTouchDedicatedJetpack(i); });
    // The order must follow the icon setting's numbers: 0 detects the pad, 1 is Xbox and 2 is
    // PlayStation. Other stored numbers are clamped into that range.
    InitPicker(GamepadIcons, std::clamp(static_cast<int>(c.GamepadIconSetting), 0, 2),
               Texts({"controllericon.autodetect", "controllericon.xbox", "controllericon.playstation"}),
               sounding([&model](int i) { model.SetGamepadIcons(i); }));
    // This picker and the stick swap below take their start index from the model and not from a
    // stored flag.
    InitPicker(JetpackWithUp, model.JetpackWithUpIndex(), OnOff(),
               sounding([&model](int i) { model.SetJetpackWithUp(i); }));
    InitPicker(StickSwap, model.StickSwapIndex(), OnOff(),
               sounding([&model](int i) { model.SetStickSwap(i); }));

    // The action's name is copied into the handler. The prompt opens only if the rebinder agrees
    // to start, so a refused press shows and plays nothing. The token is stored in the row for
    // OnDestroy.
    for (auto& [action, row] : DesktopBinders)
        if (row.Button != nullptr)
            row.Token = row.Button->onClick.Add([this, name = action] {
                if (!_rebinder->BindDesktopKey(name)) return;
                ShowPrompt();
                Select.Play();
            });
    // Works like the desktop rows, but the names here are actions of the gamepad map.
    for (auto& [action, row] : GamepadBinders)
        if (row.Button != nullptr)
            row.Token = row.Button->onClick.Add([this, name = action] {
                if (!_rebinder->BindGamepadKey(name)) return;
                ShowPrompt();
                Select.Play();
            });
    RefreshBinders();

    if (MouseSensitivitySlider != nullptr) {
        // The range goes first so that the stored value is not held to the slider's earlier
        // limits. Listening starts last, so showing the value does not write it back.
        MouseSensitivitySlider->SetMinMax(1, 100.0f);
        MouseSensitivitySlider->SetValue(c.MouseSensitivity);
        _sliderToken = MouseSensitivitySlider->ValueChanged.Add(
            [this](float value) { _model->SetMouseSensitivity(value); });
    }
    // The touch layout editor is a screen of the menus.
    const bool inMenus = !InMatch && InMenusScene();
    // In a match the button is hidden and gets no handler, so its token stays 0 and OnDestroy
    // leaves it alone.
    if (CustomizeLayout != nullptr) {
        CustomizeLayout->GetGameObject().SetActive(inMenus);
        if (inMenus)
            _customizeToken = CustomizeLayout->onClick.Add([this] {
                if (RequestActiveMenuSignal)
                    RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push,
                                                  vireo::ScreenId::CustomizeHUD, nullptr);
            });
    }
    SetActive(CustomizeUnavailable, !inMenus);
    SetActive(Prompt, false);
    // If the connection matches what _gamepadShown already says, this sets the rows but skips the
    // legend, so the legend is refreshed separately on the next step.
    FollowGamepad(GamepadConnected());
    RefreshLegend();
    // Sends the stored joystick choice once, so listeners start in step with it before the player
    // touches the picker.
    if (AdaptiveController) AdaptiveController->Fire(c.AdaptiveJoystick);
}

bool SettingsControlsView::GamepadConnected() const {
    return Input != nullptr && Input->GamepadCount() > 0;
}

// Row visibility is set on each call, so the first call puts the layout in order even with nothing
// new. The legend and glyphs are redrawn only on a real change.
void SettingsControlsView::FollowGamepad(bool connected) {
    const bool changed = _gamepadShown != connected;
    _gamepadShown = connected;
    for (engine::GameObject* row : ControllerRows) SetActive(row, connected);
    SetActive(TouchAimAssistRow, !connected);
    if (!changed) return;
    RefreshLegend();
    RefreshBinders();
}

// Reads the settings without a check, so callers must make sure they exist first. The choice rests
// on the icon setting together with whether a PlayStation pad is connected.
bool SettingsControlsView::PlayStationChosen() const {
    return IconSetFor(UserSettings->ControllerSetttings.GamepadIconSetting, PlayStationPadConnected(Input)) ==
           app::IconSet::PlayStation;
}

void SettingsControlsView::RefreshLegend() {
    if (!UserSettings) return;
    const bool playStation = PlayStationChosen();
    // Each legend belongs to the controller layout, shown only with a gamepad.
    const bool connected = GamepadConnected();
    // With a gamepad exactly one legend shows; without one both are hidden.
    SetActive(PlayStationLegend, connected && playStation);
    SetActive(XboxLegend, connected && !playStation);
}

// Redraws the glyph of each desktop and gamepad row from the current bindings. It does nothing
// before the rebinder exists, so early calls do no harm.
void SettingsControlsView::RefreshBinders() {
    if (!_rebinder) return;
    const input::DesktopButtons buttons = _rebinder->Buttons();
    for (auto& [action, row] : DesktopBinders) {
        // An action the desktop buttons do not know gives null and is drawn with an empty glyph,
        // so no old picture stays behind.
        const input::Key* key = buttons.GetKey(action);
        ShowBindingGlyph(row.Icon, row.Label,
                         key != nullptr ? DesktopGlyph(Atlas.get(), *key) : app::BindingGlyph{});
    }
    engine::InputActionMap* map = _rebinder->GamepadMap();
    const app::IconSet set =
        UserSettings && PlayStationChosen() ? app::IconSet::PlayStation : app::IconSet::Xbox;
    for (auto& [action, row] : GamepadBinders) {
        const engine::InputAction* found = map != nullptr ? map->FindAction(action) : nullptr;
        app::BindingGlyph glyph;
        // Only the first binding is shown, by its effective path. An action that is missing or has
        // no bindings gets an empty glyph.
        if (found != nullptr && !found->Bindings().empty()) {
            const std::string path = found->Bindings().front().EffectivePath();
            if (Atlas) glyph = Atlas->GetSpriteAndText(set, path);
            // With no atlas, or a path it has neither picture nor text for, the path is spelled
            // out in readable words.
            if (!glyph.Icon && glyph.Text.empty()) glyph.Text = engine::InputPathToHumanReadable(path);
        }
        ShowBindingGlyph(row.Icon, row.Label, glyph);
    }
}

void SettingsControlsView::ShowPrompt() {
    // LateUpdate uses this flag to notice the frame in which the rebinder goes idle again, so it
    // must be set whenever the prompt is shown.
    _promptOpen = true;
    SetActive(Prompt, true);
    if (PromptCommand != nullptr) PromptCommand->SetText(_rebinder->CommandText());
    if (PromptStatus != nullptr) {
        PromptStatus->SetText(_rebinder->StatusText());
        PromptStatus->color = NormalColor;
    }
}

void SettingsControlsView::Update() {
    // Polls for a gamepad being plugged in or pulled out. It waits for SetUp, which makes the
    // first comparison itself.
    if (_setUp && GamepadConnected() != _gamepadShown) FollowGamepad(GamepadConnected());
}

void SettingsControlsView::LateUpdate() {
    if (!_rebinder) return;
    // Ticked before its state is read, so a rebinding that ends in this tick closes the prompt in
    // the same frame.
    _rebinder->LateTick();
    if (_rebinder->CurrentState() != input::KeyRebinder::State::Idle) {
        if (PromptStatus != nullptr) {
            PromptStatus->SetText(_rebinder->StatusText());
            PromptStatus->color = _rebinder->StatusIsInvalid() ? InvalidColor : NormalColor;
        }
        return;
    }
    // The prompt closed this frame (a gamepad rebinding ends inside the input's own frame).
    if (!std::exchange(_promptOpen, false)) return;
    SetActive(Prompt, false);
    RefreshBinders();
    // A desktop key was taken: the toast says what it was bound to and what it displaced.
    const std::optional<input::KeyBindMessage>& message = _rebinder->LastMessage();
    // The count tells a new key from an old message. After two keys were taken and shown, a
    // cancelled prompt leaves both numbers at 2 and no toast appears; a third key makes the count
    // 3 and its message is shown.
    if (message && _rebinder->KeysTaken() != _toastsShown) {
        _toastsShown = _rebinder->KeysTaken();
        if (Toast) {
            // A message with no translation is shown as its raw term, so the player still gets
            // some notice.
            const std::optional<std::string> text = Loc::Translate(message->Term, message->Parameters);
            Toast->Display(text ? *text : message->Term, ToastDuration);
        }
    }
}

void SettingsControlsView::OnDisable() {
    // A prompt left open goes with the panel.
    if (_rebinder) _rebinder->Cancel();
    SetActive(Prompt, false);
}

void SettingsControlsView::OnDestroy() {
    // The rows' handlers use the rebinder and the slider's handler uses the model, so they come
    // off first. Buttons may already be destroyed, hence the check on each.
    for (auto& [action, row] : DesktopBinders)
        if (row.Button != nullptr && engine::IsAlive(row.Button)) row.Button->onClick.Remove(row.Token);
    for (auto& [action, row] : GamepadBinders)
        if (row.Button != nullptr && engine::IsAlive(row.Button)) row.Button->onClick.Remove(row.Token);
    if (MouseSensitivitySlider != nullptr && engine::IsAlive(MouseSensitivitySlider))
        MouseSensitivitySlider->ValueChanged.Remove(_sliderToken);
    if (CustomizeLayout != nullptr && engine::IsAlive(CustomizeLayout) && _customizeToken != 0)
        CustomizeLayout->onClick.Remove(_customizeToken);
    // The model goes before the rebinder because it was given the rebinder's gamepad map.
    _model.reset();
    _rebinder.reset();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
