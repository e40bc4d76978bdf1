#pragma once
// The gameplay camera's controller following a local pawn that the test moves: its player target is the
// point the reveal triggers test against.

#include <memory>
#include <optional>

#include "app/content/GameSettings.h"
#include "camera/CameraController.h"
#include "camera/CameraRig.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {

class FollowingCamera final {
public:
    engine::Vector3 At;

    FollowingCamera() {
        _signals.LocalPawnCreated = std::make_shared<online::LocalPawnCreatedSignal>();
        _controller =
            std::make_unique<CameraController>(_rig, std::make_shared<const app::GameSettings>(), _match,
                                               _clock, CameraController::SceneValues{}, _signals);
        _controller->Initialize();
        _signals.LocalPawnCreated->Fire(static_cast<online::IClientPawn*>(&_pawn));
        _pawn.Raise(online::PawnEventKind::GhostChanged, false);
    }
    CameraController& Controller() { return *_controller; }

private:
    // Stands where the test puts it; its own facade.
    struct Pawn final : online::test::FakeClientPawn, online::test::InertFacade {
        const engine::Vector3& Where;
        explicit Pawn(const engine::Vector3& at) : Where(at) { Player = 1; }
        engine::Vector3 Position() const override { return Where; }
        engine::Vector3 ServerPosition() const override { return Where; }
    };
    struct Clock final : ICameraClock {
        double GameTime() const override { return 0.0; }
        double RealTime() const override { return 0.0; }
        float DeltaTime() const override { return 1.0f / 60.0f; }
    };

    Pawn _pawn{At};
    CameraRig _rig;
    // A joined player in an arena of its own.
    std::shared_ptr<online::test::FakeClientService> _match = [] {
        auto match = std::make_shared<online::test::FakeClientService>();
        match->HasJoined = true;
        match->Info.InRoom = true;
        match->Info.MapAsset = "Arena";
        match->ArenaAnswers.ArenaBounds = game::AABB2D{{0, 0}, {80, 40}};
        return match;
    }();
    std::shared_ptr<Clock> _clock = std::make_shared<Clock>();
    CameraControllerSignals _signals;
    std::unique_ptr<CameraController> _controller;
};

}  // namespace skyrend::presentation::test
