#pragma once
// The profile's two graphs and the line graphic they draw with. KillDeathGraph: five nodes on vertical
// sliders (-1 to 1) around the player's average kill/death ratio, node 0 the oldest of the last five rounds,
// joined by segments on a positive and a negative line (each segment cut 7.5 units short at both ends).
// WinLossGraph: one bar per slot, the latest round at the right, the slots without history showing a tie.
// The arithmetic is engine-free (KillDeathGraphMath, WinLossSlots); the components apply it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine::ui {
class Image;
class Slider;
}  // namespace engine::ui

namespace skyrend::ui {

// Draws its points as separate segments, two points per segment, `Thickness` wide.
class UiLineSegments final : public engine::ui::Graphic {
public:
    std::vector<engine::Vector2> Points;
    float Thickness = 4.0f;

    void PopulateMesh(engine::ui::UiMesh& mesh) const override;
};

struct KillDeathGraphMath {
    static constexpr int NodeCount = 5;
    static constexpr float SegmentGap = 7.5f;

    std::array<float, NodeCount> Values{};   // slider values, -1 to 1
    std::array<bool, NodeCount> Positive{};  // at or above the middle
    float Min = -1, Max = 1;

    // `rounds` in round order (round 1, the latest, first); node i shows round 5 - i.
    static KillDeathGraphMath Compute(float middle, const std::array<float, NodeCount>& rounds);
    // The segments' points from the nodes' positions: (positive line, negative line), each exactly two points
    // per segment; the segment from node i to i + 1 is positive when node i + 1's value is at least 0.
    static std::pair<std::vector<engine::Vector2>, std::vector<engine::Vector2>> Segments(
        const std::array<engine::Vector2, NodeCount>& nodes, const std::array<float, NodeCount>& values);
};

enum class WinLossBar { None, Win, Loss, Tie };

struct WinLossSlots {
    // `slotCount` bars from left to right for a history whose first letter is the latest round.
    static std::vector<WinLossBar> Compute(std::string_view history, std::size_t slotCount);
};

class KillDeathGraph final : public zarvo::ZarvoBehaviour {
public:
    std::vector<engine::ui::Slider*> NodeSliders;
    std::vector<engine::ui::Image*> NodeHandles;
    UiLineSegments* PositiveLine = nullptr;
    UiLineSegments* NegativeLine = nullptr;

    void Graph(float middleLineKDR, engine::Color positiveColor, engine::Color negativeColor,
               const std::array<float, KillDeathGraphMath::NodeCount>& rounds);
};

class WinLossGraph final : public zarvo::ZarvoBehaviour {
public:
    std::vector<engine::ui::Image*> WinBars;
    std::vector<engine::ui::Image*> LossBars;
    std::vector<engine::ui::Image*> TieBars;

    bool Validate() const;
    void Graph(const std::string& winLossHistory);
};

}  // namespace skyrend::ui
