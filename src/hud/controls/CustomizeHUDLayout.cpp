/*
 * Holds the state and rules of the touch layout editor. Touches pass through HitTest to TouchDown,
 * which records a grab and, for finger 0, the selection; later phases look that grab up and move
 * its piece. The slider acts on the selected piece alone. Settings records are the one format for
 * defaults, saving and loading, so resetting and opening both go through CopyFromSettingsList.
 */
#include "hud/controls/CustomizeHUDLayout.h"

#include <algorithm>

namespace skyrend::hud {

namespace {

// The rectangle of `e` around its pivot, unscaled.
engine::Vector2 RectMin(const CustomizeHUDLayout::Element& e) {
    return {-e.Pivot.x * e.Size.x, -e.Pivot.y * e.Size.y};
}
engine::Vector2 RectMax(const CustomizeHUDLayout::Element& e) {
    return {(1.0f - e.Pivot.x) * e.Size.x, (1.0f - e.Pivot.y) * e.Size.y};
}

}  // namespace

CustomizeHUDLayout::CustomizeHUDLayout(std::vector<Element> designed) : _elements(std::move(designed)) {
    // Records carry type, position and scale only, so applying the defaults later leaves size,
    // pivot, parent and visibility as they are.
    CopyToSettingsList(_defaults);
}

void CustomizeHUDLayout::CopyToSettingsList(std::vector<nlohmann::json>& list) const {
    for (const Element& e : _elements) {
        list.push_back({{"Type", static_cast<std::int32_t>(e.Type)},
                        {"ViewportPositionX", e.Position.x},
                        {"ViewportPositionY", e.Position.y},
                        {"Scale", e.Scale}});
    }
}

void CustomizeHUDLayout::CopyFromSettingsList(std::span<const nlohmann::json> list) {
    for (const nlohmann::json& stored : list) {
        const std::optional<CustomizeHUDElementData> record = CustomizeHUDElementData::FromJson(stored);
        if (!record) continue;
        // Relies on one piece per type: with two of a type, both records would land on the first
        // piece and the last record would win.
        const auto it = std::find_if(_elements.begin(), _elements.end(),
                                     [&record](const Element& e) { return e.Type == record->Type; });
        if (it == _elements.end()) continue;
        it->Position = {record->ViewportPositionX, record->ViewportPositionY};
        it->Scale = record->Scale;
    }
}

void CustomizeHUDLayout::Open(std::span<const nlohmann::json> saved, bool touchDedicatedJetpack) {
    // Defaults go first so that a piece without a valid saved record returns to its designed place
    // instead of keeping an unsaved one.
    CopyFromSettingsList(_defaults);
    CopyFromSettingsList(saved);
    for (Element& e : _elements)
        if (e.Type == CustomizeHUDType::Jetpack) e.Visible = touchDedicatedJetpack;
}

void CustomizeHUDLayout::Save(std::vector<nlohmann::json>& saved) const {
    saved.clear();
    CopyToSettingsList(saved);
}

void CustomizeHUDLayout::Reset(std::vector<nlohmann::json>& saved) {
    CopyFromSettingsList(_defaults);
    saved.clear();
    // Also sets the scale of a selected piece to 1, since the slider change is applied to it.
    OnSizeSliderChanged(DefaultSizeValue);
}

std::optional<std::size_t> CustomizeHUDLayout::HitTest(engine::Vector2 point) const {
    // The last piece is drawn on top.
    for (std::size_t i = _elements.size(); i-- > 0;) {
        const Element& e = _elements[i];
        if (!e.Visible) continue;
        // The touch area follows the scale: a centred piece at x = 0.5, 0.2 wide and scaled by
        // 1.5, is hit from 0.35 to 0.65, edges included.
        const engine::Vector2 min = e.Position + RectMin(e) * e.Scale;
        const engine::Vector2 max = e.Position + RectMax(e) * e.Scale;
        if (point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y) return i;
    }
    return std::nullopt;
}

// The pointer goes into `_grabs` and is invalid once a grab is added or erased.
CustomizeHUDLayout::Grab* CustomizeHUDLayout::GrabOf(int fingerID) {
    const auto it = std::find_if(_grabs.begin(), _grabs.end(),
                                 [fingerID](const Grab& g) { return g.FingerID == fingerID; });
    return it == _grabs.end() ? nullptr : &*it;
}

void CustomizeHUDLayout::ProcessTouches(std::span<const Touch> touches) {
    for (const Touch& touch : touches) {
        // This leaves the loop, not just the touch: with finger ids 0, 2, 1 in that order, finger
        // 1 is not processed either.
        if (touch.FingerID >= MaxTouches) break;
        switch (touch.TouchPhase) {
            case Phase::Began:
                if (const auto hit = HitTest(touch.Position)) TouchDown(touch.Position, touch.FingerID, *hit);
                break;
            case Phase::Moved:
            case Phase::Stationary:
                if (const Grab* grab = GrabOf(touch.FingerID)) MoveTo(touch.Position, *grab);
                break;
            case Phase::Ended:
                if (const Grab* grab = GrabOf(touch.FingerID)) {
                    // The last move comes before the erase, which invalidates `grab`.
                    MoveTo(touch.Position, *grab);
                    const int finger = touch.FingerID;
                    std::erase_if(_grabs, [finger](const Grab& g) { return g.FingerID == finger; });
                }
                break;
            case Phase::Canceled:
                break;
        }
    }
}

void CustomizeHUDLayout::TouchDown(engine::Vector2 point, int fingerID, std::size_t element) {
    // Keeps at most one grab per finger, which GrabOf depends on.
    std::erase_if(_grabs, [fingerID](const Grab& g) { return g.FingerID == fingerID; });
    // The offset stops the piece from jumping to the finger: grabbed at 0.55 with its pivot at
    // 0.5, it moves to 0.6 when the finger reaches 0.65.
    _grabs.push_back({element, fingerID, point - _elements[element].Position});
    if (fingerID != 0) return;
    if (_selected && *_selected != element) {
        _selected.reset();
        _sliderShown = false;
    }
    if (!IsSelectable(_elements[element].Type)) {
        _selected.reset();
        _sliderShown = false;
        return;
    }
    _selected = element;
    // The inverse of OnSizeSliderChanged: a scale of 1.2 shows as 120.
    _slider = _elements[element].Scale * DefaultSizeValue;
    _sliderShown = true;
}

void CustomizeHUDLayout::MoveTo(engine::Vector2 point, const Grab& grab) {
    Element& e = _elements[grab.Element];
    engine::Vector2 position = point - grab.LocalOffset;
    // The container: the parent piece's rectangle, else the whole viewport.
    engine::Vector2 containerMin{0.0f, 0.0f};
    engine::Vector2 containerMax{1.0f, 1.0f};
    if (e.Parent && *e.Parent < _elements.size()) {
        const Element& parent = _elements[*e.Parent];
        containerMin = parent.Position + RectMin(parent);
        containerMax = parent.Position + RectMax(parent);
    }
    const engine::Vector2 min = RectMin(e);
    const engine::Vector2 max = RectMax(e);
    // A centred piece 0.2 wide may have its pivot from 0.1 to 0.9. The max keeps the upper bound
    // from falling below the lower, which std::clamp does not allow: at width 1.2 the bounds would
    // be 0.6 and 0.4, so the piece is pinned at 0.6, against the low edge.
    position.x = std::clamp(position.x, containerMin.x - min.x,
                            std::max(containerMin.x - min.x, containerMax.x - max.x));
    position.y = std::clamp(position.y, containerMin.y - min.y,
                            std::max(containerMin.y - min.y, containerMax.y - max.y));
    e.Position = position;
}

void CustomizeHUDLayout::OnSizeSliderChanged(float value) {
    _slider = value;
    if (_selected) _elements[*_selected].Scale = value / DefaultSizeValue;
}

void CustomizeHUDLayout::Flip() {
    for (Element& e : _elements) {
        // With pivot 0, width 0.2 and x = 0.1 the piece spans 0.1 to 0.3; x becomes 0.9, then 0.7,
        // spanning 0.7 to 0.9. A centred pivot needs no shift, and flipping twice restores the
        // layout.
        e.Position.x = 1.0f - e.Position.x;
        // The whole rectangle ends mirrored, not only its pivot.
        e.Position.x += (e.Pivot.x - 0.5f) * 2.0f * e.Size.x;
    }
}

}  // namespace skyrend::hud
