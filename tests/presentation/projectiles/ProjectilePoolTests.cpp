/*
 * Drives a projectile pool through weapon loads, shots, releases and clears, and checks which
 * facades come out of it. No asset arrives by itself: a load is recorded in visuals->Loads and
 * stays in flight until the test answers it by index with ArriveProjectile or FailProjectile.
 * After that the weapon's factory appears in the depot, and Shoot hands out facades in place of
 * null. Simulated time moves on by calls to Frame, which fades and deferred destruction depend on.
 * Entities are owned by the fixture, because facades refer to them while flying.
 */
#include "presentation/projectiles/ProjectilePool.h"

#include <gtest/gtest.h>

#include <set>

#include "data/staticdata/Weapon.h"
#include "game/entities/PlayerEntity.h"
#include "presentation/projectiles/ProjectileFacadeTestsSupport.h"

namespace skyrend::presentation {
namespace {

constexpr int Rifle = 7;
constexpr int Launcher = 8;

// The pool is built by its member initializer, so it already exists when the constructor body
// names the known weapons. Tests that need another weapon ID must expect it to be refused.
class ProjectilePoolTest : public ::testing::Test, public test::ProjectileWorld {
protected:
    ProjectilePoolTest() { KnownWeapons({Rifle, Launcher}); }
    // The views let go of their entities before the entities go.
    ~ProjectilePoolTest() override {
        // This has to happen in the destructor body: the members and the ProjectileWorld base are
        // destroyed after it returns, so entities are still alive during the reset and the frame
        // that follows.
        pool.reset();
        Frame();
    }

    // Loads the rifle's pool from `asset`.
    void LoadRifle(const engine::Prefab& asset) {
        pool->LoadProjectile(Rifle);
        // The newest request is the last element, so this relies on the call above having started
        // one. For a weapon already pooled or loading it would answer an older request, and with
        // no requests the unsigned index would wrap.
        visuals->ArriveProjectile(visuals->Loads.size() - 1, &asset);
    }

    // Binds and starts a facade for `entity` the way the netcode service does.
    ProjectileFacade* Shoot(game::ProjectileEntity& entity) {
        // The result is null when the weapon has no pool yet, and the tests use that to tell a
        // shot without a view from a bound one. The entity is set before OnEntitySpawned, so the
        // facade has its entity when it starts.
        pool->AddProjectileEntity(entity);
        auto* facade = static_cast<ProjectileFacade*>(pool->Spawn(entity));
        if (facade != nullptr) {
            facade->SetEntity(entity);
            facade->OnEntitySpawned();
        }
        return facade;
    }

    // Held by pointer so that growing the vector does not move an entity that a facade was given
    // by reference.
    std::vector<std::unique_ptr<game::ProjectileEntity>> entities;
    engine::Prefab shot = ShotPrefab("Sprites/Default", "Unlit/Color");
    std::unique_ptr<ProjectilePool> pool = MakePool();
};

TEST_F(ProjectilePoolTest, ElevenShotsUseTheTenPooledFacadesAndOneGrownCopyThatStays) {
    LoadRifle(shot);
    const ProjectileFactory* factory = depot->Factory(Rifle);
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->Available(), 10);
    // A copy of the list taken before any shot, so the eleventh facade that joins the factory
    // later is not in it.
    const std::vector<ProjectileFacade*> pooled = factory->Objects();
    for (ProjectileFacade* facade : pooled) EXPECT_FALSE(facade->GetGameObject().ActiveSelf());

    // A set drops duplicates, so a size of 11 after 11 shots proves that no facade was handed out
    // twice.
    std::set<ProjectileFacade*> used;
    for (int i = 0; i < 11; ++i) {
        entities.push_back(Projectile(Rifle));
        ProjectileFacade* facade = Shoot(*entities.back());
        ASSERT_NE(facade, nullptr);
        EXPECT_TRUE(facade->Active());
        used.insert(facade);
    }
    EXPECT_EQ(used.size(), 11u);
    for (ProjectileFacade* facade : pooled) EXPECT_TRUE(used.contains(facade));
    // Available counts the facades the factory holds, not the idle ones: it reads 11 here with all
    // eleven in flight.
    EXPECT_EQ(factory->Available(), 11);
    EXPECT_EQ(factory->PoolSize(), 11);
    EXPECT_EQ(RequestsFor(Rifle), 1);
}

TEST_F(ProjectilePoolTest, AReleasedFacadeIsHandedOutAgainOnlyAfterItsTrailsHaveFaded) {
    LoadRifle(shot);
    std::vector<ProjectileFacade*> flying;
    // Ten shots use up the default pool, so the next one has to find a released facade or grow the
    // pool.
    for (int i = 0; i < 10; ++i) {
        entities.push_back(Projectile(Rifle));
        flying.push_back(Shoot(*entities.back()));
    }
    Frame();
    ProjectileFacade* released = flying[3];
    released->OnEntityDespawned();
    EXPECT_TRUE(released->Active());
    // The entity is let go at once, while the facade itself stays active to let its trails fade.
    EXPECT_EQ(released->ProjectileEntity(), nullptr);

    for (float t = 0.0f; t < 0.2f; t += FrameTime) Frame();
    entities.push_back(Projectile(Rifle));
    // Fired inside the fade, this shot must not take the released facade, so the pool grows from
    // 10 to 11.
    ProjectileFacade* during = Shoot(*entities.back());
    EXPECT_NE(during, released);
    EXPECT_EQ(depot->Factory(Rifle)->Available(), 11);

    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_FALSE(released->Active());
    EXPECT_FALSE(released->GetGameObject().ActiveSelf());
    entities.push_back(Projectile(Rifle));
    // The ten other facades are still flying, so the released one is the one idle view left and
    // must be the answer.
    EXPECT_EQ(Shoot(*entities.back()), released);
}

// Five routes ask for the same weapon before its asset arrives: a direct load, a player's
// loadouts, a loadout change, projectile entities and the special weapons. The loadouts also
// repeat the rifle and hold an empty slot, neither of which may add a request.
TEST_F(ProjectilePoolTest, EveryRouteToAWeaponSharesOneRequestInFlight) {
    game::PlayerEntity player;
    auto rifle = std::make_shared<data::Weapon>();
    rifle->ID = Rifle;
    player.Loadouts = {{rifle, nullptr}, {rifle, rifle}};
    // Loadout changes are ignored outside this scene, so without the change the event below would
    // prove nothing.
    sceneLoader->Change("Gameplay");

    pool->LoadProjectile(Rifle);
    pool->LoadPlayerProjectiles(player);
    loadoutChanged->Fire(&player);
    entities.push_back(Projectile(Rifle));
    EXPECT_EQ(Shoot(*entities.back()), nullptr);
    entities.push_back(Projectile(Rifle));
    EXPECT_EQ(Shoot(*entities.back()), nullptr);
    Specials({Rifle});
    pool->LoadSpecialWeapons();

    EXPECT_EQ(RequestsFor(Rifle), 1);
    EXPECT_TRUE(pool->IsLoading(Rifle));
    visuals->ArriveProjectile(0, &shot);
    EXPECT_FALSE(pool->IsLoading(Rifle));
    // The pool opens at the default ten although the special weapons, whose own pools hold four,
    // were the last to ask.
    EXPECT_EQ(depot->Factory(Rifle)->Available(), 10);
    pool->LoadProjectile(Rifle);
    EXPECT_EQ(RequestsFor(Rifle), 1);
}

// Covers both ways to fail: a request that reports failure, and one that succeeds but delivers a
// null prefab. Each has its own message and leaves the depot without a pool.
TEST_F(ProjectilePoolTest, AFailedLoadAddsNoPoolIsReportedAndMayBeAskedForAgain) {
    pool->LoadProjectile(Rifle);
    visuals->FailProjectile(0);
    EXPECT_FALSE(pool->IsLoading(Rifle));
    EXPECT_FALSE(depot->Contains(Rifle));
    EXPECT_EQ(Errors("Projectile failed to load for id: 7"), 1);
    entities.push_back(Projectile(Rifle));
    // This shot gets no view, but it starts the second request, which shows that the failure
    // cleared the loading mark.
    EXPECT_EQ(Shoot(*entities.back()), nullptr);
    EXPECT_EQ(RequestsFor(Rifle), 2);

    visuals->ArriveProjectile(1, nullptr);
    EXPECT_FALSE(depot->Contains(Rifle));
    EXPECT_EQ(Errors("Projectile prefab is null for id: 7"), 1);
}

// ID 0 and an ID outside the fixture's known weapons both yield null without a request. An error
// is expected for 99; for 0 the log is not checked.
TEST_F(ProjectilePoolTest, ProjectilesThatStartNoLoad) {
    const int unknown = 99;
    entities.push_back(Projectile(0));
    EXPECT_EQ(Shoot(*entities.back()), nullptr);
    entities.push_back(Projectile(unknown));
    EXPECT_EQ(Shoot(*entities.back()), nullptr);
    EXPECT_TRUE(visuals->Loads.empty());
    EXPECT_EQ(Errors("No visual data found for weapon ID: 99"), 1);
}

TEST_F(ProjectilePoolTest, LoadoutChangesLoadOnlyInTheGameplayScene) {
    game::PlayerEntity player;
    auto primary = std::make_shared<data::Weapon>();
    primary->ID = Rifle;
    auto secondary = std::make_shared<data::Weapon>();
    secondary->ID = Launcher;
    player.Loadouts = {{primary, secondary}};

    loadoutChanged->Fire(&player);
    EXPECT_TRUE(visuals->Loads.empty());
    sceneLoader->Change("Gameplay");
    loadoutChanged->Fire(&player);
    ASSERT_EQ(visuals->Loads.size(), 2u);
    // Requests follow the loadout's order, primary before secondary.
    EXPECT_EQ(visuals->Loads[0].ID, Rifle);
    EXPECT_EQ(visuals->Loads[1].ID, Launcher);
}

// A kind gets ShotViewsPerSeat views for every seat whose loadouts fire it, counted once a seat, whether
// the seat names it while the pool loads or after; the grown views wait idle and ready, and shots beyond
// the default ten take them without a copy made in the match.
TEST_F(ProjectilePoolTest, SeatsFiringOneKindGrowItsPoolBeforeTheShotsCome) {
    // No firing data is set, so a seat counts for ShotViewsPerSeat views.
    auto rifle = std::make_shared<data::Weapon>();
    rifle->ID = Rifle;
    auto launcher = std::make_shared<data::Weapon>();
    launcher->ID = Launcher;
    std::vector<std::unique_ptr<game::PlayerEntity>> seats;
    const auto seat = [&](std::uint16_t id, game::WeaponRef secondary) {
        seats.push_back(std::make_unique<game::PlayerEntity>());
        seats.back()->PlayerID = id;
        // The rifle sits in both loadouts of the seat yet must count once.
        seats.back()->Loadouts = {{rifle, secondary}, {rifle, nullptr}};
        pool->LoadPlayerProjectiles(*seats.back());
    };
    seat(1, launcher);
    seat(2, nullptr);
    seat(3, nullptr);
    // Naming the first seat a second time must not count it again, so the total below stays at
    // three seats.
    pool->LoadPlayerProjectiles(*seats[0]);
    ASSERT_EQ(RequestsFor(Rifle), 1);
    for (std::size_t i = 0; i < visuals->Loads.size(); ++i) visuals->ArriveProjectile(i, &shot);
    ASSERT_NE(depot->Factory(Rifle), nullptr);
    EXPECT_EQ(depot->Factory(Rifle)->Available(), 3 * ProjectilePool::ShotViewsPerSeat);
    // One seat alone does not lift the launcher above the default size, which acts as a lower
    // limit.
    EXPECT_EQ(depot->Factory(Launcher)->Available(), ProjectilePool::DefaultProjectilePoolSize);

    // The asset is already here, so the fourth seat grows the existing pool directly and the
    // request count stays at one.
    seat(4, nullptr);
    const ProjectileFactory* factory = depot->Factory(Rifle);
    EXPECT_EQ(factory->Available(), 4 * ProjectilePool::ShotViewsPerSeat);
    EXPECT_EQ(factory->PoolSize(), 4 * ProjectilePool::ShotViewsPerSeat);
    for (ProjectileFacade* facade : factory->Objects()) {
        EXPECT_FALSE(facade->GetGameObject().ActiveSelf());
        EXPECT_FALSE(facade->Active());
        EXPECT_TRUE(facade->Injected());
    }
    for (int i = 0; i < 4 * ProjectilePool::ShotViewsPerSeat; ++i) {
        entities.push_back(Projectile(Rifle));
        ASSERT_NE(Shoot(*entities.back()), nullptr);
    }
    EXPECT_EQ(factory->Available(), 4 * ProjectilePool::ShotViewsPerSeat);
    EXPECT_EQ(RequestsFor(Rifle), 1);
}

// A seat's views cover what its weapon can have out at once: a shotgun's pellets from two pulls (the second
// fired while the first fades out), a fast rifle's shots over a projectile's life, a burst's every shot.
TEST_F(ProjectilePoolTest, ASeatsViewsCoverTheShotsItsWeaponHasOutAtOnce) {
    struct Case {
        const char* name;
        std::int32_t shootAmount, burstAmount;
        float shootInterval, explodeTime;
        int views;
    };
    // The middle cases fit one pull plus the life divided by the interval, rounded up, times the
    // shots per pull. Slow launcher: 2.5 / 0.9 is 2.8, so 3 + 1 = 4. Shotgun: 0.3 / 0.7 gives 1 +
    // 1 pulls of 6, so 12. Burst: 0.6 / 0.45 gives 2 + 1 pulls of 3, so 9. Zero data falls back to
    // the per-seat default, and the last case hits the cap.
    for (const Case& c : {Case{"no firing data", 0, 0, 0.0f, 0.0f, ProjectilePool::ShotViewsPerSeat},
                          Case{"slow launcher", 1, 1, 0.9f, 2.5f, 4}, Case{"shotgun", 6, 1, 0.7f, 0.3f, 12},
                          Case{"fast rifle", 1, 1, 0.09f, 0.6f, 8}, Case{"burst", 1, 3, 0.45f, 0.6f, 9},
                          Case{"beyond the cap", 8, 4, 0.01f, 5.0f, ProjectilePool::MaxShotViewsPerSeat}}) {
        data::Weapon weapon;
        weapon.ShootAmount = c.shootAmount;
        weapon.BurstAmount = c.burstAmount;
        weapon.ShootInterval = c.shootInterval;
        weapon.ExplodeTime = c.explodeTime;
        EXPECT_EQ(ProjectilePool::SeatShotViews(weapon), c.views) << c.name;
    }

    // Two seats firing the shotgun: their pellets of two pulls each find views made at the start.
    auto shotgun = std::make_shared<data::Weapon>();
    // The shotgun borrows the rifle's ID because the fixture knows that weapon.
    shotgun->ID = Rifle;
    shotgun->ShootAmount = 6;
    shotgun->ShootInterval = 0.7f;
    shotgun->ExplodeTime = 0.3f;
    std::vector<std::unique_ptr<game::PlayerEntity>> seats;
    for (std::uint16_t id : {1, 2}) {
        seats.push_back(std::make_unique<game::PlayerEntity>());
        seats.back()->PlayerID = id;
        seats.back()->Loadouts = {{shotgun, nullptr}};
        pool->LoadPlayerProjectiles(*seats.back());
    }
    for (std::size_t i = 0; i < visuals->Loads.size(); ++i) visuals->ArriveProjectile(i, &shot);
    const ProjectileFactory* factory = depot->Factory(Rifle);
    ASSERT_NE(factory, nullptr);
    // Two seats of 12 views make 24, above the default of ten.
    EXPECT_EQ(factory->PoolSize(), 24);
    for (int i = 0; i < 24; ++i) {
        entities.push_back(Projectile(Rifle));
        ASSERT_NE(Shoot(*entities.back()), nullptr);
    }
    EXPECT_EQ(factory->PoolSize(), 24);
}

TEST_F(ProjectilePoolTest, SpecialWeaponsGetSmallPoolsAndSkipThoseAlreadyPooled) {
    LoadRifle(shot);
    Specials({Rifle, Launcher});
    pool->LoadSpecialWeapons();
    ASSERT_EQ(RequestsFor(Launcher), 1);
    EXPECT_EQ(RequestsFor(Rifle), 1);
    visuals->ArriveProjectile(visuals->Loads.size() - 1, &shot);
    // A special weapon's pool opens with four views instead of ten.
    EXPECT_EQ(depot->Factory(Launcher)->Available(), 4);
}

TEST_F(ProjectilePoolTest, ClearReleasesTheAssetsAndTheNextProjectileLoadsAgain) {
    LoadRifle(shot);
    entities.push_back(Projectile(Rifle));
    // An ObjectRef reads as null once its object is destroyed, where a raw pointer would dangle
    // after Clear.
    engine::ObjectRef<ProjectileFacade> flying = Shoot(*entities.back());
    pool->Clear();
    Frame();
    EXPECT_EQ(Released(), std::vector<int>{Rifle});
    EXPECT_FALSE(depot->Contains(Rifle));
    EXPECT_EQ(flying.Get(), nullptr);

    entities.push_back(Projectile(Rifle));
    EXPECT_EQ(Shoot(*entities.back()), nullptr);
    EXPECT_EQ(RequestsFor(Rifle), 2);
}

TEST_F(ProjectilePoolTest, RenderersOfOneShaderShareASortingOrderAcrossWeaponsAndMatches) {
    // Shares the sprite shader with the rifle's prefab but not the trail shader, so the bodies
    // must agree in order and the trails must differ.
    engine::Prefab other = ShotPrefab("Sprites/Default", "Unlit/Texture");
    LoadRifle(shot);
    pool->LoadProjectile(Launcher);
    visuals->ArriveProjectile(visuals->Loads.size() - 1, &other);

    struct Case {
        int weapon;
        int body;
        int trail;
    };
    // The rifle opens at -100 and -99 and its template advances to -97; the launcher's new shader takes it.
    for (const Case& c : {Case{Rifle, -100, -99}, Case{Launcher, -100, -97}}) {
        for (ProjectileFacade* facade : depot->Factory(c.weapon)->Objects()) {
            const auto* body = facade->GetGameObject().GetComponent<engine::SpriteRenderer>();
            const auto* trail =
                facade->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::TrailRenderer>();
            EXPECT_EQ(body->GetSortingLayerName(), "Projectiles");
            EXPECT_EQ(body->GetSortingOrder(), c.body);
            EXPECT_EQ(trail->GetSortingLayerName(), "ProjectileTrails");
            EXPECT_EQ(trail->GetSortingOrder(), c.trail);
        }
    }
    pool->Clear();
    LoadRifle(shot);
    // Clear drops the pools but not the orders given to shaders: the reloaded rifle gets -100
    // again instead of a number after -97.
    EXPECT_EQ(depot->Factory(Rifle)
                  ->Objects()
                  .front()
                  ->GetGameObject()
                  .GetComponent<engine::SpriteRenderer>()
                  ->GetSortingOrder(),
              -100);
}

}  // namespace
}  // namespace skyrend::presentation
