/*
 * Switches a menu button between its normal and disabled states, changing whether it takes presses
 * and its colours together, with Colour as the shared painting step for both.
 */
#include "ui/widgets/LabeledButtons.h"

#include <string>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::ui {

void MenuSelectButton::Awake() {
    PressedButton::Awake();
    if (Label == nullptr)
        engine::Console::LogError("Text reference not set! GameObject: " + GetGameObject().GetName());
    if (!CustomColors)
        engine::Console::LogError("Custom colours reference not set! GameObject: " +
                                  GetGameObject().GetName());
}

void MenuSelectButton::SetNormalState(const zarvo::ButtonState& state) {
    SetInteractable(true);
    Colour(state);
}

void MenuSelectButton::SetDisabledState() {
    SetInteractable(false);
    // Without a palette the button still stops taking presses but keeps its last colours.
    if (CustomColors) Colour(CustomColors->DisabledState());
}

void MenuSelectButton::Colour(const zarvo::ButtonState& state) {
    // Each part is optional, so a button without a stroke, for example, still gets its other
    // colours.
    if (Background != nullptr) Background->color = state.Background();
    if (Label != nullptr) Label->color = state.Text();
    if (Stroke != nullptr) Stroke->color = state.Stroke();
}

}  // namespace skyrend::ui
