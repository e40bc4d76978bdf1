#include "input/ClientInputAdapters.h"

#include "engine/Screen.h"

namespace skyrend::input {

ClientAutoAimWorld::ClientAutoAimWorld(std::shared_ptr<online::ISkyrendClientService> service,
                                       const IGameplayCameras* cameras,
                                       std::shared_ptr<AutoAimTargetUpdatedSignal> targetUpdated)
    : _service(std::move(service)), _cameras(cameras), _targetUpdated(std::move(targetUpdated)) {}

void ClientAutoAimWorld::AutoAimTargetUpdated(const online::IClientPawn* target) {
    _target = target;
    if (_targetUpdated)
        _targetUpdated->Fire(target != nullptr ? std::optional<std::int32_t>(target->PlayerID())
                                               : std::nullopt);
}

std::span<const online::IClientPawn* const> ClientAutoAimWorld::Pawns() const {
    _pawns.clear();
    if (!_service) return _pawns;
    for (const online::FacadeEntry& entry : _service->PawnFacades()) {
        if (const online::IClientPawn* pawn = online::ClientPawnOf(entry.Facade)) _pawns.push_back(pawn);
    }
    return _pawns;
}

namespace {

// The gameplay camera's view of the screen.
class ScreenViewport final : public online::IViewportProjection {
public:
    explicit ScreenViewport(const IGameplayCameras& cameras) : _cameras(cameras) {}
    std::optional<game::Vector2D> ViewportPoint(game::Vector2D world) const override {
        const int width = engine::Screen::Width();
        const int height = engine::Screen::Height();
        if (width <= 0 || height <= 0) return std::nullopt;
        const engine::Vector3 screen = _cameras.WorldToScreen({world.X, world.Y, 0.0f});
        return game::Vector2D{screen.x / static_cast<float>(width), screen.y / static_cast<float>(height)};
    }

private:
    const IGameplayCameras& _cameras;
};

}  // namespace

bool ClientAutoAimWorld::HasLineOfSightOnScreen(const online::IClientPawn& from,
                                                const online::IClientPawn& target) const {
    if (!_service || _cameras == nullptr) return false;
    const engine::Vector3 a = from.Position();
    const engine::Vector3 b = target.Position();
    return _service->Arena().HasLineOfSightOnScreen({a.x, a.y}, {b.x, b.y}, ScreenViewport(*_cameras));
}

engine::Vector2 ClientAutoAimWorld::MapCenter() const {
    if (!_service) return {};
    const game::Vector2D center = _service->Arena().Center();
    return {center.X, center.Y};
}

}  // namespace skyrend::input
