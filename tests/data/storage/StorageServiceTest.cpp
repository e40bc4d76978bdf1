#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/staticdata/GameMode.h"
#include "data/storage/StorageService.h"
#include "data/storage/StorageTestSupport.h"
#include "foundation/util/NamedLock.h"

namespace skyrend::data {
namespace {

struct SettingsRecord {
    static constexpr std::uint32_t BinaryRecordId = 0x53455454;
    static constexpr std::uint32_t BinaryRecordVersion = 1;
    std::string Environment;
    std::int32_t Volume = 0;

    void WriteBinary(BinaryWriter& writer) const {
        writer.WriteString(Environment);
        writer.WriteInt32(Volume);
    }
    void ReadBinary(BinaryReader& reader, std::uint32_t) {
        Environment = reader.ReadString();
        Volume = reader.ReadInt32();
    }
    bool operator==(const SettingsRecord&) const = default;
};

struct OtherRecord {
    static constexpr std::uint32_t BinaryRecordId = 0x4F544852;
    static constexpr std::uint32_t BinaryRecordVersion = 1;
    void WriteBinary(BinaryWriter&) const {}
    void ReadBinary(BinaryReader&, std::uint32_t) {}
};

struct PlainObject {
    int Value = 3;
};

class StorageServiceTest : public test::TemporaryFolderTest {
protected:
    StorageService Storage(bool lockFiles = false) { return StorageService(root, assets, lockFiles, 50); }
};

TEST_F(StorageServiceTest, GeneratesPathsUnderEachLocationAndCreatesTheirFolders) {
    StorageService storage = Storage();
    const std::vector<std::tuple<LocationDirectory, std::string, std::filesystem::path>> cases = {
        {LocationDirectory::AppData, "Arena/Outpost.dat", root / "AppData" / "Arena" / "Outpost.dat"},
        {LocationDirectory::PlayerData, "cache.json", root / "PlayerData" / "cache.json"},
        {LocationDirectory::StreamingAssets, "a/b/c.bin", root / "StreamingAssets" / "a" / "b" / "c.bin"},
        {LocationDirectory::Assets, "Contents.json", assets / "Contents.json"},
        {LocationDirectory::AppData, "./Arena//x.dat", root / "AppData" / "Arena" / "x.dat"},
    };
    for (const auto& [directory, name, expected] : cases) {
        EXPECT_EQ(storage.GenerateFilePath(directory, name), expected.string()) << name;
        EXPECT_TRUE(std::filesystem::is_directory(expected.parent_path())) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(root / "Assets"));
}

TEST_F(StorageServiceTest, ANameCanNeverLeaveItsLocation) {
    StorageService storage = Storage();
    WriteText(root / "secret.json", "keep");
    const std::vector<std::string> names = {"../secret.json",
                                            "Arena/../../secret.json",
                                            "a/../b.json",
                                            (root / "secret.json").string(),
                                            "/tmp/x.json",
                                            "",
                                            ".",
                                            "./",
                                            ".."};
    for (const std::string& name : names) {
        EXPECT_EQ(storage.GenerateFilePath(LocationDirectory::AppData, name), "") << name;
        EXPECT_FALSE(storage.FileExist(LocationDirectory::AppData, name)) << name;

        StorageResponse write = storage.Write(std::string("overwritten"), LocationDirectory::AppData, name);
        EXPECT_EQ(write.Code(), StatusCode::Error) << name;
        EXPECT_EQ(write.Message(), StorageService::InvalidFileNameMessage) << name;

        std::optional<std::string> text;
        EXPECT_EQ(storage.Read(text, LocationDirectory::AppData, name).Code(), StatusCode::Error) << name;
        EXPECT_FALSE(text) << name;
        std::optional<std::vector<std::uint8_t>> bytes;
        EXPECT_EQ(storage.ReadBytes(bytes, LocationDirectory::AppData, name).Code(), StatusCode::Error)
            << name;
        EXPECT_EQ(storage.Delete(LocationDirectory::AppData, name).Code(), StatusCode::Error) << name;
        const std::vector<std::uint8_t> payload = {1, 2};
        EXPECT_EQ(storage.WriteBytes(payload, LocationDirectory::Assets, name).Code(), StatusCode::Error)
            << name;
    }
    EXPECT_EQ(ReadText(root / "secret.json"), "keep");
}

TEST_F(StorageServiceTest, TextAndJsonFilesRoundTrip) {
    StorageService storage = Storage();
    const std::string text = "{\"raw\": \"as is\"}";
    StorageResponse written = storage.Write(text, LocationDirectory::AppData, "static.json");
    ASSERT_TRUE(written.IsSuccess()) << written.ToString();
    EXPECT_EQ(written.Message(), "");
    EXPECT_EQ(written.Path(), (root / "AppData" / "static.json").string());
    EXPECT_EQ(ReadText(root / "AppData" / "static.json"), text);
    std::optional<std::string> readText;
    ASSERT_TRUE(storage.Read(readText, LocationDirectory::AppData, "static.json").IsSuccess());
    EXPECT_EQ(readText, text);

    GameMode mode;
    mode.ID = 5;
    mode.Key = "DUEL";
    mode.GoalType = GameModeGoalType::Points;
    ASSERT_TRUE(storage.Write(mode, LocationDirectory::PlayerData, "mode.json.bak").IsSuccess());
    EXPECT_EQ(nlohmann::json::parse(ReadText(root / "PlayerData" / "mode.json.bak")), WriteRecord(mode));
    std::optional<GameMode> readMode;
    ASSERT_TRUE(storage.Read(readMode, LocationDirectory::PlayerData, "mode.json.bak").IsSuccess());
    EXPECT_EQ(readMode->Key, "DUEL");
    EXPECT_EQ(readMode->GoalType, GameModeGoalType::Points);

    const nlohmann::json value = {{"list", {1, 2}}, {"none", nullptr}};
    ASSERT_TRUE(storage.Write(value, LocationDirectory::AppData, "value.json").IsSuccess());
    std::optional<nlohmann::json> readValue;
    ASSERT_TRUE(storage.Read(readValue, LocationDirectory::AppData, "value.json").IsSuccess());
    EXPECT_EQ(readValue, value);

    ASSERT_TRUE(storage.Write("replaced", LocationDirectory::AppData, "static.json").IsSuccess());
    EXPECT_EQ(ReadText(root / "AppData" / "static.json"), "replaced");
}

TEST_F(StorageServiceTest, BinaryRecordsAndRawBytesRoundTrip) {
    StorageService storage = Storage();
    const SettingsRecord settings{"Production", 7};
    ASSERT_TRUE(storage.Write(settings, LocationDirectory::AppData, "UserSettings_0.dat").IsSuccess());
    std::optional<SettingsRecord> readSettings;
    ASSERT_TRUE(storage.Read(readSettings, LocationDirectory::AppData, "UserSettings_0.dat").IsSuccess());
    EXPECT_EQ(readSettings, settings);

    std::optional<OtherRecord> other;
    StorageResponse wrongType = storage.Read(other, LocationDirectory::AppData, "UserSettings_0.dat");
    EXPECT_EQ(wrongType.Code(), StatusCode::Error);
    EXPECT_FALSE(other);

    for (const std::vector<std::uint8_t>& payload :
         {std::vector<std::uint8_t>{0, 255, 0, 10, 13}, std::vector<std::uint8_t>{}}) {
        ASSERT_TRUE(
            storage.WriteBytes(payload, LocationDirectory::StreamingAssets, "bundle.bin").IsSuccess());
        std::optional<std::vector<std::uint8_t>> bytes;
        StorageResponse read = storage.ReadBytes(bytes, LocationDirectory::StreamingAssets, "bundle.bin");
        ASSERT_TRUE(read.IsSuccess()) << read.ToString();
        EXPECT_EQ(bytes, payload);
    }
}

TEST_F(StorageServiceTest, AnObjectWithoutAFormForTheFileIsNotSerializable) {
    StorageService storage = Storage();
    GameMode mode;
    StorageResponse noBinaryForm = storage.Write(mode, LocationDirectory::AppData, "mode.dat");
    EXPECT_EQ(noBinaryForm.Code(), StatusCode::NotSerializable);
    EXPECT_EQ(noBinaryForm.Message(), "Unable to serialize object!");
    EXPECT_EQ(noBinaryForm.Path(), (root / "AppData" / "mode.dat").string());
    EXPECT_EQ(storage.Write(PlainObject{}, LocationDirectory::AppData, "plain.json").Code(),
              StatusCode::NotSerializable);
    EXPECT_FALSE(std::filesystem::exists(root / "AppData" / "mode.dat"));
    EXPECT_FALSE(std::filesystem::exists(root / "AppData" / "plain.json"));
}

TEST_F(StorageServiceTest, MissingFilesAndUnreadableContents) {
    StorageService storage = Storage();
    const std::string missing = (root / "AppData" / "missing.json").string();

    std::optional<GameMode> mode;
    StorageResponse read = storage.Read(mode, LocationDirectory::AppData, "missing.json");
    EXPECT_EQ(read.ToString(), "Code: FileNotFound Message: File not found. Path: " + missing);
    std::optional<std::vector<std::uint8_t>> bytes;
    EXPECT_EQ(storage.ReadBytes(bytes, LocationDirectory::AppData, "missing.json").Path(), missing);
    StorageResponse deleted = storage.Delete(LocationDirectory::AppData, "missing.json");
    EXPECT_EQ(deleted.Code(), StatusCode::FileNotFound);
    EXPECT_EQ(deleted.Message(), "File not found.");
    EXPECT_EQ(deleted.Path(), "");
    EXPECT_FALSE(storage.FileExist(LocationDirectory::AppData, "missing.json"));

    // Something in the file's place that is no file is no missing file: a caller would write over it.
    std::filesystem::create_directories(root / "AppData" / "Arena");
    const StorageResponse folderRead = storage.Read(mode, LocationDirectory::AppData, "Arena");
    EXPECT_EQ(folderRead.Code(), StatusCode::Error);
    EXPECT_EQ(folderRead.Message(), StorageService::NotARegularFileMessage);
    std::filesystem::create_symlink("nowhere.json", root / "AppData" / "dangling.json");
    EXPECT_EQ(storage.Read(mode, LocationDirectory::AppData, "dangling.json").Code(), StatusCode::Error);

    WriteText(root / "AppData" / "broken.json", "{\"id\": ");
    WriteText(root / "AppData" / "wrong.json", "{\"id\": \"five\"}");
    WriteText(root / "AppData" / "broken.dat", "SKRB");
    for (const char* name : {"broken.json", "wrong.json"}) {
        StorageResponse bad = storage.Read(mode, LocationDirectory::AppData, name);
        EXPECT_EQ(bad.Code(), StatusCode::Error) << name;
        EXPECT_FALSE(bad.Message().empty()) << name;
        EXPECT_EQ(bad.Path(), (root / "AppData" / name).string());
        EXPECT_FALSE(mode) << name;
    }
    std::optional<SettingsRecord> settings;
    EXPECT_EQ(storage.Read(settings, LocationDirectory::AppData, "broken.dat").Code(), StatusCode::Error);
    EXPECT_EQ(ReadText(root / "AppData" / "broken.json"), "{\"id\": ");  // nothing is lost
}

TEST_F(StorageServiceTest, DeleteRemovesTheFile) {
    StorageService storage = Storage();
    ASSERT_TRUE(storage.Write(std::string("x"), LocationDirectory::PlayerData, "old.json").IsSuccess());
    StorageResponse deleted = storage.Delete(LocationDirectory::PlayerData, "old.json");
    EXPECT_EQ(deleted.ToString(), "Code: Success Message:  Path: ");
    EXPECT_FALSE(storage.FileExist(LocationDirectory::PlayerData, "old.json"));
}

// Fails every write after its contents reached the temporary file, as a crash or a full disk would.
class InterruptedStorage : public StorageService {
public:
    using StorageService::StorageService;
    std::filesystem::path seenTemporary;

protected:
    void BeforeReplace(const std::filesystem::path& temporaryFile, const std::filesystem::path&) override {
        seenTemporary = temporaryFile;
        throw std::runtime_error("write interrupted");
    }
};

TEST_F(StorageServiceTest, AnInterruptedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    ASSERT_TRUE(
        Storage().Write(std::string("old contents"), LocationDirectory::AppData, "save.json").IsSuccess());
    ASSERT_TRUE(
        Storage().Write(SettingsRecord{"Old", 1}, LocationDirectory::AppData, "save.dat").IsSuccess());
    InterruptedStorage storage(root, assets);

    StorageResponse text =
        storage.Write(std::string("new contents"), LocationDirectory::AppData, "save.json");
    EXPECT_EQ(text.Code(), StatusCode::Error);
    EXPECT_EQ(text.Message(), "write interrupted");
    EXPECT_EQ(storage.seenTemporary.parent_path(), root / "AppData");
    EXPECT_EQ(ReadText(root / "AppData" / "save.json"), "old contents");

    EXPECT_EQ(storage.Write(SettingsRecord{"New", 2}, LocationDirectory::AppData, "save.dat").Code(),
              StatusCode::Error);
    const std::vector<std::uint8_t> bytes = {9, 9};
    EXPECT_EQ(storage.WriteBytes(bytes, LocationDirectory::AppData, "save.json").Code(), StatusCode::Error);

    std::optional<SettingsRecord> settings;
    ASSERT_TRUE(Storage().Read(settings, LocationDirectory::AppData, "save.dat").IsSuccess());
    EXPECT_EQ(settings->Environment, "Old");
    auto entries = Entries(root / "AppData");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"save.dat", "save.json"}));
}

TEST_F(StorageServiceTest, TemporaryFilesOfKilledWritesAreSweptWhenTheRootIsFirstOpened) {
    // The counter the next write of this process takes, seen through an abandoned write.
    InterruptedStorage probe(root, assets);
    ASSERT_EQ(probe.Write(std::string("x"), LocationDirectory::AppData, "probe.json").Code(),
              StatusCode::Error);
    const std::string probeName = probe.seenTemporary.filename().string();
    const std::string self = std::to_string(::getpid());
    const std::size_t counterAt = probeName.find("." + self + ".") + self.size() + 2;
    const std::uint64_t next = std::stoull(probeName.substr(counterAt)) + 1;

    // A process that has ended.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);

    // Left by killed writes of an earlier process that had this one's id, and of one that has ended.
    const std::filesystem::path other = folder / "other";
    std::vector<std::filesystem::path> stale;
    for (std::uint64_t n = next; n < next + 8; ++n)
        stale.push_back(other / "AppData" / ("save.json." + self + "." + std::to_string(n) + ".skyrend-tmp"));
    stale.push_back(other / "PlayerData" / "Arena" / ("map.dat." + std::to_string(ended) + ".0.skyrend-tmp"));
    for (const auto& path : stale) WriteText(path, "half");
    // Not temporary files of ours (also files of others named like them), or the file of a write in
    // flight in a running process.
    const std::vector<std::string> kept = {"notes.tmp",
                                           "save.json.tmp",
                                           "save.json.x.1.skyrend-tmp",
                                           "save.json." + std::to_string(::getppid()) + ".3.skyrend-tmp",
                                           "report." + std::to_string(ended) + ".2.tmp",
                                           "backup." + self + ".7.tmp"};
    for (const auto& name : kept) WriteText(other / "AppData" / name, "keep");

    StorageService storage(other, assets);
    const StorageResponse written =
        storage.Write(std::string("new"), LocationDirectory::AppData, "save.json");
    EXPECT_TRUE(written.IsSuccess()) << written.ToString();
    for (const auto& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& name : kept) EXPECT_EQ(ReadText(other / "AppData" / name), "keep") << name;
    EXPECT_EQ(ReadText(other / "AppData" / "save.json"), "new");
}

TEST_F(StorageServiceTest, AWriteKeepsALinkAndNeverReplacesAReadOnlyFile) {
    StorageService storage = Storage();
    const std::filesystem::path target = folder / "synced" / "settings.json";
    WriteText(target, "old");
    std::filesystem::create_directories(root / "AppData");
    std::filesystem::create_symlink(target, root / "AppData" / "settings.json");
    const StorageResponse linked =
        storage.Write(std::string("new"), LocationDirectory::AppData, "settings.json");
    EXPECT_TRUE(linked.IsSuccess()) << linked.ToString();
    EXPECT_TRUE(std::filesystem::is_symlink(root / "AppData" / "settings.json"));
    EXPECT_EQ(ReadText(target), "new");

    WriteText(root / "AppData" / "locked.json", "old");
    std::filesystem::permissions(root / "AppData" / "locked.json",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const StorageResponse locked =
        storage.Write(std::string("new"), LocationDirectory::AppData, "locked.json");
    EXPECT_EQ(locked.Code(), StatusCode::Error);
    EXPECT_EQ(locked.Message(), StorageService::ReadOnlyFileMessage);
    EXPECT_EQ(ReadText(root / "AppData" / "locked.json"), "old");
    auto entries = Entries(root / "AppData");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"locked.json", "settings.json"}))
        << "no temporary file left";
}

TEST_F(StorageServiceTest, AFailedReplaceIsAnErrorWithItsMessage) {
    StorageService storage = Storage();
    WriteText(root / "AppData" / "taken.json" / "inside", "x");  // the target is a folder that is not empty
    StorageResponse write = storage.Write(std::string("text"), LocationDirectory::AppData, "taken.json");
    EXPECT_EQ(write.Code(), StatusCode::Error);
    EXPECT_FALSE(write.Message().empty());
    EXPECT_EQ(ReadText(root / "AppData" / "taken.json" / "inside"), "x");
    EXPECT_EQ(Entries(root / "AppData"), (std::vector<std::string>{"taken.json"}));
}

TEST_F(StorageServiceTest, LockedFilesWaitForTheLockBetweenProcesses) {
    StorageService storage = Storage(true);
    ASSERT_TRUE(
        storage.Write(std::string("v1"), LocationDirectory::AppData, "Arena/shared.json").IsSuccess());
    EXPECT_TRUE(std::filesystem::exists(folder / "lock_Arena_shared.json"));

    std::optional<std::string> text;
    std::optional<std::vector<std::uint8_t>> bytes;
    {
        zarvo::NamedLock writer("Arena/shared.json", false, 1000);
        ASSERT_TRUE(writer.IsValid());
        EXPECT_EQ(storage.Read(text, LocationDirectory::AppData, "Arena/shared.json").Message(),
                  "Failed to obtain read lock on file");
        EXPECT_EQ(storage.ReadBytes(bytes, LocationDirectory::AppData, "Arena/shared.json").Message(),
                  "Failed to obtain read lock on file");
        // The lock is per name, whatever the location.
        EXPECT_EQ(
            storage.Write(std::string("v2"), LocationDirectory::PlayerData, "Arena/shared.json").Message(),
            "Failed to obtain write lock on file");
        StorageResponse deleted = storage.Delete(LocationDirectory::AppData, "Arena/shared.json");
        EXPECT_EQ(deleted.Code(), StatusCode::Error);
        EXPECT_EQ(deleted.Message(), "Failed to obtain write lock on file for deletion");
    }
    {
        // A read waits for the lock before it looks for the file, which the writer may be creating.
        zarvo::NamedLock writer("Arena/absent.json", false, 1000);
        ASSERT_TRUE(writer.IsValid());
        StorageResponse read = storage.Read(text, LocationDirectory::AppData, "Arena/absent.json");
        EXPECT_EQ(read.Code(), StatusCode::Error);
        EXPECT_EQ(read.Message(), "Failed to obtain read lock on file");
        EXPECT_EQ(storage.ReadBytes(bytes, LocationDirectory::AppData, "Arena/absent.json").Message(),
                  "Failed to obtain read lock on file");
    }
    EXPECT_EQ(storage.Read(text, LocationDirectory::AppData, "Arena/absent.json").Code(),
              StatusCode::FileNotFound);
    {
        zarvo::NamedLock reader("Arena/shared.json", true, 1000);
        ASSERT_TRUE(reader.IsValid());
        EXPECT_TRUE(storage.Read(text, LocationDirectory::AppData, "Arena/shared.json").IsSuccess());
        EXPECT_EQ(storage.Write(std::string("v2"), LocationDirectory::AppData, "Arena/shared.json").Code(),
                  StatusCode::Error);
    }
    EXPECT_TRUE(
        storage.Write(std::string("v2"), LocationDirectory::AppData, "Arena/shared.json").IsSuccess());
    EXPECT_TRUE(storage.Read(text, LocationDirectory::AppData, "Arena/shared.json").IsSuccess());
    EXPECT_EQ(text, "v2");
    EXPECT_TRUE(storage.Delete(LocationDirectory::AppData, "Arena/shared.json").IsSuccess());
}

TEST(StorageResponseTest, TextForm) {
    EXPECT_EQ(StorageResponse(StatusCode::OutOfMemory, "m", "/p").ToString(),
              "Code: OutOfMemory Message: m Path: /p");
    EXPECT_EQ(StorageResponse(StatusCode::NotSerializable).ToString(),
              "Code: NotSerializable Message:  Path: ");
    EXPECT_EQ(StorageResponse(StatusCode::Error, "e").Path(), "");
}

}  // namespace
}  // namespace skyrend::data
