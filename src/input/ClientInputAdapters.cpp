#include "input/ClientInputAdapters.h"

#include "engine/Screen.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/IGameMode.h"
#include "input/PawnInputViews.h"

namespace skyrend::input {

game::ModePauseState ClientModePauseSource::PauseState() const {
    const game::SkyrendGameCore* core = _service ? _service->GameInstance() : nullptr;
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    return mode != nullptr ? mode->PauseState() : game::ModePauseState::Running;
}

ClientAutoAimWorld::ClientAutoAimWorld(std::shared_ptr<online::SkyrendClientService> service,
                                       const IGameplayCameras* cameras,
                                       std::shared_ptr<AutoAimTargetUpdatedSignal> targetUpdated)
    : _service(std::move(service)), _cameras(cameras), _targetUpdated(std::move(targetUpdated)) {}

void ClientAutoAimWorld::AutoAimTargetUpdated(const IAimPawn* target) {
    _target = target;
    if (_targetUpdated)
        _targetUpdated->Fire(target != nullptr ? std::optional(target->PlayerID()) : std::nullopt);
}

std::span<const IAimPawn* const> ClientAutoAimWorld::Pawns() const {
    _pawns.clear();
    if (!_service) return _pawns;
    for (const online::FacadeEntry& entry : _service->PawnFacades()) {
        if (IPawnInputViews* views = InputViewsOf(entry.Facade)) _pawns.push_back(&views->AimPawn());
    }
    return _pawns;
}

bool ClientAutoAimWorld::HasLineOfSightOnScreen(const IAimPawn& from, const IAimPawn& target) const {
    const game::SkyrendGameCore* core = _service ? _service->GameInstance() : nullptr;
    if (core == nullptr || _cameras == nullptr) return false;
    const engine::Vector3 a = from.Position();
    const engine::Vector3 b = target.Position();
    // Every hit of the arena's query is a static collider.
    if (auto* arena = dynamic_cast<game::Arena*>(&core->GameArena());
        arena != nullptr && arena->Raycast({a.x, a.y}, {b.x, b.y}, game::CollisionUtils::MaskPenetrateBridge))
        return false;
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    if (width <= 0 || height <= 0) return false;
    const engine::Vector3 screen = _cameras->WorldToScreen({b.x, b.y, 0.0f});
    const float vx = screen.x / static_cast<float>(width);
    const float vy = screen.y / static_cast<float>(height);
    return vx > 0.0f && vx < 1.0f && vy > 0.0f && vy < 1.0f;
}

engine::Vector2 ClientAutoAimWorld::MapCenter() const {
    if (!_service || _service->GameInstance() == nullptr) return {};
    const game::Vector2D center = _service->MapBounds().Center;
    return {center.X, center.Y};
}

}  // namespace skyrend::input
