#pragma once
// Small pieces of the menus and the HUD: the displayable base with its visibility event, the mod header
// counter, the game mode title, the league colour lookup and the steady rotator.

#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/menu/IDisplayable.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
}

namespace skyrend::ui {

// Starts hidden; VisibilityChanged is raised only when the shown flag really changes.
class BaseDisplayable : public zarvo::ZarvoBehaviour, public hud::IDisplayable {
public:
    engine::Event<> VisibilityChanged;
    bool Visible() const override { return _visible; }
    void Display(bool show) override;

private:
    bool _visible = false;
};

class ModHeaderCounter final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Image* Icon = nullptr;
    engine::ui::Text* ModCounter = nullptr;
    // The icon is enabled only with a sprite.
    void SetIcon(std::shared_ptr<engine::Sprite> icon);
    // "min / max".
    void SetCounter(int min, int max);
};

class GameModeTitle final : public zarvo::ZarvoBehaviour, public hud::IDisplayable {
public:
    engine::ui::Text* TimeLeftText = nullptr;
    engine::ui::Image* GameModeImage = nullptr;
    engine::ui::Text* GameModeText = nullptr;
    engine::ui::CanvasGroup* Container = nullptr;

    void Initialize() {}
    void Set(const std::string& modeName, std::shared_ptr<engine::Sprite> sprite);
    bool Visible() const override;
    void Display(bool show) override;

protected:
    void Awake() override;
};

struct ColorUtils {
    // The palette's league colour of an exact tier name ("Rust" to "Grandmaster"); opaque white otherwise.
    static engine::Color GetLeagueColorByTier(const zarvo::CustomColors* customColors, std::string_view tier);
};

// Turns the object clockwise on screen (about −z) at a steady speed.
class Rotator final : public zarvo::ZarvoBehaviour {
public:
    float DegreesPerSecond = 0.0f;
    float CurrentAngle() const { return _currentAngle; }

protected:
    void Update() override;

private:
    float _currentAngle = 0.0f;
};

}  // namespace skyrend::ui
