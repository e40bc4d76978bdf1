#pragma once
// The two developer displays the console's buttons drive. FPSDebugMenu, the frame-rate panel ("DebugFpsMenu"
// layout): a popup sub-menu of the console that stays on screen when the console closes, showing the frame
// rate, the smoothed frame time, a measuring run's average, minimum and maximum, and the memory in use.
// Overlay, the developer overlay ("DebugOverlay" layout, on a canvas of its own for the run): a version line
// and a free text line for the alias and user id, the HUD state or other developer text.

#include <memory>
#include <string>

#include "devtools/console/DebugScripter.h"
#include "devtools/console/FpsMeter.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "input/GameplayUIState.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine
namespace skyrend::data {
class PlayerCache;
}

namespace skyrend::devtools {

class FPSDebugMenu final : public zarvo::ZarvoBehaviour, public IDebugMenu {
public:
    static constexpr const char* Layout = "DebugFpsMenu";

    engine::ui::Text* _fpsText = nullptr;
    engine::ui::Text* _memoryText = nullptr;

    std::string MenuItemName() const override { return _enabled ? "Hide FPS" : "Show FPS"; }
    bool Popup() const override { return true; }
    void Configure(engine::Transform* panelParent, engine::Transform* canvasParent) override;
    bool Visible() const override;
    // A show switches the panel on, or off when it is on; a hide switches it off.
    void Display(bool show) override;
    bool Enabled() const { return _enabled; }

    bool CalculateAvgFPS() const { return _meter.CalculateAvgFPS(); }
    void SetCalculateAvgFPS(bool on) { _meter.SetCalculateAvgFPS(on); }
    const FpsMeter& Meter() const { return _meter; }

protected:
    void Awake() override;
    void Update() override;

private:
    FpsMeter _meter;
    engine::Transform* _panelParent = nullptr;
    engine::Transform* _canvasParent = nullptr;
    bool _enabled = false;
};

class Overlay final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* Layout = "DebugOverlay";
    static constexpr int SortingOrder = 940;

    engine::ui::Text* _text = nullptr;
    engine::ui::Text* _versionNumber = nullptr;
    std::string Version;
    std::shared_ptr<data::PlayerCache> PlayerCache;

    // The alias and user id of the signed-in player.
    void ShowAlias();
    void ShowGameplayUIState();
    void OnGameplayUIStateChanged(input::GameplayUIState state);
    void Hide();
    void ShowText(const std::string& text);
    void ToggleVersionText();
    const std::string& Text() const;
    bool TextShown() const;

protected:
    void Awake() override;

private:
    input::GameplayUIState _currentUIState = input::GameplayUIState::None;
    bool _showUIState = false;
};

}  // namespace skyrend::devtools
