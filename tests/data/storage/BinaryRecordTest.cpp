/*
 * Checks that a record survives encoding to bytes and back, that an older payload still loads, and
 * that malformed bytes throw. The sample type writes its fields through a writer and reads them
 * back in the same order, with the version deciding how far it reads. Bad inputs come from editing
 * a good encoding or framing a payload by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/storage/BinaryRecord.h"

namespace skyrend::data {
namespace {

// Version 1 held name and level; version 2 added the rest.
struct ProfileRecord {
    static constexpr std::uint32_t BinaryRecordId = 0x50524F46;
    static constexpr std::uint32_t BinaryRecordVersion = 2;

    std::string Name;
    std::int32_t Level = 0;
    float Volume = 0.0f;
    bool Muted = false;
    std::int64_t Stamp = 0;
    double Ratio = 0.0;
    std::uint32_t Flags = 0;

    void WriteBinary(BinaryWriter& writer) const {
        writer.WriteString(Name);
        writer.WriteInt32(Level);
        writer.WriteFloat(Volume);
        writer.WriteBool(Muted);
        writer.WriteInt64(Stamp);
        writer.WriteDouble(Ratio);
        writer.WriteUInt32(Flags);
    }
    void ReadBinary(BinaryReader& reader, std::uint32_t version) {
        Name = reader.ReadString();
        Level = reader.ReadInt32();
        // A version 1 payload ends here, and reading on would run past it. The later fields keep
        // their defaults. New fields belong at the end behind their own version check, so that
        // older bytes stay readable.
        if (version < 2) return;
        Volume = reader.ReadFloat();
        Muted = reader.ReadBool();
        Stamp = reader.ReadInt64();
        Ratio = reader.ReadDouble();
        Flags = reader.ReadUInt32();
    }
    bool operator==(const ProfileRecord&) const = default;
};

static_assert(BinaryRecord<ProfileRecord>);
static_assert(!BinaryRecord<std::string>);

ProfileRecord Sample() {
    // Covers a two-byte character, a negative number, a stamp beyond 32 bits and flags with the
    // top bit set. 0.75 and 3.5 are exact in binary.
    return ProfileRecord{"Pilot \xC3\xA9", -42, 0.75f, true, -1234567890123LL, 3.5, 0xDEADBEEF};
}

TEST(BinaryRecordTest, RoundTripsEveryFieldKind) {
    const std::string bytes = EncodeBinaryRecord(Sample());
    EXPECT_EQ(bytes.substr(0, 4), "SKRB");
    EXPECT_EQ(DecodeBinaryRecord<ProfileRecord>(bytes), Sample());
}

TEST(BinaryRecordTest, ReadsAnOlderVersion) {
    BinaryWriter payload;
    payload.WriteString("Old");
    payload.WriteInt32(7);
    const std::string bytes = detail::FrameBinaryRecord(ProfileRecord::BinaryRecordId, 1, payload.Bytes());
    ProfileRecord record = DecodeBinaryRecord<ProfileRecord>(bytes);
    EXPECT_EQ(record.Name, "Old");
    EXPECT_EQ(record.Level, 7);
    EXPECT_FALSE(record.Muted);
}

TEST(BinaryRecordTest, RejectsBytesThatAreNotAWellFormedRecordOfTheType) {
    const std::string good = EncodeBinaryRecord(Sample());
    BinaryWriter newer;
    Sample().WriteBinary(newer);
    std::string badBool = good;
    // Skips the 16-byte header, the name's 4-byte length and 8 bytes, then Level and Volume: 16 +
    // 4 + 8 + 4 + 4 = 36.
    badBool[16 + 4 + Sample().Name.size() + 4 + 4] = 2;  // the Muted byte

    // Versions 3 and 0 frame an otherwise good payload, so the number alone must cause the
    // rejection. The string case is just a length prefix claiming far more bytes than follow.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"no magic", "XXXX" + good.substr(4)},
        {"another record", detail::FrameBinaryRecord(0x12345678, 1, "")},
        {"newer version", detail::FrameBinaryRecord(ProfileRecord::BinaryRecordId, 3, newer.Bytes())},
        {"version zero", detail::FrameBinaryRecord(ProfileRecord::BinaryRecordId, 0, newer.Bytes())},
        {"truncated", good.substr(0, good.size() - 3)},
        {"trailing bytes", detail::FrameBinaryRecord(ProfileRecord::BinaryRecordId, 2, newer.Bytes() + "x")},
        {"string past the end",
         detail::FrameBinaryRecord(ProfileRecord::BinaryRecordId, 2, std::string("\xFF\xFF\xFF\x7F", 4))},
        {"invalid bool", badBool},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(DecodeBinaryRecord<ProfileRecord>(bytes), BinaryFormatError) << name;
    }
}

}  // namespace
}  // namespace skyrend::data
