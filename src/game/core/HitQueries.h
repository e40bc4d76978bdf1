#pragma once
// The core's hit questions against the moving things of a match (the registered dynamic colliders), and
// the two message handlers on the road of a shot: the server's handler of player input (8) and the
// client's handler of player damage (21). Queries share one scratch list and are not re-entrant: a team
// filter must not start another query. Runs on the core's ticking thread.

#include <functional>
#include <vector>

#include "game/core/GameTeam.h"
#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"

namespace vireo {
class DataReader;
class IServerClient;
}  // namespace vireo

namespace skyrend::game {

class ICollider;
class SkyrendGameCore;

class HitQueries {
public:
    using TeamFilter = std::function<bool(ICollider&, GameTeam)>;

    // The core must outlive the queries.
    explicit HitQueries(SkyrendGameCore& core) : _core(core) {}

    // Whether some enabled moving collider holds the point of the circle nearest to its centre.
    bool CheckCircle(float x, float y, float radius);
    bool CheckHitscan(const Vector2D& start, const Vector2D& end, float radius, bool ignoreInside, RayHit2D& hit,
                      const TeamFilter& filter, GameTeam team);
    // Appends every hit along the path; with no dynamic colliders the list is left untouched.
    bool CheckHitscanAll(const Vector2D& start, const Vector2D& end, float radius, bool ignoreInside,
                         std::vector<RayHit2D>& hits, const TeamFilter& filter, GameTeam team);
    // The arena (bridges excluded) and the colliders along a shot; a tie goes to the collider.
    bool ProjectileScanForPlayersAndEnvironment(const Vector2D& start, float angle, float distance, float radius,
                                                Vector2D& end, RayHit2D& hit, GameTeam team, const TeamFilter& filter);

    // Server: hands the input to the player's pawn when `sender` owns that player.
    void HandleMsgPlayerInput(const vireo::IServerClient& sender, vireo::DataReader& reader);
    // Client: stores the server's push into the local pawn's input buffer. Malformed bodies are ignored.
    void HandleMsgPlayerDamage(vireo::DataReader& reader);

private:
    void CollectCandidates(const Vector2D& start, bool ignoreInside, const TeamFilter& filter, GameTeam team);

    SkyrendGameCore& _core;
    std::vector<ICollider*> _candidates;
};

}  // namespace skyrend::game
