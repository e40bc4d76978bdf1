#pragma once
// Composes the menu tutorials into a Menus scene: the completion signal, the scripter over the tutorial
// overlay (its layout instantiated on top of the menus' canvas) and the service with the first-run
// tutorials of the content list. Installed before the home events, so the scripter hears each screen change
// first.

namespace engine {
class Transform;
}
namespace zarvo {
class IContainer;
}

namespace skyrend::ui {

// The content's tutorial list, "Data/MenuTutorials" (its format: ui/tutorial/MenuTutorialList.h).
inline constexpr const char* MenuTutorialListPath = "Data/MenuTutorials";

void InstallMenuTutorials(zarvo::IContainer& container, engine::Transform* canvas);

}  // namespace skyrend::ui
