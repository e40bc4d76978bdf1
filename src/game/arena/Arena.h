#pragma once
// The simulation's model of one map: static colliders, anchors, the navigation graph with its path finder,
// bounds, kill height and camera start, built from a scene-info file and then prepared into runtime form.
//
// One Arena is shared by every core that plays its map, on different threads (the client's main thread and
// each server room's thread). Preparation runs under the arena's lock; it builds the new runtime form aside
// and publishes it whole, so a failure leaves the previous form in place. A published form is never changed
// and one that has been replaced is kept until the arena is destroyed, so queries read the current form
// without the lock (the colliders and hashes only read during a query), and the anchors, nodes and colliders
// they hand out stay valid for the arena's lifetime. Path searches keep scratch state in the form's path
// finder and run under the lock. Preparing again from the same loaded file changes
// nothing, because it would rebuild identical structures.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "game/arena/GraphNode.h"
#include "game/arena/ICollider.h"
#include "game/arena/IStaticCollider.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/KillHeightAnchor.h"
#include "game/arena/NavGraph.h"
#include "game/arena/PathWaypoint.h"
#include "game/arena/Pathfinder.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/SceneAnchor.h"
#include "game/arena/SceneInfo.h"
#include "game/arena/SpatialHash.h"
#include "game/arena/TestPoint.h"
#include "game/arena/VolumeAnchor.h"
#include "game/core/AABB2D.h"
#include "game/core/IArena.h"
#include "game/core/Vector2D.h"

namespace vireo {
class IDebugDrawer;
}

namespace skyrend::game {

class Arena final : public ICollider, public IArena {
public:
    // The longest two-way ground link the navigation graph keeps in one piece.
    static constexpr float GroundNodesMaxSpacing = 10.0f;
    static constexpr std::int32_t AnchorHashCells = 16;
    // Splitting long links adds about one node per 10 units of link; past this many added nodes (a link of
    // hundreds of thousands of units) the remaining long links stay whole.
    static constexpr std::size_t MaxSplitNodes = 65536;

    // The logger must outlive the arena.
    explicit Arena(zarvo::IZarvoLog& logger);
    ~Arena() override;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Reads a scene-info file; does not prepare. Loading the same bytes again keeps the current scene info
    // (and so the current preparation). Throws SceneInfoError or vireo::NetcodeError for a file that does not
    // read, keeping the scene info loaded before.
    void LoadSceneInfo(std::span<const std::uint8_t> bytes);
    // Builds colliders, navigation graph, ground lists and anchor hashes from the loaded scene info.
    void PrepareArena() override;
    bool IsPrepared() const;

    // The nearest hit over the static colliders; the normal is turned to face the start.
    bool SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t mask,
                     RayHit2D& hit) override;
    bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) override;
    // True when any static collider reports a hit.
    bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask);
    // Throws NotImplementedError.
    bool ContainsPoint(const Vector2D& point) override;

    // Append in anchor order. The tag comparison is exact and case-sensitive.
    void FindAnchorsWithTag(std::string_view tag, std::vector<SceneAnchor*>& output) const;
    template <class T>
    void FindAnchorsOfType(std::vector<T*>& output) const;
    // Append the anchors of that kind whose cells meet the box, each once. Before the arena is prepared they
    // log an error and append nothing.
    void QueryJumpers(std::vector<JumperAnchor*>& output, const AABB2D& box);
    void QueryVolumes(std::vector<VolumeAnchor*>& output, const AABB2D& box);
    void QueryPortals(std::vector<PortalAnchor*>& output, const AABB2D& box);

    // The path search under the arena's lock (Pathfinder::FindPath). Throws InvalidOperationError
    // "Graph is null!" before the arena is prepared.
    bool FindPath(const Vector2D& startPosition, const Vector2D& endPosition,
                  std::vector<PathWaypoint>& outPath, std::span<const TestPoint> testPoints,
                  float currentFuel, const Vector2D& currentVelocity);

    AABB2D Bounds() const override;
    Vector2D CameraSpawnPosition() const;
    // The first kill-height anchor; null when no prepared file had one.
    KillHeightAnchor* GetKillHeightAnchor() const;
    // Ground nodes in the middle half (by x) of the ground area that lie in its top or bottom quarter (by y);
    // the low ones sorted by x.
    const std::vector<GraphNode*>& HighGroundNodes() const;
    const std::vector<GraphNode*>& LowGroundNodes() const;
    const NavGraph& GetNavGraph() const;
    std::span<ICollider* const> StaticColliders() const;
    // The scene info last loaded (empty before any load).
    std::shared_ptr<const SceneInfo> GetSceneInfo() const;
    // Every edge of the static edge sets as a line, with a ray of length 1 from its midpoint along its
    // normal.
    void DrawDebugOverlay(vireo::IDebugDrawer& drawer) const;

private:
    struct Prepared;

    std::unique_ptr<Prepared> Build(const std::shared_ptr<SceneInfo>& source) const;
    template <class T>
    void QueryHash(std::optional<SpatialHash<T>> Prepared::*hash, std::vector<T*>& output, const AABB2D& box,
                   std::string_view notLoadedText);

    zarvo::IZarvoLog& _logger;
    mutable std::mutex _mutex;
    std::shared_ptr<SceneInfo> _sceneInfo;
    std::vector<std::uint8_t> _sceneBytes;
    std::unique_ptr<Prepared> _prepared;
    std::vector<std::unique_ptr<Prepared>> _retired;
    // _prepared's form as queries read it.
    std::atomic<Prepared*> _current{nullptr};
    Prepared& Current() const { return *_current.load(std::memory_order_acquire); }
};

struct Arena::Prepared {
    std::shared_ptr<SceneInfo> Source;  // owns the anchors listed below
    std::vector<SceneAnchor*> Anchors;
    std::vector<std::unique_ptr<IStaticCollider>> OwnedColliders;
    std::vector<ICollider*> StaticColliders;
    std::optional<SpatialHash<JumperAnchor>> Jumpers;
    std::optional<SpatialHash<VolumeAnchor>> Volumes;
    std::optional<SpatialHash<PortalAnchor>> Portals;
    KillHeightAnchor* KillHeight = nullptr;
    std::deque<GraphNode> Nodes;  // stable addresses: links and the graph hold pointers
    NavGraph Graph;
    std::unique_ptr<Pathfinder> Finder;
    AABB2D Bounds;
    Vector2D CameraSpawnPosition;
    std::vector<GraphNode*> HighGroundNodes;
    std::vector<GraphNode*> LowGroundNodes;
};

template <class T>
void Arena::FindAnchorsOfType(std::vector<T*>& output) const {
    for (SceneAnchor* anchor : Current().Anchors) {
        if (T* typed = dynamic_cast<T*>(anchor)) output.push_back(typed);
    }
}

}  // namespace skyrend::game
