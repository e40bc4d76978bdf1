/*
 * Exercises the survival base on a real server world: damage goes in as messages, and the tests
 * read back both the entity's fields and the bytes it broadcasts. A shared fixture sets up one
 * spawned base and one player per team, then empties the room's record of sent messages, so each
 * test sees only the traffic it causes. The wire checks read fields strictly in the order they
 * were written, so a change to the damage message's layout shows up here first. Other tests cover
 * healing, the base's circular collision shape, and its state in full and delta form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PawnTestSupport.h"
#include "game/entities/SurvivalBaseEntity.h"

namespace skyrend::game {
namespace {

using test::PawnWorld;
using Bytes = std::vector<std::uint8_t>;

// A server match with a spawned base at (3, 4), a defender and an attacker.
struct BaseMatch {
    // Templates have to be registered before Instantiate can find them by name, and the position
    // is set before Spawn so that the base enters the world in its final place. Clearing Sent
    // comes last; otherwise anything sent during setup would be mixed with what a test causes.
    BaseMatch() {
        world.AddTemplate<SurvivalBaseEntity>("SurvivalBase");
        world.AddTemplate<test::TestProjectile>("Projectile");
        base = &world.Core->Instantiate<SurvivalBaseEntity>("SurvivalBase");
        base->SetPosition({3.0f, 4.0f});
        world.Core->Spawn(*base);
        defender = &world.AddHuman("defender", GameTeam::Team1, 0);
        attacker = &world.AddBot("attacker", GameTeam::Team2);
        world.Room.Sent.clear();
    }

    // Calls ReceiveMessage on the base directly, so the result can be checked without a tick. A
    // null instigator is a valid input and stands for damage with no player behind it.
    void Hit(std::int32_t damage, PlayerEntity* instigator, IProjectile* projectile = nullptr,
             WeaponRef weapon = {}) {
        base->ReceiveMessage(
            DamageMessage(damage, 0.0f, false, instigator, projectile, std::move(weapon), {}));
    }
    // Filters the room's traffic by message type and returns copies in the order sent, so index 0
    // is the first hit after setup.
    std::vector<test::SentMessage> DamageMessages() const {
        std::vector<test::SentMessage> out;
        for (const auto& sent : world.Room.Sent) {
            if (sent.Type == MessageId(SkyrendNetworkMessages::MsgPlayerDamage)) out.push_back(sent);
        }
        return out;
    }

    PawnWorld world{true};
    SurvivalBaseEntity* base = nullptr;
    PlayerEntity* defender = nullptr;
    PlayerEntity* attacker = nullptr;
};

TEST(SurvivalBaseEntityTest, StartsFullAndRegistersAsACollider) {
    BaseMatch m;
    EXPECT_EQ(m.base->Health, 10);
    EXPECT_EQ(m.base->MaxHealth, 10);
    EXPECT_FLOAT_EQ(m.base->HealthPercent(), 1.0f);
    const auto colliders = m.world.Core->DynamicColliders();
    EXPECT_NE(std::ranges::find(colliders, static_cast<ICollider*>(m.base)), colliders.end());
}

TEST(SurvivalBaseEntityTest, DefendersDoNoDamageButEveryHitIsReported) {
    BaseMatch m;
    // The defender's hit leaves health at 10 and the attacker's takes it to 6, yet both produce a
    // message. The network report therefore depends on the hit and not on whether health changed.
    m.Hit(4, m.defender);
    EXPECT_EQ(m.base->Health, 10);
    m.Hit(4, m.attacker);
    EXPECT_EQ(m.base->Health, 6);
    m.Hit(1, nullptr);  // an entering robot: no instigator, always counts
    EXPECT_EQ(m.base->Health, 5);
    const auto sent = m.DamageMessages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Channel, vireo::QoSChannel::Unreliable);

    // A defender's hit without projectile or weapon: the body ends after the has-projectile bit.
    auto r = vireo::DataReader::Get(sent[0].Body, static_cast<std::int32_t>(sent[0].Body.size()));
    // The reported amount is the 4 that was dealt, although a defender's hit took nothing off the
    // base.
    EXPECT_EQ(r->ReadVarUInt16(), 4);
    EXPECT_FALSE(r->ReadBool());
    EXPECT_TRUE(r->ReadBool()) << "the survival base form";
    EXPECT_EQ(r->ReadUInt16(), 0);
    EXPECT_EQ(r->ReadUInt32(), m.base->NetworkID().Value);
    EXPECT_TRUE(r->ReadBool());
    EXPECT_EQ(r->ReadUInt16(), m.defender->PlayerID);
    // No weapon was passed, so this bit is false and no weapon ID follows. The next false bit says
    // the same of the projectile, and the body ends there.
    EXPECT_FALSE(r->ReadBool());
    EXPECT_FALSE(r->ReadBool());
    // Writes the same nine fields with a fresh writer and compares whole buffers. Reading field by
    // field would not notice extra data after the last bit; this comparison does.
    const Bytes alone = test::WrittenBytes([&](vireo::IDataWriter& w) {
        w.WriteVarUInt16(4);
        w.WriteBool(false);
        w.WriteBool(true);
        w.WriteUInt16(0);
        w.WriteUInt32(m.base->NetworkID().Value);
        w.WriteBool(true);
        w.WriteUInt16(m.defender->PlayerID);
        w.WriteBool(false);
        w.WriteBool(false);
    });
    EXPECT_EQ(sent[0].Body, alone);
}

TEST(SurvivalBaseEntityTest, ProjectileHitsCarryTheWeaponAndTheOffset) {
    BaseMatch m;
    auto& projectile = m.world.Core->Instantiate<test::TestProjectile>("Projectile");
    // The projectile is spawned before the hit because the message refers to it by network ID.
    m.world.Core->Spawn(projectile);
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = 42;
    m.Hit(3, m.attacker, &projectile, weapon);
    const auto sent = m.DamageMessages();
    ASSERT_EQ(sent.size(), 1u);
    auto r = vireo::DataReader::Get(sent[0].Body, static_cast<std::int32_t>(sent[0].Body.size()));
    EXPECT_EQ(r->ReadVarUInt16(), 3);
    EXPECT_FALSE(r->ReadBool());
    EXPECT_TRUE(r->ReadBool());
    // These two fields are checked in the defenders test; here they are read only to move the
    // reader on to the instigator.
    r->ReadUInt16();
    r->ReadUInt32();
    EXPECT_TRUE(r->ReadBool());
    EXPECT_EQ(r->ReadUInt16(), m.attacker->PlayerID);
    EXPECT_TRUE(r->ReadBool());
    EXPECT_EQ(r->ReadUInt16(), 42);
    EXPECT_TRUE(r->ReadBool());
    EXPECT_EQ(r->ReadUInt32(), projectile.NetworkID().Value);
    // The test projectile reports no position, so the offset is the origin seen from the base.
    EXPECT_NEAR(r->ReadSingle(0.1f), -3.0f, 0.1f);
    // The offset is relative to the base: origin minus (3, 4) gives (-3, -4). Values travel with a
    // precision of 0.1, hence the matching tolerance. The reader must be given the same precision
    // as the writer or the numbers come out wrong.
    EXPECT_NEAR(r->ReadSingle(0.1f), -4.0f, 0.1f);
    EXPECT_EQ(sent[0].Body, (Bytes{0x00, 0x00, 0x40, 0x03, 0xe0, 0x00, 0x00, 0x00, 0xa8, 0x02,
                                   0x50, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x14, 0xc2, 0x83}))
        << "the recorded bytes";
}

TEST(SurvivalBaseEntityTest, ANaNOffsetIsSentAsZeroAndLogged) {
    BaseMatch m;
    auto& projectile = m.world.Core->Instantiate<test::TestProjectile>("Projectile");
    m.world.Core->Spawn(projectile);
    // Only X is NaN, yet both components are expected to arrive as zero: one bad component
    // discards the whole offset. The message itself is still sent.
    m.base->SetPosition({std::nanf(""), 4.0f});
    m.Hit(1, m.attacker, &projectile);
    const auto sent = m.DamageMessages();
    ASSERT_EQ(sent.size(), 1u);
    auto r = vireo::DataReader::Get(sent[0].Body, static_cast<std::int32_t>(sent[0].Body.size()));
    r->ReadVarUInt16();
    r->ReadBool();
    r->ReadBool();
    r->ReadUInt16();
    r->ReadUInt32();
    r->ReadBool();
    r->ReadUInt16();
    // Unlike the previous test no weapon is given, so the weapon bit is false and the projectile
    // bit follows it directly.
    EXPECT_FALSE(r->ReadBool());
    EXPECT_TRUE(r->ReadBool());
    r->ReadUInt32();
    EXPECT_EQ(r->ReadSingle(0.1f), 0.0f);
    EXPECT_EQ(r->ReadSingle(0.1f), 0.0f);
    int logged = 0;
    for (const auto& e : m.world.Log.Entries()) {
        // Adds the bool as 0 or 1, so the sum counts matching error entries. One hit must log
        // exactly once, not once for each component.
        logged += e.Level == zarvo::LogLevel::Error &&
                  e.Text.starts_with("Survival Base calculated NaN offset values!");
    }
    EXPECT_EQ(logged, 1);
}

TEST(SurvivalBaseEntityTest, FatalDamageStopsAtZeroAndRemovesTheBaseAtOnce) {
    BaseMatch m;
    // The ID is taken before the fatal hit, which removes the base from the room, so that it can
    // still be compared with the one in the message.
    const auto id = m.base->NetworkID();
    m.Hit(25, m.attacker);
    // No Step runs between the hit and this check: removal has to happen while the damage message
    // is handled, not on the next tick.
    EXPECT_EQ(std::ranges::find(m.world.Room.Spawned, static_cast<const vireo::INetworkedEntity*>(m.base)),
              m.world.Room.Spawned.end());
    EXPECT_FALSE(m.base->IsAlive());
    ASSERT_EQ(m.DamageMessages().size(), 1u);
    auto r = vireo::DataReader::Get(m.DamageMessages()[0].Body,
                                    static_cast<std::int32_t>(m.DamageMessages()[0].Body.size()));
    // The message carries the full 25 even though only 10 health was left to lose.
    EXPECT_EQ(r->ReadVarUInt16(), 25);
    r->ReadBool();
    EXPECT_TRUE(r->ReadBool()) << "the survival base form";
    r->ReadUInt16();
    EXPECT_EQ(r->ReadUInt32(), id.Value);
    // The base was the only dynamic collider in this match, so its removal must leave the list
    // empty.
    EXPECT_EQ(m.world.Core->DynamicColliders().size(), 0u);
}

TEST(SurvivalBaseEntityTest, FillHealthStopsAtMaximumAndNeverRevives) {
    BaseMatch m;
    m.Hit(7, m.attacker);
    // 10 - 7 = 3, then +2 gives 5. The following fill of 100 is cut off at the maximum of 10.
    m.base->ReceiveMessage(FillHealthMessage{2});
    EXPECT_EQ(m.base->Health, 5);
    m.base->ReceiveMessage(FillHealthMessage{100});
    EXPECT_EQ(m.base->Health, 10);

    // A second base that is never spawned gets zero health by hand, because a fatal hit would
    // remove it from the world and mix two effects.
    SurvivalBaseEntity& fresh = m.world.Core->Instantiate<SurvivalBaseEntity>("SurvivalBase");
    fresh.Health = 0;
    fresh.ReceiveMessage(FillHealthMessage{5});
    EXPECT_EQ(fresh.Health, 0);
}

TEST(SurvivalBaseEntityTest, ShotsAndSweepsHitItsCircle) {
    BaseMatch m;
    SurvivalBaseEntity& base = *m.base;
    RayHit2D hit;
    // The ray runs along y = 4 through the centre at x = 3. The centre is 10 away from the start
    // and the radius is 1.5, so the hit comes at 8.5, at x = 1.5, with the normal pointing back at
    // the shooter.
    ASSERT_TRUE(base.Raycast({-7.0f, 4.0f}, {13.0f, 4.0f}, 0, hit));
    EXPECT_NEAR(hit.Distance, 8.5f, 1e-4f);
    EXPECT_NEAR(hit.Point.X, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.Normal.X, -1.0f, 1e-4f);
    EXPECT_EQ(hit.HitCollider, static_cast<ICollider*>(&base));

    // A swept circle stops when the radii touch: 10 - (1.5 + 0.5) = 8. Its centre is then at y =
    // 6, but the reported point is the contact at 4 + 1.5 = 5.5.
    ASSERT_TRUE(base.SweepCircle({3.0f, 14.0f}, {3.0f, -6.0f}, 0.5f, 0, hit));
    EXPECT_NEAR(hit.Distance, 8.0f, 1e-4f);
    EXPECT_NEAR(hit.Point.Y, 5.5f, 1e-4f);  // on the base's surface
    EXPECT_NEAR(hit.Normal.Y, 1.0f, 1e-4f);

    EXPECT_FALSE(base.Raycast({-7.0f, 10.0f}, {13.0f, 10.0f}, 0, hit));
    // The edge counts as inside: 3 + 1.5 = 4.5 is contained and 4.6 is not. Circles behave alike,
    // as centres 1.5 + 0.5 = 2.0 apart still intersect and 2.1 apart do not.
    EXPECT_TRUE(base.ContainsPoint({4.5f, 4.0f}));
    EXPECT_FALSE(base.ContainsPoint({4.6f, 4.0f}));
    EXPECT_TRUE(base.IntersectCircle({5.0f, 4.0f}, 0.5f));
    EXPECT_FALSE(base.IntersectCircle({5.1f, 4.0f}, 0.5f));
}

TEST(SurvivalBaseEntityTest, StateCarriesHealthAndTheEnteringEnemy) {
    BaseMatch m;
    m.Hit(3, m.attacker);
    PawnEntity& intruder = m.world.MakePawn(*m.attacker, {3.0f, 4.0f});
    // The reference is set directly instead of letting the pawn walk in. The state reduces it to a
    // flag, so a client learns that an enemy is entering but not which one.
    m.base->EnteringPawn = vireo::GameEntityReference<vireo::GameEntity>(&intruder);
    auto state = m.base->BuildEntityState(nullptr);
    EXPECT_EQ(state->Health, 7);
    EXPECT_EQ(state->MaxHealth, 10);
    EXPECT_TRUE(state->EnemyEntering);

    SurvivalBaseEntity& mirror = m.world.Core->Instantiate<SurvivalBaseEntity>("SurvivalBase");
    mirror.ApplyEntityState(*state, 0.0);
    EXPECT_EQ(mirror.Health, 7);
    EXPECT_EQ(mirror.MaxHealth, 10);
    EXPECT_NEAR(mirror.Position().X, 3.0f, 0.01f);

    // Full and delta forms read back.
    const Bytes full = test::WrittenBytes([&](vireo::IDataWriter& w) { state->Serialize(w); });
    SurvivalBaseEntityNetState read;
    auto r = vireo::DataReader::Get(full, static_cast<std::int32_t>(full.size()));
    read.Deserialize(*r);
    EXPECT_EQ(read.Health, 7);
    EXPECT_TRUE(read.EnemyEntering);
    // Differs from the baseline only in Health. The delta must be read against the same baseline
    // it was written from, and the unchanged MaxHealth still has to come out as 10.
    SurvivalBaseEntityNetState next = read;
    next.Health = 2;
    const Bytes delta = test::WrittenBytes([&](vireo::IDataWriter& w) { next.WriteDelta(read, w); });
    SurvivalBaseEntityNetState applied;
    auto rd = vireo::DataReader::Get(delta, static_cast<std::int32_t>(delta.size()));
    applied.ReadDelta(read, *rd);
    EXPECT_EQ(applied.Health, 2);
    EXPECT_EQ(applied.MaxHealth, 10);
}

}  // namespace
}  // namespace skyrend::game
