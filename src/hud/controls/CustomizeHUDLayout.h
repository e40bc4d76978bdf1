#pragma once
// The touch HUD layout editor without its screen: the movable pieces in viewport coordinates, dragged by up
// to two fingers, the selected one resized by a slider, the whole layout mirrored left to right, captured
// into and applied from the records the user settings keep per account (CustomizeHUDElementData as JSON).
//
// Positions are the pieces' pivots in the viewport ((0, 0) bottom left, (1, 1) top right); a piece's size
// is its unscaled rectangle in viewport units, so the clamp keeps that rectangle inside the viewport (or
// inside the parent piece's rectangle) whatever the piece's scale, and the mirror shifts by the unscaled
// width. Only finger 0 selects; zones are dragged but never selected; a third finger ends the frame's
// touches.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "hud/controls/CustomizeHUDElement.h"

namespace skyrend::hud {

class CustomizeHUDLayout {
public:
    static constexpr int MaxTouches = 2;
    static constexpr float DefaultSizeValue = 100.0f;

    struct Element {
        CustomizeHUDType Type = CustomizeHUDType::MoveStick;
        engine::Vector2 Position;  // the pivot, in the viewport
        float Scale = 1.0f;
        engine::Vector2 Size;               // unscaled, in viewport units
        engine::Vector2 Pivot{0.5f, 0.5f};  // within its own rectangle
        std::optional<std::size_t> Parent;  // a piece this one is clamped into
        bool Visible = true;
    };
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    struct Touch {
        int FingerID = 0;
        engine::Vector2 Position;  // in the viewport
        Phase TouchPhase = Phase::Began;
    };

    // The designed layout; it is captured as the default list at once.
    explicit CustomizeHUDLayout(std::vector<Element> designed);

    // Records of the current layout, one per piece in piece order, appended to `list`.
    void CopyToSettingsList(std::vector<nlohmann::json>& list) const;
    // Each valid record places the first piece of its type; records of a type without a piece are skipped.
    void CopyFromSettingsList(std::span<const nlohmann::json> list);
    // Opening the editor: the defaults, then `saved` over them; the jetpack piece shows only with the
    // dedicated jetpack button on. Unsaved changes are dropped.
    void Open(std::span<const nlohmann::json> saved, bool touchDedicatedJetpack);
    // The saved list becomes the current layout.
    void Save(std::vector<nlohmann::json>& saved) const;
    // The defaults again, the saved list emptied, the slider back to 100.
    void Reset(std::vector<nlohmann::json>& saved);

    // One frame's touches, in order; stops at the first finger id above 1.
    void ProcessTouches(std::span<const Touch> touches);
    void OnSizeSliderChanged(float value);
    void Flip();

    const std::vector<Element>& Elements() const { return _elements; }
    std::optional<std::size_t> Selected() const { return _selected; }
    bool SliderShown() const { return _sliderShown; }
    float SliderValue() const { return _slider; }
    const std::vector<nlohmann::json>& Defaults() const { return _defaults; }

    static bool IsSelectable(CustomizeHUDType type) {
        return type != CustomizeHUDType::MoveZone && type != CustomizeHUDType::PrimaryZone;
    }

private:
    struct Grab {
        std::size_t Element;
        int FingerID;
        engine::Vector2 LocalOffset;  // the grab point relative to the pivot
    };
    std::optional<std::size_t> HitTest(engine::Vector2 point) const;
    void TouchDown(engine::Vector2 point, int fingerID, std::size_t element);
    void MoveTo(engine::Vector2 point, const Grab& grab);
    Grab* GrabOf(int fingerID);

    std::vector<Element> _elements;
    std::vector<nlohmann::json> _defaults;
    std::optional<std::size_t> _selected;
    std::vector<Grab> _grabs;
    bool _sliderShown = false;
    float _slider = DefaultSizeValue;
};

}  // namespace skyrend::hud
