#pragma once
// A* search over an arena's navigation graph with costs that model a jetpack pilot: walking along the
// ground gives fuel back, climbing and flying spend it, jump pads are cheap and a portal hop costs a fixed
// amount. Callers can favour or avoid nodes with scored test points. The heuristic ignores fuel, so the
// search returns the first path it pops to the goal, not necessarily the cheapest.
//
// A path finder holds the state of one search and reuses it: a search allocates only when the open list or
// the record list has to grow. Searches on one path finder must not overlap (the arena serialises them).

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "game/arena/GraphNode.h"
#include "game/arena/NavGraph.h"
#include "game/arena/PathWaypoint.h"
#include "game/arena/TestPoint.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class Pathfinder {
public:
    static constexpr float FuelCost = 0.01f;
    static constexpr float FuelWeightMultiplier = 0.5f;
    static constexpr float JumpVerticalCost = -2.0f;
    static constexpr float JumperCostRatio = 0.1f;
    static constexpr float PortalCostConstant = 10.0f;
    static constexpr std::int32_t MaxPops = 1000;

    // One search record; `ID` is its index in the record list. Two records are the same when they are for
    // the same node.
    struct PathNode {
        // The start record.
        PathNode(GraphNode* node, const GraphNode& goal, std::int32_t id) noexcept;
        // A child of `parent`, reached at `traversalCost`.
        PathNode(GraphNode* node, const PathNode& parent, std::int32_t id, float traversalCost,
                 const GraphNode& goal) noexcept;
        PathNode() = default;

        float F() const noexcept { return CostSoFar + HCost; }
        std::size_t NeighborCount() const noexcept { return SrcNode->Neighbors.size(); }
        friend bool operator==(const PathNode& a, const PathNode& b) noexcept {
            return a.SrcNode == b.SrcNode;
        }

        GraphNode* SrcNode = nullptr;
        std::int32_t ParentID = -1;
        float CostSoFar = 0.0f;
        float HCost = 0.0f;
        float FuelRemaining = 1.0f;
        std::int32_t ID = 0;
    };

    // A binary min-heap on F plus one "pending" slot outside the heap that holds a record cheaper than the
    // heap's top. Contains and the re-ordering look only at the heap, never at the pending slot.
    class OpenList {
    public:
        explicit OpenList(std::size_t capacity);

        void Clear() noexcept;
        std::size_t Count() const noexcept { return _count + (_hasPending ? 1 : 0); }
        void Push(const PathNode& record);
        // Throws InvalidOperationError "Cannot pop path node off of empty open list".
        PathNode Pop();
        bool Contains(const PathNode& record, float& cost) const noexcept;
        // Replaces the heap entry for the record's node after a cost decrease; throws InvalidOperationError
        // when the heap holds none.
        void BubbleUp(const PathNode& record);
        void EnsureCapacity(std::size_t capacity);

    private:
        void Insert(const PathNode& record);
        void SiftUp(std::size_t index, const PathNode& record) noexcept;
        void SiftDown(const PathNode& record) noexcept;

        std::vector<PathNode> _items;
        std::size_t _count = 0;
        PathNode _pending;
        bool _hasPending = false;
    };

    // The graph (and its nodes) must outlive the path finder and must not change after this call.
    explicit Pathfinder(const NavGraph& navGraph);

    // Fills `outPath` (cleared first) and returns true when a path from the node nearest `startPosition` to
    // the node nearest `endPosition` is found within 1000 pops; the path ends with a waypoint at
    // `endPosition` (head room 0, fuel 0). Otherwise returns false and leaves `outPath` alone. Throws
    // InvalidOperationError "Graph is null!" for a graph without a node list.
    bool FindPath(const Vector2D& startPosition, const Vector2D& endPosition,
                  std::vector<PathWaypoint>& outPath, std::span<const TestPoint> testPoints,
                  float currentFuel, const Vector2D& currentVelocity);

    const NavGraph& Graph() const noexcept { return _navGraph; }

private:
    bool IsClosed(const GraphNode* node) const;
    void Close(const GraphNode* node);
    // The cost of moving from `from` to `to` and the fuel (0..1 units) it spends.
    float TraversalCost(const GraphNode& from, const GraphNode& to, const GraphNode& start,
                        const Vector2D& velocity, float& spent) const noexcept;

    const NavGraph& _navGraph;
    OpenList _openList;
    std::vector<PathNode> _records;
    // The closed set, by node identity: each node's slot holds the number of the search that closed it.
    std::unordered_map<const GraphNode*, std::size_t> _slots;
    std::vector<std::uint32_t> _closedStamp;
    std::uint32_t _search = 0;
};

}  // namespace skyrend::game
