#include "ui/rewards/RewardsInstaller.h"

#include <memory>

#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "online/client/GameSignals.h"
#include "online/client/SkyrendClientService.h"
#include "ui/rewards/FinishedMatch.h"

namespace skyrend::ui {

void RewardsInstaller::InstallBindings(zarvo::IContainer& container) {
    container.BindSelf<FinishedMatchRecord>();
    // Made with the project: it must hear the first game over.
    zarvo::BindMade<FinishedMatchRecorder>(container, [](zarvo::IContainer& c) {
        return std::make_shared<FinishedMatchRecorder>(
            c.Get<FinishedMatchRecord>(), c.Get<online::SkyrendClientService>(),
            c.Get<online::GameStateChangedSignal>(), c.Get<online::PostJoinRoomSignal>());
    }).NonLazy();
}

}  // namespace skyrend::ui
