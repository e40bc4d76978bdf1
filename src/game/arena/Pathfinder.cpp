/*
 * Finds a path by A* over the navigation graph, from the node nearest the start to the node
 * nearest the end. FindPath pops the record with the lowest F from the open list, closes its node,
 * prices each link with TraversalCost and queues the children. Records also go into _records,
 * where ParentID leads back to the start once the goal is popped. The open list, the records and
 * the closed stamps are members reused between searches, so FindPath resets or renumbers them
 * before its loop.
 */
#include "game/arena/Pathfinder.h"

#include <algorithm>

#include "game/core/CoreErrors.h"
#include "game/core/MathUtils.h"

namespace skyrend::game {

// HCost is the straight-line distance to the goal. Fuel begins at full here, and FindPath
// overwrites it with the pilot's real fuel before the record is queued.
Pathfinder::PathNode::PathNode(GraphNode* node, const GraphNode& goal, std::int32_t id) noexcept
    : SrcNode(node),
      ParentID(-1),
      CostSoFar(0.0f),
      HCost((goal.Position - node->Position).Magnitude()),
      FuelRemaining(1.0f),
      ID(id) {}

// Takes over the parent's fuel unchanged; FindPath subtracts the fuel spent on the link
// afterwards.
Pathfinder::PathNode::PathNode(GraphNode* node, const PathNode& parent, std::int32_t id, float traversalCost,
                               const GraphNode& goal) noexcept
    : SrcNode(node),
      ParentID(parent.ID),
      CostSoFar(parent.CostSoFar + traversalCost),
      HCost((goal.Position - node->Position).Magnitude()),
      FuelRemaining(parent.FuelRemaining),
      ID(id) {}

// ---- open list ----

Pathfinder::OpenList::OpenList(std::size_t capacity) : _items(std::max<std::size_t>(capacity, 1)) {}

// Old records stay in _items; only entries below _count are live, so clearing costs the same at
// any size.
void Pathfinder::OpenList::Clear() noexcept {
    _count = 0;
    _hasPending = false;
}

void Pathfinder::OpenList::EnsureCapacity(std::size_t capacity) {
    if (_items.size() < capacity) _items.resize(capacity);
}

void Pathfinder::OpenList::Push(const PathNode& record) {
    if (_count == _items.size()) EnsureCapacity(_items.size() * 2);
    if (_hasPending) {
        // Push keeps the cheaper of the two in the pending slot. With 5 pending, a new 3 takes the
        // slot and 5 moves into the heap, while a new 7 goes straight into the heap.
        if (record.F() - _pending.F() < 0.0f) {
            // The copy is needed because the slot is overwritten before the old record is
            // inserted.
            const PathNode displaced = _pending;
            _pending = record;
            Insert(displaced);
        } else {
            Insert(record);
        }
        return;
    }
    if (_count == 0 || record.F() - _items[0].F() < 0.0f) {
        _pending = record;
        _hasPending = true;
    } else {
        Insert(record);
    }
}

void Pathfinder::OpenList::Insert(const PathNode& record) {
    // Doubling works because the constructor makes room for at least one record; a size of zero
    // would stay zero.
    if (_count == _items.size()) EnsureCapacity(_items.size() * 2);
    SiftUp(_count, record);
    ++_count;
}

// Moves a hole up from index and writes the record once at the end. The old content of index is
// lost, so the index must be either the free slot at _count or the entry being replaced.
void Pathfinder::OpenList::SiftUp(std::size_t index, const PathNode& record) noexcept {
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!(record.F() - _items[parent].F() < 0.0f)) break;
        _items[index] = _items[parent];
        index = parent;
    }
    _items[index] = record;
}

Pathfinder::PathNode Pathfinder::OpenList::Pop() {
    if (_hasPending) {
        _hasPending = false;
        return _pending;
    }
    if (_count == 0) throw InvalidOperationError("Cannot pop path node off of empty open list");
    // Copied out first, since SiftDown writes over slot 0.
    const PathNode top = _items[0];
    --_count;
    // After the decrement, _items[_count] is the former last entry, which has to find a new place
    // starting from the root.
    if (_count > 0) SiftDown(_items[_count]);
    return top;
}

void Pathfinder::OpenList::SiftDown(const PathNode& record) noexcept {
    const PathNode moving = record;  // `record` refers into _items, which the loop overwrites
    std::size_t c = 0;
    if (_count > 1) {
        std::size_t i = 1;
        while (true) {
            if (i + 1 < _count && !(_items[i].F() - _items[i + 1].F() < 0.0f))
                ++i;  // the right child wins ties
            if (moving.F() - _items[i].F() < 0.0f) break;
            _items[c] = _items[i];
            c = i;
            i = 2 * i + 1;
            if (i >= _count) break;
        }
    }
    _items[c] = moving;
}

// A linear scan that matches by node, not by cost; cost is written only on a hit.
bool Pathfinder::OpenList::Contains(const PathNode& record, float& cost) const noexcept {
    for (std::size_t i = 0; i < _count; ++i) {
        if (_items[i] == record) {
            cost = _items[i].CostSoFar;
            return true;
        }
    }
    return false;
}

void Pathfinder::OpenList::BubbleUp(const PathNode& record) {
    for (std::size_t i = 0; i < _count; ++i) {
        if (_items[i] == record) {
            // The same node has the same HCost, so a lower CostSoFar means a lower F and the entry
            // can only need to move up.
            SiftUp(i, record);
            return;
        }
    }
    throw InvalidOperationError("The open list holds no record for that node");
}

// ---- search ----

Pathfinder::Pathfinder(const NavGraph& navGraph)
    : _navGraph(navGraph), _openList(navGraph.Graph.has_value() ? 4 * navGraph.Graph->size() : 1) {
    if (!navGraph.Graph.has_value()) return;
    _records.reserve(4 * navGraph.Graph->size());
    _slots.reserve(navGraph.Graph->size());
    // Slots are numbered without gaps from 0. A node listed twice keeps its first slot, because
    // emplace ignores an existing key.
    for (const GraphNode* node : *navGraph.Graph) _slots.emplace(node, _slots.size());
    _closedStamp.assign(_slots.size(), 0);
}

bool Pathfinder::IsClosed(const GraphNode* node) const {
    const auto it = _slots.find(node);
    return it != _slots.end() && _closedStamp[it->second] == _search;
}

void Pathfinder::Close(const GraphNode* node) {
    auto it = _slots.find(node);
    if (it == _slots.end()) {
        // A node linked from the graph but missing from its list: give it a slot once.
        it = _slots.emplace(node, _closedStamp.size()).first;
        _closedStamp.push_back(0);
    }
    _closedStamp[it->second] = _search;
}

float Pathfinder::TraversalCost(const GraphNode& from, const GraphNode& to, const GraphNode& start,
                                const Vector2D& velocity, float& spent) const noexcept {
    using Type = NavWaypointType;
    Vector2D v = to.Position - from.Position;
    float m = 0.0f;  // fuel units
    if (from.NodeType == Type::Ground && to.NodeType == Type::Ground) {
        // A 10-unit walk gives m = -10 and spent = -0.1, so it costs 10 - 0.05 = 9.95 and returns
        // a tenth of a tank.
        m = -MathUtils::Abs(v.X);  // walking refills
    } else if (from.NodeType == Type::JumpPad || to.NodeType == Type::JumpPad) {
        v = v * JumperCostRatio;
    } else if (from.NodeType == Type::Portal && to.NodeType == Type::Portal) {
        v = Vector2D(PortalCostConstant, PortalCostConstant);
    } else if (v.Y > 0.0f) {
        if (from.NodeType != Type::Ground && &from == &start && from.NodeType == Type::Flying) {
            // Only a search that starts in the air counts the current velocity, as momentum that
            // must be overcome. Falling at Y = -3 adds 2 + 3 = 5 fuel units.
            v = v - velocity;
            if (velocity.Y < -JumpVerticalCost) m = -JumpVerticalCost - velocity.Y;
        }
        if (from.NodeType == Type::Ground && to.NodeType == Type::Flying) {
            v.Y = v.Y + JumpVerticalCost;  // a jump gives the first units of height for free
            if (v.Y < 0.0f) v.Y = 0.0f;
        }
        // This equals the larger of |X| and Y. Going from ground to air by (3, 5), Y drops to 3, m
        // is 3 and 0.03 fuel is spent.
        m = m + MathUtils::Max(MathUtils::Abs(v.X) - v.Y, 0.0f) + v.Y;
    } else if (from.NodeType == Type::Flying) {
        // Descent offsets sideways thrust: (4, -2) gives 2 - 1 = 1, and a straight drop of 2 gives
        // -1, a small refill.
        m = MathUtils::Max(MathUtils::Abs(v.X) + v.Y, 0.0f) + v.Y * 0.5f;
    }
    spent = m * FuelCost;
    return v.Magnitude() + spent * FuelWeightMultiplier;
}

bool Pathfinder::FindPath(const Vector2D& startPosition, const Vector2D& endPosition,
                          std::vector<PathWaypoint>& outPath, std::span<const TestPoint> testPoints,
                          float currentFuel, const Vector2D& currentVelocity) {
    GraphNode* const start = _navGraph.GetClosestNode(startPosition);
    GraphNode* const goal = _navGraph.GetClosestNode(endPosition);
    if (start == nullptr || goal == nullptr) return false;

    _records.clear();
    PathNode first(start, *goal, 0);
    first.FuelRemaining = currentFuel;
    _records.push_back(first);
    _openList.Clear();
    _openList.Push(first);
    // Raising the number empties the closed set without touching the stamps. Zero is never a live
    // number, as new slots are stamped with 0.
    if (++_search == 0) {  // the stamps wrapped: forget every old search
        std::fill(_closedStamp.begin(), _closedStamp.end(), 0u);
        _search = 1;
    }

    for (std::int32_t pops = 0; pops < MaxPops && _openList.Count() > 0; ++pops) {
        const PathNode record = _openList.Pop();
        GraphNode* const node = record.SrcNode;
        // A node can be queued twice, because Contains does not see the pending slot; the later
        // record is popped but not expanded again.
        if (!IsClosed(node)) {
            Close(node);
            for (GraphNode* neighbor : node->Neighbors) {
                float spent = 0.0f;
                float cost = TraversalCost(*node, *neighbor, *start, currentVelocity, spent);
                for (const TestPoint& point : testPoints) {
                    if (point.Node != nullptr && point.Node->NodeID == neighbor->NodeID) {
                        // A score of 2 halves the cost of entering the node and 0.5 doubles it.
                        // The fuel spent is unaffected, and the first matching point wins.
                        cost = cost / point.Score;
                        break;
                    }
                }
                PathNode child(neighbor, record, static_cast<std::int32_t>(_records.size()), cost, *goal);
                // Running dry does not bar a link; the fuel just stays at 0.
                child.FuelRemaining = MathUtils::Clamp01(record.FuelRemaining - spent);
                // Stored even when the neighbor is closed or already queued, so that each ID stays
                // equal to its index in _records.
                _records.push_back(child);
                if (IsClosed(neighbor)) continue;
                float known = 0.0f;
                if (_openList.Contains(child, known)) {
                    if (child.CostSoFar < known) _openList.BubbleUp(child);
                } else {
                    _openList.Push(child);
                }
            }
        }
        if (node == goal) {
            outPath.clear();
            for (const PathNode* step = &record;;) {
                outPath.emplace_back(*step->SrcNode, step->FuelRemaining);
                if (step->ParentID < 0) break;
                step = &_records[static_cast<std::size_t>(step->ParentID)];
            }
            std::reverse(outPath.begin(), outPath.end());
            // Must follow the reversal, when the last waypoint is the goal node whose type is
            // reused.
            outPath.emplace_back(outPath.back().Type, endPosition, 0.0f, 0.0f);
            return true;
        }
    }
    return false;
}

}  // namespace skyrend::game
