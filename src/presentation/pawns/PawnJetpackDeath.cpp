/*
 * Ties a dying pawn's body to the live projectile its owner fired and ends the death when that
 * projectile explodes. FindProjectile picks the projectile, Start hangs the body and listens for
 * the explosion, Follow passes on the projectile's velocity, and OnExplode ends the death at the
 * projectile's position. _link, _projectile and _playing together describe the running death;
 * LetGo resets all three and may run when nothing is playing, since it tests each reference first.
 */
#include "presentation/pawns/PawnJetpackDeath.h"

#include "effects/JetpackDeath.h"
#include "engine/GameObject.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/projectiles/ProjectilePool.h"

namespace skyrend::presentation {

ProjectileFacade* PawnJetpackDeath::FindProjectile(const ProjectilePool* pool, std::uint16_t playerID) const {
    if (pool == nullptr) {
        _owner.LogError("jetpackDeathPool was null");
        return nullptr;
    }
    const ProjectileDepot* depot = pool->Depot();
    if (depot == nullptr) {
        _owner.LogError("projectile depot was null");
        return nullptr;
    }
    const ProjectileFactory* factory = depot->Factory(game::PawnEntity::JetpackDeathWeaponId);
    if (factory == nullptr) {
        _owner.LogError("Factory for Jetpack Death Not Yet Created.");
        return nullptr;
    }
    for (const engine::ObjectRef<ProjectileFacade>& instance : factory->Instances()) {
        ProjectileFacade* facade = instance.Get();
        // Pooled instances that are inactive or hold no entity are passed over, so a projectile
        // returned from here has an entity, which Start reads without a test.
        if (facade == nullptr || !facade->Active() || facade->ProjectileEntity() == nullptr) continue;
        const game::PlayerEntity* shooter = facade->ProjectileEntity()->OwnerPlayer();
        if (shooter != nullptr && shooter->PlayerID == playerID) return facade;
    }
    return nullptr;
}

void PawnJetpackDeath::Start(ProjectileFacade* projectile, game::Vector2D position) {
    if (projectile == nullptr) {
        if (_view != nullptr) _view->EndJetpackDeath(position);
        return;
    }
    // An earlier death is dropped first; otherwise its projectile would still call OnExplode and
    // end the new one.
    LetGo();
    // The body was placed as the view showed the death; it hangs where it is.
    auto* link = projectile->GetGameObject().GetComponent<effects::JetpackDeath>();
    engine::RigidBody* body = _view != nullptr ? _view->JetpackDeathBody() : nullptr;
    if (link != nullptr && link->Joint() != nullptr && body != nullptr) {
        // The anchor gets the projectile's current velocity before the body is hung on it, and
        // Follow then refreshes it.
        const game::Vector2D v = projectile->ProjectileEntity()->Velocity();
        link->PullAnchor({v.X, v.Y, 0.0f});
        link->Hang(*body);
        _link = link;
    } else {
        _owner.LogError("_jetpackDeath or joint or visual asset was null");
    }
    _playing = true;
    // The projectile is followed even when the body could not be hung, so its explosion still ends
    // the death on the view.
    _projectile = projectile;
    projectile->ProjectileFacadeExplodedEvent.AddListener({this, &PawnJetpackDeath::OnExplode});
}

void PawnJetpackDeath::OnExplode(ProjectileFacade* const& projectile) {
    if (effects::JetpackDeath* link = _link.Get()) link->LetGo();
    _link = {};
    _playing = false;
    if (_view != nullptr && projectile != nullptr) {
        const engine::Vector3 at = projectile->GetTransform().GetPosition();
        _view->EndJetpackDeath({at.x, at.y});
        projectile->ProjectileFacadeExplodedEvent.RemoveListener({this, &PawnJetpackDeath::OnExplode});
        _projectile = {};
        return;
    }
    _owner.LogWarning(
        "Jetpack explosion failed: Is Visual Asset Valid {0} Is Facade Valid {1} Is Transform Valid {2}",
        _view != nullptr, projectile != nullptr, projectile != nullptr);
}

void PawnJetpackDeath::LetGo() {
    if (effects::JetpackDeath* link = _link.Get()) link->LetGo();
    if (ProjectileFacade* projectile = _projectile.Get())
        projectile->ProjectileFacadeExplodedEvent.RemoveListener({this, &PawnJetpackDeath::OnExplode});
    _link = {};
    _projectile = {};
    _playing = false;
}

void PawnJetpackDeath::Follow() {
    // _playing is tested as well as the reference, so a finished death no longer pulls the anchor.
    const ProjectileFacade* carrier = _playing ? _projectile.Get() : nullptr;
    effects::JetpackDeath* link = _link.Get();
    if (link == nullptr || carrier == nullptr || !carrier->Active() || carrier->ProjectileEntity() == nullptr)
        return;
    const game::Vector2D v = carrier->ProjectileEntity()->Velocity();
    link->PullAnchor({v.X, v.Y, 0.0f});
}

}  // namespace skyrend::presentation
