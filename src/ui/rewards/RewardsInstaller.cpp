#include "ui/rewards/RewardsInstaller.h"

#include <memory>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/rewards/BountyBox.h"
#include "ui/rewards/FinishedMatch.h"
#include "ui/rewards/PackOpening.h"

namespace skyrend::ui {

void RewardsInstaller::InstallBindings(zarvo::IContainer& container) {
    container.BindSelf<FinishedMatchRecord>();
    // Made with the project: it must hear the first game over.
    zarvo::BindMade<FinishedMatchRecorder>(container, [](zarvo::IContainer& c) {
        return std::make_shared<FinishedMatchRecorder>(
            c.Get<FinishedMatchRecord>(), c.Get<online::ISkyrendClientService>(),
            c.Get<online::GameStateChangedSignal>(), c.Get<online::PostJoinRoomSignal>());
    }).NonLazy();
    // The box to open: filled by whoever opens the bounty box screen.
    zarvo::BindMade<IBountyOpenContext, BountyOpenContext>(container, [](zarvo::IContainer& c) {
        return std::make_shared<BountyOpenContext>(c.Get<data::PlayerCache>(), c.Get<data::IDataService>(),
                                                   c.Get<zarvo::IZarvoLog>());
    });
    // The last opened pack, and the completed blueprint set screen BlueprintComplete shows.
    zarvo::BindMade<IPackOpenContext, PackOpenContext>(container, [](zarvo::IContainer& c) {
        return std::make_shared<PackOpenContext>(c.Get<data::PlayerCache>());
    });
    zarvo::BindMade<IBlueprintCompleteContext, BlueprintCompleteContext>(
        container, [](zarvo::IContainer&) { return std::make_shared<BlueprintCompleteContext>(); });
}

}  // namespace skyrend::ui
