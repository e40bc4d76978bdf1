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
        _pawn.Ghost.Invoke(false);
    }
    CameraController& Controller() { return *_controller; }

private:
    struct Pawn final : ICameraPawn {
        const engine::Vector3& At;
        engine::Event<bool> Ghost, Teleport;
        engine::Event<> Death, Respawn;
        explicit Pawn(const engine::Vector3& at) : At(at) {}
        engine::Vector3 Position() const override { return At; }
        engine::Vector3 ServerPosition() const override { return At; }
        engine::Vector3 ServerVelocity() const override { return {}; }
        float LookAngle() const override { return 90.0f; }
        bool IsAlive() const override { return true; }
        bool IsGhosted() const override { return false; }
        bool IsAiming() const override { return false; }
        bool IsFiring() const override { return false; }
        std::uint16_t PlayerID() const override { return 1; }
        bool SameTeam(const ICameraPawn&) const override { return true; }
        const data::Weapon* CurrentWeapon() const override { return nullptr; }
        engine::Event<bool>& GhostStateChanged() override { return Ghost; }
        engine::Event<bool>& TeleportStateChanged() override { return Teleport; }
        engine::Event<>& Died() override { return Death; }
        engine::Event<>& Respawned() override { return Respawn; }
    };
    // Every created facade is the local pawn.
    struct Match final : ICameraMatch {
        Pawn* Local = nullptr;
        std::optional<game::AABB2D> MapBounds() const override { return game::AABB2D{{0, 0}, {80, 40}}; }
        std::optional<engine::Vector2> CameraSpawnPosition() const override { return std::nullopt; }
        bool LocalPlayerHasJoined() const override { return true; }
        bool IsReplay() const override { return false; }
        std::span<ICameraPawn* const> Pawns() const override { return {}; }
        ICameraPawn* PawnOf(const vireo::IEntityFacade*) const override { return Local; }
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
