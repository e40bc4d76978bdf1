#include "game/arena/NavGraph.h"

#include "game/core/CoreErrors.h"

namespace skyrend::game {

GraphNode* NavGraph::GetClosestNode(const Vector2D& position) const {
    if (!Graph.has_value()) throw InvalidOperationError("Graph is null!");
    GraphNode* closest = nullptr;
    float best = 0.0f;
    for (GraphNode* node : *Graph) {
        const float distance = (node->Position - position).SquareMagnitude();
        // A NaN distance never stays the best once a comparable one is found.
        if (closest == nullptr || distance < best || best != best) {
            closest = node;
            best = distance;
        }
    }
    return closest;
}

}  // namespace skyrend::game
