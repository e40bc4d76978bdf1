#pragma once
// The armory suites' weapon type with level goals 0, 100, 250 and 450 for levels 1 to 4, and the rig their
// screen tests build a shipped layout on: the backend rig with the static data given, the shared armory
// records, a visual catalogue the test answers, and a container of the services the layouts inject.

#include <memory>
#include <string_view>

#include "app/scenes/SceneSignals.h"
#include "data/staticdata/StaticData.h"
#include "data/staticdata/WeaponType.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/util/CustomColors.h"
#include "support/FakeVisualData.h"
#include "ui/armory/ArmoryContext.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/store/StoreTestSupport.h"

namespace skyrend::ui::test {

inline std::shared_ptr<data::WeaponType> GoalType() {
    auto type = std::make_shared<data::WeaponType>();
    const int totals[] = {0, 100, 250, 450};
    for (int level = 1; level <= 4; ++level) {
        auto goal = std::make_shared<data::WeaponGoal>();
        goal->WeaponLevelID = level;
        goal->XPRequired = totals[level - 1];
        type->WeaponGoals[level] = goal;
    }
    return type;
}

struct ArmoryScreenRig : BackendRig {
    zarvo::Container container;
    std::shared_ptr<skyrend::test::FakeVisualData> visuals =
        std::make_shared<skyrend::test::FakeVisualData>();
    std::shared_ptr<ArmoryContext> context = std::make_shared<ArmoryContext>();
    std::shared_ptr<app::LastMenuLoadout> last = std::make_shared<app::LastMenuLoadout>();
    std::shared_ptr<app::RequestActiveMenuSignal> requests = std::make_shared<app::RequestActiveMenuSignal>();
    std::shared_ptr<zarvo::CustomColors> colors =
        std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load());
    std::shared_ptr<UiLayouts> layouts;
    engine::GameObject& canvas = MakeCanvas("Canvas");

    explicit ArmoryScreenRig(const char* document) {
        dataService->Configure(data::ParseRecord<data::StaticData>(document));
        context->Logger = log;
        container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(dataService));
        container.Bind<ArmoryContext>().AsSingle(context);
        container.Bind<app::LastMenuLoadout>().AsSingle(last);
        container.Bind<app::RequestActiveMenuSignal>().AsSingle(requests);
        container.Bind<zarvo::CustomColors>().AsSingle(colors);
        container.Bind<app::IVisualDataService>().AsSingle(std::shared_ptr<app::IVisualDataService>(visuals));
        container.Bind<IMenuItems>().AsSingle(
            std::make_shared<MenuItemServices>(dataService, nullptr, nullptr));
        container.Bind<zarvo::ILocalization>().AsSingle(std::make_shared<KeyTerms>());
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        layouts = OverlayLayouts(container);
        container.Bind<UiLayouts>().AsSingle(layouts);
    }
    // The layout's root, built under the canvas.
    engine::GameObject* Build(std::string_view layout) {
        return layouts->Instantiate(layout, canvas.GetTransform());
    }
};

}  // namespace skyrend::ui::test
