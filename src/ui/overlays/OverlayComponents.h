#pragma once
// The overlays as layout components, each declared once (its fields and wiring, from which the component
// table's entry is written): MessageBoxView, OtherMenuSystem, OtherMenuClickCatcher, BlockingMessage,
// Spinner, SpinnerBlocker, SpinnerTarget and StandaloneSpinner.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterOverlayComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
