#pragma once
// The progression screens' layout components, each declared once with its fields beside its
// registration: the valor road "ValorRoadScreen" and its row "ValorRoadEntry"; and the project's
// progression record, the road screens' shared ValorRoadContext, bound once for the run.

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterProgressionComponents(UiComponentRegistry& registry);

class ProgressionInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
