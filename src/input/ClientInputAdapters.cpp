/*
 * Connects the client service and the gameplay camera to the auto aim: pawn lists and target news
 * on one side, screen positions as fractions of the screen on the other.
 */
#include "input/ClientInputAdapters.h"

#include "engine/Screen.h"

namespace skyrend::input {

ClientAutoAimPawns::ClientAutoAimPawns(std::shared_ptr<online::ISkyrendClientService> service,
                                       std::shared_ptr<AutoAimTargetUpdatedSignal> targetUpdated)
    : _service(std::move(service)), _targetUpdated(std::move(targetUpdated)) {}

void ClientAutoAimPawns::AutoAimTargetUpdated(const online::IClientPawn* target) {
    _target = target;
    if (_targetUpdated)
        _targetUpdated->Fire(target != nullptr ? std::optional<std::int32_t>(target->PlayerID())
                                               : std::nullopt);
}

// The span shares the _pawns buffer, so the next call overwrites it.
std::span<const online::IClientPawn* const> ClientAutoAimPawns::Pawns() const {
    _pawns.clear();
    if (!_service) return _pawns;
    for (const online::PawnEntry& entry : _service->PawnFacades()) _pawns.push_back(entry.Pawn);
    return _pawns;
}

std::optional<game::Vector2D> GameplayCamerasViewport::ViewportPoint(game::Vector2D world) const {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // The size check also guards the divisions below.
    if (_cameras == nullptr || width <= 0 || height <= 0) return std::nullopt;
    const engine::Vector3 screen = _cameras->WorldToScreen({world.X, world.Y, 0.0f});
    // On a screen 1920 wide, pixel 960 gives 0.5. Points off the screen are not clamped and fall
    // outside 0 to 1.
    return game::Vector2D{screen.x / static_cast<float>(width), screen.y / static_cast<float>(height)};
}

}  // namespace skyrend::input
