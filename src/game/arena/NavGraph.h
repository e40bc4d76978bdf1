#pragma once
// The navigation graph of an arena: the node list, absent until the arena is prepared. The nodes belong to
// whoever built the graph (the arena).

#include <optional>
#include <vector>

#include "game/arena/GraphNode.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class NavGraph {
public:
    std::optional<std::vector<GraphNode*>> Graph;

    // The node nearest to `position` (the first of equal distances); null for an empty list. Throws
    // InvalidOperationError "Graph is null!" when there is no node list.
    GraphNode* GetClosestNode(const Vector2D& position) const;
};

}  // namespace skyrend::game
