/*
 * Runs ControlsOptionsModel against a gameplay action map, a settings record held in memory and
 * two signals, then checks that a choice reaches all the places that depend on it. The fixture
 * hands its own members to the model as parts. A setter's effects are then read back from the
 * record, from the map's bindings, from the ordered `heard` list the signal listeners fill, and
 * from two counters the callbacks raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "input/ControlsOptions.h"

namespace skyrend::input {
namespace {

class Settings final : public data::UserSettingsData {
public:
    // Saving does nothing, so the tests judge the record's fields in memory, not a stored file.
    void Save() override {}
};

class ControlsOptionsTest : public ::testing::Test {
protected:
    ControlsOptionsTest() {
        ControlsOptionsModel::Parts p;
        p.UserSettings = settings;
        p.Gamepad = map.get();
        p.AimAssist = aimAssist;
        p.MouseSensitivityChanged = sensitivity;
        p.GamepadIconsChanged = [this] { ++iconRefreshes; };
        p.HapticPulse = [this] { ++pulses; };
        model = std::make_unique<ControlsOptionsModel>(std::move(p));
        aimAssist->AddListener({this, &ControlsOptionsTest::OnAimAssist});
        sensitivity->AddListener({this, &ControlsOptionsTest::OnSensitivity});
    }
    // Removal needs the same object and method pair that was added; the signals are still alive
    // here because members are destroyed after this body.
    ~ControlsOptionsTest() override {
        aimAssist->RemoveListener({this, &ControlsOptionsTest::OnAimAssist});
        sensitivity->RemoveListener({this, &ControlsOptionsTest::OnSensitivity});
    }
    void OnAimAssist(const bool& on) { heard.push_back(on ? "aim assist on" : "aim assist off"); }
    // The casts drop the fraction, so 42.0 and 0.0 are heard as "sensitivity 42,0".
    void OnSensitivity(const float& x, const float& y) {
        heard.push_back("sensitivity " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
    }

    engine::InputSystem input;
    std::unique_ptr<engine::InputActionMap> map = engine::CreateGameplayActionMap(input);
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<AimAssistSignal> aimAssist = std::make_shared<AimAssistSignal>();
    std::shared_ptr<MouseSensitivityChangedSignal> sensitivity =
        std::make_shared<MouseSensitivityChangedSignal>();
    // Declared after the map, so it is destroyed first and its raw map pointer never dangles.
    std::unique_ptr<ControlsOptionsModel> model;
    std::vector<std::string> heard;
    int iconRefreshes = 0;
    int pulses = 0;
};

TEST_F(ControlsOptionsTest, SwappingTheSticksIsTheGamepadMapsOverridesKeptInTheRecord) {
    EXPECT_EQ(model->StickSwapIndex(), 0);
    model->SetStickSwap(1);
    EXPECT_EQ(model->StickSwapIndex(), 1);
    EXPECT_EQ(map->FindAction("Move")->Bindings().front().EffectivePath(), "<Gamepad>/rightStick");
    EXPECT_EQ(map->FindAction("Aim")->Bindings().front().EffectivePath(), "<Gamepad>/leftStick");
    // The jetpack binding is a direction of the move stick, so it has to change sides together
    // with Move.
    EXPECT_EQ(map->FindAction("Jetpack")->Bindings().front().EffectivePath(), "<Gamepad>/rightStick/up");
    ASSERT_TRUE(settings->ControllerSetttings.GamepadActionJson);
    // A later start reads the swap back from the record's overrides.
    const auto later = engine::CreateGameplayActionMap(input);
    ASSERT_TRUE(later->LoadBindingOverridesFromJson(*settings->ControllerSetttings.GamepadActionJson));
    // This map was created fresh, so the swap it shows can only come from the loaded JSON.
    EXPECT_TRUE(SticksSwapped(*later));
    model->SetStickSwap(0);
    EXPECT_EQ(model->StickSwapIndex(), 0);
    EXPECT_EQ(map->FindAction("Move")->Bindings().front().EffectivePath(), "<Gamepad>/leftStick");
    // One refresh for each of the two swaps, there and back.
    EXPECT_EQ(iconRefreshes, 2);
}

TEST_F(ControlsOptionsTest, EachChoiceIsStoredAtOnceAndAnnounced) {
    model->SetJetpackWithUp(1);
    EXPECT_FALSE(settings->ControllerSetttings.DisableGamepadJetpackWithUp) << "stored inverted";
    EXPECT_EQ(model->JetpackWithUpIndex(), 1);
    model->SetJetpackWithUp(0);
    EXPECT_TRUE(settings->ControllerSetttings.DisableGamepadJetpackWithUp);
    EXPECT_EQ(model->JetpackWithUpIndex(), 0);

    model->SetAimAssist(0);
    model->SetMouseSensitivity(42.0f);
    EXPECT_FALSE(settings->ControllerSetttings.AimAssist);
    EXPECT_EQ(settings->ControllerSetttings.MouseSensitivity, 42.0f);
    // Comparing the whole list also proves that the jetpack choices above announced nothing on
    // these two signals.
    EXPECT_EQ(heard, (std::vector<std::string>{"aim assist off", "sensitivity 42,0"}));

    model->SetHaptics(0);
    model->SetHaptics(1);
    EXPECT_TRUE(settings->ControllerSetttings.Haptics);
    EXPECT_EQ(pulses, 1) << "a pulse when switched on only";
    model->SetGamepadIcons(2);
    EXPECT_EQ(settings->ControllerSetttings.GamepadIconSetting, data::GamePadIconSetting::PlayStation);
}

}  // namespace
}  // namespace skyrend::input
