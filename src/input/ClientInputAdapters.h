#pragma once
// The match as the gameplay input reads it: the running mode's pause state and the match's pawns, arena
// and camera for the auto-aim, over the client game service.

#include <memory>
#include <span>
#include <vector>

#include "engine/Event.h"
#include "input/AutoAimEngine.h"
#include "input/DesktopInputDevice.h"
#include "input/GameplayInputController.h"
#include "input/InputSettingsSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::input {

class ClientAutoAimWorld final : public IAutoAimWorld {
public:
    // `cameras` may be null: nothing then counts as on screen, so nothing is locked. Each lock the engine
    // announces goes out on `targetUpdated` (when given) as the locked pawn's player id.
    ClientAutoAimWorld(std::shared_ptr<online::ISkyrendClientService> service,
                       const IGameplayCameras* cameras,
                       std::shared_ptr<AutoAimTargetUpdatedSignal> targetUpdated = nullptr);

    // The pawn facades the service lists that offer the input's views, in its order; read anew on each
    // call, so a facade that left is never handed out.
    std::span<const online::IClientPawn* const> Pawns() const override;
    // No static collider between the two (rays pass bridges) and the target strictly inside the view.
    bool HasLineOfSightOnScreen(const online::IClientPawn& from,
                                const online::IClientPawn& target) const override;
    // The centre of the arena's bounds; the origin without a running core.
    engine::Vector2 MapCenter() const override;
    void AutoAimTargetUpdated(const online::IClientPawn* target) override;
    // The latest lock target the engine announced; nullptr for none.
    const online::IClientPawn* Target() const { return _target; }

private:
    std::shared_ptr<online::ISkyrendClientService> _service;
    const IGameplayCameras* _cameras;
    std::shared_ptr<AutoAimTargetUpdatedSignal> _targetUpdated;
    mutable std::vector<const online::IClientPawn*> _pawns;
    const online::IClientPawn* _target = nullptr;
};

}  // namespace skyrend::input
