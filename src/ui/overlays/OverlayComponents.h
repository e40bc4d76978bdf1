#pragma once
// The overlays as layout components: MessageBoxView, OtherMenuSystem, OtherMenuClickCatcher,
// BlockingMessage, Spinner, SpinnerBlocker, SpinnerTarget and StandaloneSpinner (content/Ui/Components.json
// lists their fields).

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterOverlayComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
