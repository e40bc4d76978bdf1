#pragma once
// The progression screens' layout components, each declared once with its fields beside its
// registration: the valor road "ValorRoadScreen" and its row "ValorRoadEntry", the season road
// "SeasonRoadScreen" with its rows and pop-ups; and the project's progression records, bound once for the
// run: the road screens' shared ValorRoadContext and the challenge description formatter.

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterProgressionComponents(UiComponentRegistry& registry);

class ProgressionInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
