/*
 * Pins the core's messages down from three sides: exact bytes for the writers, a read-back of one
 * kill body, and the table of ids, names, directions and writers. Bodies come from WrittenBytes,
 * which runs a callback on a fresh writer and flushes it, so an expected value includes the
 * padding of its last word. The golden cases fix the layout, while the read-back case fixes the
 * order and types a reader must use. The catalogue test uses no writer and compares lookups with
 * values listed by hand.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/CoreErrors.h"
#include "game/core/CoreMessages.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/SkyrendNetworkMessages.h"

namespace skyrend::game {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::WrittenBytes;

// Expected bodies computed bit by bit from the wire rules (32-bit little-endian words filled from the most
// significant bit; a flush on a word boundary adds a zero word).
TEST(CoreMessagesTest, GoldenBodies) {
    struct Case {
        const char* Name;
        // One std::function type lets lambdas with and without captures share the table; the
        // generic parameter becomes vireo::IDataWriter here.
        std::function<void(vireo::IDataWriter&)> Write;
        Bytes Expected;
    };
    const CoreMessages::ProjectileKill projectile{0x01020304u, {1.25f, -0.5f}};
    const CoreMessages::Killer killer{3, 4};
    // The second entry has a negative value, so the expected body also covers signed data.
    const std::vector<CoreMessages::ChallengeProgressEntry> entries{{101, 3}, {202, -1}};
    const std::vector<Case> cases{
        {"17 action",
         [](auto& w) { CoreMessages::WriteGetAwardAction(w, 3, 150, -1); },
         {0x00, 0x4B, 0x03, 0x00, 0x00, 0x80, 0xFF, 0xFF}},
        {"17 medal", [](auto& w) { CoreMessages::WriteGetAwardMedal(w, 12, -25); }, {0x80, 0x8C, 0x0C, 0x01}},
        {"20 projectile and killer",
         [&](auto& w) { CoreMessages::WritePlayerKill(w, 7, 1013, projectile, killer); },
         {0x00, 0x00, 0x07, 0x00, 0x81, 0x80, 0xF5, 0x03, 0xFA, 0x00,
          0x82, 0x01, 0x0C, 0x00, 0x94, 0x21, 0x00, 0x00, 0x10, 0x00}},
        {"20 no projectile, no killer",
         [](auto& w) { CoreMessages::WritePlayerKill(w, 7, 0, std::nullopt, std::nullopt); },
         {0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"25", [](auto& w) { CoreMessages::WriteAirstrikeBegin(w, 9); }, {0x00, 0x00, 0x09, 0x00}},
        {"31", [](auto& w) { CoreMessages::WriteBountyCompleted(w); }, {}},
        {"32 expired", [](auto& w) { CoreMessages::WriteBountyLost(w, true); }, {0x00, 0x00, 0x00, 0x80}},
        {"32 left", [](auto& w) { CoreMessages::WriteBountyLost(w, false); }, {0x00, 0x00, 0x00, 0x00}},
        {"43", [](auto& w) { CoreMessages::WriteLoadoutUsed(w, 7, 2); }, {0x00, 0x02, 0x07, 0x00}},
        {"44",
         [](auto& w) { CoreMessages::WriteTimeScaleChanged(w, 0.25f, 0.5f, 0.5f, 8.0f); },
         {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
          0x00, 0x3F, 0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00}},
        {"52",
         [&](auto& w) { CoreMessages::WriteChallengeProgress(w, entries); },
         {0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x65, 0x00, 0x00,
          0x00, 0x03, 0xFF, 0xFF, 0xFF, 0xCA, 0x00, 0x00, 0x00, 0xFF}},
    };
    // EXPECT rather than ASSERT keeps the loop going after a mismatch, and the name tells which
    // case failed.
    for (const Case& c : cases) EXPECT_EQ(WrittenBytes(c.Write), c.Expected) << c.Name;
}

TEST(CoreMessagesTest, KillBodyReadsBack) {
    const Bytes body = WrittenBytes([](auto& w) {
        CoreMessages::WritePlayerKill(w, 12, 1000, CoreMessages::ProjectileKill{77, {-3.5f, 0.25f}},
                                      CoreMessages::Killer{5, 2});
    });
    // Fields have no tags, so the reads below must follow the write order and types; one wrong
    // read would shift the fields after it.
    auto r = vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
    EXPECT_EQ(r->ReadUInt16(), 12);
    EXPECT_EQ(r->ReadInt32(), 1000);
    // A flag comes before each optional part: this one precedes the projectile fields, the next
    // the killer's two ids.
    EXPECT_TRUE(r->ReadBool());
    EXPECT_EQ(r->ReadUInt32(), 77u);
    // The float is read with a precision of 0.01, so it is compared within that distance and not
    // for equality.
    EXPECT_NEAR(r->ReadSingle(0.01f), -3.5f, 0.01f);
    EXPECT_NEAR(r->ReadSingle(0.01f), 0.25f, 0.01f);
    EXPECT_TRUE(r->ReadBool());
    EXPECT_EQ(r->ReadUInt16(), 5);
    EXPECT_EQ(r->ReadUInt16(), 2);
}

TEST(CoreMessagesTest, TooManyChallengeEntriesAreRefused) {
    // 256 is one more than an unsigned byte can count; the writer must throw instead of producing
    // a body.
    const std::vector<CoreMessages::ChallengeProgressEntry> entries(256);
    EXPECT_THROW(WrittenBytes([&](auto& w) { CoreMessages::WriteChallengeProgress(w, entries); }),
                 ArgumentOutOfRangeError);
}

TEST(MessageCatalogueTest, CoversEightToFiftySixInOrder) {
    const auto& all = SkyrendMessageCatalogue::All();
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Position and id are tied together: entry 0 must be id 8 and entry 36 must be id 44.
        EXPECT_EQ(MessageId(all[i].Type), 8 + i);
        names.insert(all[i].Name);
    }
    // The set drops duplicates, so the sizes match only when each name is unique.
    EXPECT_EQ(names.size(), all.size());
    // 7 and 57 lie just outside the two ends, where a lookup must come back empty.
    EXPECT_FALSE(SkyrendMessageCatalogue::Find(7));
    EXPECT_FALSE(SkyrendMessageCatalogue::Find(57));

    struct Case {
        std::uint16_t Id;
        std::string_view Name;
        MessageDirection Direction;
        MessageWriter Writer;
    };
    for (const Case& c :
         {Case{8, "MsgPlayerInput", MessageDirection::ClientToServer, MessageWriter::Client},
          Case{10, "MsgPlayerChat", MessageDirection::Both, MessageWriter::ClientAndRoom},
          Case{17, "MsgGetAward", MessageDirection::ServerToClient, MessageWriter::Core},
          Case{36, "MsgPlayerIsReadySet", MessageDirection::ClientToServer, MessageWriter::Client},
          Case{44, "MsgTimeScaleChanged", MessageDirection::ServerToClient, MessageWriter::Core},
          Case{54, "MsgTeleportExit", MessageDirection::None, MessageWriter::Nobody},
          Case{56, "MsgClientResume", MessageDirection::ClientToServer, MessageWriter::Room}}) {
        const auto info = SkyrendMessageCatalogue::Find(c.Id);
        // ASSERT stops the test here, because the next lines dereference info.
        ASSERT_TRUE(info) << c.Id;
        EXPECT_EQ(info->Name, c.Name);
        EXPECT_EQ(info->Direction, c.Direction) << c.Name;
        EXPECT_EQ(info->Writer, c.Writer) << c.Name;
    }
    std::size_t coreWritten = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const MessageInfo& info : all) coreWritten += info.Writer == MessageWriter::Core;
    EXPECT_EQ(coreWritten, 8u);  // 17, 20, 25, 31, 32, 43, 44, 52
}

}  // namespace
}  // namespace skyrend::game
