#pragma once
// The core's hit questions against the moving things of a match (the registered dynamic colliders), and
// the two message handlers on the road of a shot: the server's handler of player input (8) and the
// client's handler of player damage (21). A query allocates nothing: its candidates go to the core's one
// reused list, and the team filter is any callable of (ICollider&, GameTeam) -> bool, or nullptr for none,
// taken by reference. So queries are not re-entrant: a team filter must not start another query. Runs on
// the core's ticking thread.

#include <algorithm>
#include <span>
#include <type_traits>
#include <vector>

#include "game/arena/ICollider.h"
#include "game/core/GameTeam.h"
#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"

namespace vireo {
class DataReader;
class IServerClient;
}  // namespace vireo

namespace skyrend::game {

class SkyrendGameCore;

class HitQueries {
public:
    // The core must outlive the queries.
    explicit HitQueries(SkyrendGameCore& core) : _core(core) {}

    // Whether some enabled moving collider holds the point of the circle nearest to its centre.
    bool CheckCircle(float x, float y, float radius);
    template <class Filter>
    bool CheckHitscan(const Vector2D& start, const Vector2D& end, float radius, bool ignoreInside,
                      RayHit2D& hit, const Filter& filter, GameTeam team) {
        hit = RayHit2D{};
        if (Colliders().empty()) return false;
        return SweepNearest(start, end, radius,
                            CollectCandidates(start, end, radius, ignoreInside, filter, team), hit);
    }
    // Appends every hit along the path; with no dynamic colliders the list is left untouched.
    template <class Filter>
    bool CheckHitscanAll(const Vector2D& start, const Vector2D& end, float radius, bool ignoreInside,
                         std::vector<RayHit2D>& hits, const Filter& filter, GameTeam team) {
        if (Colliders().empty()) return false;
        return SweepAll(start, end, radius, CollectCandidates(start, end, radius, ignoreInside, filter, team),
                        hits);
    }
    // The arena (bridges excluded) and the colliders along a shot; a tie goes to the collider.
    template <class Filter>
    bool ProjectileScanForPlayersAndEnvironment(const Vector2D& start, float angle, float distance,
                                                float radius, Vector2D& end, RayHit2D& hit, GameTeam team,
                                                const Filter& filter) {
        hit = RayHit2D{};
        RayHit2D arenaHit;
        const bool hitArena = ScanArena(start, angle, distance, end, arenaHit);
        RayHit2D colliderHit;
        const bool hitCollider = CheckHitscan(start, end, radius, true, colliderHit, filter, team);
        return PickNearer(hitArena, arenaHit, hitCollider, colliderHit, hit);
    }

    // Server: hands the input to the player's pawn when `sender` owns that player.
    void HandleMsgPlayerInput(const vireo::IServerClient& sender, vireo::DataReader& reader);
    // Client: stores the server's push into the local pawn's input buffer. Malformed bodies are ignored.
    void HandleMsgPlayerDamage(vireo::DataReader& reader);

private:
    // The colliders a sweep of `radius` from `start` to `end` may meet that pass the filter. A collider out
    // of the sweep's reach is turned away before the filter is asked: it could not be hit.
    template <class Filter>
    std::span<ICollider* const> CollectCandidates(const Vector2D& start, const Vector2D& end, float radius,
                                                  bool ignoreInside, [[maybe_unused]] const Filter& filter,
                                                  [[maybe_unused]] GameTeam team) {
        std::vector<ICollider*>& candidates = Candidates();
        candidates.clear();
        const float reach = std::max(radius, 0.0f) * 1.001f + 0.001f;
        const Vector2D low(std::min(start.X, end.X) - reach, std::min(start.Y, end.Y) - reach);
        const Vector2D high(std::max(start.X, end.X) + reach, std::max(start.Y, end.Y) + reach);
        for (ICollider* collider : Colliders()) {
            if (collider == nullptr) continue;
            if (!collider->MayReach(low, high)) continue;
            if (ignoreInside && collider->ContainsPoint(start)) continue;
            if constexpr (!std::is_null_pointer_v<Filter>) {
                if (!filter(*collider, team)) continue;
            }
            candidates.push_back(collider);
        }
        return candidates;
    }

    std::span<ICollider* const> Colliders() const;
    std::vector<ICollider*>& Candidates();
    static bool SweepNearest(const Vector2D& start, const Vector2D& end, float radius,
                             std::span<ICollider* const> candidates, RayHit2D& hit);
    static bool SweepAll(const Vector2D& start, const Vector2D& end, float radius,
                         std::span<ICollider* const> candidates, std::vector<RayHit2D>& hits);
    // The arena ray of a projectile scan; `end` becomes the full-length end point.
    bool ScanArena(const Vector2D& start, float angle, float distance, Vector2D& end, RayHit2D& hit);
    static bool PickNearer(bool hitArena, const RayHit2D& arenaHit, bool hitCollider,
                           const RayHit2D& colliderHit, RayHit2D& hit);

    SkyrendGameCore& _core;
};

}  // namespace skyrend::game
