/*
 * Answers the camera's questions about the match by reading the client service at the time of each
 * call, with an empty result when the service or the needed object is absent. Pawns are the
 * exception: they are kept in a list that Refresh prunes and orders and that PawnOf can extend
 * between refreshes. The span-returning methods refill mutable member vectors, so a returned span
 * holds until the same method is called again. Bombs also records the facades that BombBounds
 * later looks up by index, so it has to run first.
 */
#include "camera/ClientCameraMatch.h"

#include "data/staticdata/Map.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/ProjectileEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "presentation/pawns/PlayerFacade.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectivesFacades.h"

namespace skyrend::presentation {

std::optional<game::AABB2D> ClientCameraMatch::MapBounds() const {
    // The bounds are asked for once a game instance exists; before that the camera gets no bounds
    // at all.
    if (!_service || _service->GameInstance() == nullptr) return std::nullopt;
    return _service->MapBounds();
}

std::optional<engine::Vector2> ClientCameraMatch::CameraSpawnPosition() const {
    if (!_service) return std::nullopt;
    const auto spawn = _service->CameraSpawnPosition();
    if (!spawn) return std::nullopt;
    return engine::Vector2{spawn->X, spawn->Y};
}

bool ClientCameraMatch::IsReplay() const {
    const auto* core = _service ? _service->GameInstance() : nullptr;
    return core != nullptr && core->IsReplayMode;
}

online::IClientPawn* ClientCameraMatch::PawnOf(const vireo::IEntityFacade* facade) const {
    if (facade == nullptr) return nullptr;
    // The facade's address is the key, so asking again for a listed facade gives the same pawn and
    // adds no second entry. A listed pawn that has since been destroyed comes back as null.
    for (const Listed& listed : _pawns) {
        if (listed.Facade == facade) return listed.Pawn.Get();
    }
    // A facade destroyed while still listed is not taken (again).
    HeldPawn pawn(online::ClientPawnOf(const_cast<vireo::IEntityFacade*>(facade)));
    // A facade that yields no pawn is not listed, so a later call tries it afresh.
    if (pawn.Get() == nullptr) return nullptr;
    _pawns.push_back({facade, pawn});
    return pawn.Get();
}

std::span<online::IClientPawn* const> ClientCameraMatch::Pawns() const {
    // Clearing keeps the vector's capacity, so a steady number of pawns needs no new allocation.
    _view.clear();
    for (const Listed& listed : _pawns) {
        if (online::IClientPawn* pawn = listed.Pawn.Get()) _view.push_back(pawn);
    }
    return _view;
}

std::optional<ICameraMatch::Explosion> ClientCameraMatch::ExplosionOf(
    const vireo::IEntityFacade* projectile) const {
    // The cast gives null both for a null argument and for a facade of another kind, so the one
    // entity check below covers those cases as well as a projectile that has lost its entity.
    const auto* facade = dynamic_cast<const ProjectileFacade*>(projectile);
    const game::ProjectileEntity* entity = facade != nullptr ? facade->ProjectileEntity() : nullptr;
    if (entity == nullptr) return std::nullopt;
    Explosion explosion;
    explosion.Position = facade->GetTransform().GetLocalPosition();
    explosion.DamageRadius = facade->DamageRadius();
    explosion.HitKnockback = facade->HitKnockback();
    explosion.InstigatorID = static_cast<std::uint16_t>(entity->InstigatorID());
    return explosion;
}

}  // namespace skyrend::presentation

namespace skyrend::presentation {
namespace {

// The facades of type T among `entries`, with what `hasBomb` says of each.
template <class T, class HasBomb>
std::span<const ICameraMatch::BallSite> Sites(std::vector<ICameraMatch::BallSite>& sites,
                                              std::span<const online::FacadeEntry> entries,
                                              const HasBomb& hasBomb) {
    // Each caller passes its own vector, so the spans for bombs, capture points and spawners can
    // be in use at the same time.
    sites.clear();
    for (const online::FacadeEntry& entry : entries) {
        if (const auto* facade = dynamic_cast<const T*>(entry.Facade)) {
            sites.push_back({facade->GetTransform().GetPosition(), hasBomb(*facade)});
        }
    }
    return sites;
}

}  // namespace

std::span<const ICameraMatch::BallSite> ClientCameraMatch::Bombs() const {
    if (!_service) return {};
    _bombFacades.clear();
    // Sites calls the lambda once for each matching facade, in the order it adds the sites. That
    // keeps _bombFacades parallel to _bombs: index 2 in one is the same bomb as index 2 in the
    // other.
    return Sites<BombFacade>(_bombs, _service->BombFacades(), [this](const BombFacade& bomb) {
        _bombFacades.push_back(&bomb);
        return true;
    });
}

std::optional<game::AABB2D> ClientCameraMatch::BombBounds(std::size_t bomb) const {
    // The index refers to the latest Bombs result; one past its end gives no bounds.
    return bomb < _bombFacades.size() ? DrawnRect(_bombFacades[bomb]->Renderer()) : std::nullopt;
}

std::optional<std::string> ClientCameraMatch::MapAsset() const {
    const game::SkyrendGameCore* core = _service ? _service->GameInstance() : nullptr;
    if (core == nullptr) return std::nullopt;
    // The match supplies just the map's ID; the asset name comes from the core's game data, and an
    // ID without an entry there gives none.
    const auto map = core->GameData().GetMap(_service->Match().MapID);
    if (!map) return std::nullopt;
    return map->Asset;
}

std::span<const ICameraMatch::BallSite> ClientCameraMatch::CapturePoints() const {
    if (!_service) return {};
    return Sites<BombCapturePointFacade>(_capturePoints, _service->CapturePointFacades(),
                                         [](const BombCapturePointFacade& point) { return point.HasBomb(); });
}

std::span<const ICameraMatch::BallSite> ClientCameraMatch::BombSpawners() const {
    if (!_service) return {};
    return Sites<BombSpawnerFacade>(_bombSpawners, _service->BombSpawnerFacades(),
                                    [](const BombSpawnerFacade& spawner) { return spawner.HasBomb(); });
}

std::optional<double> ClientCameraMatch::BombRespawnTimeLeft() const {
    const game::SkyrendGameCore* core = _service ? _service->GameInstance() : nullptr;
    const auto* mode =
        core != nullptr ? dynamic_cast<const game::GameModeBattleBall*>(core->GameMode()) : nullptr;
    // Null here means no running game or a mode other than this one, and the caller sees both as
    // no respawn time.
    if (mode == nullptr) return std::nullopt;
    return mode->BombRespawnTimeLeft();
}

bool ClientCameraMatch::IsLocalPlayer(const vireo::IEntityFacade* facade) const {
    const auto* player = dynamic_cast<const PlayerFacade*>(facade);
    return player != nullptr && player->IsOwner();
}

}  // namespace skyrend::presentation
