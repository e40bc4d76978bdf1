/*
 * Checks the projectile and bomb records in their full and delta forms: round trips over shaken
 * sequences, recorded bytes, exact bit counts, precision, failures and cloning. The Shake
 * overloads vary the fields for both the round trips and the recorded images. Much of the
 * projectile's behaviour hangs on four guard flags, each deciding whether one further field
 * travels, so several tests set these flags directly in the base, the next record or both.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "game/netstate/BombEntityNetState.h"
#include "game/netstate/NetStateTestSupport.h"
#include "game/netstate/ProjectileEntityNetState.h"
#include "netcode/io/DataWriteMeasurer.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game::test {
namespace {

// One shaker serves the fields in turn, so the order of these calls belongs to the recorded
// images: moving a line can give fields other values for the same seed.
void Shake(ProjectileEntityNetState& s, FieldShaker& f) {
    ShakeProp(s, f);
    f.Int(s._VelX);
    f.Int(s._VelY);
    f.Bool(s.IsWallStuck);
    f.Double(s.FireTime);
    f.Int(s.WeaponID);
    f.Int(s._SpinTwist);
    for (bool* flag :
         {&s.WasFiredByCharacter, &s.IsFragment, &s.HasInstigator, &s.IsOwner, &s.IsStuck, &s.IsHoming}) {
        f.Bool(*flag);
    }
    // These four fields are shaken whatever their guard flags say, which leaves values behind
    // cleared flags. HasInstigator guards InstigatorID, IsOwner guards ShotSequence, IsStuck
    // guards StuckToID and IsHoming guards HomingTargetID.
    f.Int(s.InstigatorID);
    f.Int(s.ShotSequence);
    f.Int(s.StuckToID);
    f.Int(s.HomingTargetID);
}

void Shake(BombEntityNetState& s, FieldShaker& f) {
    ShakeProp(s, f);
    f.Int(s._PrecisePosX);
    f.Int(s._PrecisePosY);
    f.Bool(s.IsDropped);
    f.Bool(s.IsAwake);
    f.Int(s._VelX);
    f.Int(s._VelY);
    f.Int(s.Team, 0u, 15u);  // four bits in the full form
    f.Double(s.SelfDestructTime);
}

TEST(ProjectileNetState, RandomFullAndDeltaChainsRoundTrip) {
    for (std::uint32_t seed : {5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        // Every flip of the guard flags, with stale values behind cleared ones.
        ExpectSequenceRoundTrips<ProjectileEntityNetState>(seed,
                                                           [](auto& s, FieldShaker& f) { Shake(s, f); });
        ExpectSequenceRoundTrips<BombEntityNetState>(seed, [](auto& s, FieldShaker& f) { Shake(s, f); });
    }
}

// S has to be named by the caller, as in Image<Shot>: it can't be deduced from a lambda, which
// converts to the pin function pointer only once S is known. That conversion also means a pin
// lambda can't capture anything.
template <class S>
WireImage Image(std::uint32_t seed, void (*pin)(S&, S&)) {
    return RecordedImage<S>(
        seed, [](S& s, FieldShaker& f) { Shake(s, f); }, pin);
}

// Every guard flag of a projectile set (or cleared) at once.
void Guards(ProjectileEntityNetState& s, bool set) {
    s.HasInstigator = s.IsOwner = s.IsStuck = s.IsHoming = set;
}

TEST(ProjectileNetState, RecordsKeepTheirRecordedBytes) {
    using Shot = ProjectileEntityNetState;
    using Bomb = BombEntityNetState;
    // In each pin, b is the base and n the record encoded against it. The three projectile cases
    // share seed 41, so they differ only in their guards: set in both records, set in n alone, and
    // set in b alone. A change to field order, width or rounding in the encoding shows up here
    // even when writer and reader still agree with each other.
    ExpectRecordedImages({
        {"projectile, groups after groups",
         Image<Shot>(41,
                     [](Shot& b, Shot& n) {
                         Guards(b, true);
                         Guards(n, true);
                     }),
         {"5e029b88806ee9fa49611e8040bd2dae6e7d961dd08d2008a40401f8283f0e1004f801045d9eec3c1d9625e80050f8bc",
          "0701dce938f25ffd001fba9101829420df80a5f2aecff8b00eec3c1500500015"}},
        {"projectile, groups after none",
         Image<Shot>(41,
                     [](Shot& b, Shot& n) {
                         Guards(b, false);
                         Guards(n, true);
                     }),
         {"5e029b88806ee9fa49611e8040bd2dae6e7d961dd08d2008a40401f8283f0e1004f801045d9eec3c1d9625e80050f8bc",
          "0701dce938f25ffd001fba9101829420df80a5f2c9ce43805982dee585cfdb6100000000"}},
        {"projectile, no groups",
         Image<Shot>(41,
                     [](Shot& b, Shot& n) {
                         Guards(b, true);
                         Guards(n, false);
                     }),
         {"5e029b88806ee9fa49611e8040bd2dae6e7d961dd08d2008a40401f8283f0e1000800104",
          "0701dce938f25ffd001fba9101829420d880a5f200000000"}},
        {"bomb, awake after awake",
         Image<Bomb>(42, [](Bomb& b, Bomb& n) { b.IsAwake = n.IsAwake = true; }),
         {"f8ca13818000f8ed0080a514451e840ed8e31a58d201cf8a81546cc2d864fdf02e5b0902000000b0",
          "b29afb5af06b6ee0593f220c568200360000accb"}},
        {"bomb, asleep",
         Image<Bomb>(42,
                     [](Bomb& b, Bomb& n) {
                         b.IsAwake = true;
                         n.IsAwake = false;
                     }),
         {"f8ca13818000f8ed0080a514451e840ef5c319582508609300c0ba6c",
          "b29afb5af06b6ee064fd080c5b0902d80000b02e"}},
    });
}

TEST(ProjectileNetState, UnchangedRecordsCostOneBitPerFieldAndFlag) {
    ProjectileEntityNetState projectile;
    projectile.FireTime = 12.5;
    projectile.WeaponID = 300;
    projectile.IsFragment = true;
    // The 4 bits in front belong to the prop fields. The five changed bits are for the two
    // velocities, FireTime, WeaponID and _SpinTwist; bools are sent as they are, since a changed
    // bit would cost as much.
    EXPECT_EQ(DeltaBits(projectile, projectile), 4 + 12);  // 5 changed bits and 7 bools
    projectile.HasInstigator = projectile.IsOwner = projectile.IsStuck = projectile.IsHoming = true;
    EXPECT_EQ(DeltaBits(projectile, projectile), 4 + 12 + 4);  // one changed bit per group

    BombEntityNetState asleep;
    asleep.Team = 2;
    EXPECT_EQ(DeltaBits(asleep, asleep), 9 + 2);
    BombEntityNetState awake = asleep;
    awake.IsAwake = true;
    // Being awake brings two more changed bits, 9 to 11, while the two bools cost the same in both
    // states.
    EXPECT_EQ(DeltaBits(awake, awake), 11 + 2);
}

TEST(ProjectileNetState, GroupsStartedAfterTheBaseTravelInFullAndClearedOnesVanish) {
    ProjectileEntityNetState base;
    base.HasInstigator = true;
    base.InstigatorID = 4;
    base.StuckToID = 77;  // stale: its flag is clear
    ProjectileEntityNetState next = base;
    next.IsHoming = true;
    next.HomingTargetID = 300;  // two VarUInt32 groups
    next.HasInstigator = false;
    // The first 16 bits are the unchanged record without groups. HomingTargetID adds two bytes and
    // no changed bit, as the base has no homing group to compare with. The instigator group costs
    // nothing, because its flag is now clear.
    EXPECT_EQ(DeltaBits(next, base), 16 + 16);
    ProjectileEntityNetState read;
    // A value that appears in neither record, so the check below can tell an untouched field from
    // one copied out of the base.
    read.InstigatorID = 99;
    DecodeDelta(DeltaBytes(next, base), base, read);
    EXPECT_TRUE(read.IsHoming);
    EXPECT_EQ(read.HomingTargetID, 300u);
    EXPECT_FALSE(read.HasInstigator);
    EXPECT_EQ(read.InstigatorID, 99);  // absent from the stream: the receiving record keeps its value

    // The full form writes the four flags first, then only the groups whose flag is set.
    ProjectileEntityNetState owned;
    owned.IsOwner = true;
    owned.ShotSequence = 200;
    ProjectileEntityNetState plain = owned;
    plain.IsOwner = false;
    // Both records hold ShotSequence 200 and both send the IsOwner bit, so the difference is the
    // one byte of the sequence itself.
    EXPECT_EQ(FullBits(owned) - FullBits(plain), 8);
}

TEST(ProjectileNetState, FixedPointFieldsKeepTheirPrecisions) {
    ProjectileEntityNetState s;
    s.SetVelocity({12.3456f, -2.5f});
    s.SetSpinTwist(0.049f);
    // Velocities are kept in thousandths and the twist in hundredths, rounded to the nearest:
    // 12345.6 becomes 12346 and 4.9 becomes 5.
    EXPECT_EQ(s._VelX, 12346);
    EXPECT_EQ(s._VelY, -2500);
    EXPECT_EQ(s._SpinTwist, 5);
    EXPECT_FLOAT_EQ(s.SpinTwist(), 0.05f);

    BombEntityNetState bomb;
    bomb.Team = 2;
    const auto bytes = FullBytes(bomb);
    BombEntityNetState read;
    DecodeFull(bytes, read);
    EXPECT_EQ(read.Team, 2u);
    // The team's four bits follow the pickup record.
    std::int32_t skip = FullBits(PickupEntityNetState{});
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    // Reads at most 16 bits at a time; 40 bits would go as 16, 16 and 8, after which skip drops
    // below zero and ends the loop.
    for (; skip > 0; skip -= 16) reader->ReadBits(skip < 16 ? skip : 16);
    EXPECT_EQ(reader->ReadBits(4), 0b0010u);
}

TEST(ProjectileNetState, DeltaAgainstAnotherRecordClassFailsAndCutRecordsAreErrors) {
    ProjectileEntityNetState projectile;
    BombEntityNetState bomb;
    PickupEntityNetState pickup;
    vireo::DataWriteMeasurer measurer;
    // Passed as ISerializable, the base has lost its static type, so the mismatch has to be found
    // at run time.
    EXPECT_THROW(projectile.DeltaSerialize(static_cast<const vireo::ISerializable&>(bomb), measurer),
                 vireo::NetcodeError);
    // A pickup record is refused as well, even though a bomb's full form begins with one.
    EXPECT_THROW(bomb.DeltaSerialize(static_cast<const vireo::ISerializable&>(pickup), measurer),
                 vireo::NetcodeError);

    projectile.HasInstigator = projectile.IsHoming = true;
    projectile.HomingTargetID = 1u << 30;
    auto bytes = FullBytes(projectile);
    bytes.resize(bytes.size() - 8);
    ProjectileEntityNetState read;
    EXPECT_THROW(DecodeFull(bytes, read), vireo::NetcodeError);
}

TEST(ProjectileNetState, ClonesAreOfTheExactClassWithEveryField) {
    ProjectileEntityNetState source;
    source.IsStuck = false;
    source.StuckToID = 42;  // behind a clear flag, still copied
    source.FireTime = 3.25;
    const auto copy = source.Clone();
    const auto* typed = dynamic_cast<const ProjectileEntityNetState*>(copy.get());
    ASSERT_NE(typed, nullptr);
    // This needs its own check: with IsStuck clear, StuckToID is not part of the full bytes
    // compared below.
    EXPECT_EQ(typed->StuckToID, 42u);
    EXPECT_EQ(FullBytes(*typed), FullBytes(source));
    EXPECT_NE(dynamic_cast<const BombEntityNetState*>(BombEntityNetState{}.Clone().get()), nullptr);
}

}  // namespace
}  // namespace skyrend::game::test
