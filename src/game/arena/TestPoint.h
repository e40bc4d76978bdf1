#pragma once
// A candidate navigation node with the score the position tests gave it. In a path search a score above 1
// makes entering the node cheaper, below 1 dearer.

#include "game/arena/GraphNode.h"

namespace skyrend::game {

struct TestPoint {
    TestPoint() = default;
    explicit TestPoint(GraphNode* node) noexcept : Node(node) {}
    TestPoint(GraphNode* node, float score) noexcept : Node(node), Score(score) {}

    GraphNode* Node = nullptr;
    float Score = 0.0f;
};

}  // namespace skyrend::game
