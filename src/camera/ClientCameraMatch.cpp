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

PawnFacadeCameraPawn::PawnFacadeCameraPawn(PawnFacade& facade) : _facade(&facade), _identity(&facade) {
    _lastPosition = facade.Position();
    _eventsToken = facade.PawnEvents.Add([this](const online::PawnEvent& event) {
        switch (event.Kind) {
            case online::PawnEventKind::GhostChanged:
                _ghost.Invoke(event.On);
                break;
            case online::PawnEventKind::TeleportChanged:
                _teleport.Invoke(event.On);
                break;
            case online::PawnEventKind::Died:
                _died.Invoke();
                break;
            case online::PawnEventKind::Respawned:
                _respawned.Invoke();
                break;
            default:
                break;
        }
    });
}

PawnFacadeCameraPawn::~PawnFacadeCameraPawn() {
    if (PawnFacade* facade = _facade.Get()) facade->PawnEvents.Remove(_eventsToken);
}

engine::Vector3 PawnFacadeCameraPawn::Position() const {
    if (const PawnFacade* facade = _facade.Get()) _lastPosition = facade->Position();
    return _lastPosition;
}

engine::Vector3 PawnFacadeCameraPawn::ServerPosition() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr ? facade->ServerPosition() : _lastPosition;
}

engine::Vector3 PawnFacadeCameraPawn::ServerVelocity() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr ? facade->ServerVelocity() : engine::Vector3{};
}

float PawnFacadeCameraPawn::LookAngle() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr ? facade->Angle() : 0.0f;
}

bool PawnFacadeCameraPawn::IsAlive() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr && facade->IsAlive();
}

bool PawnFacadeCameraPawn::IsGhosted() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr && facade->IsGhosted();
}

bool PawnFacadeCameraPawn::IsAiming() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr && facade->IsAiming();
}

std::optional<game::AABB2D> PawnFacadeCameraPawn::BodyBounds() const {
    const PawnFacade* facade = _facade.Get();
    const IPawnView* view = facade != nullptr ? facade->View() : nullptr;
    return view != nullptr ? view->BodyBounds() : std::nullopt;
}

std::optional<game::AABB2D> PawnFacadeCameraPawn::BombBounds() const {
    const PawnFacade* facade = _facade.Get();
    const IPawnView* view = facade != nullptr ? facade->View() : nullptr;
    return view != nullptr ? view->BombBounds() : std::nullopt;
}

bool PawnFacadeCameraPawn::IsFiring() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr && facade->IsFiring();
}

bool PawnFacadeCameraPawn::IsCarryingBomb() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr && facade->IsCarryingBomb();
}

std::uint16_t PawnFacadeCameraPawn::PlayerID() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr ? facade->PlayerID() : 0;
}

const data::Weapon* PawnFacadeCameraPawn::CurrentWeapon() const {
    const PawnFacade* facade = _facade.Get();
    return facade != nullptr ? facade->CurrentWeapon().get() : nullptr;
}

bool PawnFacadeCameraPawn::SameTeam(const ICameraPawn& other) const {
    const auto* pawn = dynamic_cast<const PawnFacadeCameraPawn*>(&other);
    const PawnFacade* mine = _facade.Get();
    const PawnFacade* theirs = pawn != nullptr ? pawn->_facade.Get() : nullptr;
    return mine != nullptr && theirs != nullptr && mine->CompareTeam(theirs);
}

std::optional<game::AABB2D> ClientCameraMatch::MapBounds() const {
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

ICameraPawn* ClientCameraMatch::PawnOf(const vireo::IEntityFacade* facade) const {
    if (facade == nullptr) return nullptr;
    for (const auto& pawn : _pawns) {
        if (pawn->Identity() == facade) return pawn.get();
    }
    auto* pawnFacade = dynamic_cast<PawnFacade*>(const_cast<vireo::IEntityFacade*>(facade));
    if (pawnFacade == nullptr) return nullptr;
    _pawns.push_back(std::make_unique<PawnFacadeCameraPawn>(*pawnFacade));
    _view.push_back(_pawns.back().get());
    return _pawns.back().get();
}

std::optional<ICameraMatch::Explosion> ClientCameraMatch::ExplosionOf(
    const vireo::IEntityFacade* projectile) const {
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
    return Sites<BombFacade>(_bombs, _service->BombFacades(), [this](const BombFacade& bomb) {
        _bombFacades.push_back(&bomb);
        return true;
    });
}

std::optional<game::AABB2D> ClientCameraMatch::BombBounds(std::size_t bomb) const {
    return bomb < _bombFacades.size() ? DrawnRect(_bombFacades[bomb]->Renderer()) : std::nullopt;
}

std::optional<std::string> ClientCameraMatch::MapAsset() const {
    const game::SkyrendGameCore* core = _service ? _service->GameInstance() : nullptr;
    if (core == nullptr) return std::nullopt;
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
    if (mode == nullptr) return std::nullopt;
    return mode->BombRespawnTimeLeft();
}

bool ClientCameraMatch::IsLocalPlayer(const vireo::IEntityFacade* facade) const {
    const auto* player = dynamic_cast<const PlayerFacade*>(facade);
    return player != nullptr && player->IsOwner();
}

}  // namespace skyrend::presentation
