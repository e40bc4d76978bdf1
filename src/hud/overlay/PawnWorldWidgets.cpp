#include "hud/overlay/PawnWorldWidgets.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::hud {

void StuckIndicator::Awake() {
    ZarvoBehaviour::Awake();
    if (_customColours != nullptr) {
        const zarvo::Color& yellow = _customColours->Yellow();
        _color = {yellow.r, yellow.g, yellow.b, yellow.a};
    }
}

void StuckIndicator::Show(bool show) {
    if (_arrow != nullptr) {
        _arrow->SetEnabled(show);
        _arrow->color = {_color.r, _color.g, _color.b, 0.0f};
    }
    _visible = show;
    _runningTime = 0.0f;
}

void StuckIndicator::Tick() {
    if (!_visible) return;
    // A duration of 0 would divide by zero: the arrow then stays on.
    const float alpha =
        _fadeDuration <= 0.0f || std::fmod(_runningTime / _fadeDuration, 2.0f) > 1.0f ? 1.0f : 0.0f;
    if (_arrow != nullptr) _arrow->color = {_color.r, _color.g, _color.b, alpha};
    _runningTime += FrameTime ? FrameTime() : engine::Time::DeltaTime();
}

void SubmergedHeightIndicator::Initialize() {
    const Match match = MatchInfo ? MatchInfo() : Match{};
    _active = match.HasSession && match.Submerged;
    GetGameObject().SetActive(_active);
}

void SubmergedHeightIndicator::Tick() {
    if (!_active) return;
    const std::optional<float> height = MatchInfo ? MatchInfo().Height : std::nullopt;
    if (height) GetTransform().SetPosition({0.0f, *height, 0.0f});
}

}  // namespace skyrend::hud
