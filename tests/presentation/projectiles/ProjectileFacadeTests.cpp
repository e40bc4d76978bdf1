/*
 * Runs pooled projectile views through whole flights on a headless engine and checks what they
 * draw, play and signal. The fixture answers one projectile load with a prefab, so its pool can
 * hand out views. A test owns an entity and has Shoot or Fly bind it to a view. Step then moves
 * the simulation and Frame moves the drawing, so the two clocks advance separately. Explosions,
 * sounds and effects land in the recording doubles of the base class, and the signals land in
 * SignalCounter. Entities have to outlive the views bound to them, which sets the order of
 * teardown.
 */
#include "presentation/projectiles/ProjectileFacade.h"

#include <gtest/gtest.h>

#include "effects/RibbonTrail.h"
#include "game/arena/PortalAnchor.h"
#include "game/entities/PawnEntity.h"
#include "netcode/service/VireoSignals.h"
#include "presentation/projectiles/ProjectileFacadeTestsSupport.h"
#include "presentation/projectiles/ProjectileViewTemplates.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/WorldObjects.h"

namespace skyrend::presentation {
namespace {

using game::ProjectileExplodeCause;
using game::Vector2D;

// The fixture registers this weapon and loads its pool, so a test can shoot it without further
// setup.
constexpr int Rifle = 7;

// Counts the projectile signals.
struct SignalCounter {
    // Counts the shared destroyed signal, which the fixture subscribes to once, while `exploded`
    // counts the event each facade carries itself, which Shoot subscribes to for the view it gets.
    int destroyed = 0;
    int exploded = 0;
    // Portal entries and exits go into one list in order of arrival, so a test can check their
    // order as well as their number.
    std::vector<std::pair<std::int32_t, bool>> portals;
    void OnPortal(const std::int32_t& id, const bool& isPlayer) { portals.emplace_back(id, isPlayer); }
    void OnDestroyed(vireo::IEntityFacade* const&) { ++destroyed; }
    void OnExploded(ProjectileFacade* const&) { ++exploded; }
};

class ProjectileFacadeTest : public ::testing::Test, public test::ProjectileWorld {
protected:
    ProjectileFacadeTest() {
        KnownWeapons({Rifle});
        visuals->Projectiles[Rifle] = test::MakeRecord();
        destroyed->AddListener({&counter, &SignalCounter::OnDestroyed});
        pool->LoadProjectile(Rifle);
        // Answers load 0, the one just asked for. The prefab is passed by address, which works
        // because `shot` is a member and is built before this body runs.
        visuals->ArriveProjectile(0, &shot);
    }
    // The views let go of their entities before the entities go.
    ~ProjectileFacadeTest() override {
        // Member order alone would also drop the pool before `entities`. Doing it here lets a
        // frame run between the two, while `counter` is still alive for signals raised as the
        // views go.
        pool.reset();
        Frame();
    }

    // A projectile owned by the fixture, so that it outlives the views bound to it.
    game::ProjectileEntity& Own(std::unique_ptr<game::ProjectileEntity> entity) {
        // The vector holds pointers, so references handed out earlier stay valid when it grows.
        entities.push_back(std::move(entity));
        return *entities.back();
    }

    // Follows the order in which a view comes into use: the pool learns of the entity, hands out a
    // view, and the view is bound and then spawned. Returns null when the pool has no view to
    // give.
    ProjectileFacade* Shoot(game::ProjectileEntity& entity) {
        pool->AddProjectileEntity(entity);
        auto* facade = static_cast<ProjectileFacade*>(pool->Spawn(entity));
        if (facade != nullptr) {
            // Subscribed before the entity is bound, so an explosion signalled during SetEntity or
            // OnEntitySpawned would be counted too. The test of a shot that exploded early depends
            // on this to show silence.
            facade->ProjectileFacadeExplodedEvent.AddListener({&counter, &SignalCounter::OnExploded});
            facade->SetEntity(entity);
            facade->OnEntitySpawned();
        }
        return facade;
    }

    // One simulation step: the entity moves on, the facades append a frame.
    void Step(game::ProjectileEntity& entity, Vector2D position) {
        // The position is set before the tick fires, so the frame appended by the facades holds
        // the new position. Nothing is redrawn until the next Frame.
        entity.SetPosition(position);
        postTick->Fire(services->Timestep);
    }

    // The drawn position, which trails the entity's own because the body glides between the
    // appended frames.
    float DrawnX(const ProjectileFacade& facade) const { return facade.GetTransform().GetPosition().x; }

    // A pool whose views for weapon `carrier` are made from `recipe`.
    std::unique_ptr<ProjectilePool> PoolOf(int carrier, const engine::Prefab& recipe) {
        auto views = MakePool();
        KnownWeapons({carrier});
        visuals->Projectiles[carrier] = test::MakeRecord();
        views->LoadProjectile(carrier);
        // The fixture's own load is already in the list, so the answer goes to the last entry:
        // with one earlier load the index is 1. Both callers keep `recipe` alive for as long as
        // the pool they get.
        visuals->ArriveProjectile(visuals->Loads.size() - 1, &recipe);
        return views;
    }

    // The view `views` hands `entity`, bound to it and spawned.
    static ProjectileFacade* Fly(ProjectilePool& views, game::ProjectileEntity& entity) {
        // Takes the same steps as Shoot but on a given pool, and leaves the facade's own exploded
        // event without a listener.
        views.AddProjectileEntity(entity);
        auto* facade = static_cast<ProjectileFacade*>(views.Spawn(entity));
        if (facade != nullptr) {
            facade->SetEntity(entity);
            facade->OnEntitySpawned();
        }
        return facade;
    }

    std::vector<std::unique_ptr<game::ProjectileEntity>> entities;
    engine::Prefab shot = ShotPrefab("Sprites/Default", "Unlit/Color");
    // Built from the services, depot and catalogue of the base class, which are complete before
    // this initialiser runs.
    std::unique_ptr<ProjectilePool> pool = MakePool();
    SignalCounter counter;
};

TEST_F(ProjectileFacadeTest, AProjectileThatExplodedBeforeItsViewSpawnedIsPutAwaySilently) {
    game::ProjectileEntity& entity = Own(Projectile(Rifle));
    // No view exists yet, so none can hear this explosion. The facade can learn of it only from
    // the state the entity carries when it is bound.
    entity.ClientExplodeProjectile(ProjectileExplodeCause::HitStaticGeo, {0.0f, 1.0f}, false);
    ProjectileFacade* facade = Shoot(entity);
    ASSERT_NE(facade, nullptr);
    Frame();

    EXPECT_FALSE(facade->Active());
    EXPECT_FALSE(facade->GetGameObject().ActiveSelf());
    EXPECT_EQ(facade->ProjectileEntity(), nullptr);
    EXPECT_TRUE(sounds->Plays.empty());
    EXPECT_TRUE(effects->played.empty());
    // Being put away is not reported as a destruction: both counts stay at zero although the view
    // has let go of its entity.
    EXPECT_EQ(counter.destroyed, 0);
    EXPECT_EQ(counter.exploded, 0);
}

TEST_F(ProjectileFacadeTest, ABodyHiddenAtSpawnShowsAtTheFirstFrameAlongItsFlight) {
    game::ProjectileEntity& entity = Own(Projectile(Rifle, {2.0f, 3.0f}, {0.0f, 10.0f}));
    ProjectileFacade* facade = Shoot(entity);
    EXPECT_FALSE(facade->Visible());
    EXPECT_FALSE(facade->_projectileRenderer->IsEnabled());
    // The shot has no owner here and its trail takes the friendly colour. The colour is already
    // set at spawn, while the body is still hidden.
    EXPECT_EQ(facade->_trailRenderer[0]->startColor, facade->_friendlyColor);

    Frame();
    EXPECT_TRUE(facade->Visible());
    EXPECT_TRUE(facade->_projectileRenderer->IsEnabled());
    // The velocity is (0, 10), so x has to stay at the 2 it started from however much time the
    // frame covers.
    EXPECT_FLOAT_EQ(DrawnX(*facade), 2.0f);
    // Flying straight up: the body's up axis already points along the flight.
    EXPECT_NEAR(facade->GetTransform().GetLocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(ProjectileFacadeTest, APredictedShotTakenOverByTheServersKeepsItsGlideAndSound) {
    game::ProjectileEntity& predicted = Own(Projectile(Rifle, {0.0f, 0.0f}));
    ProjectileFacade* facade = Shoot(predicted);
    ASSERT_EQ(sounds->Plays.size(), 1u);
    const int sound = facade->PlayingAudioID();
    Frame();
    // The appended frames now run from x = 0 to x = 1, which gives the view something to glide
    // along when the entity is swapped.
    Step(predicted, {1.0f, 0.0f});
    Frame();

    game::ProjectileEntity& server = Own(Projectile(Rifle, {4.0f, 0.0f}));
    // A takeover binds the new entity and then calls OnPostReassignedProjectile. OnEntitySpawned
    // is not called a second time, since the view is already in flight.
    facade->SetEntity(server);
    facade->OnPostReassignedProjectile();
    Frame();
    EXPECT_EQ(sounds->Plays.size(), 1u);
    EXPECT_TRUE(sounds->Stopped.empty());
    EXPECT_EQ(facade->PlayingAudioID(), sound);
    // Still on the predicted frames: between 0 and 1, not at the server's 4.
    EXPECT_LE(DrawnX(*facade), 1.0f);

    // The server's entity stays at 4, so this step appends a frame there and the three drawn
    // frames give the glide time to reach it.
    Step(server, {4.0f, 0.0f});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FLOAT_EQ(DrawnX(*facade), 4.0f);

    // The old entity no longer reaches the facade.
    predicted.ClientExplodeProjectile(ProjectileExplodeCause::Expired, {0.0f, 1.0f}, false);
    // If the facade still listened to the predicted entity, that expiry would have released it and
    // raised this count to 1.
    EXPECT_EQ(counter.destroyed, 0);
    EXPECT_EQ(facade->ProjectileEntity(), &server);
}

TEST_F(ProjectileFacadeTest, AfterAPortalTheBodyStaysHiddenForTwoStepsAndThePassIsSignalledOnce) {
    portalEnter->AddListener({&counter, &SignalCounter::OnPortal});
    portalExit->AddListener({&counter, &SignalCounter::OnPortal});
    game::PortalAnchor portal;
    portal.PortalID = 3;
    portal.DestinationPortalID = 5;
    game::ProjectileEntity& entity = Own(Projectile(Rifle));
    ProjectileFacade* facade = Shoot(entity);
    Frame();
    ASSERT_TRUE(facade->_projectileRenderer->IsEnabled());

    // The flags are set by hand and the test never clears them. The four frames below therefore
    // also show that one pass is not signalled again frame after frame.
    entity.HasTeleported = true;
    entity.TouchedPortal = &portal;
    // Two steps of 1/30 s last 0.067 s: with frames of 0.025 s the body is off for two frames, back at the
    // third.
    for (int frame = 1; frame <= 4; ++frame) {
        Frame(0.025f);
        EXPECT_EQ(facade->_projectileRenderer->IsEnabled(), frame >= 3) << frame;
    }
    // The portal entered comes first with its own id, then the destination's id from the exit
    // signal. The flag is false because a projectile went through, not a player.
    const std::vector<std::pair<std::int32_t, bool>> expected{{3, false}, {5, false}};
    EXPECT_EQ(counter.portals, expected);
}

TEST_F(ProjectileFacadeTest, ExplosionsPlayTheEffectsOfTheirCauseAndReleaseTheFacade) {
    struct Case {
        ProjectileExplodeCause cause;
        bool decals;
        std::vector<std::string> effects;
    };
    // Decals matter only for static geometry: with them off, the same cause drops "decal" and
    // keeps "collision", and a damageable hit leaves no decal even with them on. A despawn plays
    // nothing yet goes through the same release checks as the others.
    const Case cases[] = {
        {ProjectileExplodeCause::HitStaticGeo, true, {"decal", "collision"}},
        {ProjectileExplodeCause::HitStaticGeo, false, {"collision"}},
        {ProjectileExplodeCause::HitDamageable, true, {"collision"}},
        {ProjectileExplodeCause::Expired, true, {"midair"}},
        {ProjectileExplodeCause::StickyExploded, true, {"collision"}},
        {ProjectileExplodeCause::Despawn, true, {}},
    };
    // The counters and the list of stopped sounds are not reset between cases, so they are
    // compared with the shots so far: after the third case each must stand at 3.
    int shots = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cause));
        // The services read this flag through a callback, so changing it affects the next
        // explosion without a new pool.
        showDecals = c.decals;
        effects->played.clear();
        game::ProjectileEntity& entity = Own(Projectile(Rifle));
        ProjectileFacade* facade = Shoot(entity);
        ++shots;
        Frame();
        entity.ClientExplodeProjectile(c.cause, {0.0f, 1.0f}, false);

        // No frame runs between the explosion and these checks, so the effects, the signals and
        // the release must all happen inside the ClientExplodeProjectile call.
        EXPECT_EQ(effects->played, c.effects);
        EXPECT_EQ(counter.destroyed, shots);
        EXPECT_EQ(counter.exploded, shots);
        EXPECT_EQ(sounds->Stopped.size(), static_cast<std::size_t>(shots));
        // -1 is what the facade reports when it has no sound playing.
        EXPECT_EQ(facade->PlayingAudioID(), -1);
        EXPECT_EQ(facade->ProjectileEntity(), nullptr);
        EXPECT_FALSE(facade->Visible());
    }
}

TEST_F(ProjectileFacadeTest, AServerReportedPlayerHitEndsTheShotWhereItHit) {
    game::ProjectileEntity& entity = Own(Projectile(Rifle));
    ProjectileFacade* facade = Shoot(entity);
    // The entity ends this step at (1, 1), away from the hit reported below at (3, -2), so an
    // effect played at the entity's position would fail the checks.
    Step(entity, {1.0f, 1.0f});
    Frame();
    effects->played.clear();
    // Both lists are cleared so that index 0 below belongs to the hit.
    effects->at.clear();
    // The client's hit message finds the view through the interface, as it finds any facade.
    auto* hit = dynamic_cast<online::IProjectilePlayerHit*>(static_cast<vireo::IEntityFacade*>(facade));
    ASSERT_NE(hit, nullptr);
    hit->PlayerHit({3.0f, -2.0f}, {0.0f, 1.0f});
    EXPECT_EQ(effects->played, std::vector<std::string>{"collision"});
    ASSERT_EQ(effects->at.size(), 1u);
    EXPECT_FLOAT_EQ(effects->at[0].x, 3.0f);
    EXPECT_FLOAT_EQ(effects->at[0].y, -2.0f);
    EXPECT_FLOAT_EQ(effects->at[0].z, 0.0f);
    EXPECT_EQ(counter.destroyed, 1);
    EXPECT_EQ(facade->ProjectileEntity(), nullptr);
    EXPECT_FALSE(facade->Visible());
}

// Who sees a shot stuck to a pawn: the victim's and the shooter's side, when the shot is hostile or the
// victim's own; the victim's player hears it stuck, and free again exactly once when the view is released.
TEST_F(ProjectileFacadeTest, AShotStuckToAPawnIsShownToTheLocalVictimOrShooterAndComesOffOnceAtTheRelease) {
    // Writes each signal as text, such as "3:stuck", where the number is the id of the victim's
    // player and not the shooter's.
    struct Stuck {
        std::vector<std::string> calls;
        void On(vireo::IEntityFacade* const&, const std::int32_t& player, const bool& stuck) {
            calls.push_back(std::to_string(player) + (stuck ? ":stuck" : ":free"));
        }
    } heard;
    // Set after the fixture made its pool, so it reaches the views only because they work from the
    // same services object and not from a copy taken earlier.
    services->PawnStuckChanged = std::make_shared<vireo::PawnStuckChangedSignal>();
    services->PawnStuckChanged->AddListener({&heard, &Stuck::On});
    test::ClientMatch match;
    game::PlayerEntity& local = match.AddPlayer(1, game::GameTeam::Team1);
    game::PlayerEntity& mate = match.AddPlayer(2, game::GameTeam::Team1);
    game::PlayerEntity& enemy = match.AddPlayer(3, game::GameTeam::Team2);
    game::PlayerEntity& other = match.AddPlayer(4, game::GameTeam::Team2);
    // A pawn counts as a player's through its owner, which decides both whose id is signalled and
    // whether the victim is local.
    const auto pawnOf = [&match](game::PlayerEntity& player) -> game::PawnEntity& {
        game::PawnEntity& pawn = match.Add<game::PawnEntity>();
        pawn.SetOwner(&player);
        return pawn;
    };
    game::PawnEntity& localPawn = pawnOf(local);
    game::PawnEntity& matePawn = pawnOf(mate);
    game::PawnEntity& enemyPawn = pawnOf(enemy);
    services->LocalPlayer = [&local]() -> const game::PlayerEntity* { return &local; };

    struct Case {
        const char* name;
        game::PlayerEntity* shooter;
        game::PawnEntity* victim;
        std::vector<std::string> effects, calls;
    };
    // Two conditions have to hold together. A team mate's shot on the local pawn fails because it
    // is neither hostile nor the victim's own, and an enemy's shot on a mate fails because the
    // local player is on neither side. When the victim is local the effect is "stuck-local", even
    // if he shot himself.
    const Case cases[] = {
        {"the local player's shot on an enemy", &local, &enemyPawn, {"stuck"}, {"3:stuck", "3:free"}},
        {"an enemy's shot on the local pawn", &enemy, &localPawn, {"stuck-local"}, {"1:stuck", "1:free"}},
        {"the local player's own shot on himself",
         &local,
         &localPawn,
         {"stuck-local"},
         {"1:stuck", "1:free"}},
        {"a team mate's shot on the local pawn", &mate, &localPawn, {}, {}},
        {"an enemy's shot on a team mate", &enemy, &matePawn, {}, {}},
        {"two others", &other, &enemyPawn, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects->played.clear();
        heard.calls.clear();
        game::ProjectileEntity& entity = Own(Projectile(Rifle));
        // The owner is set before the view is bound, so the shooter is known from the start.
        entity.SetOwner(c.shooter);
        ProjectileFacade* facade = Shoot(entity);
        ASSERT_NE(facade, nullptr);
        facade->OnSnapshotReceived();
        EXPECT_TRUE(effects->played.empty()) << "not stuck yet";
        entity.Stick(*c.victim);
        facade->OnSnapshotReceived();
        // The second snapshot repeats the same stuck state. The expected lists hold the effect and
        // the signal once, so a view that reacted to each snapshot would fail.
        facade->OnSnapshotReceived();
        EXPECT_EQ(effects->played, c.effects);
        // Despawn plays no effect of its own, so the free signal heard here comes from the release
        // alone.
        entity.ClientExplodeProjectile(ProjectileExplodeCause::Despawn, {0.0f, 1.0f}, false);
        EXPECT_EQ(heard.calls, c.calls);
        EXPECT_EQ(facade->StuckVictimPlayerID(), std::nullopt);
    }

    // A view used again carries nothing of its last shot: no second release for the old victim, and the
    // stuck check is armed again for the new entity.
    game::ProjectileEntity& entity = Own(Projectile(Rifle));
    entity.SetOwner(&local);
    ProjectileFacade* facade = Shoot(entity);
    entity.Stick(enemyPawn);
    Frame();
    facade->OnSnapshotReceived();
    entity.ClientExplodeProjectile(ProjectileExplodeCause::StickyExploded, {0.0f, 1.0f}, false);
    // The view is put away some frames after the explosion. The loop stops as soon as that happens
    // and gives up after 60 frames, which the assertion then reports.
    for (int i = 0; i < 60 && facade->Active(); ++i) Frame();
    ASSERT_FALSE(facade->Active()) << "put away";
    // Drops the signals of the first shot, so a late release for the old victim, player 3, would
    // show up in the empty list checked below.
    heard.calls.clear();
    game::ProjectileEntity& next = Own(Projectile(Rifle));
    next.SetOwner(&local);
    // Bound again as the pool binds a view it hands out.
    facade->SetEntity(next);
    facade->OnEntitySpawned();
    facade->OnSnapshotReceived();
    EXPECT_TRUE(heard.calls.empty());
    // This victim is player 1 where the last one was player 3, so an id carried over from the
    // earlier shot would be noticed.
    next.Stick(localPawn);
    facade->OnSnapshotReceived();
    next.ClientExplodeProjectile(ProjectileExplodeCause::Despawn, {0.0f, 1.0f}, false);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"1:stuck", "1:free"}));
}

TEST(ProjectileFacadeAppearance, TheDelayIsTheBodysHeightOverTheSpeedBeyondTheMuzzleOffset) {
    struct Case {
        float height, speed, offset, delay;
    };
    // The delay is height / (speed - offset): 2 / (10 - 0) and 2 / (12 - 2) both give 0.2. A speed
    // below the offset gives a negative delay, 2 / (1 - 3) = -1, and equal values give 0 instead
    // of a division by zero.
    for (const Case& c : {Case{2.0f, 10.0f, 0.0f, 0.2f}, Case{2.0f, 12.0f, 2.0f, 0.2f},
                          Case{2.0f, 1.0f, 3.0f, -1.0f}, Case{2.0f, 3.0f, 3.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(ProjectileFacade::AppearanceDelay(c.height, c.speed, c.offset), c.delay)
            << c.speed << " - " << c.offset;
    }
}

// The goo fragment's and the venom shot's views carry a piece that stays behind where the shot exploded and
// is back on the view, at its place, when the pooled view flies again; other views carry none.
TEST_F(ProjectileFacadeTest, TheGooAndVenomViewsLeaveTheirPieceBehindAtTheExplosionAndTakeItBackAfter) {
    constexpr int Carrier = 31;
    const engine::Prefab plain = ProjectileViewRecipe("ProjectileView_Rifle", false);
    EXPECT_EQ(engine::Object::Instantiate(plain).GetComponent<ProjectilePieces>(), nullptr);
    for (const char* view : {"ProjectileView_GooFragment", "ProjectileView_Venom"}) {
        SCOPED_TRACE(view);
        const engine::Prefab recipe = ProjectileViewRecipe(view, false);
        auto views = PoolOf(Carrier, recipe);
        game::ProjectileEntity& first = Own(Projectile(Carrier, {1.0f, 2.0f}, {10.0f, 0.0f}));
        auto* facade = Fly(*views, first);
        ASSERT_NE(facade, nullptr);
        const auto* pieces = facade->GetGameObject().GetComponent<ProjectilePieces>();
        ASSERT_NE(pieces, nullptr);
        ASSERT_EQ(pieces->Pieces().size(), 1u);
        DetachableBase& piece = *pieces->Pieces()[0].Get();
        auto* goo = piece.GetGameObject().GetComponent<engine::ParticleSystem>();
        auto* ribbon = piece.GetGameObject().GetComponent<RibbonTrail>();
        // Comparing the two tests for unequal results passes only when exactly one of the
        // components is present, which lets the branches below treat a missing particle system as
        // a ribbon.
        ASSERT_NE(goo != nullptr, ribbon != nullptr) << "one of the two";
        EXPECT_FALSE(pieces->IsAway(piece));
        Frame();
        for (float x = 2.0f; x <= 5.0f; x += 1.0f) {
            Step(first, {x, 2.0f});
            Frame();
        }

        first.ClientExplodeProjectile(ProjectileExplodeCause::Expired, {0.0f, 1.0f}, false);
        ASSERT_TRUE(pieces->IsAway(piece));
        EXPECT_EQ(piece.GetTransform().GetParent(), nullptr);
        EXPECT_NEAR(piece.GetTransform().GetPosition().x, DrawnX(*facade), 1e-4f) << "left where it was";
        // Once detached, the piece stops producing: a particle system no longer emits and a ribbon
        // holds no segments.
        if (goo != nullptr) {
            EXPECT_FALSE(goo->IsEmitting());
        } else {
            EXPECT_EQ(ribbon->SegmentCount(), 0);
        }
        for (int i = 0; i < 60 && facade->Active(); ++i) Frame();
        ASSERT_FALSE(facade->Active()) << "put away";

        game::ProjectileEntity& second = Own(Projectile(Carrier, {-3.0f, 0.0f}));
        // Getting the same view back is what gives the next checks their meaning, since a view
        // that had not flown would have its piece attached anyway.
        ASSERT_EQ(Fly(*views, second), facade) << "the pooled view flies again";
        EXPECT_FALSE(pieces->IsAway(piece));
        EXPECT_EQ(piece.GetTransform().GetLocalPosition().x, 0.0f);
        if (goo != nullptr) {
            EXPECT_TRUE(goo->IsEmitting());
        }
        second.ClientExplodeProjectile(ProjectileExplodeCause::Despawn, {0.0f, 1.0f}, false);
        // The pool goes before the next round, which loads the same weapon id into a pool of its
        // own.
        views.reset();
        Frame();
    }
}

// A pilot flung by a jetpack death trails a ribbon; when the flight ends the ribbon is put away, inactive
// and out of the view, and the pooled view's next flight starts with it back and empty. A ribbon still away
// when the view goes is destroyed with it.
TEST_F(ProjectileFacadeTest, AFlungPilotsRibbonIsPutAwayAtTheExplosionAndComesBackClearedForTheNextFlight) {
    constexpr int Carrier = 32;
    const engine::Prefab recipe = ProjectileViewRecipe("ProjectileView_JetpackDeath", true);
    auto views = PoolOf(Carrier, recipe);
    game::ProjectileEntity& first = Own(Projectile(Carrier, {1.0f, 2.0f}, {10.0f, 0.0f}));
    auto* facade = Fly(*views, first);
    ASSERT_NE(facade, nullptr);
    const auto* pieces = facade->GetGameObject().GetComponent<ProjectilePieces>();
    ASSERT_NE(pieces, nullptr);
    ASSERT_EQ(pieces->Pieces().size(), 1u);
    auto* piece = dynamic_cast<DetachableRibbonTrail*>(pieces->Pieces()[0].Get());
    ASSERT_NE(piece, nullptr);
    // The ribbon is an object apart from the piece that controls it. At the explosion the ribbon
    // leaves, and on the next flight it becomes a child of the piece again.
    RibbonTrail* ribbon = piece->_ribbonTrail.Get();
    ASSERT_NE(ribbon, nullptr);
    Frame();
    for (float x = 2.0f; x <= 6.0f; x += 1.0f) {
        Step(first, {x, 2.0f});
        Frame();
    }
    EXPECT_GT(ribbon->SegmentCount(), 0) << "the flight draws its trail";

    first.ClientExplodeProjectile(ProjectileExplodeCause::Expired, {0.0f, 1.0f}, false);
    ASSERT_TRUE(pieces->IsAway(*piece));
    EXPECT_EQ(ribbon->GetTransform().GetParent(), nullptr);
    EXPECT_FALSE(ribbon->GetGameObject().ActiveSelf());
    for (int i = 0; i < 60 && facade->Active(); ++i) Frame();
    ASSERT_FALSE(facade->Active()) << "put away";

    game::ProjectileEntity& second = Own(Projectile(Carrier, {-3.0f, 0.0f}));
    ASSERT_EQ(Fly(*views, second), facade) << "the pooled view flies again";
    EXPECT_FALSE(pieces->IsAway(*piece));
    EXPECT_EQ(ribbon->GetTransform().GetParent(), &piece->GetTransform());
    EXPECT_TRUE(ribbon->GetGameObject().ActiveSelf());
    EXPECT_EQ(ribbon->SegmentCount(), 0) << "nothing of the last flight";

    second.ClientExplodeProjectile(ProjectileExplodeCause::Despawn, {0.0f, 1.0f}, false);
    ASSERT_TRUE(pieces->IsAway(*piece));
    // This reference turns null once the ribbon is destroyed, whereas reading through the plain
    // `ribbon` pointer after that would be invalid.
    const engine::ObjectRef<RibbonTrail> away = ribbon;
    // No frame has run since the despawn, so the pool is dropped while the ribbon is still
    // detached. It has no parent to take it along, so the view itself must see to its destruction.
    views.reset();
    Frame();
    EXPECT_EQ(away.Get(), nullptr) << "the ribbon left away goes with the view";
}

}  // namespace
}  // namespace skyrend::presentation
