#pragma once
// The pawn facade's jetpack death as its view shows it: the view's body hangs on the view of the
// projectile the owner fired (the jetpack-death weapon, from the projectile pool), follows it as it is
// drawn and bursts where it explodes.

#include <cstdint>

#include "engine/ObjectRef.h"
#include "game/core/Vector2D.h"

namespace zarvo {
class ZarvoBehaviour;
}
namespace skyrend::effects {
class JetpackDeath;
}

namespace skyrend::presentation {

class IPawnView;
class ProjectileFacade;
class ProjectilePool;

class PawnJetpackDeath {
public:
    // `owner` logs what is missing; `view` is the facade's view field (none while it has no view).
    PawnJetpackDeath(const zarvo::ZarvoBehaviour& owner, IPawnView* const& view)
        : _owner(owner), _view(view) {}
    PawnJetpackDeath(const PawnJetpackDeath&) = delete;
    PawnJetpackDeath& operator=(const PawnJetpackDeath&) = delete;

    // The first active view of the jetpack-death weapon whose projectile player `playerID` fired; none
    // (logged when the pool or the weapon's views are missing).
    ProjectileFacade* FindProjectile(const ProjectilePool* pool, std::uint16_t playerID) const;
    // Hangs the view's body on `projectile` until it explodes; without one the body bursts at `position`.
    void Start(ProjectileFacade* projectile, game::Vector2D position);
    // The projectile exploded: the body lets go and bursts at the projectile.
    void OnExplode(ProjectileFacade* const& projectile);
    // Unties the body and stops listening to the projectile, wherever the death stands.
    void LetGo();
    // The hanging body follows the projectile as it is drawn, while it flies.
    void Follow();
    bool Playing() const { return _playing; }

private:
    const zarvo::ZarvoBehaviour& _owner;
    IPawnView* const& _view;
    engine::ObjectRef<effects::JetpackDeath> _link;
    engine::ObjectRef<ProjectileFacade> _projectile;
    bool _playing = false;
};

}  // namespace skyrend::presentation
