#pragma once
// The social screens' layout components, each declared once beside its registration: the clan tag widget
// "ClanTag".

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterSocialComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
