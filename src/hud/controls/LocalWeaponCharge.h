#pragma once
// The weapon charge of the match's local pawn: a WeaponChargeController that follows the pawn the
// local-pawn signals announce (read through its facade) and is ticked once per frame by the scene
// container.

#include <functional>
#include <memory>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "hud/controls/WeaponChargeController.h"
#include "online/client/GameSignals.h"
#include "online/client/IClientPawn.h"

namespace skyrend::hud {

class LocalWeaponCharge final : public zarvo::IInitialize,
                                public zarvo::ITickable,
                                public zarvo::IDisposable {
public:
    struct Signals {
        std::shared_ptr<online::LocalPawnCreatedSignal> LocalPawnCreated;
        std::shared_ptr<online::LocalPawnDestroyedSignal> LocalPawnDestroyed;
    };

    // `now`: the scaled game time in seconds. Any signal may be absent.
    LocalWeaponCharge(std::shared_ptr<const input::InputStateContainer> input,
                      WeaponChargeController::Signals fills, Signals signals, std::function<double()> now);
    ~LocalWeaponCharge() override;
    LocalWeaponCharge(const LocalWeaponCharge&) = delete;
    LocalWeaponCharge& operator=(const LocalWeaponCharge&) = delete;

    void Initialize() override;
    void Tick() override { _controller.Tick(); }
    void Dispose() override;

    // A facade presenting no client pawn (or none) leaves the controller without a pawn.
    void OnLocalPawnCreated(online::IClientPawn* const& pawn);
    void OnLocalPawnDestroyed();

private:
    void Listen(bool add);

    std::shared_ptr<const input::InputStateContainer> _input;
    WeaponChargeController _controller;
    Signals _signals;
    bool _listening = false;
};

}  // namespace skyrend::hud
