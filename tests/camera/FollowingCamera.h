#pragma once
// The gameplay camera's controller following a local pawn that the test moves: its player target is the
// point the reveal triggers test against.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/content/GameSettings.h"
#include "camera/CameraController.h"
#include "camera/CameraRig.h"
#include "support/online/FakeClientPawn.h"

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
        _signals.LocalPawnCreated->Fire(nullptr);
        _pawn.Raise(online::PawnEventKind::GhostChanged, false);
    }
    CameraController& Controller() { return *_controller; }

private:
    // Stands where the test puts it.
    struct Pawn final : online::test::FakeClientPawn {
        const engine::Vector3& Where;
        explicit Pawn(const engine::Vector3& at) : Where(at) { Player = 1; }
        engine::Vector3 Position() const override { return Where; }
        engine::Vector3 ServerPosition() const override { return Where; }
    };
    // Every created facade is the local pawn.
    struct Match final : ICameraMatch {
        Pawn* Local = nullptr;
        std::optional<game::AABB2D> MapBounds() const override { return game::AABB2D{{0, 0}, {80, 40}}; }
        std::optional<engine::Vector2> CameraSpawnPosition() const override { return std::nullopt; }
        bool LocalPlayerHasJoined() const override { return true; }
        bool IsReplay() const override { return false; }
        std::span<online::IClientPawn* const> Pawns() const override { return {}; }
        online::IClientPawn* PawnOf(const vireo::IEntityFacade*) const override { return Local; }
        std::optional<Explosion> ExplosionOf(const vireo::IEntityFacade*) const override {
            return std::nullopt;
        }
        std::optional<std::string> MapAsset() const override { return "Arena"; }
    };
    struct Clock final : ICameraClock {
        double GameTime() const override { return 0.0; }
        double RealTime() const override { return 0.0; }
        float DeltaTime() const override { return 1.0f / 60.0f; }
    };

    Pawn _pawn{At};
    CameraRig _rig;
    std::shared_ptr<Match> _match = [this] {
        auto match = std::make_shared<Match>();
        match->Local = &_pawn;
        return match;
    }();
    std::shared_ptr<Clock> _clock = std::make_shared<Clock>();
    CameraControllerSignals _signals;
    std::unique_ptr<CameraController> _controller;
};

}  // namespace skyrend::presentation::test
