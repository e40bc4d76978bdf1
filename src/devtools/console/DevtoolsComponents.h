#pragma once
// The developer tools' layout components, each declared once beside its registration: the console's panel
// "DebugView" and its buttons "DebugMenuItem" (command and category buttons alike), and the in-match
// network monitor "NetworkMonitorGraph" with its graphs "NetworkMonitorGraphRow" drawn by "TextureImage",
// the frame-rate panel "FPSDebugMenu" and the developer overlay "DebugOverlay".

namespace skyrend::ui {
class UiComponentRegistry;
}

namespace skyrend::devtools {

void RegisterDevtoolsComponents(ui::UiComponentRegistry& registry);

}  // namespace skyrend::devtools
