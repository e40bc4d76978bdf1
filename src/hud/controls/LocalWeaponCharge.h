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
#include "presentation/pawns/PawnFacade.h"

namespace skyrend::hud {

// The facade's weapons as the controller reads them; lives no longer than the facade.
class FacadeChargePawn final : public IWeaponChargePawn {
public:
    explicit FacadeChargePawn(presentation::PawnFacade& facade) : _facade(facade) {}

    bool CurrentWeaponIsPrimary() const override;
    bool IsCarryingBomb() const override { return _facade.IsCarryingBomb(); }
    std::optional<bool> CurrentWeaponHasAmmo() const override;
    std::optional<float> CurrentShootCharge() const override;
    std::optional<float> BombShootCharge() const override;
    engine::Event<bool, int>& PawnWeaponSwitched() override { return _facade.PawnWeaponSwitched; }

private:
    presentation::PawnFacade& _facade;
};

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

    // A facade of another kind (or none) leaves the controller without a pawn.
    void OnLocalPawnCreated(vireo::IEntityFacade* const& facade);
    void OnLocalPawnDestroyed();

private:
    void Listen(bool add);

    std::shared_ptr<const input::InputStateContainer> _input;
    WeaponChargeController _controller;
    Signals _signals;
    std::unique_ptr<FacadeChargePawn> _pawn;
    bool _listening = false;
};

}  // namespace skyrend::hud
