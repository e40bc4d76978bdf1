/*
 * Checks that a damage message written to bytes reads back the same in each of its three forms,
 * and that the pawn-only reader gives up early on the other two. The tests build a filled message
 * for a form, write it, and parse the bytes with a new reader. Ids, damage and the input sequence
 * must match exactly, while the packed vectors only need to match within their resolution.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/CoreTestSupport.h"
#include "game/core/PlayerDamageMessage.h"

namespace skyrend::game {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::WrittenBytes;

// Sets just the fields that the given form carries. The entity id is left out for a pawn, the
// weapon for a robot, and push and input sequence for both entity forms. A field set here but not
// written by the form would read back empty or at its default, and the round trip would fail.
PlayerDamageMessage Full(PlayerDamageForm form) {
    PlayerDamageMessage m;
    m.Form = form;
    m.Damage = 300;
    m.PlayerID = 7;
    if (form != PlayerDamageForm::Pawn) m.EntityID = 0x01020304u;
    m.InstigatorID = 9;
    if (form != PlayerDamageForm::Robot) m.WeaponID = 77;
    m.Projectile = PlayerDamageMessage::ProjectileHit{0x0A0B0C0Du, {1.5f, -2.5f}};
    if (form == PlayerDamageForm::Pawn) {
        m.Push = {-0.25f, 7.5f};
        m.InputSequence = 513;
    }
    return m;
}

// The packed floats keep their values to within their resolution.
void ExpectNear(const Vector2D& read, const Vector2D& sent, float resolution) {
    EXPECT_NEAR(read.X, sent.X, resolution);
    EXPECT_NEAR(read.Y, sent.Y, resolution);
}

Bytes Written(const PlayerDamageMessage& m) {
    return WrittenBytes([&](vireo::IDataWriter& w) { m.Write(w); });
}

PlayerDamageMessage ReadBack(const Bytes& bytes) {
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    return PlayerDamageMessage::Read(*reader);
}

// Every form, with all optional blocks and with none, reads back to what was written; the reader learns
// the form from the message.
TEST(PlayerDamageMessageTest, EachFormRoundTripsWithAndWithoutItsOptionalBlocks) {
    for (const PlayerDamageForm form :
         {PlayerDamageForm::Pawn, PlayerDamageForm::Robot, PlayerDamageForm::SurvivalBase}) {
        SCOPED_TRACE(static_cast<int>(form));
        // The same form with its optional blocks removed, which checks that the reader stays
        // aligned when a block is absent. For the robot the weapon is already empty.
        PlayerDamageMessage bare = Full(form);
        bare.InstigatorID.reset();
        bare.WeaponID.reset();
        bare.Projectile.reset();
        for (const PlayerDamageMessage& sent : {Full(form), bare}) {
            const Bytes bytes = Written(sent);
            const PlayerDamageMessage read = ReadBack(bytes);
            EXPECT_EQ(read.Form, form);
            EXPECT_EQ(read.Damage, sent.Damage);
            EXPECT_EQ(read.PlayerID, sent.PlayerID);
            EXPECT_EQ(read.EntityID, sent.EntityID);
            EXPECT_EQ(read.InstigatorID, sent.InstigatorID);
            EXPECT_EQ(read.WeaponID, sent.WeaponID);
            // This has to stop the test on a mismatch, because the next block dereferences the
            // projectile that was read.
            ASSERT_EQ(read.Projectile.has_value(), sent.Projectile.has_value());
            if (sent.Projectile) {
                EXPECT_EQ(read.Projectile->NetworkID, sent.Projectile->NetworkID);
                ExpectNear(read.Projectile->Offset, sent.Projectile->Offset,
                           PlayerDamageMessage::OffsetPrecision);
            }
            ExpectNear(read.Push, sent.Push, PlayerDamageMessage::PushPrecision);
            EXPECT_EQ(read.InputSequence, sent.InputSequence);
            // Writing the message again must give the same bytes, so a packed float that was
            // rounded once must not drift when it is packed a second time.
            EXPECT_EQ(Written(read), bytes);
        }
    }
}

// The robot form has no weapon block: a weapon id given to it is not written.
TEST(PlayerDamageMessageTest, TheRobotFormNeverCarriesAWeapon) {
    PlayerDamageMessage robot = Full(PlayerDamageForm::Robot);
    const Bytes without = Written(robot);
    // The helper left this field empty, so it is set by hand to show that the writer goes by the
    // form and not by whether a value is present.
    robot.WeaponID = 77;
    EXPECT_EQ(Written(robot), without);
    PlayerDamageMessage base = robot;
    base.Form = PlayerDamageForm::SurvivalBase;
    EXPECT_NE(Written(base), without);
}

TEST(PlayerDamageMessageTest, ThePawnReaderStopsAfterTheFormFlagOfAnEntityForm) {
    const Bytes entity = Written(Full(PlayerDamageForm::SurvivalBase));
    auto reader = vireo::DataReader::Get(entity, static_cast<std::int32_t>(entity.size()));
    // An empty result does not rewind the reader: the damage and the flag are already consumed,
    // and the rest of the message stays unread.
    EXPECT_EQ(PlayerDamageMessage::ReadPawnForm(*reader), std::nullopt);
    EXPECT_EQ(reader->BitsRead(), 16 + 1) << "damage 300 takes two bytes, then the flag";

    const Bytes pawn = Written(Full(PlayerDamageForm::Pawn));
    auto pawnReader = vireo::DataReader::Get(pawn, static_cast<std::int32_t>(pawn.size()));
    const std::optional<PlayerDamageMessage> read = PlayerDamageMessage::ReadPawnForm(*pawnReader);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->InputSequence, 513);
    ExpectNear(read->Push, {-0.25f, 7.5f}, PlayerDamageMessage::PushPrecision);
}

}  // namespace
}  // namespace skyrend::game
