/*
 * Holds the logic of several small widgets that share no state with each other. What they have in
 * common is tolerance: missing designer references or a missing palette make a call do nothing or
 * fall back to a default.
 */
#include "ui/showcase/SmallMenuWidgets.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiUtilities.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/LUTUtility.h"

namespace skyrend::ui {

void BaseDisplayable::Display(bool show) {
    // Repeated calls end here, so listeners hear one event per change; the flag is set first, so a
    // listener reading Visible sees the new state.
    if (show == _visible) return;
    _visible = show;
    VisibilityChanged.Invoke();
}

void ModHeaderCounter::SetIcon(std::shared_ptr<engine::Sprite> icon) {
    if (Icon == nullptr) return;
    // Tested before the move below, which leaves icon null.
    Icon->SetEnabled(icon != nullptr);
    Icon->sprite = std::move(icon);
}

void ModHeaderCounter::SetCounter(int min, int max) {
    if (ModCounter == nullptr) return;
    ModCounter->SetText(zarvo::LUTUtility::GetIntStringFromLUT(min) + " / " +
                        zarvo::LUTUtility::GetIntStringFromLUT(max));
}

void GameModeTitle::Awake() {
    ZarvoBehaviour::Awake();
    const std::string name = GetGameObject().GetName();
    if (TimeLeftText == nullptr) LogError("Time left text reference not set! GameObject: {0}", name);
    if (GameModeImage == nullptr) LogError("Game mode image reference not set! GameObject: {0}", name);
    if (GameModeText == nullptr) LogError("Game mode text reference not set! GameObject: {0}", name);
}

// All or nothing: with either reference missing, neither the name nor the picture changes.
void GameModeTitle::Set(const std::string& modeName, std::shared_ptr<engine::Sprite> sprite) {
    if (GameModeText == nullptr || GameModeImage == nullptr) return;
    GameModeText->SetText(modeName);
    GameModeImage->sprite = std::move(sprite);
}

// Judged by opacity, so a title faded to 0.3 still counts as visible; without a container it is
// never visible.
bool GameModeTitle::Visible() const {
    return Container != nullptr && Container->alpha > 0.0f;
}

void GameModeTitle::Display(bool show) {
    if (Container != nullptr) engine::ui::Display(Container, show);
}

engine::Color ColorUtils::GetLeagueColorByTier(const zarvo::CustomColors* colors, std::string_view tier) {
    if (colors == nullptr) return engine::Color::White();
    const struct {
        std::string_view name;
        const zarvo::Color& color;
    } tiers[] = {
        {"Rust", colors->LeagueTierI()},       {"Bronze", colors->LeagueTierII()},
        {"Silver", colors->LeagueTierIII()},   {"Gold", colors->LeagueTierIV()},
        {"Diamond", colors->LeagueTierV()},    {"Crypto", colors->LeagueTierVI()},
        {"Galactic", colors->LeagueTierVII()}, {"Grandmaster", colors->LeagueTierVIII()},
    };
    // The comparison is exact and case-sensitive: "Gold" matches, "gold" falls through to white.
    for (const auto& t : tiers)
        if (t.name == tier) return {t.color.r, t.color.g, t.color.b, t.color.a};
    return engine::Color::White();
}

void Rotator::Update() {
    const float step = std::fmod(DegreesPerSecond * engine::Time::DeltaTime(), 360.0f);
    // Keeps the step from 0 up to 360: at -90 degrees per second over 0.5 s, -45 becomes 315, the
    // same turn.
    _currentAngle += step < 0.0f ? step + 360.0f : step;
    Transform().SetRotation(engine::Quaternion::AngleAxis(-_currentAngle, {0.0f, 0.0f, 1.0f}));
}

}  // namespace skyrend::ui
