#pragma once
// The overlays as layout components, each declared once (its fields and wiring, from which the component
// table's entry is written): MessageBoxView, OtherMenuSystem, OtherMenuClickCatcher, BlockingMessage,
// Spinner, SpinnerBlocker, SpinnerTarget, StandaloneSpinner and the boot screen's BootView.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterOverlayComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
