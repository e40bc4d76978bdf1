/*
 * Checks the records of capture points, cloak rings, sentry robots, survival bases and item data.
 * The Shake overloads list each record's fields, and the templates below pick the right overload
 * by type, so one body serves all five in the round trips, recorded images and unchanged-size
 * checks. The remaining tests fix individual encodings: the four-bit team, the health sizes and
 * the multipliers in hundredths. A new field has to be added to its Shake overload, or these
 * shared tests won't vary it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/netstate/BombCapturePointNetState.h"
#include "game/netstate/CloakRingNetState.h"
#include "game/netstate/ItemDataEntityNetState.h"
#include "game/netstate/NetStateTestSupport.h"
#include "game/netstate/SentryRobotNetState.h"
#include "game/netstate/SurvivalBaseEntityNetState.h"

namespace skyrend::game::test {
namespace {

void Shake(BombCapturePointNetState& s, FieldShaker& f) {
    ShakeProp(s, f);
    f.Int(s.Team, 0u, 15u);  // four bits in the full form
    f.Bool(s.HasBomb);
}

// Rings and robots start from the actor fields, while capture points and survival bases start from
// the prop fields. This is also why their unchanged sizes begin at 6 and 4 bits.
void Shake(CloakRingNetState& s, FieldShaker& f) {
    ShakeActor(s, f);
    f.Bool(s.Destroyed);
}

void Shake(SentryRobotNetState& s, FieldShaker& f) {
    ShakeActor(s, f);
    f.Int(s.ShotSequence);
    f.Int(s.Health);
    f.Int(s.MaxHealth);
    f.Bool(s.Destroyed);
    f.Bool(s.IsEnteringPortal);
}

void Shake(SurvivalBaseEntityNetState& s, FieldShaker& f) {
    ShakeProp(s, f);
    f.Int(s.Health);
    f.Int(s.MaxHealth);
    f.Bool(s.EnemyEntering);
}

// Item data has no shared fields in front, so these four are all that is shaken.
void Shake(ItemDataEntityNetState& s, FieldShaker& f) {
    f.Int(s.ItemType);
    f.Int(s.MaxHealthIncrease);
    f.Int(s._DamageMultiplier);
    f.Int(s._FireRateMultiplier);
}

template <class S>
void ExpectShakenRoundTrips(std::uint32_t seed) {
    ExpectSequenceRoundTrips<S>(seed, [](S& state, FieldShaker& f) { Shake(state, f); });
}

TEST(WorldObjectNetState, RandomFullAndDeltaSequencesRoundTrip) {
    for (std::uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        ExpectShakenRoundTrips<BombCapturePointNetState>(seed);
        ExpectShakenRoundTrips<CloakRingNetState>(seed);
        ExpectShakenRoundTrips<SentryRobotNetState>(seed);
        ExpectShakenRoundTrips<SurvivalBaseEntityNetState>(seed);
        ExpectShakenRoundTrips<ItemDataEntityNetState>(seed);
    }
}

// The state is shaken first to show that the cost doesn't depend on the values: encoded against
// itself, a record sends only its one bit per field. Having no parameters lets each instance go
// straight into the table's std::function.
template <class S>
std::int32_t UnchangedBits() {
    FieldShaker shaker(5);
    S state;
    Shake(state, shaker);
    return DeltaBits(state, state);
}

template <class S>
WireImage Image(std::uint32_t seed) {
    return RecordedImage<S>(seed, [](S& s, FieldShaker& f) { Shake(s, f); });
}

// Each record has its own seed, and the expected bytes depend on it as well as on the order of
// calls in Shake.
TEST(WorldObjectNetState, RecordsKeepTheirRecordedBytes) {
    ExpectRecordedImages({
        {"capture point",
         Image<BombCapturePointNetState>(31),
         {"f754c1001600817500438213", "7c40cc1400000006"}},
        {"cloak ring",
         Image<CloakRingNetState>(32),
         {"7502b4d983f6e2646877ef22a1301f01000000c0", "00000000"}},
        {"robot",
         Image<SentryRobotNetState>(33),
         {"6c426100fe6d016d5380b23a0d60415230b90e1000000018", "0848e92bd4927a1050b9e81c000030e0"}},
        {"survival base",
         Image<SurvivalBaseEntityNetState>(34),
         {"d502d3ea00f041fcf4323be621f4d8c05740b81d0060c0dc", "b3bebc5b7c6d7c40db3bb04600000484"}},
        {"item data",
         Image<ItemDataEntityNetState>(35),
         {"41fc705ca73b2e01df1bc12f4ba07ef1e00b5ddb00000070", "d73c9976d7f6ea00001cf842"}},
    });
}

TEST(WorldObjectNetState, RecordsEqualToTheirBaseCostOneBitPerField) {
    struct Case {
        const char* Name;
        std::function<std::int32_t()> Bits;
        std::int32_t Expected;
    };
    // The first number counts the bits of the shared prop or actor fields and the second those of
    // the record's own. The robot's five are ShotSequence, Health, MaxHealth and two bools.
    const Case cases[] = {
        {"capture point", UnchangedBits<BombCapturePointNetState>, 4 + 2},
        {"cloak ring", UnchangedBits<CloakRingNetState>, 6 + 1},
        {"robot", UnchangedBits<SentryRobotNetState>, 6 + 5},
        {"survival base", UnchangedBits<SurvivalBaseEntityNetState>, 4 + 3},
        {"item data", UnchangedBits<ItemDataEntityNetState>, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Bits(), c.Expected) << c.Name;
}

TEST(WorldObjectNetState, ACapturePointWritesItsTeamInFourBits) {
    BombCapturePointNetState state;
    state.Team = static_cast<std::uint32_t>(GameTeam::Team2);
    state.HasBomb = true;
    const auto bytes = FullBytes(state);
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    PropEntityNetState prop;
    // Decoding the prop part first leaves the reader at the first bit after the inherited fields,
    // where the team begins.
    prop.Deserialize(*reader);
    EXPECT_EQ(reader->ReadBits(4), 0b0010u);
    EXPECT_TRUE(reader->ReadBool());
    // Four team bits and one for HasBomb.
    EXPECT_EQ(FullBits(state), FullBits(prop) + 5);
}

TEST(WorldObjectNetState, SmallHealthValuesTakeOneByteInTheFullForm) {
    struct Case {
        std::uint16_t Value;
        std::int32_t BitsEach;
    };
    // One byte reaches only up to 126, not the 127 that seven value bits could hold, and the
    // largest 16-bit value takes three bytes.
    for (const Case c : {Case{100, 8}, Case{126, 8}, Case{127, 16}, Case{65535, 24}}) {
        SurvivalBaseEntityNetState base;
        base.Health = base.MaxHealth = c.Value;
        SentryRobotNetState robot;
        robot.Health = robot.MaxHealth = c.Value;
        EXPECT_EQ(FullBits(base), FullBits(PropEntityNetState{}) + 2 * c.BitsEach + 1) << c.Value;
        // Besides the two health values, the robot sends one byte for ShotSequence and a bit for
        // each of its two bools. At 100 that is 8 + 16 + 2 = 26 bits beyond the actor fields.
        EXPECT_EQ(FullBits(robot), FullBits(ActorEntityNetState{}) + 8 + 2 * c.BitsEach + 2) << c.Value;
    }
}

TEST(WorldObjectNetState, ItemMultipliersTravelInHundredths) {
    ItemDataEntityNetState state;
    state.SetDamageMultiplier(1.255f);
    // The multiplier is rounded when it is set, not when it is sent, so the sender's own record
    // already reads back 1.26.
    EXPECT_EQ(state._DamageMultiplier, 126);
    EXPECT_FLOAT_EQ(state.DamageMultiplier(), 1.26f);
}

TEST(WorldObjectNetState, ClonesCopyEveryField) {
    FieldShaker shaker(9);
    SentryRobotNetState robot;
    // Repeated shaking takes the fields away from their defaults; a field that Clone missed would
    // go unnoticed if the source still held its default.
    for (int i = 0; i < 4; ++i) Shake(robot, shaker);
    const auto copy = robot.Clone();
    // The cast to a reference throws std::bad_cast for a copy of another class, so this line
    // checks the type along with the bytes.
    EXPECT_EQ(FullBytes(dynamic_cast<const SentryRobotNetState&>(*copy)), FullBytes(robot));
    CloakRingNetState ring;
    ring.Destroyed = true;
    ring.OwnerID = 9;
    const auto ringCopy = ring.Clone();
    EXPECT_EQ(FullBytes(dynamic_cast<const CloakRingNetState&>(*ringCopy)), FullBytes(ring));
}

}  // namespace
}  // namespace skyrend::game::test
