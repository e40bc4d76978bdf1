// The projectile pools as the application binds them: the installer beside the netcode and client bindings,
// the real visual data and resource services over a bundle double, and projectiles the server sends
// reaching the netcode service through the game client's spawn events.

#include "data/caches/ApplicationSignals.h"
#include "presentation/projectiles/ProjectilePoolInstaller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "app/content/AssetBundleAsyncOperation.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "app/content/VisualDataService.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "engine/Resources.h"
#include "foundation/di/Container.h"
#include "foundation/di/Installers.h"
#include "foundation/util/CallbackDispatcher.h"
#include "netcode/client/GameClient.h"
#include "netcode/service/VireoService.h"
#include "netcode/service/VireoServiceInstaller.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/SkyrendServiceInstaller.h"
#include "presentation/projectiles/ProjectileFacadeTestsSupport.h"
#include "support/RecordingBundleService.h"

namespace skyrend::presentation {
namespace {

using nlohmann::json;

constexpr int Rifle = 7;         // its record's projectile is in the "projectiles" bundle
constexpr int Blaster = 8;       // its projectile's asset is not in any bundle
constexpr int Dud = 9;           // its projectile's asset has no facade
constexpr int NoBundle = 10;     // its projectile names no bundle
constexpr int Detonator = 1001;  // a special weapon with a projectile

// The projectile bundle answers a frame after it is asked, as a download does; the rest at once.
class ProjectileBundles final : public app::doubles::RecordingBundleService {
public:
    std::shared_ptr<app::AssetBundleLoadAsyncOperation> GetAssetAsync(const std::string& bundle,
                                                                      const std::string& asset,
                                                                      bool track) override {
        // The base class records the request straight away, so the call list shows it even though
        // the answer is held back.
        auto answer = RecordingBundleService::GetAssetAsync(bundle, asset, track);
        if (bundle != "projectiles") return answer;
        return std::make_shared<app::PolledAssetLoadOperation>(
            [answer, polls = 0](std::optional<app::BundleAsset>& loaded) mutable {
                // The first poll makes the count 1 and reports not ready, the second makes it 2
                // and hands over the asset. The count lives in the lambda, so each request waits
                // on its own.
                if (++polls < 2) return false;
                loaded = answer->Asset();
                return true;
            });
    }
};

json Ref(const std::string& asset, const std::string& bundle) {
    // An empty bundle name is allowed and yields a reference without a location, as the NoBundle
    // weapon needs.
    return {{"_assetName", asset}, {"_assetBundle", bundle}};
}

class ProjectilePoolInstallerTest : public ::testing::Test, public test::ProjectileWorld {
protected:
    ProjectilePoolInstallerTest() {
        engine::Resources::RegisterPrefab("RifleShot", ShotPrefab("Sprites/Default", "Unlit/Color"));
        engine::Resources::RegisterPrefab("DetonatorShot", ShotPrefab("Sprites/Default", "Unlit/Color"));
        // Builds an object without any component, so this load gets as far as an instance and
        // fails only when the facade is looked for.
        engine::Resources::RegisterPrefab("DudShot", engine::Prefab("DudShot", [](engine::GameObject&) {}));
        // BlasterShot and LooseShot are left out on purpose of the failure cases: their records
        // name assets that no bundle holds.
        for (const char* name : {"RifleShot", "DetonatorShot", "DudShot"})
            bundles->assets[{"projectiles", name}] = {name, "Prefab", ""};
        Record(Rifle, Ref("RifleShot", "projectiles"));
        Record(Blaster, Ref("BlasterShot", "projectiles"));
        Record(Dud, Ref("DudShot", "projectiles"));
        Record(NoBundle, Ref("LooseShot", ""));
        Record(Detonator, Ref("DetonatorShot", "projectiles"));

        auto rows = std::make_shared<data::StaticData>();
        rows->Weapons.emplace();
        for (int id : {Rifle, Blaster, Dud, NoBundle, Detonator}) {
            auto weapon = std::make_shared<data::Weapon>();
            weapon->ID = id;
            // Type 0 means no weapon type, which makes the Detonator the one special weapon among
            // these rows.
            weapon->WeaponTypeID = id == Detonator ? 0 : 2;
            rows->Weapons->push_back(weapon);
        }
        dataService->Configure(rows);

        auto& holder = engine::GameObject::Create("Routines");
        // The engine object owns the component, so the shared pointer gets a deleter that does
        // nothing. A normal one would delete it a second time.
        auto routines = std::shared_ptr<zarvo::CoroutineStarter>(
            &holder.AddComponent<zarvo::CoroutineStarter>(), [](zarvo::CoroutineStarter*) {});
        resources->Logger = log;
        resources->AssetBundleService = bundles;
        resources->CoroutineService = routines;
        resources->ResourceCache = std::make_shared<app::ResourceCache>(log);
        visualData = std::make_shared<app::VisualDataService>(dataService, resources, log, routines);
        visualData->LoadVisualDatas();
        // The records are read by coroutines that advance with the frames, so these frames let
        // them finish before a pool can ask for one.
        Frames(3);

        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<zarvo::CoroutineStarter>().AsSingle(routines);
        container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(dataService));
        container.Bind<app::ResourceService>().AsSingle(resources);
        container.Bind<app::IVisualDataService>().AsSingle(
            std::shared_ptr<app::IVisualDataService>(visualData));
        container.Bind<zarvo::CallbackDispatcher>().AsSingle(std::make_shared<zarvo::CallbackDispatcher>());
        container.Bind<vireo::VireoSettings>().AsSingle(std::make_shared<vireo::VireoSettings>());
        container.Bind<data::BuildSettings>().AsSingle(std::make_shared<data::BuildSettings>());
        container.BindSelf<data::ApplicationReloadSignal>();
        container.BindSelf<data::ApplicationPausedSignal>();
        // The three installers find the log, the data and the resources bound above, so those
        // bindings come first. The pools are installed last, beside the netcode and client
        // bindings they work with.
        auto& project = engine::GameObject::Create("Project");
        project.AddComponent<vireo::VireoServiceInstaller>().InstallBindings(container);
        project.AddComponent<online::SkyrendServiceInstaller>().InstallBindings(container);
        project.AddComponent<ProjectilePoolInstaller>().InstallBindings(container);
    }
    ~ProjectilePoolInstallerTest() override {
        // Lets go of the pool and the services while the bundles, the resources and the test's log
        // still exist. The frame afterwards gives the engine a turn before those members are
        // destroyed.
        container.Dispose();
        Frame();
    }

    void Record(int id, const json& prefab) {
        // Stores the record as JSON text in the "data" bundle under a name made from the id, such
        // as "Weapon7". It has to be there before LoadVisualDatas runs, and a second call for the
        // same id replaces the first.
        bundles->assets[{"data", "Weapon" + std::to_string(id)}] = {
            "Weapon" + std::to_string(id), "WeaponVisualData",
            json{{"_id", id}, {"_projectile", {{"_inGamePrefab", prefab}}}}.dump()};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The server's projectile as the game client announces it to the netcode service.
    void Arrive(game::ProjectileEntity& projectile) {
        // The id is set before the event goes out, so the netcode service sees a complete entity.
        // Ids start at 1 and are not repeated within a test.
        projectile.SetNetworkID({++lastNetworkId});
        container.Get<vireo::GameClient>()->OnPostEntitySpawned().Raise(
            std::ref<vireo::INetworkedEntity>(projectile));
    }
    int Unloads(const std::string& bundle) const {
        // Matches whole lines from the start of the call list, so a test that wants the count for
        // one step has to clear `calls` first.
        return static_cast<int>(std::count(bundles->calls.begin(), bundles->calls.end(), "Unload " + bundle));
    }

    std::shared_ptr<ProjectileBundles> bundles = std::make_shared<ProjectileBundles>();
    std::shared_ptr<app::ResourceService> resources = std::make_shared<app::ResourceService>();
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<app::VisualDataService> visualData;
    zarvo::Container container;
    std::uint32_t lastNetworkId = 0;
};

TEST_F(ProjectilePoolInstallerTest,
       AServerProjectileOfAnUnpooledWeaponLoadsItsPoolAndTheNextGetsAPooledView) {
    auto netcode = container.Get<vireo::IVireoService>();
    ASSERT_NE(netcode, nullptr);
    auto pool = container.Get<ProjectilePool>();
    ASSERT_NE(pool, nullptr);
    // The class and the interface must lead to one object. With two pools, a load started through
    // the netcode service would leave the pool examined here empty.
    EXPECT_EQ(std::static_pointer_cast<vireo::IProjectilePool>(pool),
              container.Get<vireo::IProjectilePool>());

    // The first projectile of the weapon starts the load and has no view.
    auto first = Projectile(Rifle);
    Arrive(*first);
    EXPECT_EQ(netcode->GetEntityFacade(*first), nullptr);
    // The bundle answers at the second poll, so the pool cannot be ready in the frame the
    // projectile arrives. The extra frames leave time to build the views.
    Frames(3);
    const ProjectileFactory* factory = pool->Depot()->Factory(Rifle);
    ASSERT_NE(factory, nullptr) << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(factory->Available(), ProjectilePool::DefaultProjectilePoolSize);

    auto second = Projectile(Rifle, {2.0f, 3.0f});
    Arrive(*second);
    auto* view = dynamic_cast<ProjectileFacade*>(netcode->GetEntityFacade(*second));
    ASSERT_NE(view, nullptr);
    const std::vector<ProjectileFacade*> pooled = factory->Objects();
    // The view must be one of those the factory already holds, which shows it was taken from the
    // pool.
    EXPECT_NE(std::find(pooled.begin(), pooled.end(), view), pooled.end());
    EXPECT_TRUE(view->Active());
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->ProjectileEntity(), second.get());
    EXPECT_EQ(factory->Available(), ProjectilePool::DefaultProjectilePoolSize);  // nothing was made

    // Its release takes it out of the netcode service's registry (the services reach the netcode service).
    view->OnEntityDespawned();
    // The entity itself is still alive in `second`, so the missing entry comes from the view's
    // release and not from the entity's end.
    EXPECT_EQ(netcode->GetEntityFacade(*second), nullptr);

    // Clearing the match's objects gives the weapon's bundle back and forgets the pool.
    pool->Clear();
    // One load is matched by one unload, however many projectiles asked for the weapon.
    EXPECT_EQ(Unloads("projectiles"), 1);
    // The depot has dropped the factory, so the `factory` pointer taken earlier must not be read
    // after the clear.
    EXPECT_EQ(pool->Depot()->Factory(Rifle), nullptr);
}

TEST_F(ProjectilePoolInstallerTest, ASpecialWeaponsProjectileGetsTheSmallPool) {
    auto pool = container.Get<ProjectilePool>();
    // Loads without any projectile arriving, and the pool size checked below follows from the
    // weapon being special.
    pool->LoadSpecialWeapons();
    Frames(3);
    const ProjectileFactory* factory = pool->Depot()->Factory(Detonator);
    ASSERT_NE(factory, nullptr) << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(factory->Available(), ProjectilePool::SpecialWeaponprojectilePoolSize);
}

// Every failed load answers: the weapon leaves the loading list, gets no pool and may be asked for again.
TEST_F(ProjectilePoolInstallerTest, AFailedLoadIsReportedAndMayBeAskedForAgain) {
    struct Case {
        int weapon;
        const char* error;
        int givenBack;
    };
    // How far each load gets decides what is given back. NoBundle stops before a bundle is asked
    // and Blaster finds no asset, so neither unloads anything. Dud receives its prefab and fails
    // on the missing facade, so its bundle is returned once.
    const Case cases[] = {
        {NoBundle, "No valid AB location found: WeaponID: 10", 0},
        {Blaster, "Unable to get projectile prefab for WeaponID: 8", 0},
        {Dud, "Unable to find ProjectileFacade on instance: DudShot", 1},
    };
    auto pool = container.Get<ProjectilePool>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        pool->LoadProjectile(c.weapon);
        Frames(3);
        EXPECT_FALSE(pool->IsLoading(c.weapon));
        EXPECT_EQ(pool->Depot()->Factory(c.weapon), nullptr);
        EXPECT_EQ(Errors(c.error), 1) << ::testing::PrintToString(log->Lines());
        // Checked before the second attempt, so the count covers one load only.
        EXPECT_EQ(Unloads("projectiles"), c.givenBack);
        // The weapon has left the loading list, so this call starts a new load. If it were still
        // listed, the error would not be logged again.
        pool->LoadProjectile(c.weapon);
        Frames(3);
        // The log is never cleared, so both attempts add up to 2. Each error text names its weapon
        // or prefab, which keeps the cases from counting each other's lines.
        EXPECT_EQ(Errors(c.error), 2);
        // Drops the unloads of this round, so the next case starts counting from zero.
        bundles->calls.clear();
    }
}

}  // namespace
}  // namespace skyrend::presentation
