// The settings panel's select sound, heard through the sound player: the shipped panel built with a
// recording player plays it once per picker as the pickers report their starting entries, then once per
// change that takes; the touch jetpack picker and the mouse slider play none.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/ISoundPlayer.h"
#include "data/caches/UserSettingsData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/Container.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingSounds.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/settings/SettingsViews.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/Sliders.h"

namespace skyrend::ui {
namespace {

using Sounds = skyrend::test::RecordingSounds;

struct Settings final : data::UserSettingsData {
    void Save() override {}
};

class SettingsSelectSound : public ::testing::Test {
protected:
    void SetUp() override {
        _backend->SetModes({{1920, 1080, 60}, {1280, 720, 60}});
        _container.Bind<data::UserSettingsData>().AsSingle(_settings);
        _container.Bind<app::ISoundPlayer>().AsSingle(_sounds);
        _container.Bind<app::AudioEventLibrary>().AsSingle(std::make_shared<app::AudioEventLibrary>(
            nlohmann::json::parse(R"({"Events": [{"_name": "UiClick"}, {"_name": "UiBack"}]})")));
        _panel = _layouts->Instantiate("SettingsPanel", _canvas.GetTransform());
        ASSERT_NE(_panel, nullptr);
        _engine->Step(1.0f / 60.0f);
    }

    IteratingListView* Picker(const std::string& row) const {
        engine::GameObject* node = FindUiNode(*_panel, "Tabs/" + row + "/Picker");
        return node != nullptr ? node->GetComponent<IteratingListView>() : nullptr;
    }
    template <class C>
    C* At(const char* path) const {
        engine::GameObject* node = FindUiNode(*_panel, path);
        return node != nullptr ? node->GetComponent<C>() : nullptr;
    }
    // Every play so far is the select sound, unplaced and not on the local player's output.
    void ExpectOnlySelectSounds() const {
        for (const Sounds::Played& played : _sounds->Plays) {
            EXPECT_EQ(played.Name, "UiClick");
            EXPECT_EQ(played.Where, Sounds::Placement::Unplaced);
            EXPECT_FALSE(played.Local);
        }
    }

    engine::InputSystem _input;
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine = engine::test::MakeUiEngine(_input, {}, &_backend);
    std::shared_ptr<data::UserSettingsData> _settings = std::make_shared<Settings>();
    std::shared_ptr<Sounds> _sounds = std::make_shared<Sounds>();
    zarvo::Container _container;
    std::shared_ptr<UiLayouts> _layouts = OverlayLayouts(_container);
    engine::GameObject& _canvas = test::MakeCanvas("Canvas");
    engine::GameObject* _panel = nullptr;
};

TEST_F(SettingsSelectSound, BuildingThePanelPlaysItOncePerPickerAndEachChangeThatTakesOnceMore) {
    // The gameplay tab's 13 pickers (the full-screen mode already set and the resolution shown play none)
    // and the controls tab's 7 (the touch jetpack plays none).
    EXPECT_EQ(_sounds->Plays.size(), 20u);
    ExpectOnlySelectSounds();

    const struct {
        const char* row;
        int step;
        std::size_t sounds;
    } cases[] = {
        {"Gameplay/ShowGore", -1, 1},        {"Gameplay/PlayerNames", -1, 1},
        {"Gameplay/CrosshairColor", 1, 1},   {"Gameplay/VSync", -1, 1},
        {"Gameplay/FrameRate", 1, 1},        {"Gameplay/ResolutionScale", -1, 1},
        {"Gameplay/FullScreen", 1, 1},       {"Gameplay/Resolution", -1, 1},
        {"Controls/VirtualJoystick", -1, 1}, {"Controls/Haptics", -1, 1},
        {"Controls/AimAssistTouch", -1, 1},  {"Controls/GamepadIcons", 1, 1},
        {"Controls/JetpackWithUp", -1, 1},   {"Controls/StickSwap", 1, 1},
        {"Controls/TouchJetpack", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        IteratingListView* picker = Picker(c.row);
        ASSERT_NE(picker, nullptr);
        _sounds->Clear();
        if (c.step > 0)
            picker->MoveNext();
        else
            picker->MovePrevious();
        EXPECT_EQ(_sounds->Plays.size(), c.sounds);
        ExpectOnlySelectSounds();
    }
    // The twin aim-assist picker followed without a second report.
    EXPECT_EQ(Picker("Controls/AimAssistGamepad")->Iterator(), 0);

    // Apply plays it when it applies the pending mode, and not when there is nothing to apply.
    auto* apply = At<engine::ui::Button>("Tabs/Gameplay/Apply");
    ASSERT_NE(apply, nullptr);
    _sounds->Clear();
    apply->onClick.Invoke();
    EXPECT_EQ(_sounds->Plays.size(), 1u);
    apply->onClick.Invoke();
    EXPECT_EQ(_sounds->Plays.size(), 1u) << "the pending mode is the applied one";

    // Choosing the full-screen mode already set, a frame rate out of range or moving the slider: none.
    _sounds->Clear();
    IteratingListView* fullScreen = Picker("Gameplay/FullScreen");
    fullScreen->SetIterator(fullScreen->Iterator(), false);
    Picker("Gameplay/FrameRate")->SetIterator(7, false);
    auto* slider = At<DescriptiveSlider>("Tabs/Controls/MouseSensitivity/Slider");
    ASSERT_NE(slider, nullptr);
    slider->SetValue(40.0f);
    EXPECT_TRUE(_sounds->Plays.empty());

    // Opening the rebind prompt plays it.
    auto* fire = At<engine::ui::Button>("Tabs/Controls/Fire");
    ASSERT_NE(fire, nullptr);
    fire->onClick.Invoke();
    EXPECT_EQ(_sounds->Names(), std::vector<std::string>{"UiClick"});
}

}  // namespace
}  // namespace skyrend::ui
