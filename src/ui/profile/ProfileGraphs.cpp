/*
 * Turns recent match results into the profile's two graphs. For kills and deaths, Compute scales
 * the rounds around a middle value, KillDeathGraph::Graph puts the results on sliders and derives
 * node positions, and Segments joins those nodes into point pairs that UiLineSegments draws as
 * quads. For wins and losses, WinLossSlots maps a string of letters to slots and WinLossGraph
 * enables the matching bar in each. Both graphs fill from the far end, so the first item of the
 * input lands in the last position.
 */
#include "ui/profile/ProfileGraphs.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/util/MathUtility.h"

namespace skyrend::ui {

// Points are read in pairs, each a separate line, and an odd last point is ignored. Testing i + 1
// against the size also keeps an empty list from underflowing.
void UiLineSegments::PopulateMesh(engine::ui::UiMesh& mesh) const {
    const engine::Color drawn = color;
    for (std::size_t i = 0; i + 1 < Points.size(); i += 2) {
        const engine::Vector2 a = Points[i];
        const engine::Vector2 b = Points[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Skips pairs whose points coincide, which would divide by zero below.
        // KillDeathGraph::Graph relies on this, as it leaves surplus points at the origin.
        if (length <= 0.0f) continue;
        // Half the thickness, at right angles to the line. From (0,0) to (10,0) with thickness 4
        // this is (0,2), giving corners at y -2 and 2.
        const engine::Vector2 n{-dy / length * Thickness * 0.5f, dx / length * Thickness * 0.5f};
        // Taken before the vertices are added, so the triangles index this quad and not an earlier
        // one in the same mesh.
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.AddVertex({a.x - n.x, a.y - n.y}, {0, 0}, drawn);
        mesh.AddVertex({b.x - n.x, b.y - n.y}, {1, 0}, drawn);
        mesh.AddVertex({b.x + n.x, b.y + n.y}, {1, 1}, drawn);
        mesh.AddVertex({a.x + n.x, a.y + n.y}, {0, 1}, drawn);
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first, first + 2, first + 3);
    }
}

// Values at or above the middle map to 0 up to Max, those below it to Min up to 0.
KillDeathGraphMath KillDeathGraphMath::Compute(float middle, const std::array<float, NodeCount>& rounds) {
    KillDeathGraphMath graph;
    const float highest = *std::max_element(rounds.begin(), rounds.end());
    const float lowest = *std::min_element(rounds.begin(), rounds.end());
    const float dl = std::fabs(middle - lowest);
    const float dh = std::fabs(middle - highest);
    // The side nearer the middle is shortened in proportion, and the other bound keeps its
    // default. With middle 1, lowest 0.5 and highest 3, the distances are 0.5 and 2, so Min
    // becomes -0.25. A zero distance leaves both bounds alone and avoids dividing by it.
    if (!zarvo::MathUtility::Approximately(dl, 0.0f) && !zarvo::MathUtility::Approximately(dh, 0.0f)) {
        if (dl < dh) graph.Min = -dl / dh;
        if (dl > dh) graph.Max = dh / dl;
    }
    for (int i = 0; i < NodeCount; ++i) {
        const float v = rounds[static_cast<std::size_t>(NodeCount - 1 - i)];
        const auto k = static_cast<std::size_t>(i);
        graph.Positive[k] = v >= middle;
        // When the highest round practically equals the middle, 0 replaces a division by almost
        // nothing. The lower branch needs no such test: it runs only for a value below the middle,
        // so the lowest is below it too. In the example above, 0.75 gives 0.5 * 0.25 - 0.25 =
        // -0.125.
        if (v >= middle)
            graph.Values[k] = dh < 0.001f ? 0.0f : (v - middle) / (highest - middle) * graph.Max;
        else
            graph.Values[k] = (v - lowest) / (middle - lowest) * (0.0f - graph.Min) + graph.Min;
    }
    return graph;
}

std::pair<std::vector<engine::Vector2>, std::vector<engine::Vector2>> KillDeathGraphMath::Segments(
    const std::array<engine::Vector2, NodeCount>& nodes, const std::array<float, NodeCount>& values) {
    std::vector<engine::Vector2> positive, negative;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const engine::Vector2 a = nodes[i], b = nodes[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Coinciding nodes get a zero direction, so both points stay equal and the pair is not
        // drawn.
        const engine::Vector2 d =
            length > 0 ? engine::Vector2{dx / length, dy / length} : engine::Vector2{0, 0};
        // The end node decides the colour of the whole segment; a line falling from a positive to
        // a negative node is negative throughout. Zero counts as positive, matching the handle
        // colours.
        auto& line = values[i + 1] >= 0 ? positive : negative;
        line.push_back({a.x + SegmentGap * d.x, a.y + SegmentGap * d.y});
        line.push_back({b.x - SegmentGap * d.x, b.y - SegmentGap * d.y});
    }
    return {positive, negative};
}

std::vector<WinLossBar> WinLossSlots::Compute(std::string_view history, std::size_t slotCount) {
    // Slots beyond the history stay ties. For "WL" and four slots the result is Tie, Tie, Loss,
    // Win; letters past the slot count are dropped, and an unknown letter gives None.
    std::vector<WinLossBar> slots(slotCount, WinLossBar::Tie);
    const std::size_t n = std::min(history.size(), slotCount);
    for (std::size_t i = 0; i < n; ++i) {
        const char letter = history[i];
        slots[slotCount - 1 - i] = letter == 'W'   ? WinLossBar::Win
                                   : letter == 'L' ? WinLossBar::Loss
                                   : letter == 'T' ? WinLossBar::Tie
                                                   : WinLossBar::None;
    }
    return slots;
}

void KillDeathGraph::Graph(float middleLineKDR, engine::Color positiveColor, engine::Color negativeColor,
                           const std::array<float, KillDeathGraphMath::NodeCount>& rounds) {
    const KillDeathGraphMath graph = KillDeathGraphMath::Compute(middleLineKDR, rounds);
    std::array<engine::Vector2, KillDeathGraphMath::NodeCount> nodes{};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        engine::ui::Slider* slider = i < NodeSliders.size() ? NodeSliders[i] : nullptr;
        // Done before the slider check, so a handle is coloured even where its slider is missing.
        if (i < NodeHandles.size() && NodeHandles[i] != nullptr)
            NodeHandles[i]->color = graph.Positive[i] ? positiveColor : negativeColor;
        if (slider == nullptr) continue;
        slider->SetValueWithoutNotify(graph.Values[i]);
        // The height is measured from the centre of the slider: at height 200, a value of 0.25
        // gives y 25 and -0.25 gives -25. The x comes from the slider's own anchored position.
        if (auto* rect = slider->GetGameObject().GetComponent<engine::ui::RectTransform>())
            nodes[i] = {rect->GetAnchoredPosition().x, rect->GetRect().height * 0.5f * graph.Values[i]};
    }
    const auto [positive, negative] = KillDeathGraphMath::Segments(nodes, graph.Values);
    const auto apply = [](UiLineSegments* line, const std::vector<engine::Vector2>& points,
                          engine::Color colour) {
        if (line == nullptr) return;
        line->color = colour;
        // A longer list keeps its length, its surplus points at the origin.
        if (line->Points.size() < points.size()) line->Points.resize(points.size());
        // Clears the previous graph before copying, or old segments would remain behind a shorter
        // new list.
        std::fill(line->Points.begin(), line->Points.end(), engine::Vector2{0, 0});
        std::copy(points.begin(), points.end(), line->Points.begin());
    };
    apply(PositiveLine, positive, positiveColor);
    apply(NegativeLine, negative, negativeColor);
}

// Three empty lists pass as well, and the graph then draws nothing.
bool WinLossGraph::Validate() const {
    if (WinBars.size() == LossBars.size() && LossBars.size() == TieBars.size()) return true;
    LogError("Bar arrays are not of equal length!");
    return false;
}

void WinLossGraph::Graph(const std::string& winLossHistory) {
    // On a mismatch the bars keep their earlier state; going on would index past the end of a
    // shorter list.
    if (!Validate()) return;
    const auto slots = WinLossSlots::Compute(winLossHistory, WinBars.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto show = [](engine::ui::Image* bar, bool shown) {
            if (bar != nullptr) bar->SetEnabled(shown);
        };
        // At most one of the three bars is shown per slot, and none for None. All three are set
        // each time, so a redraw also hides the bar of the previous result.
        show(WinBars[i], slots[i] == WinLossBar::Win);
        show(LossBars[i], slots[i] == WinLossBar::Loss);
        show(TieBars[i], slots[i] == WinLossBar::Tie);
    }
}

}  // namespace skyrend::ui
