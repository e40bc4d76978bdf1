#pragma once
// The profile's layout components, each declared once beside its registration: the screen "ProfileScreen"
// with its valor panel "ProfileValorView", the graphs "KillDeathGraph" and "WinLossGraph" and the line
// graphic "LineSegments"; and ProfileInstaller, which binds the run's profile view model (project
// context) with the telemetry hooks it has.

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterProfileComponents(UiComponentRegistry& registry);

class ProfileInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
