// The free battle-ball bomb on the server, on the shipped arena "Stadium" (floor top y = 0, kill height
// y = -20).

#include <gtest/gtest.h>

#include "game/entities/ProjectileTestSupport.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;

// Fixture with a server-side match, two players on opposing teams and the two weapons the bomb
// uses: one for its flight, one for its explosion. Tests place pawns with Pilot and a bomb with
// Drop, then advance the match with Ticks and read the bomb, the probes and the sent messages.
class Bomb : public ::testing::Test {
protected:
    // Must stay the first member: the players and weapons below are initialised from it, and
    // members are built in declaration order.
    ProjectileWorld match{true, "Stadium"};
    PlayerEntity& thrower = match.World.AddHuman("thrower", GameTeam::Team1, 0);
    PlayerEntity& rival = match.World.AddHuman("rival", GameTeam::Team2, 1);
    WeaponRef ball = match.Weapon(BombEntity::BombWeaponID, [](data::Weapon& w) {
        w.ProjectileSize = 0.2f;
        w.ForceBounce = 0.5f;
        w.ForceGravity = 20.0f;
        w.Force = 10.0f;
    });
    WeaponRef blast = match.Weapon(BombEntity::BombExplosionID, [](data::Weapon& w) {
        w.Damage = 50;
        w.DamageRadius = 4.0f;
        w.ExplodeTime = 0.0f;
    });

    // A pawn past its spawn ghosting: a ghosted pawn may not pick the bomb up.
    PawnEntity& Pilot(PlayerEntity& owner, Vector2D at) {
        PawnEntity& pawn = match.World.MakePawn(owner, at);
        pawn.SetScheduledRespawnTime(-10.0);
        return pawn;
    }

    // With a holder the bomb is let go: awake, on a reset timer and counted for that player's
    // team. With null it keeps the state it was instantiated with and lies asleep. All of this is
    // set before Spawn, so the first tick already sees it.
    BombEntity& Drop(Vector2D at, PlayerEntity* holder) {
        BombEntity& bomb = match.World.Core->Instantiate<BombEntity>(BombTemplateName);
        bomb.SetPosition(at);
        if (holder != nullptr) {
            bomb.SetSleeping(false);
            bomb.SetResetTime(5.0);
            bomb.SetHolder(*holder);
        }
        match.World.Core->Spawn(bomb);
        return bomb;
    }
};

TEST_F(Bomb, TheThrowerCannotCatchItAgainWithinASecondButOthersCanAtOnce) {
    PawnEntity& throwing = Pilot(thrower, {-10.0f, 0.5f});
    PawnEntity& catching = Pilot(rival, {10.0f, 0.5f});
    // The rival never threw, so its last throw counts as -1 s. At time 0 exactly one second has
    // passed, which is not yet enough, so the clock has to move first.
    match.Ticks(1);
    throwing.BombWeapon = ball;
    throwing.SetIsCarryingBomb(true);
    throwing.ThrowBomb(0.0f, 0.0f);
    // Placed 20 units from the nearer pawn, so no tick lets either of them touch it and CanPickUp
    // is the only thing under test.
    BombEntity& bomb = Drop({30.0f, 5.0f}, &thrower);
    EXPECT_FALSE(bomb.CanPickUp(throwing));
    EXPECT_TRUE(bomb.CanPickUp(catching));
    // Ghosting is undone before the health drops to zero, so each refusal has a single cause.
    catching.IsGhosted = true;
    EXPECT_FALSE(bomb.CanPickUp(catching));
    catching.IsGhosted = false;
    catching.SetHealth(0.0f);
    EXPECT_FALSE(bomb.CanPickUp(catching));
    match.Ticks(31);
    EXPECT_TRUE(bomb.CanPickUp(throwing));
}

TEST_F(Bomb, OfTwoPawnsTouchingItTheEarlierInThePawnListGetsIt) {
    PawnEntity& first = Pilot(thrower, {0.0f, 1.0f});
    PawnEntity& second = Pilot(rival, {0.3f, 1.0f});
    match.Ticks(
        1);  // past network time 0, where a pawn that never threw (thrown at -1 s) may not pick up yet
    // Halfway between x = 0 and x = 0.3, so distance cannot favour either pawn and only the list
    // order decides.
    BombEntity& bomb = Drop({0.15f, 1.0f}, nullptr);
    match.Ticks(1);
    EXPECT_TRUE(bomb.IsDestroyed());
    EXPECT_TRUE(first.IsCarryingBomb());
    EXPECT_FALSE(second.IsCarryingBomb());
}

TEST_F(Bomb, AFreshBombLiesStillWithoutASelfDestructTime) {
    BombEntity& bomb = Drop({0.0f, 14.5f}, nullptr);
    match.Ticks(200);
    EXPECT_FALSE(bomb.IsDestroyed());
    EXPECT_EQ(bomb.Position(), Vector2D(0.0f, 14.5f));
    EXPECT_EQ(bomb.SelfDestructTime, 0.0);
    EXPECT_FALSE(bomb.WasDropped());
}

TEST_F(Bomb, ALetGoBombFallsBouncesAndStaysOnTheFloor) {
    BombEntity& bomb = Drop({-30.0f, 6.0f}, &thrower);
    // Starting with downward speed makes the height check stricter: a bounce without loss would
    // rise above the starting height of 6.
    bomb.SetVelocity({0.0f, -10.0f});
    float highestAfterBounce = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 60; ++i) {
        const float before = bomb.Velocity().Y;
        match.Ticks(1);
        // Gravity only pulls the vertical speed down, so a change from negative to positive within
        // one tick means the bomb hit the floor.
        if (before < 0.0f && bomb.Velocity().Y > 0.0f) bounced = true;
        // Counted only after the bounce, otherwise the fall from near 6 would be taken for the
        // rebound.
        if (bounced) highestAfterBounce = std::max(highestAfterBounce, bomb.Position().Y);
        EXPECT_GE(bomb.Position().Y, bomb.Radius() - 0.05f);
    }
    EXPECT_TRUE(bounced);
    EXPECT_LT(highestAfterBounce, 6.0f);
    EXPECT_EQ(bomb.Team, thrower.Team);
}

TEST_F(Bomb, ASelfDestructResetsThenExplodesCreditingNobody) {
    DamageProbe& probe = match.Probe({22.0f, 1.0f});  // in the blast, clear of the explosion's own path
    BombEntity& bomb = Drop({20.0f, 0.9f}, &thrower);
    // Replaces the 5.0 from Drop so that six ticks are enough to reach the reset.
    bomb.SetResetTime(0.1);
    // Forgets what was sent during set-up, so the search below finds only messages from the reset
    // itself.
    match.World.Room.Sent.clear();
    match.Ticks(6);
    EXPECT_TRUE(bomb.IsDestroyed());
    const std::vector<std::uint16_t> types = match.SentTypes();
    const auto reset = std::find(types.begin(), types.end(), MessageId(M::MsgBombReset));
    ASSERT_NE(reset, types.end());
    // The next element is compared below, so it must exist before it is dereferenced.
    ASSERT_NE(reset + 1, types.end());
    EXPECT_EQ(*(reset + 1), MessageId(M::MsgBombExploded));
    const SentMessage exploded = match.World.Room.SentOfType(MessageId(M::MsgBombExploded)).at(0);
    EXPECT_EQ(exploded.Channel, vireo::QoSChannel::Reliable);
    const auto reader =
        vireo::DataReader::Get(exploded.Body, static_cast<std::int32_t>(exploded.Body.size()));
    // The body starts with the X position in steps of 0.01, so the tolerance is just over one
    // step.
    EXPECT_NEAR(reader->ReadSingle(0.01f), 20.0f, 0.011f);
    match.Ticks(2);  // the explosion's own flight deals the damage
    ASSERT_EQ(probe.Received.size(), 1u);
    EXPECT_EQ(probe.Received[0].Instigator, nullptr);
    EXPECT_EQ(probe.Received[0].WeaponInfo, blast);
}

TEST_F(Bomb, ABombBelowTheKillHeightVanishesWithTheMessagesButNoExplosion) {
    // The probe sits exactly where the bomb vanishes, so any explosion spawned there would reach
    // it.
    DamageProbe& probe = match.Probe({0.0f, -25.0f});
    BombEntity& bomb = Drop({0.0f, -25.0f}, &thrower);
    match.World.Room.Sent.clear();
    match.Ticks(1);
    EXPECT_TRUE(bomb.IsDestroyed());
    EXPECT_EQ(match.World.Room.SentOfType(MessageId(M::MsgBombReset)).size(), 1u);
    EXPECT_EQ(match.World.Room.SentOfType(MessageId(M::MsgBombExploded)).size(), 1u);
    match.Ticks(3);
    EXPECT_TRUE(probe.Received.empty());
    EXPECT_TRUE(match.Live().empty());
}

TEST_F(Bomb, ItsStateCarriesThePrecisePositionAndVelocityOnlyWhileAwake) {
    BombEntity& bomb = Drop({1.234567f, 2.5f}, &thrower);
    bomb.SetVelocity({3.0f, -1.0f});
    auto state = bomb.BuildEntityState(nullptr);
    EXPECT_TRUE(state->IsAwake);
    EXPECT_TRUE(state->IsDropped);
    EXPECT_EQ(state->Team, static_cast<std::uint32_t>(thrower.Team));
    // The position travels as a whole number of 1/100000 units: 1.234567 becomes 123456.7, rounded
    // to 123457. The client turns it back into 1.23457.
    EXPECT_EQ(state->_PrecisePosX, 123457);
    EXPECT_EQ(state->LinkedEntityID, 0u);

    ProjectileWorld client(false, "Stadium");
    BombEntity& mirror = client.World.Core->Instantiate<BombEntity>(BombTemplateName);
    mirror.SetVelocity({9.0f, 9.0f});
    // For a sleeping bomb the client must ignore the velocity in the state: the mirror keeps its
    // own {9, 9} instead of taking {3, -1}, while the position is still applied.
    state->IsAwake = false;
    mirror.ApplyEntityState(*state, 0.0);
    EXPECT_TRUE(mirror.Sleeping());
    EXPECT_EQ(mirror.Velocity(), Vector2D(9.0f, 9.0f));
    EXPECT_NEAR(mirror.Position().X, 1.23457f, 1e-5f);
    EXPECT_DOUBLE_EQ(mirror.SelfDestructTime, bomb.SelfDestructTime);
}

}  // namespace
}  // namespace skyrend::game::test
