#pragma once
// What the auto-aim reads besides the client game service: the pawns it chooses among (the pawn facades the
// service lists, through the input's views) and the gameplay camera's view of the screen.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "input/AutoAimEngine.h"
#include "input/DesktopInputDevice.h"
#include "input/GameplayInputController.h"
#include "input/InputSettingsSignals.h"
#include "online/client/IArenaQueries.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::input {

class ClientAutoAimPawns final : public IAutoAimPawns {
public:
    // Each lock the engine announces goes out on `targetUpdated` (when given) as the locked pawn's player id.
    explicit ClientAutoAimPawns(std::shared_ptr<online::ISkyrendClientService> service,
                                std::shared_ptr<AutoAimTargetUpdatedSignal> targetUpdated = nullptr);

    // The pawn facades the service lists that offer the input's views, in its order; read anew on each
    // call, so a facade that left is never handed out.
    std::span<const online::IClientPawn* const> Pawns() const override;
    void AutoAimTargetUpdated(const online::IClientPawn* target) override;
    // The latest lock target the engine announced; nullptr for none.
    const online::IClientPawn* Target() const { return _target; }

private:
    std::shared_ptr<online::ISkyrendClientService> _service;
    std::shared_ptr<AutoAimTargetUpdatedSignal> _targetUpdated;
    mutable std::vector<const online::IClientPawn*> _pawns;
    const online::IClientPawn* _target = nullptr;
};

// Where a world point falls on the screen the gameplay camera draws; none without cameras or a screen.
class GameplayCamerasViewport final : public online::IViewportProjection {
public:
    explicit GameplayCamerasViewport(const IGameplayCameras* cameras) : _cameras(cameras) {}
    std::optional<game::Vector2D> ViewportPoint(game::Vector2D world) const override;

private:
    const IGameplayCameras* _cameras;
};

}  // namespace skyrend::input
