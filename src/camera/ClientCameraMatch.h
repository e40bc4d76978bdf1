#pragma once
// The camera's match and pawns over the running client: the client game service's map bounds, spawn
// point, join and replay state, and one camera pawn per pawn facade it lists.

#include <memory>
#include <vector>

#include "camera/CameraController.h"
#include "engine/ObjectRef.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/PawnFacade.h"

namespace skyrend::presentation {

class BombFacade;

// A pawn facade as the camera sees it; re-raises the facade's ghost, teleport and death events. The facade
// is held weakly: once its scene object is destroyed the pawn answers neutral values (dead, in place).
class PawnFacadeCameraPawn final : public ICameraPawn {
public:
    explicit PawnFacadeCameraPawn(PawnFacade& facade);
    ~PawnFacadeCameraPawn() override;
    PawnFacadeCameraPawn(const PawnFacadeCameraPawn&) = delete;
    PawnFacadeCameraPawn& operator=(const PawnFacadeCameraPawn&) = delete;

    // The facade this pawn was made for (an identity; may be destroyed).
    const vireo::IEntityFacade* Identity() const { return _identity; }
    bool IsDestroyed() const { return _facade.Get() == nullptr; }

    engine::Vector3 Position() const override;
    engine::Vector3 ServerPosition() const override;
    engine::Vector3 ServerVelocity() const override;
    float LookAngle() const override;
    bool IsAlive() const override;
    bool IsGhosted() const override;
    bool IsAiming() const override;
    bool IsFiring() const override;
    bool IsCarryingBomb() const override;
    // As the facade's loaded view draws them.
    std::optional<game::AABB2D> BodyBounds() const override;
    std::optional<game::AABB2D> BombBounds() const override;
    std::uint16_t PlayerID() const override;
    bool SameTeam(const ICameraPawn& other) const override;
    const data::Weapon* CurrentWeapon() const override;
    engine::Event<bool>& GhostStateChanged() override { return _ghost; }
    engine::Event<bool>& TeleportStateChanged() override { return _teleport; }
    engine::Event<>& Died() override { return _died; }
    engine::Event<>& Respawned() override { return _respawned; }

private:
    engine::ObjectRef<PawnFacade> _facade;
    const vireo::IEntityFacade* _identity;
    mutable engine::Vector3 _lastPosition;
    engine::Event<bool> _ghost, _teleport;
    engine::Event<> _died, _respawned;
    engine::EventToken _eventsToken = 0;
};

class ClientCameraMatch final : public ICameraMatch {
public:
    explicit ClientCameraMatch(std::shared_ptr<online::ISkyrendClientService> service)
        : _service(std::move(service)) {}

    // Brings the pawn list in step with the service's pawn facades; the controller's owner calls it before
    // the late tick. `removed` hears each pawn about to be dropped (the controller's ForgetPawn).
    template <class OnRemoved>
    void Refresh(const OnRemoved& removed);

    std::optional<game::AABB2D> MapBounds() const override;
    std::optional<engine::Vector2> CameraSpawnPosition() const override;
    bool LocalPlayerHasJoined() const override { return _service && _service->LocalPlayerHasJoined(); }
    bool IsReplay() const override;
    std::span<ICameraPawn* const> Pawns() const override { return _view; }
    ICameraPawn* PawnOf(const vireo::IEntityFacade* facade) const override;
    // From a projectile facade that still has its entity (it reports its end before letting it go).
    std::optional<Explosion> ExplosionOf(const vireo::IEntityFacade* projectile) const override;
    std::span<const BallSite> Bombs() const override;
    // As the bomb's model draws it.
    std::optional<game::AABB2D> BombBounds(std::size_t bomb) const override;
    std::span<const BallSite> CapturePoints() const override;
    std::span<const BallSite> BombSpawners() const override;
    std::optional<double> BombRespawnTimeLeft() const override;
    std::optional<std::string> MapAsset() const override;
    // A player facade whose entity the local client owns.
    bool IsLocalPlayer(const vireo::IEntityFacade* facade) const override;
    std::size_t PawnCount() const { return _pawns.size(); }

private:
    std::shared_ptr<online::ISkyrendClientService> _service;
    // Grown on demand by PawnOf: a local pawn may be announced before the next refresh.
    mutable std::vector<std::unique_ptr<PawnFacadeCameraPawn>> _pawns;
    mutable std::vector<ICameraPawn*> _view;
    // Filled on each ask; kept to spare the per-frame allocation.
    mutable std::vector<BallSite> _bombs, _capturePoints, _bombSpawners;
    // The facades behind _bombs, in its order.
    mutable std::vector<const BombFacade*> _bombFacades;
};

template <class OnRemoved>
void ClientCameraMatch::Refresh(const OnRemoved& removed) {
    if (!_service) return;
    const auto entries = _service->PawnFacades();
    const auto listed = [&entries](const vireo::IEntityFacade* facade) {
        for (const auto& entry : entries) {
            if (entry.Facade == facade) return true;
        }
        return false;
    };
    // A pawn leaves when its facade is destroyed or has left the service's list.
    const std::size_t before = _pawns.size();
    for (auto it = _pawns.begin(); it != _pawns.end();) {
        if ((*it)->IsDestroyed() || !listed((*it)->Identity())) {
            removed(static_cast<const ICameraPawn&>(**it));
            it = _pawns.erase(it);
        } else {
            ++it;
        }
    }
    bool changed = _pawns.size() != before;
    for (const auto& entry : entries) {
        const std::size_t known = _pawns.size();
        changed = PawnOf(entry.Facade) != nullptr && _pawns.size() != known ? true : changed;
    }
    if (!changed) return;
    // Kept in the service's order.
    _view.clear();
    for (const auto& entry : entries) {
        if (ICameraPawn* pawn = PawnOf(entry.Facade)) _view.push_back(pawn);
    }
}

}  // namespace skyrend::presentation
