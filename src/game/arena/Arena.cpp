/*
 * Turns loaded scene bytes into a runtime form that collision, anchor and path queries read.
 * LoadSceneInfo only parses and stores; nothing that queries see changes until PrepareArena has
 * Build assemble a new form and swaps it in. Build works in numbered steps whose order matters:
 * colliders come first because waypoints are settled by raycasts against them, and links are split
 * before the ground extremes are measured. Most queries fetch the current form once per call, so
 * two calls made around a preparation can answer from different forms.
 */
#include "game/arena/Arena.h"

#include <algorithm>
#include <limits>

#include "game/arena/ArenaErrors.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/StaticPolygonCollision.h"
#include "game/core/MathUtils.h"
#include "netcode/commands/IDebugDrawer.h"

namespace skyrend::game {

namespace {

constexpr float SettleDepth = 6.0f;
// A node with nothing above it within this distance gets the full 5 as head room, so 5 means "at
// least 5".
constexpr float HeadRoomProbe = 5.0f;
constexpr float LargestFloat = 3.4028235e38f;

// The arena's nearest-hit rule over any collider list: normals face the start of the motion.
void FaceStart(bool hitFound, const Vector2D& start, const Vector2D& end, RayHit2D& hit) noexcept {
    // A positive dot product means the normal points along the motion. A downward ray (0, -6) that
    // reports the normal (0, -1) gives 6, so the normal becomes (0, 1). On a miss the hit is left
    // alone.
    if (hitFound && Vector2D::Dot(end - start, hit.Normal) > 0.0f)
        hit.Normal = Vector2D(-hit.Normal.X, -hit.Normal.Y);
}

// Takes the collider list as a parameter because Build casts against a form that is not yet
// published, where Current() would still give the old colliders.
bool RaycastColliders(std::span<ICollider* const> colliders, const Vector2D& start, const Vector2D& end,
                      std::int32_t mask, RayHit2D& hit) {
    const bool hitFound = CollisionUtils::RaycastCollisionSet(start, end, mask, colliders, hit);
    FaceStart(hitFound, start, end, hit);
    return hitFound;
}

bool Contains(const std::vector<GraphNode*>& nodes, const GraphNode* node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

}  // namespace

// Publishes an empty form at once, so Current() can be dereferenced before any preparation. Its
// Source is null while _sceneInfo is not, which makes IsPrepared false and lets the first
// PrepareArena build.
Arena::Arena(zarvo::IZarvoLog& logger)
    : _logger(logger), _sceneInfo(std::make_shared<SceneInfo>()), _prepared(std::make_unique<Prepared>()) {
    _prepared->Finder = std::make_unique<Pathfinder>(_prepared->Graph);
    _current.store(_prepared.get(), std::memory_order_release);
}

Arena::~Arena() = default;

void Arena::LoadSceneInfo(std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard lock(_mutex);
        // Empty stored bytes mean that nothing has been loaded, so empty input goes on to the
        // parser instead of counting as a repeat.
        if (!_sceneBytes.empty() && std::ranges::equal(bytes, _sceneBytes)) return;
    }
    // Parsing happens outside the lock, so a large file does not hold up path searches, and a
    // throw here leaves both stored members untouched.
    auto loaded = std::make_shared<SceneInfo>(SceneInfo::FromBytes(bytes));
    std::lock_guard lock(_mutex);
    _sceneInfo = std::move(loaded);
    _sceneBytes.assign(bytes.begin(), bytes.end());
}

void Arena::PrepareArena() {
    std::lock_guard lock(_mutex);
    // Compares pointers, not content: LoadSceneInfo makes a new SceneInfo object only when the
    // bytes differ.
    if (_prepared->Source == _sceneInfo) return;
    std::unique_ptr<Prepared> built = Build(_sceneInfo);
    // A map without a kill-height anchor inherits the previous one. The pointer stays valid
    // because the retired form still owns the scene info that holds the anchor.
    if (built->KillHeight == nullptr) built->KillHeight = _prepared->KillHeight;
    // The old form moves to _retired rather than being destroyed, since readers may still be using
    // it through _current. The release store comes last, so a reader that sees the new pointer
    // also sees a completely built form.
    _retired.push_back(std::move(_prepared));
    _prepared = std::move(built);
    _current.store(_prepared.get(), std::memory_order_release);
}

bool Arena::IsPrepared() const {
    return Current().Source != nullptr;
}

std::unique_ptr<Arena::Prepared> Arena::Build(const std::shared_ptr<SceneInfo>& source) const {
    auto p = std::make_unique<Prepared>();
    p->Source = source;
    const SceneInfo& info = *source;

    // 1-3: anchors (the same objects), colliders in file order, bounds and camera.
    for (const std::unique_ptr<SceneAnchor>& anchor : info.Anchors) p->Anchors.push_back(anchor.get());
    for (const std::unique_ptr<ShapeInfo>& shape : info.StaticCollision) {
        // The owning list and the raw list stay in step; growing the owning vector moves only the
        // smart pointers, so the raw addresses hold.
        p->OwnedColliders.push_back(shape->CreateShape(_logger));
        p->StaticColliders.push_back(p->OwnedColliders.back().get());
    }
    p->Bounds = info.Bounds;
    p->CameraSpawnPosition = info.CameraSpawnPosition;

    // 4: nodes, numbered by list position. Non-flying waypoints settle onto ground up to 6 units below.
    const std::vector<SceneNavigationWaypoint>& waypoints = info.Navigation.Waypoints;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        Vector2D position = waypoints[i].Position;
        float headRoom = 0.0f;
        if (waypoints[i].Type != NavWaypointType::Flying) {
            RayHit2D hit;
            if (RaycastColliders(p->StaticColliders, position, position + Vector2D(0.0f, -SettleDepth),
                                 CollisionUtils::MaskAll, hit)) {
                // The node ends one unit above the ground: a waypoint at y 5 over ground at y 2
                // settles at y 3. With no ground in reach it keeps its stored position.
                position.Y = hit.Point.Y + 1.0f;
            }
            // Measured from the settled position, so this must follow the settling. A ceiling 4
            // units above gives 3. Flying waypoints skip this block and keep 0.
            headRoom =
                RaycastColliders(p->StaticColliders, position, position + Vector2D(0.0f, HeadRoomProbe),
                                 CollisionUtils::MaskAll, hit)
                    ? hit.Distance - 1.0f
                    : HeadRoomProbe;
        }
        p->Nodes.push_back(
            GraphNode{static_cast<std::int32_t>(i), waypoints[i].Type, position, {}, headRoom});
    }

    // 5: links as stored (indices were validated when the file was read).
    for (std::size_t j = 0; j < waypoints.size(); ++j) {
        // Needs its own pass, because a link may point to a waypoint later in the list, whose node
        // must already exist.
        for (const std::int32_t m : waypoints[j].Neighbors) {
            p->Nodes[j].Neighbors.push_back(&p->Nodes[static_cast<std::size_t>(m)]);
        }
    }

    // 6: halve two-way ground links longer than the spacing; the new middle nodes are visited too, so the
    // halving repeats until every piece is short enough.
    std::int32_t next = static_cast<std::int32_t>(waypoints.size());
    std::size_t added = 0;
    bool limitLogged = false;
    // Indexed rather than iterator-based because the loop appends to Nodes. A 35-unit link first
    // splits into two of 17.5, and later visits split those into four of 8.75, adding three nodes.
    for (std::size_t k = 0; k < p->Nodes.size(); ++k) {
        GraphNode& a = p->Nodes[k];
        if (a.NodeType != NavWaypointType::Ground) continue;
        for (std::size_t x = a.Neighbors.size(); x-- > 0;) {
            GraphNode& b = *a.Neighbors[x];
            // One-way links and links with a non-ground end stay whole, whatever their length.
            if (b.NodeType != NavWaypointType::Ground || !Contains(b.Neighbors, &a)) continue;
            // The negated comparison below also skips a NaN length, which would fail a plain "too
            // short" test.
            const float length = (b.Position - a.Position).Magnitude();
            // An infinite length would halve forever.
            if (!(length > GroundNodesMaxSpacing) || length == MathUtils::Infinity) continue;
            if (added == MaxSplitNodes) {
                if (!limitLogged) {
                    _logger.LogWarning(
                        "Navigation graph split limit of {0} nodes reached; long ground links left whole",
                        MaxSplitNodes);
                    limitLogged = true;
                }
                continue;
            }
            // Appending to the deque leaves the references a and b valid. Numbering continues from
            // the waypoint count, so a node's number still equals its index in Nodes.
            GraphNode& middle = p->Nodes.emplace_back(GraphNode{next++,
                                                                NavWaypointType::Ground,
                                                                a.Position + (b.Position - a.Position) * 0.5f,
                                                                {&a, &b},
                                                                (a.HeadRoom + b.HeadRoom) * 0.5f});
            ++added;
            // Both ends must be redirected to the middle node; otherwise the halves would not
            // count as two-way and would never be split further.
            std::replace(b.Neighbors.begin(), b.Neighbors.end(), &a, &middle);
            a.Neighbors[x] = &middle;
        }
    }

    // 7: high and low ground, over the middle half of the ground nodes' x range.
    float minX = LargestFloat, maxX = -LargestFloat, minY = LargestFloat, maxY = -LargestFloat;
    for (const GraphNode& node : p->Nodes) {
        if (node.NodeType != NavWaypointType::Ground) continue;
        if (node.Position.X < minX) minX = node.Position.X;
        if (node.Position.X > maxX) maxX = node.Position.X;
        if (node.Position.Y < minY) minY = node.Position.Y;
        if (node.Position.Y > maxY) maxY = node.Position.Y;
    }
    // With x from 0 to 100 and y from 0 to 40, only nodes strictly between x 25 and 75 qualify;
    // those above y 30 are high and those below y 10 are low. On perfectly level ground qy is 0
    // and both lists stay empty.
    const float qx = (maxX - minX) * 0.25f;
    const float qy = (maxY - minY) * 0.25f;
    for (GraphNode& node : p->Nodes) {
        if (node.NodeType != NavWaypointType::Ground) continue;
        const Vector2D& pos = node.Position;
        if (!(minX + qx < pos.X && pos.X < maxX - qx)) continue;
        if (pos.Y > maxY - qy) p->HighGroundNodes.push_back(&node);
        if (pos.Y < minY + qy) p->LowGroundNodes.push_back(&node);
    }
    // Nodes less than a unit apart in x may come in any order; a plain ordering by x is one such order and,
    // unlike a truncated difference, a valid sort criterion.
    std::stable_sort(p->LowGroundNodes.begin(), p->LowGroundNodes.end(),
                     [](const GraphNode* l, const GraphNode* r) { return l->Position.X < r->Position.X; });

    // 8: the graph.
    p->Graph.Graph.emplace();
    for (GraphNode& node : p->Nodes) p->Graph.Graph->push_back(&node);

    // 9: anchor hashes. Anchors of an earlier preparation drop the cells of the hash they leave.
    p->Jumpers.emplace(p->Bounds, AnchorHashCells, AnchorHashCells);
    p->Volumes.emplace(p->Bounds, AnchorHashCells, AnchorHashCells);
    p->Portals.emplace(p->Bounds, AnchorHashCells, AnchorHashCells);
    std::vector<PortalAnchor*> portals;
    for (SceneAnchor* anchor : p->Anchors) {
        if (auto* jumper = dynamic_cast<JumperAnchor*>(anchor)) {
            // Clearing also matters when an earlier Build on this scene info threw partway, since
            // a retry meets the same anchor objects.
            jumper->HashList().clear();
            p->Jumpers->InsertItem(*jumper);
        }
    }
    for (SceneAnchor* anchor : p->Anchors) {
        if (auto* volume = dynamic_cast<VolumeAnchor*>(anchor)) {
            volume->HashList().clear();
            p->Volumes->InsertItem(*volume);
        }
    }
    for (SceneAnchor* anchor : p->Anchors) {
        // All portals are collected before any is linked, so a portal can lead to one that comes
        // later in the file.
        if (auto* portal = dynamic_cast<PortalAnchor*>(anchor)) portals.push_back(portal);
    }
    for (PortalAnchor* portal : portals) {
        // An ID of 0 means no destination. The link runs one way, and if several portals share the
        // wanted ID the first in anchor order wins.
        if (portal->DestinationPortalID != 0) {
            const auto match = std::find_if(portals.begin(), portals.end(), [&](const PortalAnchor* other) {
                return other->PortalID == portal->DestinationPortalID;
            });
            if (match != portals.end()) portal->DestinationPortalAnchor = *match;
        }
        portal->HashList().clear();
        p->Portals->InsertItem(*portal);
    }

    // 10, 11: kill height and path finder.
    for (SceneAnchor* anchor : p->Anchors) {
        if (auto* killHeight = dynamic_cast<KillHeightAnchor*>(anchor)) {
            p->KillHeight = killHeight;
            break;
        }
    }
    p->Finder = std::make_unique<Pathfinder>(p->Graph);
    return p;
}

bool Arena::SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t mask,
                        RayHit2D& hit) {
    const bool hitFound = CollisionUtils::SweepCircleCollisionSet(sweepStart, sweepEnd, radius, mask,
                                                                  Current().StaticColliders, hit);
    FaceStart(hitFound, sweepStart, sweepEnd, hit);
    return hitFound;
}

bool Arena::Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) {
    return RaycastColliders(Current().StaticColliders, rayStart, rayEnd, mask, hit);
}

bool Arena::Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask) {
    // No hit is returned, so there is no normal to turn.
    return CollisionUtils::RaycastCollisionSet(rayStart, rayEnd, mask, Current().StaticColliders);
}

bool Arena::ContainsPoint(const Vector2D&) {
    throw NotImplementedError("Arena does not support ContainsPoint");
}

void Arena::FindAnchorsWithTag(std::string_view tag, std::vector<SceneAnchor*>& output) const {
    for (SceneAnchor* anchor : Current().Anchors) {
        if (anchor->Tag == tag) output.push_back(anchor);
    }
}

// The member pointer selects one of the form's three hashes, which hold a value only after Build.
// Matching is by cell, so results may lie outside the box itself and callers needing exact overlap
// must test for it.
template <class T>
void Arena::QueryHash(std::optional<SpatialHash<T>> Prepared::*hash, std::vector<T*>& output,
                      const AABB2D& box, std::string_view notLoadedText) {
    std::optional<SpatialHash<T>>& target = Current().*hash;
    if (!target.has_value()) {
        _logger.LogError(notLoadedText, zarvo::LogArgs{});
        return;
    }
    target->Query(box, output, true);
}

void Arena::QueryJumpers(std::vector<JumperAnchor*>& output, const AABB2D& box) {
    QueryHash(&Prepared::Jumpers, output, box, "Cannot query jumpers, scene is not loaded");
}

void Arena::QueryVolumes(std::vector<VolumeAnchor*>& output, const AABB2D& box) {
    QueryHash(&Prepared::Volumes, output, box, "Cannot query wind tunnels, scene is not loaded");
}

void Arena::QueryPortals(std::vector<PortalAnchor*>& output, const AABB2D& box) {
    // The portal query reports with the jumper text, as the logs have always shown it.
    QueryHash(&Prepared::Portals, output, box, "Cannot query jumpers, scene is not loaded");
}

bool Arena::FindPath(const Vector2D& startPosition, const Vector2D& endPosition,
                     std::vector<PathWaypoint>& outPath, std::span<const TestPoint> testPoints,
                     float currentFuel, const Vector2D& currentVelocity) {
    std::lock_guard lock(_mutex);
    // Reading _prepared directly is fine here because the lock excludes PrepareArena. A long
    // search in turn delays loading and preparing.
    return _prepared->Finder->FindPath(startPosition, endPosition, outPath, testPoints, currentFuel,
                                       currentVelocity);
}

AABB2D Arena::Bounds() const {
    return Current().Bounds;
}

Vector2D Arena::CameraSpawnPosition() const {
    return Current().CameraSpawnPosition;
}

KillHeightAnchor* Arena::GetKillHeightAnchor() const {
    return Current().KillHeight;
}

// The reference stays valid after a later preparation but then describes the old form, so fetch it
// again after preparing.
const std::vector<GraphNode*>& Arena::HighGroundNodes() const {
    return Current().HighGroundNodes;
}

const std::vector<GraphNode*>& Arena::LowGroundNodes() const {
    return Current().LowGroundNodes;
}

const NavGraph& Arena::GetNavGraph() const {
    return Current().Graph;
}

void Arena::DrawDebugOverlay(vireo::IDebugDrawer& drawer) const {
    for (ICollider* collider : Current().StaticColliders) {
        const auto* edges = dynamic_cast<const StaticPolygonCollision*>(collider);
        if (edges == nullptr) continue;
        for (const StaticPolygonCollision::EdgeCollider& edge : edges->Edges()) {
            drawer.DrawLine(edge.P1.X, edge.P1.Y, edge.P2.X, edge.P2.Y);
            const Vector2D along = (edge.P2 - edge.P1).Normalized();
            const Vector2D middle = (edge.P1 + edge.P2) * 0.5f;
            // For an edge from (0, 0) to (4, 0) the ray starts at (2, 0) and points to (0, -1);
            // reversing the edge's direction flips it.
            drawer.DrawRay(middle.X, middle.Y, along.Y, -along.X);
        }
    }
}

std::span<ICollider* const> Arena::StaticColliders() const {
    return Current().StaticColliders;
}

std::shared_ptr<const SceneInfo> Arena::GetSceneInfo() const {
    // The lock is needed because LoadSceneInfo replaces this pointer. The result may be newer than
    // the prepared form if PrepareArena has not run since the last load.
    std::lock_guard lock(_mutex);
    return _sceneInfo;
}

}  // namespace skyrend::game
