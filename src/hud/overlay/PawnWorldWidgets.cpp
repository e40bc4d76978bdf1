#include "hud/overlay/PawnWorldWidgets.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/util/CustomColors.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/IGameMode.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::hud {

void StuckIndicator::Awake() {
    ZarvoBehaviour::Awake();
    if (_customColours != nullptr) {
        const engine::Color& yellow = _customColours->Yellow();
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

void SubmergedHeightIndicatorInstaller::InstallBindings(zarvo::IContainer& container) {
    engine::GameObject& object = engine::GameObject::Create("SubmergedHeightIndicator");
    auto& line = object.AddComponent<engine::LineRenderer>();
    // Wider than any arena, in the water's blue above the pilots.
    const std::array<engine::Vector3, 2> ends{engine::Vector3{-200.0f, 0.0f, 0.0f},
                                              engine::Vector3{200.0f, 0.0f, 0.0f}};
    line.useWorldSpace = false;
    line.SetPositions(ends);
    line.startWidth = line.endWidth = 0.08f;
    line.startColor = line.endColor = {0.55f, 0.85f, 1.0f, 0.8f};
    line.SetSortingOrder(45);
    auto& indicator = object.AddComponent<SubmergedHeightIndicator>();
    std::shared_ptr<online::SkyrendClientService> client = container.Get<online::SkyrendClientService>();
    indicator.MatchInfo = [client] {
        SubmergedHeightIndicator::Match match;
        const game::SkyrendGameCore* core = client ? client->GameInstance() : nullptr;
        if (core == nullptr || core->Session == nullptr) return match;
        match.HasSession = true;
        match.Submerged = core->Session->MutatorType == game::MutatorType::Submerged;
        if (const game::IGameMode* mode = core->GameMode()) match.Height = mode->SubmergedHeight();
        return match;
    };
    container.Bind<SubmergedHeightIndicator>().AsSingle(indicator).NonLazy();
}

}  // namespace skyrend::hud
