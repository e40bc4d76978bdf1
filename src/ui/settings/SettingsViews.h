#pragma once
// The settings screen and its panel. The screen (MenuSetingsView, screen Settings) builds the panel
// layout once under itself and opens the tab its context names (a SettingTabType; the gameplay tab without
// one). The panel (SettingsScrollView) switches tabs by the tab bar and the gamepad's shoulders and writes
// the user settings file each time it is hidden, in the menus and in a match. The tabs:
//  - GameplaySettingsOptionsView: one previous/next picker per gameplay and display option over the
//    GameplayOptionsModel; every picker reports its starting entry at set-up, so building the panel
//    re-applies the frame rate, vertical sync and render scale. The resolution picker makes a pending mode
//    that Apply applies (and saves). Every change that takes plays the select sound, so building the panel
//    plays it once per picker (not for a full-screen mode already set nor the resolution shown).
//  - AudioSettingsView: the three volume sliders through the audio service to the mixer.
//  - SettingsControlsView: the controls pickers over the ControlsOptionsModel, the binder rows with the
//    rebind prompt and its result toast over the KeyRebinder, the mouse sensitivity slider and the button
//    to the touch layout editor (menus only). Every picker change but the touch jetpack's, and every
//    prompt opened, plays the select sound; the slider plays none.
// Every choice is in the record at once; the file is written when the panel hides, on Apply and at quit.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "app/settings/GameplayOptions.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "input/ControlsOptions.h"
#include "input/KeyRebinding.h"
#include "ui/menus/MenuView.h"
#include "ui/widgets/BindingIcons.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
class UIInputController;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
class FrameRateChangedSignal;
class IZarvoLog;
}  // namespace zarvo
namespace vireo {
class IBlockingMessage;
}
namespace skyrend::platform {
class ThirdPartyServices;
}
namespace skyrend::data {
class SaveUserSettingsSignal;
class SettingsFileState;
class UserSettingsData;
}  // namespace skyrend::data
namespace skyrend::app {
class AudioEvent;
class AudioService;
class ISettingsApplier;
class ISoundPlayer;
}  // namespace skyrend::app

namespace skyrend::ui {

class DescriptiveSlider;
class IteratingListView;
class UiLayouts;
class ZarvoToggleGroup;

// A settings tab's select sound, unplaced; nothing without the player or the sound.
struct SelectSound {
    std::shared_ptr<app::ISoundPlayer> Player;
    std::shared_ptr<const app::AudioEvent> Sound;

    void Play() const;
};

// The value is the tab's index in the panel's tab bar.
enum class SettingTabType : int { Gameplay = 0, Controls = 1, Audio = 2, Stream = 3, Account = 4 };

// The settings panel's tab bar. Shown: the first tab; hidden (after it has been shown): the save signal.
class SettingsScrollView final : public zarvo::ZarvoBehaviour {
public:
    // Designer data: the tab bar (each toggle shows its tab's panel) and the tab buttons hidden in a match.
    ZarvoToggleGroup* Tabs = nullptr;
    std::vector<engine::GameObject*> HiddenInMatch;
    std::shared_ptr<data::SaveUserSettingsSignal> SaveUserSettingsSignal;
    // Set by a match's host; otherwise a match is any scene but "Menus".
    bool InMatch = false;

    // Selects the tab of `type`; a type without a tab changes nothing.
    void ForceTabMenuToDisplay(SettingTabType type);
    int SelectedTab() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnTabPressed(int index);

    bool _started = false;
    engine::EventToken _pressed = 0;
};

// The settings screen: the panel made from its layout, filling the screen.
class MenuSetingsView final : public MenuView {
public:
    // Designer data: the panel's layout.
    std::string PanelLayout = "SettingsPanel";
    std::shared_ptr<UiLayouts> Layouts;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // Told once a run, when the settings file could not be read, that changes are not kept.
    std::shared_ptr<data::SettingsFileState> SettingsFile;
    std::shared_ptr<vireo::IBlockingMessage> Toast;
    static constexpr float NotKeptSeconds = 4.0f;

    SettingsScrollView* Panel() const { return _panel; }

protected:
    void Awake() override;
    // The context, when given, is a `const SettingTabType*`.
    void OnMenuTransitionIn(const void* menuContext) override;

private:
    SettingsScrollView* _panel = nullptr;
};

// "Menus" is the active scene (the options then announce nothing to a match).
bool InMenusScene();

class GameplaySettingsOptionsView final : public zarvo::ZarvoBehaviour {
public:
    // Designer data: the pickers (any may be missing) and the Apply button of the resolution picker.
    IteratingListView* PlayerNames = nullptr;
    IteratingListView* DamageNumbers = nullptr;
    IteratingListView* ShowHUD = nullptr;
    IteratingListView* ShowCrosshair = nullptr;
    IteratingListView* ShowHealthBars = nullptr;
    IteratingListView* ShowGore = nullptr;
    IteratingListView* ShowDecals = nullptr;
    IteratingListView* Chat = nullptr;
    IteratingListView* CrosshairColor = nullptr;
    IteratingListView* FullScreen = nullptr;
    IteratingListView* FrameRate = nullptr;
    IteratingListView* ResolutionScale = nullptr;
    IteratingListView* VSync = nullptr;
    IteratingListView* NetworkMonitor = nullptr;
    IteratingListView* Resolution = nullptr;
    engine::ui::Button* Apply = nullptr;
    // Rows shown on the desktop only (full screen, resolution).
    std::vector<engine::GameObject*> DesktopOnly;

    // Injected; any may be missing.
    std::shared_ptr<data::UserSettingsData> UserSettings;
    std::shared_ptr<app::ISettingsApplier> Applier;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<zarvo::CustomColors> Palette;
    SelectSound Select;
    // How a choice reaches whoever listens (the frame rate in the menus; the host adds a match's signals).
    std::function<void(app::GameplayOption, int)> Announce;
    // Set by a match's host; otherwise a match is any scene but "Menus".
    bool InMatch = false;

    // Builds the options from the record (the pickers report their starting entries); runs once, on the
    // first frame the panel shows, or when the host calls it.
    void SetUp();
    const app::GameplayOptionsModel* Model() const { return _model.get(); }

protected:
    void Start() override { SetUp(); }
    void OnDestroy() override;

private:
    void RefreshApply();

    std::unique_ptr<app::GameplayOptionsModel> _model;
    engine::EventToken _applyToken = 0;
    bool _setUp = false;
    // While the pickers report their starting entries.
    bool _settingUp = false;
};

class AudioSettingsView final : public zarvo::ZarvoBehaviour {
public:
    // Designer data.
    DescriptiveSlider* Music = nullptr;
    DescriptiveSlider* VoiceOver = nullptr;
    DescriptiveSlider* SoundEffects = nullptr;
    std::shared_ptr<const app::AudioEvent> VoiceOverSample;
    std::shared_ptr<const app::AudioEvent> SoundEffectSample;

    // Injected.
    std::shared_ptr<app::AudioService> Audio;
    std::shared_ptr<zarvo::IZarvoLog> Logger;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void PlaySample(const std::shared_ptr<const app::AudioEvent>& sample, int& lastId);

    int _lastVoiceOver = -1;
    int _lastSoundEffect = -1;
    std::vector<std::pair<DescriptiveSlider*, engine::EventToken>> _valueTokens;
    std::vector<std::pair<DescriptiveSlider*, engine::EventToken>> _releaseTokens;
};

// A binder row: its button opens the prompt, its label and icon show the binding's glyph.
struct KeyBinderRow {
    engine::ui::Button* Button = nullptr;
    engine::ui::Text* Label = nullptr;
    engine::ui::Image* Icon = nullptr;
    engine::EventToken Token = 0;
};

// The text of a desktop binding without the glyph atlas: the key's name as players read it, the wheel's
// direction, or nothing when unbound.
std::string KeyLabel(const input::Key& key);
// The glyph of a desktop binding: the atlas's icon and text; without an atlas, KeyLabel's text.
app::BindingGlyph DesktopGlyph(const app::BindingIconAtlas* atlas, const input::Key& key);

class SettingsControlsView final : public zarvo::ZarvoBehaviour {
public:
    // Designer data: the pickers, the binder rows by action ("FIRE", "FirePrimary"...), the slider, the
    // customize button and the text in its place, the rows that follow the gamepad, the legends, the
    // prompt (its root, command and status) and the toast's time.
    IteratingListView* VirtualJoystick = nullptr;
    IteratingListView* Haptics = nullptr;
    IteratingListView* AimAssistTouch = nullptr;
    IteratingListView* AimAssistGamepad = nullptr;
    IteratingListView* TouchJetpack = nullptr;
    IteratingListView* GamepadIcons = nullptr;
    IteratingListView* JetpackWithUp = nullptr;
    IteratingListView* StickSwap = nullptr;
    std::map<std::string, KeyBinderRow, std::less<>> DesktopBinders;
    std::map<std::string, KeyBinderRow, std::less<>> GamepadBinders;
    DescriptiveSlider* MouseSensitivitySlider = nullptr;
    engine::ui::Button* CustomizeLayout = nullptr;
    engine::GameObject* CustomizeUnavailable = nullptr;
    engine::GameObject* TouchAimAssistRow = nullptr;
    std::vector<engine::GameObject*> ControllerRows;
    engine::GameObject* PlayStationLegend = nullptr;
    engine::GameObject* XboxLegend = nullptr;
    engine::GameObject* Prompt = nullptr;
    engine::ui::Text* PromptCommand = nullptr;
    engine::ui::Text* PromptStatus = nullptr;
    engine::Color NormalColor{1, 1, 1, 1};
    engine::Color InvalidColor{0.95f, 0.35f, 0.3f, 1};

    // Injected; any may be missing.
    std::shared_ptr<data::UserSettingsData> UserSettings;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<app::KeyBindPromptActiveSignal> KeyBindPromptActive;
    std::shared_ptr<vireo::IBlockingMessage> Toast;
    std::shared_ptr<GamePadIconSettingChangedSignal> GamePadIconSettingChanged;
    std::shared_ptr<input::AdaptiveControllerSignal> AdaptiveController;
    std::shared_ptr<input::AimAssistSignal> AimAssist;
    std::shared_ptr<input::TouchDedicatedJetpackChangedSignal> TouchDedicatedJetpackChanged;
    std::shared_ptr<app::BindingIconAtlas> Atlas;
    // Its pulse answers the haptics switched on.
    std::shared_ptr<platform::ThirdPartyServices> ThirdParty;
    // Bound in a match's scene only.
    std::shared_ptr<input::MouseSensitivityChangedSignal> MouseSensitivityChanged;
    std::shared_ptr<input::KeyBindingChangedSignal> KeyBindingChanged;
    SelectSound Select;
    // The UI's input answers the gamepad (a desktop prompt then cancels).
    std::function<bool()> GamepadActive;
    engine::InputSystem* Input = nullptr;
    // Set by a match's host; otherwise a match is any scene but "Menus".
    bool InMatch = false;

    void SetUp();
    input::KeyRebinder* Rebinder() const { return _rebinder.get(); }
    const input::ControlsOptionsModel* Model() const { return _model.get(); }
    // The binder rows' texts from the record.
    void RefreshBinders();

protected:
    void Start() override { SetUp(); }
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool GamepadConnected() const;
    void FollowGamepad(bool connected);
    void RefreshLegend();
    bool PlayStationChosen() const;
    void ShowPrompt();

    std::unique_ptr<input::KeyRebinder> _rebinder;
    std::unique_ptr<input::ControlsOptionsModel> _model;
    std::optional<bool> _gamepadShown;
    int _toastsShown = 0;
    bool _promptOpen = false;
    engine::EventToken _sliderToken = 0;
    engine::EventToken _customizeToken = 0;
    bool _setUp = false;
};

}  // namespace skyrend::ui
