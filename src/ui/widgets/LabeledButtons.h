#pragma once
// Pressed buttons with a label. LabeledButton can be switched to its disabled state, which stops its
// presses. MenuSelectButton colours its background, stroke and label from a palette's button state, and
// greys itself with the palette's disabled state.

#include <memory>

#include "ui/widgets/PressedButton.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ButtonState;
class CustomColors;
}  // namespace zarvo

namespace skyrend::ui {

class LabeledButton : public PressedButton {
public:
    // Designer reference.
    engine::ui::Text* Label = nullptr;

    void SetDisabledState() { SetInteractable(false); }
};

class MenuSelectButton final : public PressedButton {
public:
    // Designer references; any may be missing (the label and the palette are logged when missing).
    engine::ui::Image* Background = nullptr;
    engine::ui::Image* Stroke = nullptr;
    engine::ui::Text* Label = nullptr;
    std::shared_ptr<zarvo::CustomColors> CustomColors;

    // Interactable, coloured from `state`.
    void SetNormalState(const zarvo::ButtonState& state);
    // Not interactable, coloured from the palette's disabled state.
    void SetDisabledState();

protected:
    void Awake() override;

private:
    void Colour(const zarvo::ButtonState& state);
};

}  // namespace skyrend::ui
