#pragma once
// The developer tools' layout components, each declared once beside its registration: the console's panel
// "DebugView" and its buttons "DebugMenuItem" (command and category buttons alike).

namespace skyrend::ui {
class UiComponentRegistry;
}

namespace skyrend::devtools {

void RegisterDevtoolsComponents(ui::UiComponentRegistry& registry);

}  // namespace skyrend::devtools
