// The settings screens as the game composes them (the "Menus" scene, the project's installers, the shipped
// layouts, the user settings file in a temporary data folder): the settings screen opens by its id on the
// gameplay tab or the context's, switches tabs, writes the file only when hidden and on Apply, its pickers
// apply the stored choices when the panel is built, the audio sliders reach the mixer, a rebind runs
// through the prompt and its toast, and the touch layout editor moves, mirrors and saves its pieces with
// the mouse as the finger.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/audio/ISoundPlayer.h"
#include "app/audio/PublishedAudio.h"
#include "app/content/BindingIconAtlas.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/SettingsFileState.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "hud/feed/DamageNumbers.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/state/HudSignals.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "netcode/service/IBlockingMessage.h"
#include "presentation/world/SettingsSignals.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedProject.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/settings/CustomizeHUDMenu.h"
#include "ui/settings/InMatchSettings.h"
#include "ui/settings/SettingsViews.h"
#include "ui/widgets/BindingIcons.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {
namespace {

using S = ScreenId;
namespace fs = std::filesystem;

// A settings file that could not be read saves nothing this run: the screen tells the player once.
TEST(SettingsScreenNoticeTest, AnUnreadSettingsFileIsToldOnceWhenTheScreenOpens) {
    // Stands in for the saved-file state: the test sets Skipped and SavesSkipped reports it, so
    // one loop can run both the readable and the unreadable case.
    struct FileState final : data::SettingsFileState {
        bool Skipped = false;
        bool SavesSkipped() const override { return Skipped; }
    };
    // Keeps the texts in the order shown and drops the duration, so the test can compare the count
    // and the wording in one go.
    struct Toasts final : vireo::IBlockingMessage {
        std::vector<std::string> Shown;
        void Display(const std::string& text, float) override { Shown.push_back(text); }
    };
    // No texts: the notice shows its term's key.
    const localization::LocalizationPackage noTexts;
    // Declared after the package it refers to, so it is destroyed first and never outlives it.
    const Loc::PackageScope scope{noTexts};
    engine::Engine engine;
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped);
        auto file = std::make_shared<FileState>();
        file->Skipped = skipped;
        auto toasts = std::make_shared<Toasts>();
        engine::GameObject& object = engine::GameObject::Create("Settings");
        engine::ui::EnsureRectTransform(object);
        auto& screen = object.AddComponent<MenuSetingsView>();
        // No container runs in this test, so the two collaborators are set by hand, and they must
        // be in place before the first TransitionIn.
        screen.SettingsFile = file;
        screen.Toast = toasts;
        // The second opening is what proves "once": with skipped true, a notice on every opening
        // would leave two entries in Shown instead of one.
        for (int open = 0; open < 2; ++open) {
            screen.TransitionIn(app::MenuChangeData{});
            screen.TransitionOut(app::MenuChangeData{});
        }
        EXPECT_EQ(toasts->Shown,
                  skipped ? std::vector<std::string>{"settings.notkept"} : std::vector<std::string>{});
    }
}

// Composes the whole project on a headless engine. The tests act through signals, direct widget
// calls and queued input, step the engine with Frame, and then compare the settings record, the
// panel's nodes and the file on disk. The order of the members below matters: several initialisers
// use the members above them.
class SettingsScreens : public ::testing::Test {
protected:
    // The display modes are set before the scene loads, because the resolution and frame-rate
    // expectations in the tests rest on them. A failed ASSERT here keeps the test body from
    // running, so the tests use _controller and _settings without checking them again.
    void SetUp() override {
        // Two 60 Hz modes: the frame-rate choices are "30", "60" and uncapped.
        _backend->SetModes({{1920, 1080, 60}, {1280, 720, 60}});
        engine::SceneManager::LoadScene(app::scenes::Menus);
        Frame();
        Frame();
        _controller = Controller();
        ASSERT_TRUE(_controller);
        _settings = _project.Get<data::UserSettingsData>();
        ASSERT_TRUE(_settings);
    }

    // Advances the engine by one fixed step of 1/60 s. Tests queue input first and then call this,
    // so time is counted in steps and not by the clock: 12 calls make 0.2 s.
    void Frame() { _engine->Step(1.0f / 60.0f); }

    // Walks every scene context, passes over those that have no container yet, and returns the
    // first controller found. Null means that no scene has one, which SetUp turns into a fatal
    // failure.
    static std::shared_ptr<MenuController> Controller() {
        for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
            if (context->GetContainer() != nullptr)
                if (auto controller = context->GetContainer()->Get<MenuController>()) return controller;
        return nullptr;
    }

    // The context travels as an untyped pointer, so callers pass the address of a named variable
    // of the type the screen expects. It has to stay alive through the call, which also runs the
    // frame after the request.
    void Push(S screen, const void* context = nullptr) {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, screen, context);
        Frame();
    }
    void Back() {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Pop, S::Back, nullptr);
        Frame();
    }

    // Gives null when the registered menu is of another type. Node and At use the result and its
    // panel unchecked, so a test must push the settings screen before it looks up a node.
    MenuSetingsView* Screen() const {
        return dynamic_cast<MenuSetingsView*>(_controller->GetMenuById(S::Settings));
    }
    engine::GameObject* Node(const char* path) const {
        return FindUiNode(Screen()->Panel()->GetGameObject(), path);
    }
    // Null stands both for a missing node and for a node without the component, so one ASSERT on
    // the result covers the two cases.
    template <class C>
    C* At(const char* path) const {
        engine::GameObject* node = Node(path);
        return node != nullptr ? node->GetComponent<C>() : nullptr;
    }

    // The settings file as written, or none.
    std::optional<nlohmann::json> File() const {
        // Searches the whole temporary folder, so the tests do not depend on the subfolder or on
        // what follows the prefix in the file name. The first match is returned, and directory
        // order is unspecified, so this counts on a single settings file being there.
        for (const auto& entry : fs::recursive_directory_iterator(_data.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("UserSettings_", 0) == 0 && entry.path().extension() == ".dat") {
                std::ifstream in(entry.path());
                // With exceptions turned off, malformed text gives a discarded value instead of a
                // throw. FileSays then finds no part in it and returns false, so a half-written
                // file shows up as a failed expectation.
                return nlohmann::json::parse(in, nullptr, false);
            }
        }
        return std::nullopt;
    }
    // False when the file, the part or the field is missing. An absent field reads as null, and
    // null is not equal to false, so expecting ShowGore to be false cannot pass just because the
    // field was never written. The contains check must come first: indexing a constant JSON object
    // with an absent key is not allowed.
    bool FileSays(const char* part, const char* field, const nlohmann::json& value) const {
        const auto file = File();
        return file && file->contains(part) && (*file)[part].value(field, nlohmann::json()) == value;
    }

    // Returns a value so that the _heard member can run it as an initialiser, at a fixed point
    // between the making of the engine and the composing of the project.
    static bool Hear(engine::AudioSystem& audio) {
        app::SetEngineAudio(&audio);
        return true;
    }

    // Members are built from the top down and destroyed from the bottom up. The folder comes first
    // because the environment variable takes its path, and it goes last, after everything that may
    // still write into it.
    engine::test::TempDir _data;
    engine::test::ScopedEnv _dataEnv{"SKYREND_DATA_DIR", _data.Path().string()};
    // Handed to the engine by reference, so it is declared above the engine and outlives it.
    engine::InputSystem _input;
    // A silent audio system on the shipped mixer, outliving the engine as in the game.
    std::unique_ptr<engine::AudioSystem> _audio = app::MakeGameAudio(true);
    // Must stay above _engine: MakeUiEngine fills it in through the pointer it is given. Declared
    // below, its own null initialiser would run afterwards and wipe the backend that SetUp needs.
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine = engine::test::MakeUiEngine(_input, {}, &_backend);
    // The value itself is not read. The member exists for its initialiser, which publishes the
    // audio system before _composed is constructed.
    bool _heard = Hear(*_audio);
    skyrend::test::ComposedProject _composed;
    zarvo::IContainer& _project = zarvo::ProjectContext::ProjectContainer();
    // These two shared pointers are declared last, so they are released before the composed
    // project and the engine are torn down.
    std::shared_ptr<MenuController> _controller;
    std::shared_ptr<data::UserSettingsData> _settings;
};

TEST_F(SettingsScreens, OpenOnTheGameplayTabOrTheContextsTabAndSwitchTabsByTheBar) {
    Push(S::Settings);
    ASSERT_EQ(_controller->CurrentScreen(), S::Settings);
    MenuSetingsView* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Panel(), nullptr) << "the panel is made from its layout";
    SettingsScrollView& panel = *screen->Panel();
    // Asks for activity in the hierarchy, so a tab under a hidden parent also counts as hidden.
    // The path must exist, as the node is used unchecked.
    const auto shown = [this](const char* tab) { return Node(tab)->ActiveInHierarchy(); };
    EXPECT_EQ(panel.SelectedTab(), 0);
    EXPECT_TRUE(shown("Tabs/Gameplay"));
    EXPECT_FALSE(shown("Tabs/Controls"));
    EXPECT_FALSE(shown("Tabs/Audio"));

    // Pressing a tab shows its panel and hides the others.
    auto* controlsTab = At<ZarvoToggle>("TabBar/ControlsTab");
    ASSERT_NE(controlsTab, nullptr);
    // Raises the button's event directly, without a pointer; the pointer's own way in is tried
    // further down with OnPointerDown.
    controlsTab->Button()->ButtonPressed.Invoke(*controlsTab->Button());
    EXPECT_EQ(panel.SelectedTab(), 1);
    EXPECT_TRUE(shown("Tabs/Controls"));
    EXPECT_FALSE(shown("Tabs/Gameplay"));
    // The gamepad's shoulders step the tabs, wrapping round.
    _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    Frame();
    // Starts from Controls, tab 1. Three right presses give 2, 3 and 4, the fourth wraps to 0,
    // then left wraps back to 4 and goes down through 3 to 2, which is the Audio tab expected
    // after the loop.
    for (const auto& [shoulder, tab] : {std::pair{engine::GamepadButton::RightShoulder, 2},
                                        std::pair{engine::GamepadButton::RightShoulder, 3},
                                        std::pair{engine::GamepadButton::RightShoulder, 4},
                                        std::pair{engine::GamepadButton::RightShoulder, 0},
                                        std::pair{engine::GamepadButton::LeftShoulder, 4},
                                        std::pair{engine::GamepadButton::LeftShoulder, 3},
                                        std::pair{engine::GamepadButton::LeftShoulder, 2}}) {
        // Press and release get a frame of their own, so the next round's press of the same
        // shoulder arrives as a new press.
        _input.QueueGamepadButton(1, shoulder, true);
        Frame();
        _input.QueueGamepadButton(1, shoulder, false);
        Frame();
        EXPECT_EQ(panel.SelectedTab(), tab);
    }
    EXPECT_TRUE(shown("Tabs/Audio"));
    // A tab pressed with the pointer shows its panel every time, not only on its first press.
    for (const char* tab : {"Controls", "Gameplay", "Audio", "Controls", "Audio", "Gameplay"}) {
        auto* toggle = At<ZarvoToggle>((std::string("TabBar/") + tab + "Tab").c_str());
        ASSERT_NE(toggle, nullptr) << tab;
        engine::ui::PointerEventData down;
        down.button = engine::ui::InputButton::Left;
        toggle->Button()->OnPointerDown(down);
        EXPECT_TRUE(shown((std::string("Tabs/") + tab).c_str())) << tab;
    }
    Back();
    EXPECT_EQ(_controller->CurrentScreen(), S::Home);

    // A context names the tab; a tab the panel does not carry leaves the first one.
    const SettingTabType missing = static_cast<SettingTabType>(7);
    const struct {
        SettingTabType tab;
        int shown;
    } cases[] = {{SettingTabType::Audio, 2},
                 {SettingTabType::Controls, 1},
                 {SettingTabType::Account, 4},
                 {SettingTabType::Stream, 3},
                 {missing, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        // The address points into the cases array, which outlives both the push and the pop. The
        // panel reference was taken on the first opening, so this loop also relies on the panel
        // surviving Back.
        Push(S::Settings, &c.tab);
        // The unknown tab is last on purpose of the check: the case before it left tab 3 selected,
        // so a result of 0 shows that the selection was reset and not merely kept.
        EXPECT_EQ(panel.SelectedTab(), c.shown);
        Back();
    }
}

TEST_F(SettingsScreens, ChoicesTakeEffectAtOnceAndTheFileIsWrittenOnHideAndApplyOnly) {
    Push(S::Settings);
    // The starting point for what follows. Without a file that already says true, the later check
    // that nothing was written while the panel shows would prove nothing.
    ASSERT_TRUE(FileSays("GameplaySettingsData", "ShowGore", true));
    auto* gore = At<IteratingListView>("Tabs/Gameplay/ShowGore/Picker");
    ASSERT_NE(gore, nullptr);
    // No frame is run before the next expectation, so the picker has to change the record within
    // this very call.
    gore->MovePrevious();
    EXPECT_FALSE(_settings->GameplaySettings.ShowGore) << "in the record at once";
    Frame();
    EXPECT_TRUE(FileSays("GameplaySettingsData", "ShowGore", true)) << "not written while shown";
    Back();
    EXPECT_TRUE(FileSays("GameplaySettingsData", "ShowGore", false)) << "written when the panel hides";

    // Apply writes the chosen display mode at once.
    Push(S::Settings);
    auto* resolution = At<IteratingListView>("Tabs/Gameplay/Resolution/Picker");
    auto* apply = At<engine::ui::Button>("Tabs/Gameplay/Apply");
    ASSERT_TRUE(resolution && apply);
    // SetUp lists 1920x1080 first, yet the record holds it at index 1, so indices refer to the
    // record's own list and not to the backend's order.
    const int applied = _settings->GameplaySettings.ResolutionIndex;
    EXPECT_EQ(applied, 1) << "a new record takes the largest mode, listed last";
    ASSERT_TRUE(_settings->GameplaySettings.Resolutions);
    EXPECT_EQ((*_settings->GameplaySettings.Resolutions)[1].Width, 1920);
    EXPECT_FALSE(apply->interactable()) << "nothing to apply yet";
    // The button follows the difference between the picked and the applied index, not whether the
    // picker was touched: with 1 applied, picking 0 enables it and going back to 1 disables it
    // again.
    resolution->SetIterator(applied == 0 ? 1 : 0, false);
    EXPECT_TRUE(apply->interactable());
    resolution->SetIterator(applied, false);
    EXPECT_FALSE(apply->interactable()) << "the applied mode again";
    const int chosen = applied == 0 ? 1 : 0;
    resolution->SetIterator(chosen, false);
    // The file is checked below with the screen still open and no frame run, so the write can come
    // from this click alone and not from the panel hiding.
    apply->onClick.Invoke();
    EXPECT_EQ(_settings->GameplaySettings.ResolutionIndex, chosen);
    EXPECT_TRUE(FileSays("GameplaySettingsData", "ResolutionIndex", chosen)) << "Apply writes the file";
    EXPECT_FALSE(apply->interactable());
    EXPECT_EQ(engine::Screen::Width(), chosen == 0 ? 1280 : 1920) << "the window follows";
}

TEST_F(SettingsScreens, BuildingThePanelAppliesTheStoredChoicesThroughThePickers) {
    // A stored 120 on a 60 Hz display starts on "60"; vertical sync off reaches the engine.
    _settings->GameplaySettings.FPS = 120;
    _settings->GameplaySettings.VSync = false;
    // The engine is first set to values that differ from the expected ones, 30 against 60 and on
    // against off, so the later readings show that building the panel changed them.
    engine::Screen::SetTargetFrameRate(30);
    engine::Screen::SetVSync(true);
    Push(S::Settings);
    EXPECT_EQ(_settings->GameplaySettings.FPS, 60);
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 60);
    EXPECT_FALSE(engine::Screen::VSync());
    auto* frameRate = At<IteratingListView>("Tabs/Gameplay/FrameRate/Picker");
    ASSERT_NE(frameRate, nullptr);
    EXPECT_EQ(frameRate->IteratorCount(), 3) << "30, 60, uncapped";
    // Steps from 60 to the last choice. Uncapped is kept as -1, both in the record and as the
    // engine's target rate.
    frameRate->MoveNext();
    EXPECT_EQ(_settings->GameplaySettings.FPS, -1);
    EXPECT_EQ(engine::Screen::TargetFrameRate(), -1);

    // The composed tabs play the published "UiClick" through the game's sound player (the suites' content
    // publishes no audio bundle, so the event itself is absent here).
    auto* gameplay = At<GameplaySettingsOptionsView>("Tabs/Gameplay");
    // This view sits on the panel's own object, while the gameplay view sits on its tab, hence the
    // two ways of finding them.
    auto* controls = Screen()->Panel()->GetGameObject().GetComponent<SettingsControlsView>();
    ASSERT_TRUE(gameplay && controls);
    const auto events = _project.Get<app::AudioEventLibrary>();
    ASSERT_TRUE(events);
    for (const SelectSound* select : {&gameplay->Select, &controls->Select}) {
        EXPECT_TRUE(select->Player);
        // Compares pointers: both tabs must hold the project's one sound player and not a player
        // of their own.
        EXPECT_EQ(select->Player, _project.Get<app::ISoundPlayer>());
        // Comparing with the library's own answer keeps this valid whether the event is published
        // or not.
        EXPECT_EQ(select->Sound, events->Find("UiClick"));
    }
}

TEST_F(SettingsScreens, TheAudioSlidersReachTheMixerAndTheRecord) {
    const auto audio = _project.Get<app::AudioService>();
    ASSERT_TRUE(audio);
    // A named variable, because Push takes its address.
    const SettingTabType tab = SettingTabType::Audio;
    Push(S::Settings, &tab);
    auto* music = At<DescriptiveSlider>("Tabs/Audio/Music/Slider");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->Value(), 100.0f) << "the stored volume";
    // The record and the mixer are both read without a frame in between, so the slider's change
    // has to reach them at once.
    music->SetValue(25.0f);
    EXPECT_FLOAT_EQ(_settings->AudioSettings->MusicVolume, 25.0f);
    engine::AudioSystem* system = app::EngineAudio();
    ASSERT_NE(system, nullptr);
    float attenuation = 0.0f;
    ASSERT_TRUE(system->Mixer().GetFloat("MusicVolume", attenuation));
    // The slider's scale is not the mixer's: the expected figure goes through the service's own
    // conversion, so the test holds no second copy of the volume curve.
    EXPECT_FLOAT_EQ(attenuation, audio->GetAttenuation(25.0f)) << "the mixer follows";
    Back();
    // 25 has an exact binary form, so comparing the saved number for equality cannot fail on
    // rounding.
    EXPECT_TRUE(FileSays("AudioSettingsData", "MusicVolume", 25.0));
}

TEST_F(SettingsScreens, RebindsThroughThePromptDesktopKeysWithTheirToastAndGamepadControls) {
    std::vector<bool> prompts;
    // Notes each opening and closing of the prompt in order. It is a local registered with a
    // signal of the project's container, so it must be unregistered before the test returns.
    struct Trace {
        std::vector<bool>* seen;
        void On(const bool& active) { seen->push_back(active); }
    } trace{&prompts};
    const auto promptSignal = _project.Get<app::KeyBindPromptActiveSignal>();
    promptSignal->Register(&trace, &Trace::On);
    const SettingTabType tab = SettingTabType::Controls;
    Push(S::Settings, &tab);
    auto* fire = At<engine::ui::Button>("Tabs/Controls/Fire");
    auto* boostKey = At<engine::ui::Text>("Tabs/Controls/Boost/Key");
    auto* fireKey = At<engine::ui::Text>("Tabs/Controls/Fire/Key");
    engine::GameObject* prompt = Node("Prompt");
    ASSERT_TRUE(fire && boostKey && fireKey && prompt);
    EXPECT_EQ(boostKey->GetText(), "Space");

    // FIRE onto BOOST's key: BOOST is unbound, the toast says so.
    fire->onClick.Invoke();
    EXPECT_TRUE(prompt->ActiveInHierarchy());
    EXPECT_EQ(At<engine::ui::Text>("Prompt/Box/Command")->GetText(), "Fire Primary");
    Frame();
    _input.QueueKey(engine::KeyCode::Space, true);
    Frame();
    _input.QueueKey(engine::KeyCode::Space, false);
    Frame();
    EXPECT_FALSE(prompt->ActiveInHierarchy());
    EXPECT_EQ(fireKey->GetText(), "Space");
    EXPECT_EQ(boostKey->GetText(), "");
    // Reads the bindings back from their saved form in the record, so this checks what would be
    // stored and not just the labels on the rows.
    const input::DesktopButtons buttons =
        input::DesktopButtons::FromSaved(_settings->ControllerSetttings.DesktopButtons);
    // The row called Boost on the screen is the Dodge entry in the record, and 0 marks it as
    // unbound.
    EXPECT_EQ(buttons.Dodge.Button, 0);
    EXPECT_EQ(buttons.Fire.Button, static_cast<int>(engine::KeyCode::Space));
    auto* toast = engine::FindObjectOfType<BlockingMessage>();
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(toast->TextRef, nullptr);
    EXPECT_EQ(toast->TextRef->GetText(), "Space was removed from Boost");
    EXPECT_EQ(prompts, (std::vector<bool>{true, false}));

    // F1 keeps it waiting; Escape cancels and the menus stay on the screen.
    fire->onClick.Invoke();
    Frame();
    _input.QueueKey(engine::KeyCode::F1, true);
    Frame();
    _input.QueueKey(engine::KeyCode::F1, false);
    // A refused key does not end the prompt. It changes the status line, and the next key is still
    // taken as an answer.
    EXPECT_TRUE(prompt->ActiveInHierarchy());
    EXPECT_EQ(At<engine::ui::Text>("Prompt/Box/Status")->GetText(), "The key F1 cannot be bound.");
    _input.QueueKey(engine::KeyCode::Escape, true);
    Frame();
    _input.QueueKey(engine::KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(prompt->ActiveInHierarchy());
    EXPECT_EQ(_controller->CurrentScreen(), S::Settings) << "Escape was the prompt's";
    // Cancelling leaves the binding made earlier in the test as it was.
    EXPECT_EQ(fireKey->GetText(), "Space");

    // A gamepad shows the controller rows; its row runs one interactive rebinding, which West answers,
    // and the binding icons are told with the icon set.
    std::vector<data::GamePadIconSetting> refreshes;
    struct Icons {
        std::vector<data::GamePadIconSetting>* seen;
        void On(const data::GamePadIconSetting& setting) { seen->push_back(setting); }
    } icons{&refreshes};
    const auto iconSignal = _project.Get<GamePadIconSettingChangedSignal>();
    ASSERT_TRUE(iconSignal);
    // Registered after the keyboard rebinds, so the list below covers the gamepad rebind alone and
    // must hold exactly one entry.
    iconSignal->Register(&icons, &Icons::On);
    EXPECT_FALSE(Node("Tabs/Controls/PadFire")->ActiveInHierarchy()) << "no gamepad yet";
    _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    Frame();
    ASSERT_TRUE(Node("Tabs/Controls/PadFire")->ActiveInHierarchy());
    EXPECT_TRUE(Node("Tabs/Controls/XboxLegend")->ActiveInHierarchy());
    EXPECT_FALSE(Node("Tabs/Controls/AimAssistTouch")->ActiveInHierarchy());
    At<engine::ui::Button>("Tabs/Controls/PadFire")->onClick.Invoke();
    EXPECT_TRUE(prompt->ActiveInHierarchy());
    // The gamepad prompt shows the one-word name, unlike the keyboard prompt's "Fire Primary"
    // above; the two texts are not interchangeable.
    EXPECT_EQ(At<engine::ui::Text>("Prompt/Box/Command")->GetText(), "FirePrimary");
    _input.QueueGamepadButton(1, engine::GamepadButton::West, true);
    // Twelve steps are 0.2 s, and the button stays held throughout; it is released only
    // afterwards.
    for (int i = 0; i < 12; ++i) Frame();  // past the wait for a better match
    _input.QueueGamepadButton(1, engine::GamepadButton::West, false);
    Frame();
    EXPECT_FALSE(prompt->ActiveInHierarchy());
    EXPECT_EQ(refreshes, std::vector<data::GamePadIconSetting>{data::GamePadIconSetting::AutoDetect});
    ASSERT_TRUE(_settings->ControllerSetttings.GamepadActionJson);
    EXPECT_NE(_settings->ControllerSetttings.GamepadActionJson->find("<Gamepad>/buttonWest"),
              std::string::npos);
    EXPECT_EQ(At<engine::ui::Text>("Tabs/Controls/PadFire/Key")->GetText(),
              engine::InputPathToHumanReadable("<Gamepad>/buttonWest"));
    // Three prompts give three pairs: the Space rebind, the cancelled one and the gamepad's. The
    // refused F1 adds no pair, since the prompt stayed open.
    EXPECT_EQ(prompts, (std::vector<bool>{true, false, true, false, true, false}));
    iconSignal->UnRegister(&icons, &Icons::On);
    promptSignal->UnRegister(&trace, &Trace::On);
}

// The binder rows show what players read: the atlas's glyph (a key cap under a one-character key, the
// mouse's picture, the pad's button in the chosen style) and names like "1" rather than the key codes'.
TEST_F(SettingsScreens, TheBinderRowsShowTheControlsGlyphs) {
    const SettingTabType tab = SettingTabType::Controls;
    Push(S::Settings, &tab);
    auto* view = engine::FindObjectOfType<SettingsControlsView>();
    ASSERT_NE(view, nullptr);
    // Read with no atlas set, so the short name is shown not to depend on the glyphs.
    EXPECT_EQ(At<engine::ui::Text>("Tabs/Controls/Emoji1/Key")->GetText(), "1") << "before any atlas";

    auto sprites = std::make_shared<engine::SpriteAtlas>();
    // The sprites carry nothing but a name, as the rows are checked by sprite name. There is none
    // for the space bar, which is why the Boost row below falls back to its text.
    for (const char* name : {"Key", "MouseLeft", "PadSquare_RightTrigger"}) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        sprites->Add(std::move(sprite));
    }
    view->Atlas = std::make_shared<app::BindingIconAtlas>(sprites, nullptr);
    // The chosen style is set against the connected pad's family on purpose of contrast: with an
    // Xbox pad the PadFire row must still take the PadSquare glyph.
    _settings->ControllerSetttings.GamepadIconSetting = data::GamePadIconSetting::PlayStation;
    _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    Frame();

    // The rows cover the combinations: a cap with its character on it, a name without a picture, a
    // picture without text, and a pad button with both.
    const struct {
        const char* row;
        const char* icon;  // "" for none
        const char* text;
    } rows[] = {
        {"Emoji1", "Key", "1"},
        {"MoveUp", "Key", "W"},
        {"Boost", "", "Space"},
        {"Fire", "MouseLeft", ""},
        {"PadFire", "PadSquare_RightTrigger", "RT"},
    };
    for (const auto& c : rows) {
        const std::string row = std::string("Tabs/Controls/") + c.row;
        auto* icon = At<engine::ui::Image>((row + "/KeyIcon").c_str());
        auto* text = At<engine::ui::Text>((row + "/Key").c_str());
        ASSERT_TRUE(icon && text) << c.row;
        // A disabled image or text counts as empty here, so the table describes what the player
        // sees. A label left over in a disabled text does not matter.
        EXPECT_EQ(icon->IsEnabled() && icon->sprite ? icon->sprite->name : std::string(), c.icon) << c.row;
        EXPECT_EQ(text->IsEnabled() ? text->GetText() : std::string(), c.text) << c.row;
    }
}

// Turning vibration on answers with one medium pulse on the pad; turning it off gives none.
TEST_F(SettingsScreens, SwitchingHapticsOnPulsesThePad) {
    // Records one strength per call, so the length of the list is the number of pulses. The pad's
    // number and the rest of the pulse are dropped.
    struct Rumbles final : engine::IGamepadHaptics {
        std::vector<float> Strong;
        void Rumble(int, const engine::HapticPulse& pulse) override { Strong.push_back(pulse.lowFrequency); }
    } rumbles;
    // The input system keeps using this local until it is told otherwise, and it outlives the test
    // body, so the last line of the test sets it back to null.
    _input.SetHaptics(&rumbles);
    _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    const SettingTabType tab = SettingTabType::Controls;
    Push(S::Settings, &tab);
    auto* haptics = At<IteratingListView>("Tabs/Controls/Haptics/Picker");
    ASSERT_NE(haptics, nullptr);
    ASSERT_TRUE(_settings->ControllerSetttings.Haptics);
    haptics->MovePrevious();
    EXPECT_FALSE(_settings->ControllerSetttings.Haptics);
    // Also covers the building of the panel: haptics were on when it opened, and that gave no
    // pulse either.
    EXPECT_TRUE(rumbles.Strong.empty());
    haptics->MoveNext();
    EXPECT_TRUE(_settings->ControllerSetttings.Haptics);
    EXPECT_EQ(rumbles.Strong,
              std::vector<float>{engine::HapticPulseFor(engine::HapticStrength::Medium).lowFrequency});
    _input.SetHaptics(nullptr);
}

TEST_F(SettingsScreens, TheTouchLayoutEditorOpensFromTheControlsTabAndTakesTheMouseAsTheFinger) {
    // The editor saves into the signed-in account's entry.
    const auto cache = _project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    auto user = std::make_shared<data::UserData>();
    user->Profile = std::make_shared<data::ProfileData>();
    // An arbitrary account number that is looked for again in the saved file at the end.
    user->Profile->UserID = 77;
    cache->UpdateUserData(user);

    const SettingTabType tab = SettingTabType::Controls;
    Push(S::Settings, &tab);
    auto* customize = At<engine::ui::Button>("Tabs/Controls/CustomizeLayout");
    ASSERT_NE(customize, nullptr);
    EXPECT_TRUE(customize->GetGameObject().ActiveInHierarchy()) << "offered in the menus";
    customize->onClick.Invoke();
    Frame();
    ASSERT_EQ(_controller->CurrentScreen(), S::CustomizeHUD);
    auto* editor = dynamic_cast<CustomizeHUDMenu*>(_controller->GetMenuById(S::CustomizeHUD));
    ASSERT_TRUE(editor && editor->Layout());
    // Searched from the editor's own object, since Node looks inside the settings panel.
    engine::GameObject* jetpack = FindUiNode(editor->GetGameObject(), "Area/Jetpack");
    ASSERT_NE(jetpack, nullptr);
    EXPECT_FALSE(jetpack->ActiveInHierarchy()) << "without the dedicated jetpack button";

    // Drag the move stick with the left button.
    engine::GameObject* stick = FindUiNode(editor->GetGameObject(), "Area/MoveStick");
    ASSERT_NE(stick, nullptr);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 50) and (300,
    // 150) give (200, 100).
    const auto centre = [](engine::GameObject& o) {
        const auto c = o.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return engine::Vector2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    };
    const engine::Vector2 from = centre(*stick);
    const engine::Vector2 to{from.x + 200, from.y + 100};
    // The pointer is moved over the stick a frame before the button goes down, so the press lands
    // on it, and it moves again while the button is held. Queuing these steps into one frame would
    // no longer show a drag in stages.
    _input.QueueMousePosition(from);
    Frame();
    _input.QueueKey(engine::KeyCode::Mouse0, true);
    Frame();
    _input.QueueMousePosition(to);
    Frame();
    _input.QueueKey(engine::KeyCode::Mouse0, false);
    Frame();
    const engine::Vector2 moved = centre(*stick);
    EXPECT_NEAR(moved.x, to.x, 1.0f);
    EXPECT_NEAR(moved.y, to.y, 1.0f);
    EXPECT_TRUE(FindUiNode(editor->GetGameObject(), "SizeGroup")->ActiveInHierarchy())
        << "the stick is selected";

    // Save keeps it in the account's entry and writes the file; flipping twice comes back.
    const engine::Vector2 viewport = editor->Layout()->Elements()[2].Position;
    editor->OnFlipPressed();
    Frame();
    EXPECT_NEAR(editor->Layout()->Elements()[2].Position.x, 1.0f - viewport.x, 1e-4f);
    editor->OnFlipPressed();
    Frame();
    EXPECT_NEAR(centre(*stick).x, to.x, 1.0f);
    // The editor is still open when the file is read, so the save itself has to write it.
    editor->OnSavePressed();
    const auto entry = cache->GetOrCreateUserSettings();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->CustomizeHUDElements.size(), editor->Elements().size());
    const auto file = File();
    ASSERT_TRUE(file);
    bool saved = false;
    // The order of the conditions matters: the elements are looked up only in the entry whose ID
    // is 77, so other users' entries need not carry that key. An entry without an ID reads as 0
    // and is passed over.
    for (const auto& u : (*file)["Users"])
        saved = saved ||
                (u.value("ID", 0) == 77 && u["CustomizeHUDElements"].size() == editor->Elements().size());
    EXPECT_TRUE(saved) << "the layout is in the file";
}

// The panel in a match: the pause panel's settings button opens it, the stored values are announced at the
// start, gore reaches the match (it does not from the menus), the chat input closes while it shows, and
// the file is written when it hides and when the match scene ends.
TEST_F(SettingsScreens, InAMatchThePanelOpensFromThePausePanelAndAnnouncesToTheMatch) {
    // One list takes all three signals, so the tests below can check the order between them as
    // well as the values.
    struct Heard {
        std::vector<std::string> names;
        void Gore(const bool& on) { names.push_back(on ? "gore on" : "gore off"); }
        void Damage(const bool& on) { names.push_back(on ? "damage on" : "damage off"); }
        void Chat(const bool& hide) { names.push_back(hide ? "chat hidden" : "chat back"); }
    } heard;
    // A child of the project's container that plays the match scene. The signals the panel talks
    // through are bound here before the installer runs.
    zarvo::Container scene(&_project);
    scene.BindSelf<hud::NavigationBarSignal>();
    scene.BindSelf<presentation::ShowGoreSignal>();
    scene.BindSelf<hud::ShowDamageNumberSignal>();
    scene.BindSelf<hud::HideChatMenuSignal>();
    scene.BindSelf<hud::InGameMenuToggledSignal>();
    // Listening starts before the installer does, since the first announcements come while the
    // scene is being initialised.
    scene.Get<presentation::ShowGoreSignal>()->Register(&heard, &Heard::Gore);
    scene.Get<hud::ShowDamageNumberSignal>()->Register(&heard, &Heard::Damage);
    scene.Get<hud::HideChatMenuSignal>()->Register(&heard, &Heard::Chat);
    // With damage numbers off and gore on, the two announcements differ, so each must carry its
    // own stored value.
    _settings->GameplaySettings.ShowDamageNumbers = false;

    engine::GameObject& hudRoot = engine::GameObject::Create("GameplayHUD");
    engine::ui::EnsureRectTransform(hudRoot);
    hudRoot.AddComponent<engine::ui::Canvas>();
    auto& installer = hudRoot.AddComponent<InMatchSettingsInstaller>();
    // The root must be set before InstallBindings. The container then creates its non-lazy objects
    // and runs the late initialisation, after which the host and its panel are expected to be
    // there.
    installer.HudRoot = &hudRoot.GetTransform();
    installer.InstallBindings(scene);
    scene.CreateNoNLazyObjects();
    scene.LateInitialize();
    const auto host = scene.Get<GameplaySettingsView>();
    ASSERT_TRUE(host && host->Panel);
    EXPECT_FALSE(host->Shown());
    EXPECT_EQ(heard.names, (std::vector<std::string>{"damage off", "gore on"})) << "announced at the start";

    heard.names.clear();
    scene.Get<hud::NavigationBarSignal>()->Fire(hud::NavigationEventType::Settings);
    Frame();
    ASSERT_TRUE(host->Shown());
    auto* gore = FindUiNode(*host->Panel, "Tabs/Gameplay/ShowGore/Picker")->GetComponent<IteratingListView>();
    ASSERT_NE(gore, nullptr);
    // The chat has to close before the pickers make their announcements, so its entry must come
    // first.
    EXPECT_EQ(heard.names.front(), "chat hidden");
    EXPECT_NE(std::find(heard.names.begin(), heard.names.end(), "gore on"), heard.names.end())
        << "the pickers announce at set-up in a match";
    heard.names.clear();
    gore->MovePrevious();
    // The list was cleared just before, so this shows that one change of the picker makes one
    // announcement and nothing else.
    EXPECT_EQ(heard.names, (std::vector<std::string>{"gore off"}));
    EXPECT_FALSE(FindUiNode(*host->Panel, "Tabs/Controls/CustomizeLayout")->ActiveSelf())
        << "the layout editor is the menus'";

    FindUiNode(*host->Panel, "CloseButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(host->Shown());
    EXPECT_EQ(heard.names.back(), "chat back");
    EXPECT_TRUE(FileSays("GameplaySettingsData", "ShowGore", false)) << "written as it hides";
    // Closing the in-game menu takes the panel with it.
    scene.Get<hud::NavigationBarSignal>()->Fire(hud::NavigationEventType::Settings);
    ASSERT_TRUE(host->Shown());
    scene.Get<hud::InGameMenuToggledSignal>()->Fire(false);
    EXPECT_FALSE(host->Shown());
    // Changed in the record while the panel is hidden, so neither a picker nor the panel's hiding
    // can account for the write expected after the match ends.
    _settings->GameplaySettings.ShowDecals = false;
    engine::Object::Destroy(hudRoot);
    // Gives the destroyed HUD a step to be taken down before the file is read.
    Frame();
    EXPECT_TRUE(FileSays("GameplaySettingsData", "ShowDecals", false)) << "written as the match ends";
    // The listeners are removed while the scene can still hand out its signals, and the container
    // is disposed of last.
    scene.Get<presentation::ShowGoreSignal>()->UnRegister(&heard, &Heard::Gore);
    scene.Get<hud::ShowDamageNumberSignal>()->UnRegister(&heard, &Heard::Damage);
    scene.Get<hud::HideChatMenuSignal>()->UnRegister(&heard, &Heard::Chat);
    scene.Dispose();
}

}  // namespace
}  // namespace skyrend::ui
