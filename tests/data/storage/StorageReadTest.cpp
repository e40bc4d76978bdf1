/*
 * Checks how stored files are read back: which names are treated as JSON, what status, message and
 * path a response carries, and what happens to the caller's value on failure. The fixture starts a
 * storage service on temporary folders. Tests place text files there directly or write a binary
 * record through the service, then read into an optional.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "data/storage/StorageService.h"
#include "data/storage/StorageTestSupport.h"
#include "data/webservices/ProfileData.h"

namespace skyrend::data {
namespace {

// Two record kinds in the binary form, to read a file back as the wrong one.
struct ScoreRecord {
    static constexpr std::uint32_t BinaryRecordId = 0x53434F52;
    static constexpr std::uint32_t BinaryRecordVersion = 1;
    std::int32_t Score = 0;
    void WriteBinary(BinaryWriter& w) const { w.WriteInt32(Score); }
    void ReadBinary(BinaryReader& r, std::uint32_t) { Score = r.ReadInt32(); }
};

// Its ID has to differ from ScoreRecord's, since that is how a binary file is recognised as
// holding another record.
struct NameRecord {
    static constexpr std::uint32_t BinaryRecordId = 0x4E414D45;
    static constexpr std::uint32_t BinaryRecordVersion = 1;
    std::string Name;
    void WriteBinary(BinaryWriter& w) const { w.WriteString(Name); }
    void ReadBinary(BinaryReader& r, std::uint32_t) { Name = r.ReadString(); }
};

class StorageReadTest : public test::TemporaryFolderTest {
protected:
    // The folders exist once the base fixture has set up.
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        service.emplace(root, assets);
    }

    // Optional because the service is built on folders that SetUp creates, so storage() may be
    // called only after that.
    std::optional<StorageService> service;
    StorageService& storage() { return *service; }
};

TEST_F(StorageReadTest, FilesNamedJsonAnywhereAreReadAsJsonText) {
    WriteText(root / "AppData" / "Contents.json", R"({"menus": 1024, "arena_moon": 2048})");
    std::optional<std::map<std::string, std::int64_t>> sizes;
    StorageResponse read = storage().Read(sizes, LocationDirectory::AppData, "Contents.json");
    // An assertion that stops the test, because sizes is dereferenced below and a failed read
    // leaves it empty.
    ASSERT_EQ(read.Code(), StatusCode::Success) << read.ToString();
    EXPECT_EQ(read.Message(), "");
    EXPECT_EQ(read.Path(), (root / "AppData" / "Contents.json").string());
    EXPECT_EQ(sizes->at("arena_moon"), 2048);

    // The extension does not decide: this .dat file has "json" inside its name, so its text is
    // parsed as JSON.
    WriteText(root / "PlayerData" / "profile_json.dat", R"({"user_id": 8, "alias": "Ace"})");
    std::optional<ProfileData> profile;
    ASSERT_TRUE(storage().Read(profile, LocationDirectory::PlayerData, "profile_json.dat").IsSuccess());
    EXPECT_EQ(profile->Alias, "Ace");
}

TEST_F(StorageReadTest, ReadsAnswerSuccessErrorOrFileNotFound) {
    // Well-formed JSON of the wrong shape, an array where a profile is expected, so the answer is
    // Error and not FileNotFound.
    WriteText(root / "AppData" / "shape.json", R"(["not", "a", "profile"])");
    struct Case {
        const char* name;
        StatusCode code;
    };
    for (const Case& c :
         {Case{"shape.json", StatusCode::Error}, Case{"absent.json", StatusCode::FileNotFound},
          Case{"absent.dat", StatusCode::FileNotFound}}) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so finding it empty afterwards proves that a failed read clears the
        // old value.
        std::optional<ProfileData> profile = ProfileData{};
        StorageResponse read = storage().Read(profile, LocationDirectory::AppData, c.name);
        EXPECT_EQ(read.Code(), c.code);
        EXPECT_FALSE(profile.has_value());
        EXPECT_EQ(read.Path(), (root / "AppData" / c.name).string());
        if (c.code == StatusCode::FileNotFound) {
            EXPECT_EQ(read.Message(), "File not found.");
        }
    }
}

TEST_F(StorageReadTest, BinaryFilesAreReadOnlyAsTheRecordTheyHold) {
    ASSERT_TRUE(storage().Write(ScoreRecord{77}, LocationDirectory::PlayerData, "score.dat").IsSuccess());
    std::optional<ScoreRecord> score;
    ASSERT_TRUE(storage().Read(score, LocationDirectory::PlayerData, "score.dat").IsSuccess());
    EXPECT_EQ(score->Score, 77);

    // The same check for the binary form: the file exists and is intact, but it holds a score, so
    // the read must report an error with a message and clear the name.
    std::optional<NameRecord> name = NameRecord{"kept?"};
    StorageResponse wrong = storage().Read(name, LocationDirectory::PlayerData, "score.dat");
    EXPECT_EQ(wrong.Code(), StatusCode::Error);
    EXPECT_FALSE(wrong.Message().empty());
    EXPECT_EQ(wrong.Path(), (root / "PlayerData" / "score.dat").string());
    EXPECT_FALSE(name.has_value());
}

}  // namespace
}  // namespace skyrend::data
