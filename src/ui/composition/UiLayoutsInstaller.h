#pragma once
// Project context: the one UiLayouts of the run, built with the game's fonts (a regular and a bold
// sans-serif face), the sprites of the project's atlases, the localizer over the term catalogue and the
// project container, with every game component's builder registered (RegisterGameUiComponents); a
// mismatch between the component table and the builders is logged at start. It also binds the back
// input's chain (MenuBackInput), whose first place the message box takes while it is shown (its own view
// answers the keys).

#include <functional>
#include <vector>

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class UiComponentRegistry;

// The one place every game component builder is registered: the menus', the overlays' and the widgets',
// and the HUD's (so the HUD builds from the project's layouts, and the schema tool writes its entries).
void RegisterGameUiComponents(UiComponentRegistry& registry);

// The component builders of the libraries above the menus (the developer tools), bound by their installers
// in the project context: the run's layouts register them after the game's.
struct UiComponentExtensions {
    std::vector<std::function<void(UiComponentRegistry&)>> Registrars;
};
// Every game component and then the extensions `container` has bound.
void RegisterComposedUiComponents(UiComponentRegistry& registry, zarvo::IContainer& container);

class UiLayoutsInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

// Project context: the gamepad's cursor, made from its layout on a canvas above the others when the
// container is built and kept across scene loads (it follows each scene's gamepad pointer module).
class GamepadCursorInstaller : public zarvo::MonoInstaller {
public:
    static constexpr const char* Layout = "GamepadCursor";
    static constexpr int SortingOrder = 1000;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
