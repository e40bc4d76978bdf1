#pragma once
// The camera's match over the running client: the client game service's map bounds, spawn point, join and
// replay state, and its pawn facades read as the client's one pawn model.

#include <memory>
#include <vector>

#include "camera/CameraController.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::presentation {

class BombFacade;

class ClientCameraMatch final : public ICameraMatch {
public:
    explicit ClientCameraMatch(std::shared_ptr<online::ISkyrendClientService> service)
        : _service(std::move(service)) {}

    // Brings the pawn list in step with the service's pawn facades; the controller's owner calls it before
    // the late tick. `removed` hears each pawn dropped, by address (the controller's ForgetPawn): one whose
    // facade was destroyed or left the service's list.
    template <class OnRemoved>
    void Refresh(const OnRemoved& removed);

    std::optional<game::AABB2D> MapBounds() const override;
    std::optional<engine::Vector2> CameraSpawnPosition() const override;
    bool LocalPlayerHasJoined() const override { return _service && _service->LocalPlayerHasJoined(); }
    bool IsReplay() const override;
    // Skips a pawn destroyed since the last refresh.
    std::span<online::IClientPawn* const> Pawns() const override;
    online::IClientPawn* PawnOf(const vireo::IEntityFacade* facade) const override;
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
    // A listed facade and its pawn.
    struct Listed {
        const vireo::IEntityFacade* Facade = nullptr;
        HeldPawn Pawn;
    };
    // Grown on demand by PawnOf: a local pawn may be announced before the next refresh.
    mutable std::vector<Listed> _pawns;
    // Filled on each ask; kept to spare the per-frame allocation.
    mutable std::vector<online::IClientPawn*> _view;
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
    for (auto it = _pawns.begin(); it != _pawns.end();) {
        if (it->Pawn.Get() == nullptr || !listed(it->Facade)) {
            const online::IClientPawn* pawn = it->Pawn.Identity();
            it = _pawns.erase(it);
            removed(pawn);
        } else {
            ++it;
        }
    }
    // Kept in the service's order.
    for (const auto& entry : entries) (void)PawnOf(entry.Facade);
    for (std::size_t i = 0, next = 0; i < entries.size(); ++i) {
        for (std::size_t j = next; j < _pawns.size(); ++j) {
            if (_pawns[j].Facade != entries[i].Facade) continue;
            std::swap(_pawns[j], _pawns[next++]);
            break;
        }
    }
}

}  // namespace skyrend::presentation
