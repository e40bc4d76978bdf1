// Projectiles on a client: set-up from the server's start state with fast-forward, predictions of the local
// player's shots and their hand-over to the server's copies, the despawn handshake and message 42; and the
// fragments that server and client make alike.

#include <algorithm>

#include <gtest/gtest.h>

#include "game/entities/ProjectileDestroyListener.h"
#include "game/entities/ProjectileTestSupport.h"
#include "support/PoolTestSupport.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;

// The world is built as a client, and the local player is set before each test, so shots fired for
// that player are predictions. The members depend on their order: the players and the gun are
// created from the world above them.
class ProjectileClient : public ::testing::Test {
protected:
    ProjectileWorld match{false, "Skyline"};
    PlayerEntity& me = match.World.AddHuman("me", GameTeam::None, 0);
    PlayerEntity& other = match.World.AddHuman("other", GameTeam::None, 1);
    WeaponRef gun = match.Weapon(700, [](data::Weapon& w) { w.ProjectileSize = 0.1f; });
    // Each arriving copy takes the next number, so no two copies in a test share a network id.
    std::uint32_t nextID = 100;

    void SetUp() override { match.World.Core->SetLocalPlayer(me.PlayerID); }

    // The server's start state of a shot fired at `fireTime`.
    ProjectileEntityNetState StartState(const PlayerEntity& owner, bool ownersCopy, Vector2D at,
                                        Vector2D velocity, double fireTime, std::uint8_t shotSequence = 0) {
        // Describes the shot as it was at its start, not where it is now; the receiving projectile
        // works out the flight since the fire time itself. The shot sequence is what ties an
        // owner's copy to its prediction.
        ProjectileEntityNetState s;
        s.SetPosX(at.X);
        s.SetPosY(at.Y);
        s.SetVelocity(velocity);
        s.FireTime = fireTime;
        // The gun is filled in here, so a test with another weapon must overwrite this field
        // before applying the state.
        s.WeaponID = static_cast<std::uint16_t>(gun->ID);
        s.WasFiredByCharacter = true;
        s.HasInstigator = true;
        s.InstigatorID = owner.PlayerID;
        s.IsOwner = ownersCopy;
        s.ShotSequence = shotSequence;
        return s;
    }

    // A server copy arriving in a snapshot.
    ProjectileEntity& Arrive(const ProjectileEntityNetState& state) {
        // The id is set before the state is applied. Applying it can already move or explode the
        // projectile, so tests that watch events do these steps by hand and attach their log in
        // between.
        ProjectileEntity& copy = match.World.Core->Instantiate<ProjectileEntity>(match.ProjectileTemplate);
        copy.SetNetworkID({nextID++});
        copy.ApplyEntityState(state, match.World.Core->NetworkTime());
        return copy;
    }
};

// Records the core's prediction signals as lines in the order they arrive. The handlers are plain
// function pointers that cannot capture, so they reach the lines through a static pointer, and
// only one log can be in use at a time.
struct ReplacementLog {
    static inline std::vector<std::string>* Sink = nullptr;
    std::vector<std::string> Lines;
    explicit ReplacementLog(SkyrendGameCore& core) {
        Sink = &Lines;
        core.OnPredictedProjectileCreated.Register(+[](IProjectile* const&, const bool& alreadyExists) {
            Sink->push_back(alreadyExists ? "created, already there" : "created");
        });
        core.OnPredictedProjectileReplaced.Register(
            +[](IProjectile* const&, IProjectile* const&) { Sink->push_back("replaced"); });
        core.OnPredictedProjectileDestroyed.Register(
            +[](IProjectile* const&) { Sink->push_back("destroyed"); });
    }
    // The static pointer must not outlast the lines it points to.
    ~ReplacementLog() { Sink = nullptr; }
};

// A prediction and the server's copy are matched by their shot sequence, whichever comes first,
// and a single projectile is left flying.
TEST_F(ProjectileClient, TheServerCopyTakesOverItsPredictionInEitherOrder) {
    ReplacementLog log(*match.World.Core);
    ProjectileEntity& predicted = match.Fire(&me, gun, {-40.0f, 5.0f}, 0.0f, 10.0f, 7);
    ASSERT_TRUE(predicted.IsPredicted());
    match.Ticks(3);
    // Three steps at a speed of 10 carry the shot about one unit, from x -40 to about -39, so its
    // position can be told apart from the start position in the server's state.
    const Vector2D flown = predicted.Position();
    ProjectileEntity& copy = Arrive(StartState(me, true, {-40.0f, 5.0f}, {10.0f, 0.0f}, 0.0, 7));
    EXPECT_TRUE(predicted.IsDestroyed());
    EXPECT_EQ(copy.Position(), flown);  // continues from the prediction, not from the start
    EXPECT_FALSE(copy.IsPredicted());

    // The server's copy of shot 9 is first: the late prediction is dropped at once.
    Arrive(StartState(me, true, {-40.0f, 6.0f}, {10.0f, 0.0f}, 0.0, 9));
    ProjectileEntity& late = match.Fire(&me, gun, {-40.0f, 6.0f}, 0.0f, 10.0f, 9);
    EXPECT_TRUE(late.IsDestroyed());
    // The replaced prediction raises no separate destroyed line, and the late one is still
    // announced, with the flag that tells listeners its server copy exists.
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"created", "replaced", "created, already there"}));
}

// The player has already seen this explosion, so a copy that arrives afterwards must end at once
// instead of flying the same path again.
TEST_F(ProjectileClient, ACopyOfAnExplodedPredictionExplodesAtOnce) {
    const WeaponRef rocket = match.Weapon(701, [](data::Weapon& w) {
        w.DamageRadius = 3.0f;
        w.HitKnockback = 10.0f;
    });
    ProjectileEntity& predicted = match.Fire(&me, rocket, {-40.0f, 1.2f}, -90.0f, 30.0f, 4);
    // At a speed of 30 the shot falls one unit per step, so two steps are enough to bring it from
    // a height of 1.2 to the floor.
    match.Ticks(2);
    ASSERT_TRUE(predicted.Exploded());
    ProjectileEntityNetState state = StartState(me, true, {-40.0f, 1.2f}, {0.0f, -30.0f}, 0.0, 4);
    state.WeaponID = static_cast<std::uint16_t>(rocket->ID);
    ProjectileEntity& copy = match.World.Core->Instantiate<ProjectileEntity>(match.ProjectileTemplate);
    copy.SetNetworkID({nextID++});
    // Attached before the state is applied, because the explosion happens inside that call and
    // would otherwise be missed.
    ProjectileEventLog events(copy);
    copy.ApplyEntityState(state, 0.0);
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"exploded 4"}));  // Despawn
    EXPECT_TRUE(predicted.IsDestroyed());
}

// A shot by another player reaches the client late. At a speed of 30 it is moved ahead to make up
// the delay; at 60 it is shown from where it was fired.
TEST_F(ProjectileClient, SlowShotsOfOthersAreFastForwardedAndFastOnesShownFromTheStart) {
    match.Ticks(6);  // 0.2 s of network time
    const double fired = match.World.Core->NetworkTime() - 0.2;
    ProjectileEntity& slow = Arrive(StartState(other, false, {-40.0f, 5.0f}, {30.0f, 0.0f}, fired));
    // 0.2 s plus two steps of 1/30 s: eight whole steps of flight.
    EXPECT_NEAR(slow.Position().X, -40.0f + 30.0f * 8.0f / 30.0f, 1.01f);
    // One step at a speed of 30 is one unit, so eight steps lead from x -40 to -32. The checks
    // leave room for one step, since the elapsed time may round to a step fewer.
    EXPECT_GT(slow.Position().X, -40.0f + 30.0f * 7.0f / 30.0f - 0.01f);
    ProjectileEntity& fast = Arrive(StartState(other, false, {-40.0f, 6.0f}, {60.0f, 0.0f}, fired));
    EXPECT_NEAR(fast.Position().X, -40.0f, 1e-4f);
    EXPECT_NEAR(fast.Position().Y, 6.0f, 1e-4f);
}

// The server's despawn does not cut a visible flight short: the client lets the shot run to its
// own end, unless the state of the match calls for its removal.
TEST_F(ProjectileClient, ADespawnedShotFliesOnUntilItsOwnEndUnlessTheMatchIsStartingOrOver) {
    ProjectileEntity& flying = Arrive(StartState(other, false, {-45.0f, 5.0f}, {30.0f, 0.0f}, 0.0));
    flying.OnSilentDespawn();
    match.Ticks(2);
    EXPECT_FALSE(flying.IsDestroyed());
    ProjectileEventLog events(flying);
    // With the two steps before, this makes 92 steps or about 3.07 s, just past the lifetime of 3
    // s and short of the 3.2 s needed to reach the wall.
    match.Ticks(90);  // would reach the wall at x 52 after 3.2 s: expires at 3 s first
    EXPECT_TRUE(flying.IsDestroyed());
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"exploded 2"}));

    ProjectileEntity& caught = Arrive(StartState(other, false, {-45.0f, 5.0f}, {30.0f, 0.0f}, 0.0));
    caught.OnSilentDespawn();
    // The state changes after the despawn, so the projectile must look at it during its next step
    // and not just when the despawn arrives.
    match.World.Core->GameMode()->SetState(GameState::GameOver);
    match.Ticks(1);
    EXPECT_TRUE(caught.IsDestroyed());
}

// The client's own explosion does not destroy the copy. The despawn does, and listeners then hear
// a second event with a different cause, so they have to cope with two for one shot.
TEST_F(ProjectileClient, ADespawnAfterTheClientExplosionRaisesASecondExplodedEvent) {
    ProjectileEntity& copy = match.World.Core->Instantiate<ProjectileEntity>(match.ProjectileTemplate);
    copy.SetNetworkID({nextID++});
    ProjectileEventLog events(copy);  // watching before the state: its fast-forward already reaches the floor
    copy.ApplyEntityState(StartState(other, false, {-40.0f, 1.2f}, {0.0f, -30.0f}, 0.0), 0.0);
    match.Ticks(2);
    ASSERT_TRUE(copy.Exploded());
    EXPECT_FALSE(copy.IsDestroyed());  // waits for the server
    copy.OnSilentDespawn();
    EXPECT_TRUE(copy.IsDestroyed());
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"exploded 0", "exploded 2"}));
}

// The local player's predicted shot reports the victim it hits with the shot's offset from the victim, and
// a sticky one sticks to the victim's entity: a probe is reached through the default lookup, a pawn answers
// for itself.
TEST_F(ProjectileClient, APredictedHitReportsItsVictimWithTheOffsetAndAStickyShotSticksToIt) {
    struct Hit {
        Vector2D Offset;
        IDamageable* Victim = nullptr;
    };
    // The handler is a plain function pointer and cannot capture, so it writes to the list through
    // this static pointer, which is set back to null at the end because it outlives the list.
    static std::vector<Hit>* hits = nullptr;
    std::vector<Hit> seen;
    hits = &seen;
    const WeaponRef sticky = match.Weapon(701, [](data::Weapon& w) {
        w.IsSticky = true;
        // Five seconds is far longer than the 0.2 s the test waits, so the shot is still stuck and
        // not exploded when it is checked.
        w.StickExplodeTime = 5.0f;
        w.ProjectileSize = 0.1f;
    });
    DamageProbe& probe = match.Probe({-36.0f, 5.0f});
    PawnEntity& pawn = match.World.MakePawn(other, {-36.0f, 0.6f});  // standing: it is shown without states
    // Each row names one object twice, as an entity and as something that can be damaged, so that
    // the reported victim and the entity stuck to can both be compared by address. The two stand
    // at different heights, so a level shot meets just one of them.
    const struct {
        const char* Name;
        vireo::GameEntity& Entity;
        IDamageable& Victim;
        float Y;
    } victims[] = {{"probe", probe, probe, 5.0f}, {"pawn", pawn, pawn, pawn.Position().Y}};
    for (const auto& v : victims) {
        seen.clear();
        ProjectileEntity& shot = match.Fire(&me, gun, {-40.0f, v.Y}, 0.0f, 30.0f);
        shot.Events().OnClientPredictedProjectileDamaged.Register(
            +[](const Vector2D& offset, IDamageable* const& victim, PlayerEntity* const&) {
                hits->push_back({offset, victim});
            });
        // The victim is 4 units away and a shot covers one unit per step, so six steps leave some
        // margin.
        match.Ticks(6);
        ASSERT_EQ(seen.size(), 1u) << v.Name;
        EXPECT_EQ(seen[0].Victim, &v.Victim) << v.Name;
        EXPECT_LT(seen[0].Offset.X, 0.0f) << v.Name;  // short of the victim's centre, on the shooter's side

        ProjectileEntity& stuck = match.Fire(&me, sticky, {-40.0f, v.Y}, 0.0f, 30.0f);
        match.Ticks(6);
        EXPECT_EQ(stuck.StuckEntity(), &v.Entity) << v.Name;
    }
    hits = nullptr;
}

// The listener finds the projectile by the network id in the message. An id that belongs to none
// must be passed over, since the projectile may already be gone when the message arrives.
TEST_F(ProjectileClient, MessageFortyTwoExplodesTheNamedProjectileAndIgnoresOthers) {
    ProjectileDestroyListener listener(*match.World.Core, match.World.Client);
    ProjectileEntity& copy = Arrive(StartState(other, false, {-40.0f, 5.0f}, {10.0f, 0.0f}, 0.0));
    ProjectileEventLog events(copy);
    const auto body = [](std::uint32_t id) {
        return WrittenBytes([&](vireo::IDataWriter& w) { w.WriteUInt32(id); });
    };
    const std::uint16_t type = MessageId(M::MsgDestroyProjectile);
    // The ids handed out start at 100, so 9999 matches no projectile here.
    match.World.Client.Deliver(type, body(9999));
    EXPECT_TRUE(events.Lines.empty());
    match.World.Client.Deliver(type, body(copy.NetworkID().Value));
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"exploded 2"}));
}

// Server and client must work out the fragments separately and get identical results, as each of
// the client's has to stand for the same one on the server.
TEST(ProjectileFragments, ServerAndClientMakeTheSameFragments) {
    struct Fragment {
        std::uint8_t Sequence;
        Vector2D Start;
        Vector2D Velocity;
        // Compares the floating-point values exactly, with no tolerance, so a different order of
        // arithmetic on one side is enough to fail the test.
        bool operator==(const Fragment&) const = default;
    };
    const auto fragmentsOf = [](bool server) {
        ProjectileWorld match(server, "Skyline");
        PlayerEntity& me = match.World.AddHuman("me", GameTeam::None, 0);
        // On the client the shooter must be the local player for the shot to be a prediction; the
        // server world needs no such step.
        if (!server) match.World.Core->SetLocalPlayer(me.PlayerID);
        match.World.MakePawn(me, {-44.0f, 3.0f});
        // The result is not kept, because the cluster weapon refers to this one by its id, 702.
        // Its shoot amount of 5 is the number of fragments.
        match.Weapon(702, [](data::Weapon& w) {
            w.Force = 20.0f;
            w.ShootAmount = 5;
        });
        const WeaponRef cluster = match.Weapon(703, [](data::Weapon& w) {
            w.IsFragmenting = true;
            w.ChildWeaponID = 702;
        });
        match.Fire(&me, cluster, {-40.0f, 1.0f}, -60.0f, 30.0f, 3);
        // Two steps take the shot about 1.7 units down from a height of 1, far enough for it to
        // burst on the floor.
        match.Ticks(2);
        std::vector<Fragment> out;
        for (const ProjectileEntity* p : match.Live()) {
            if (p->IsFragment()) out.push_back({p->ShotSequence(), p->StartPos(), p->Velocity()});
        }
        // Sorted by sequence, so that the comparison does not depend on the order in which each
        // world lists its projectiles.
        std::sort(out.begin(), out.end(),
                  [](const Fragment& a, const Fragment& b) { return a.Sequence < b.Sequence; });
        return out;
    };
    const std::vector<Fragment> onServer = fragmentsOf(true);
    const std::vector<Fragment> onClient = fragmentsOf(false);
    // Checked first and fatally: two empty lists would compare equal, and the last check reads the
    // first two elements.
    ASSERT_EQ(onServer.size(), 5u);
    EXPECT_EQ(onClient, onServer);
    // Fragments that all flew the same way would also match between the two sides, so this makes
    // sure they are spread.
    EXPECT_NE(onServer[0].Velocity, onServer[1].Velocity);
}

// A pooled projectile comes back as a new one; only its event set, emptied of the listeners of its last
// life, and the storage of its scratch lists carry over. A set with a disposed signal cannot serve again and
// is replaced.
TEST(ProjectilePooling, AReturnedProjectileComesBackNewWithoutTheListenersOfItsLastLife) {
    static int bounces = 0;
    // Held in a named constant because removing a listener needs the same function pointer that
    // was registered.
    constexpr auto bounced = +[](const Vector2D&) { ++bounces; };
    // With the pool emptied, the next projectile taken out has to be the one just returned, which
    // the test relies on when it compares addresses.
    vireo::test::DrainedPool<ProjectileEntity> drained;
    enum class Last { Removed, Left, Disposed };
    for (const Last last : {Last::Removed, Last::Left, Last::Disposed}) {
        SCOPED_TRACE(last == Last::Removed ? "every listener removed"
                     : last == Last::Left  ? "a listener left registered"
                                           : "a signal disposed");
        vireo::Pooled<ProjectileEntity> shot = vireo::ObjectPool<ProjectileEntity>::Get();
        ProjectileEntity* const object = shot.get();
        const ProjectileEntity::ClientEvents* const events = &shot->Events();
        shot->HasTeleported = true;
        shot->VisualID = 9;
        shot->Events().OnClientProjectileBounced.Register(bounced);
        shot->Events().OnClientProjectileExploded.Register(
            +[](const ProjectileExplodeCause&, const Vector2D&) { ++bounces; });
        // Each case leaves the event set in a different condition on return: emptied by its user,
        // still holding listeners, or with one signal disposed on top of that.
        if (last == Last::Removed) {
            shot->Events().OnClientProjectileBounced.UnRegister(bounced);
            shot->Events().OnClientProjectileExploded.RemoveAllListeners();
        }
        if (last == Last::Disposed) shot->Events().OnClientProjectileExitedWall.Dispose();
        // Gives the projectile back to the pool; the raw pointers taken above are used afterwards
        // for comparing addresses, not for access.
        shot.reset();

        vireo::Pooled<ProjectileEntity> again = vireo::ObjectPool<ProjectileEntity>::Get();
        ASSERT_EQ(again.get(), object);
        EXPECT_FALSE(again->HasTeleported);
        EXPECT_EQ(again->VisualID, 0);
        // The address is compared only where the set must be kept. A set with a disposed signal is
        // replaced, and there the check that follows matters: the new one has to be usable.
        if (last != Last::Disposed) {
            EXPECT_EQ(&again->Events(), events) << "the set is kept";
        }
        EXPECT_FALSE(again->Events().OnClientProjectileExitedWall.IsDisposed()) << "a set that can serve";
        // Both old listeners raise this one counter, so if it is still 0 after firing both
        // signals, neither has survived.
        bounces = 0;
        again->Events().OnClientProjectileBounced.Fire(Vector2D::Zero);
        again->Events().OnClientProjectileExploded.Fire(ProjectileExplodeCause{}, Vector2D::Zero);
        EXPECT_EQ(bounces, 0);
        EXPECT_EQ(again->Events().OnClientProjectileBounced.ListenerCount(), 0u);
        EXPECT_EQ(again->Events().OnClientProjectileExploded.ListenerCount(), 0u);
    }
}

}  // namespace
}  // namespace skyrend::game::test
