#pragma once
// The reward screens' records for the whole run: the last finished match (FinishedMatchRecord) and the
// recorder that takes it at game over, and the bounty box to open (IBountyOpenContext),
// the last opened pack (IPackOpenContext) and the completed blueprint set (IBlueprintCompleteContext).

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class RewardsInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
