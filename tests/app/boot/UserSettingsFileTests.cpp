/*
 * Runs UserSettingsFile against real files in a temporary folder. Constructing a record stands for
 * a program start: it finds and reads the settings file, and may move it, keep its bytes aside or
 * write defaults. The tests then change the record's public fields, call Save or Dispose or fire
 * the save signal, and open another record or read the raw bytes to see what reached the disk.
 * Storage, log and clock are shared through the fixture, so tables that count log lines clear the
 * log before each row. Two storage subclasses make one file's reads or one location's writes fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/settings/BuildSettings.h"
#include "data/settings/CredentialStore.h"
#include "data/settings/FeatureSettings.h"
#include "data/storage/StorageService.h"
#include "foundation/util/NamedLock.h"
#include "input/InputDevice.h"
#include "input/KeyBindings.h"
#include "skyrend/composition/UserSettingsFile.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

// A storage whose reads of one file fail as a disk or permission error would.
class FailingReads : public data::StorageService {
public:
    // The one root is handed to the base twice, for the persistent and the packaged folder, as the
    // fixture's own storage does.
    FailingReads(std::filesystem::path root, std::string failing)
        : StorageService(root, root), _failing(std::move(failing)) {}
    using StorageService::ReadBytes;
    // This override would hide any other ReadBytes overload of the base; the using-declaration
    // above keeps them callable. Files other than the failing one go on to the base, so a record
    // can still use the rest of the folder.
    data::StorageResponse ReadBytes(std::optional<std::vector<std::uint8_t>>& bytes,
                                    data::LocationDirectory directory, std::string_view fileName,
                                    std::uintmax_t maxBytes) override {
        if (fileName != _failing) return StorageService::ReadBytes(bytes, directory, fileName, maxBytes);
        // The output is emptied before the error goes back, so a caller that looks at it in spite
        // of the response finds nothing left over from an earlier read.
        bytes.reset();
        return data::StorageResponse(data::StatusCode::Error, "Input/output error", std::string(fileName));
    }

private:
    std::string _failing;
};

// A storage whose writes into one location fail as a full disk would.
class FailingWrites : public data::StorageService {
public:
    // The failure is chosen by location and not by file name, so a file can still be read and
    // written in AppData while each write into PlayerData is refused.
    FailingWrites(std::filesystem::path root, data::LocationDirectory failing)
        : StorageService(root, root), _failing(failing) {}
    data::StorageResponse WriteBytes(std::span<const std::uint8_t> bytes, data::LocationDirectory directory,
                                     std::string_view fileName) override {
        if (directory != _failing) return StorageService::WriteBytes(bytes, directory, fileName);
        return data::StorageResponse(data::StatusCode::Error, "No space left on device",
                                     std::string(fileName));
    }

private:
    data::LocationDirectory _failing;
};

// The settings record over a real data folder, on a clock the test sets.
class UserSettingsFileTest : public ::testing::Test {
protected:
    // Stays ahead of storage: members are initialised in the order they are declared, and storage
    // takes folder.Path().
    engine::test::TempDir folder;
    std::shared_ptr<data::StorageService> storage =
        std::make_shared<data::StorageService>(folder.Path(), folder.Path());
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    // The name for a record without build settings, which is what Open() makes. A record with
    // build settings has to be looked up under FileName of those settings.
    const std::string fileName = UserSettingsFile::FileName(nullptr);
    // 2026-03-01 12:00:00 UTC
    std::chrono::system_clock::time_point now{std::chrono::seconds(1772366400)};

    std::shared_ptr<data::SaveUserSettingsSignal> saveSignal =
        std::make_shared<data::SaveUserSettingsSignal>();
    std::shared_ptr<input::InputDeviceSettings> inputSettings =
        std::make_shared<input::InputDeviceSettings>();

    // Each call constructs a new record and so reads the file afresh. The clock lambda reads the
    // fixture's now at the time of the call, so a test that moves now also moves the clock of
    // records already open.
    std::unique_ptr<UserSettingsFile> Open() {
        return std::make_unique<UserSettingsFile>(log, storage, saveSignal, nullptr, inputSettings, nullptr,
                                                  [this] { return now; });
    }
    // The result is relative to the temporary folder, as folder.Write and folder.Read expect;
    // calls to std::filesystem need folder.Path() in front of it.
    std::filesystem::path InPlayerData(const std::string& name) const { return "PlayerData/" + name; }
};

// A round trip through the disk: the first record is destroyed at the end of the inner block, so
// what the second one holds can only come from the file. Values are chosen away from their
// defaults, since a field that was never written would otherwise pass unnoticed.
TEST_F(UserSettingsFileTest, TheControlsAndEachAccountsLayoutComeBackFromTheFile) {
    data::ControlsSettingData controls;
    controls.AimAssist = false;
    controls.AdaptiveJoystick = false;
    controls.TouchDedicatedJetpack = true;
    controls.DisableGamepadJetpackWithUp = true;
    controls.Haptics = false;
    controls.MouseSensitivity = 37.5f;
    controls.DesktopButtons = {{"MOVE RIGHT", 'l', false, false}, {"BOOST", 0, true, true}};
    controls.GamepadIconSetting = data::GamePadIconSetting::PlayStation;
    controls.GamepadActionJson =
        R"({"bindings":[{"action":"Dodge","index":0,"path":"<Gamepad>/buttonWest"}]})";
    auto account = std::make_shared<data::IndividualUserSettingsData>();
    account->ID = 42;
    account->ReadMessages = {"m1"};
    account->CustomizeHUDElements = {nlohmann::json{{"Name", "PrimaryStick"}, {"X", 0.25}}};
    account->CompletedTutorials = {"Basics"};
    {
        auto record = Open();
        record->ControllerSetttings = controls;
        record->IndividualUserSettings = {account};
        record->OfflineMode = true;
        record->GameplaySettings.ShowCrosshair = false;
        record->GameplaySettings.CrosshairColorIndex = 3;
        record->GameplaySettings.ResolutionScaleIndex = 2;
        record->Save();
    }
    auto back = Open();
    EXPECT_EQ(back->ControllerSetttings.Version, data::ControlsSettingData::CurrentVersion)
        << "the save stamps the format";
    // The local copy never went through a save, so its version is raised to the stamped one before
    // the structs are compared whole.
    controls.Version = data::ControlsSettingData::CurrentVersion;
    EXPECT_EQ(back->ControllerSetttings, controls);
    EXPECT_FALSE(back->GameplaySettings.ShowCrosshair);
    EXPECT_EQ(back->GameplaySettings.CrosshairColorIndex, 3);
    EXPECT_EQ(back->GameplaySettings.ResolutionScaleIndex, 2) << "a fixed resolution option";
    EXPECT_FALSE(back->OfflineMode) << "the next start of a build that is no demo is online again";
    ASSERT_EQ(back->IndividualUserSettings.size(), 1u);
    const data::IndividualUserSettingsData& read = *back->IndividualUserSettings.front();
    EXPECT_EQ(read.ID, 42);
    EXPECT_EQ(read.ReadMessages, account->ReadMessages);
    EXPECT_EQ(read.CustomizeHUDElements, account->CustomizeHUDElements);
    EXPECT_EQ(read.CompletedTutorials, account->CompletedTutorials);
    // Neither the write nor either start may have complained; an error here would mean that some
    // value came back by way of a fallback.
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(log->Lines());
}

// Earlier versions kept the file in AppData: it is taken along, never lost, and a file in its new place wins.
TEST_F(UserSettingsFileTest, AFileInTheOldPlaceMovesToPlayerDataOrIsUsedWhereItIsAndANewOneWins) {
    // The two documents switch off different things, so the pair of values read tells which file
    // was used: aim assist off with haptics on is the old one, the reverse is the new one. Both
    // carry Version 4, because controls of an older format get both switched back on, which would
    // hide the difference.
    const std::string old = R"({"ControllerSetttings": {"Version": 4, "AimAssist": false}})";
    const std::string current = R"({"ControllerSetttings": {"Version": 4, "Haptics": false}})";
    const std::filesystem::path oldFile = std::filesystem::path("AppData") / fileName;
    struct Case {
        const char* name;
        bool newFileToo;
        bool newPlaceRefusesWrites;
        bool aimAssist, haptics;     // what the record reads
        bool oldStays, newHoldsOld;  // where the old bytes are afterwards
    };
    const Case cases[] = {
        {"only in the old place: moved", false, false, false, true, false, true},
        {"in both places: the new one is read, the old one left", true, false, true, false, true, false},
        {"only in the old place, which it cannot leave: read there", false, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one temporary folder, so what the row before left in either place has to
        // go first.
        std::filesystem::remove_all(folder.Path() / "AppData");
        std::filesystem::remove_all(folder.Path() / "PlayerData");
        log->Clear();
        folder.Write(oldFile, old);
        if (c.newFileToo) folder.Write(InPlayerData(fileName), current);
        std::shared_ptr<data::StorageService> store = storage;
        // Refusing writes to PlayerData makes the move fail, which leaves the old file as the only
        // one to read.
        if (c.newPlaceRefusesWrites)
            store = std::make_shared<FailingWrites>(folder.Path(), data::LocationDirectory::PlayerData);
        {
            UserSettingsFile record(log, store, saveSignal, nullptr, inputSettings, nullptr,
                                    [this] { return now; });
            EXPECT_EQ(record.ControllerSetttings.AimAssist, c.aimAssist);
            EXPECT_EQ(record.ControllerSetttings.Haptics, c.haptics);
            EXPECT_FALSE(record.SavesSkipped());
            EXPECT_EQ(std::filesystem::exists(folder.Path() / oldFile), c.oldStays);
            if (c.newHoldsOld) {
                EXPECT_EQ(folder.Read(InPlayerData(fileName)), old);
            }
            // Neither document mentions this field, so finding it off at the next start proves
            // that the save was written and read again. In the third row that works only if the
            // save goes back to AppData, as PlayerData refuses it.
            record.GameplaySettings.ShowGore = false;
            record.Save();
        }
        // The next start reads the save back from where this run wrote it.
        UserSettingsFile next(log, store, saveSignal, nullptr, inputSettings, nullptr,
                              [this] { return now; });
        EXPECT_FALSE(next.GameplaySettings.ShowGore) << "the save was read back";
        EXPECT_EQ(next.ControllerSetttings.AimAssist, c.aimAssist);
        // Checked for the second row only: in the first the old file has moved away, and in the
        // third the save writes over it.
        if (c.newFileToo) {
            EXPECT_EQ(folder.Read(oldFile), old) << "the old file is not touched";
        }
        EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(log->Lines());
    }
}

// The record's own complaints: each missing service by its name, and a new user's defaults that cannot be
// written with the write's own response.
TEST_F(UserSettingsFileTest, MissingServicesAndAFailedDefaultWriteAreLoggedAndTheRecordStillWorks) {
    struct Case {
        const char* name;
        bool storage, signal, input;
        const char* logged;
    };
    // Each row withholds exactly one service, so the one message expected belongs to that service.
    const Case cases[] = {
        {"no input settings", true, true, false, "_inputDeviceSettings was not injected!"},
        {"no save signal", true, false, true, "_saveUserSettingsSignal not found!"},
        {"no storage", false, true, true, "_storageService not found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        UserSettingsFile record(log, c.storage ? storage : nullptr, c.signal ? saveSignal : nullptr, nullptr,
                                c.input ? inputSettings : nullptr, nullptr, [this] { return now; });
        // The whole list is compared, which also shows that the absent build settings and
        // credential store, null in each row, are not complained about.
        EXPECT_EQ(log->Lines(), (std::vector<std::string>{std::string("Error: ") + c.logged}));
        record.Save();  // in memory at least
        EXPECT_TRUE(record.ControllerSetttings.AimAssist);
    }

    log->Clear();
    const auto full = std::make_shared<FailingWrites>(folder.Path(), data::LocationDirectory::PlayerData);
    // The rows that had a storage left a settings file behind. With it still there the record
    // would read it and never try to write defaults, and the error below would not come up.
    std::filesystem::remove_all(folder.Path() / "PlayerData");
    UserSettingsFile record(log, full, saveSignal, nullptr, inputSettings, nullptr, [this] { return now; });
    EXPECT_EQ(log->Lines(),
              (std::vector<std::string>{"Error: Failed to write default settings to file! Response: "
                                        "Code: Error Message: No space left on device Path: " +
                                        fileName}));
}

// A demo build starts from the packaged demo data: each file copied into the persistent folder where none is
// yet, the settings file under this environment's name, and what the demo set lacks skipped.
TEST_F(UserSettingsFileTest, ADemoBuildCopiesThePackagedDemoDataWhereNoFileIsYet) {
    // The packaged data gets a folder of its own, so that copying from it into the player's folder
    // can be told from a file that was there before.
    engine::test::TempDir packaged;
    const auto demoStorage = std::make_shared<data::StorageService>(folder.Path(), packaged.Path());
    const std::filesystem::path demo = UserSettingsFile::DemoFolder;
    packaged.Write(demo / "AppData" / "StaticData.dat", "static data");
    packaged.Write(demo / "AppData" / "Arena" / "Temple.dat", "temple");
    packaged.Write(demo / "AppData" / "Arena" / "Moon.dat", "packaged moon");
    packaged.Write(demo / "PlayerData" / UserSettingsFile::LegacyFileName,
                   R"({"ControllerSetttings": {"Version": 4, "AimAssist": false}})");
    // The same file lies in both folders with different text, so its content afterwards shows
    // which of the two survived.
    folder.Write(std::filesystem::path("AppData") / "Arena" / "Moon.dat", "the player's moon");
    auto build = std::make_shared<data::BuildSettings>();
    build->EnvironmentTarget = data::EnvironmentTarget::prod;
    build->FeatureSettings = std::make_shared<data::FeatureSettings>();
    build->FeatureSettings->DemoMode = true;

    UserSettingsFile record(log, demoStorage, saveSignal, build, inputSettings, nullptr,
                            [this] { return now; });
    EXPECT_FALSE(record.ControllerSetttings.AimAssist) << "the demo's settings file, read as this build's";
    // The packaged settings file says nothing about offline mode, so the value comes from the
    // build being a demo.
    EXPECT_TRUE(record.OfflineMode);
    EXPECT_EQ(folder.Read(std::filesystem::path("AppData") / "StaticData.dat"), "static data");
    EXPECT_EQ(folder.Read(std::filesystem::path("AppData") / "Arena" / "Temple.dat"), "temple");
    EXPECT_EQ(folder.Read(std::filesystem::path("AppData") / "Arena" / "Moon.dat"), "the player's moon")
        << "a file already there is kept";
    // The demo set carries the file under the legacy name, but a record looks for FileName(build),
    // so the copy has to be renamed on its way or the settings would not be found.
    EXPECT_TRUE(
        std::filesystem::exists(folder.Path() / "PlayerData" / UserSettingsFile::FileName(build.get())));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "PlayerData" / UserSettingsFile::LegacyFileName));
    // The 16 is the length of the DemoFiles list and not the number of files found: only four of
    // the sixteen are packaged here, and the absent ones cause no error.
    EXPECT_TRUE(log->Contains("Copying 16 Demo files from " + (packaged.Path() / demo).string() + " to " +
                              folder.Path().string()))
        << ::testing::PrintToString(log->Lines());
    EXPECT_TRUE(log->Contains("Copying " +
                              (packaged.Path() / demo / "AppData" / "Arena" / "Temple.dat").string() +
                              " to " + (folder.Path() / "AppData" / "Arena" / "Temple.dat").string()));
    // One line announces the count, and one line each follows for StaticData.dat, Temple.dat and
    // the settings file, which makes 4.
    EXPECT_EQ(log->CountContaining("Copying "), 4) << "the count, and three files: the Moon was there";
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(UserSettingsFile::DemoFiles().size(), 16u);

    // A demo build that packs no demo set says so once and starts as it would.
    log->Clear();
    // With an empty packaged folder, all 16 entries are absent. One message has to cover them,
    // where a complaint per file would fill the log.
    engine::test::TempDir empty;
    UserSettingsFile unpacked(log, std::make_shared<data::StorageService>(folder.Path(), empty.Path()),
                              saveSignal, build, inputSettings, nullptr, [this] { return now; });
    EXPECT_EQ(log->CountContaining("No demo data is packaged in"), 1)
        << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(log->CountContaining("not copied"), 0) << "no complaint per file";

    // A build that is no demo copies nothing.
    std::filesystem::remove(folder.Path() / "AppData" / "StaticData.dat");
    // StaticData.dat was just removed from the player's folder but still lies in the packaged one,
    // so its absence after this start shows that nothing was copied.
    build->FeatureSettings->DemoMode = false;
    UserSettingsFile plain(log, demoStorage, saveSignal, build, inputSettings, nullptr,
                           [this] { return now; });
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "AppData" / "StaticData.dat"));
}

TEST_F(UserSettingsFileTest, AnUnreadableFileGivesDefaultsAnErrorAndIsKeptAside) {
    // The text breaks off inside a value, so it is no JSON at all and not one field can be taken
    // from it, unlike a document in which a single value is wrong.
    const std::string garbage = "{\"Controls\": {\"AimAssist\": fal";
    folder.Write(InPlayerData(fileName), garbage);
    auto record = Open();
    EXPECT_EQ(record->ControllerSetttings, data::ControlsSettingData{});
    EXPECT_FALSE(record->OfflineMode);
    EXPECT_TRUE(log->Contains("Unreadable user settings file " + fileName))
        << ::testing::PrintToString(log->Lines());
    // The name is built from the clock passed in: 2026-03-01 12:00:00 UTC becomes the suffix
    // 20260301T120000Z. That is why the test sets its own time and can expect the exact name.
    const std::string kept = UserSettingsFile::UnreadableFileName(nullptr, now);
    EXPECT_EQ(kept, fileName + ".unreadable-20260301T120000Z");
    EXPECT_TRUE(log->Contains(kept));
    EXPECT_EQ(folder.Read(InPlayerData(kept)), garbage);
    // Saving now replaces the broken file; the kept bytes stay.
    record->ControllerSetttings.AimAssist = false;
    record->Save();
    EXPECT_FALSE(Open()->ControllerSetttings.AimAssist);
    EXPECT_EQ(folder.Read(InPlayerData(kept)), garbage);
}

TEST_F(UserSettingsFileTest, EachUnreadableFileKeepsItsOwnCopy) {
    // The kept name counts whole seconds, so two broken files within one second ask for the same
    // name. The second then gets -2 appended, while a file one second later has a free name and
    // needs no number.
    const std::string first = UserSettingsFile::UnreadableFileName(nullptr, now);
    const std::string later = UserSettingsFile::UnreadableFileName(nullptr, now + std::chrono::seconds(1));
    struct Start {
        const char* bytes;
        std::chrono::seconds after;
        std::string keptIn;
    };
    // Two in the same second, then one a second later.
    const std::vector<Start> starts = {
        {"broken once", std::chrono::seconds(0), first},
        {"broken twice", std::chrono::seconds(0), first + "-2"},
        {"broken again", std::chrono::seconds(1), later},
    };
    // The offsets count from this fixed instant and not from the row before; the third row is one
    // second after the first two.
    const auto start = now;
    for (const Start& s : starts) {
        now = start + s.after;
        folder.Write(InPlayerData(fileName), s.bytes);
        // Opening sets the broken bytes aside, and the save then puts a good file in their place.
        // The next row breaks the file again.
        Open()->Save();
    }
    // The copies are compared only after the last row, so a later copy that wrote over an earlier
    // one would show.
    for (const Start& s : starts) EXPECT_EQ(folder.Read(InPlayerData(s.keptIn)), s.bytes) << s.keptIn;
}

TEST_F(UserSettingsFileTest, EntriesThatAreNotTakenAreNamedAndTheFileIsKeptBeforeASaveDropsThem) {
    // This is valid JSON in which two entries have an ID of the wrong type: Users[1] has text
    // where a number belongs, RememberedProfiles[1] a number where text belongs. The entry beside
    // each is good and has to survive.
    const std::string damaged =
        R"({"Users": [{"ID": 4, "SeenMessages": ["news"]}, {"ID": "5", "SeenMessages": ["old"]}],)"
        R"( "RememberedProfiles": [{"ID": "m1"}, {"ID": 7}]})";
    folder.Write(InPlayerData(fileName), damaged);
    auto record = Open();
    EXPECT_EQ(record->IndividualUserSettings.size(), 1u);
    EXPECT_EQ(record->RememberedProfiles.size(), 1u);
    const std::string kept = UserSettingsFile::UnreadableFileName(nullptr, now);
    EXPECT_EQ(folder.Read(InPlayerData(kept)), damaged);
    EXPECT_EQ(log->CountContaining("has entries that are not taken"), 1)
        << ::testing::PrintToString(log->Lines());
    // Entries are named by their list and their index counted from zero, so the second one is [1].
    // The log must also give the name of the kept copy, or the user could not find it.
    for (const char* entry : {"Users[1]", "RememberedProfiles[1]", kept.c_str()})
        EXPECT_TRUE(log->Contains(entry)) << entry;
    // Saving stays allowed because the original bytes are already kept; where they cannot be kept,
    // the record holds its saves back.
    EXPECT_FALSE(record->SavesSkipped());
    record->Save();
    EXPECT_EQ(folder.Read(InPlayerData(kept)), damaged) << "the kept bytes stay";

    // The saved file reads whole: nothing more is kept or named.
    log->Clear();
    // Moving the clock on gives a possible second copy a name of its own, so it could not be
    // mistaken for the first one in the check below.
    now += std::chrono::seconds(5);
    Open();
    EXPECT_FALSE(log->Contains("not taken"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() /
                                         InPlayerData(UserSettingsFile::UnreadableFileName(nullptr, now))));
}

TEST_F(UserSettingsFileTest, AFileThatCannotBeReadIsLoggedAndNeverWrittenOver) {
    const std::string good = R"({"OfflineMode": true, "Controls": {"Version": 4, "AimAssist": false}})";
    const std::filesystem::path file = folder.Path() / InPlayerData(fileName);
    // Make sets up the broken state on disk. It is a std::function because the rows capture the
    // fixture and the local file path. ReadsFail has a default so that only the row that needs the
    // failing storage names it.
    struct Case {
        const char* Name;
        std::function<void()> Make;
        const char* Logged;
        bool ReadsFail = false;
    };
    const std::vector<Case> cases = {
        {"a folder in its place", [&] { folder.Write(InPlayerData(fileName) / "inside", good); },
         "Cannot read the user settings file"},
        {"a read error", [&] { folder.Write(InPlayerData(fileName), good); }, "Input/output error", true},
        {"larger than a settings file can be",
         [&] {
             folder.Write(InPlayerData(fileName), good);
             std::filesystem::resize_file(file, UserSettingsFile::MaxFileBytes + 1);  // sparse: no disk used
         },
         "File too large to read"},
        {"no settings, and no place to keep its bytes",
         [&] {
             // The bytes are no JSON, so the record wants to keep them aside, but a folder already
             // stands under the name of the copy. With no copy made, a save would destroy the only
             // bytes there are, so it has to be held back.
             folder.Write(InPlayerData(fileName), "{broken");
             folder.Write(InPlayerData(UserSettingsFile::UnreadableFileName(nullptr, now)) / "inside", "x");
         },
         "its bytes could not be kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(folder.Path() / "PlayerData");
        log->Clear();
        c.Make();
        // Gives a comparable text for either state: the file inside when a folder stands in the
        // place, otherwise the size and the first 64 bytes. The size shows a change further in
        // that alters the length, without printing megabytes when the check fails.
        const auto snapshot = [&] {
            return std::filesystem::is_directory(file)
                       ? folder.Read(InPlayerData(fileName) / "inside")
                       : std::to_string(std::filesystem::file_size(file)) + ":" +
                             folder.Read(InPlayerData(fileName)).substr(0, 64);
        };
        const std::string before = snapshot();
        // Each row has its own signal, and the record has to be connected to it: a record without
        // a signal would log a second error and break the count of one.
        auto signal = std::make_shared<data::SaveUserSettingsSignal>();
        std::shared_ptr<data::StorageService> reads = storage;
        if (c.ReadsFail) reads = std::make_shared<FailingReads>(folder.Path(), fileName);
        UserSettingsFile record(log, reads, signal, nullptr, inputSettings, nullptr, [this] { return now; });
        EXPECT_EQ(record.ControllerSetttings, data::ControlsSettingData{}) << "the defaults";
        EXPECT_FALSE(record.OfflineMode);
        EXPECT_TRUE(record.SavesSkipped()) << "the settings screen tells the player";
        EXPECT_EQ(log->Lines().size(), 1u) << "one error: " << ::testing::PrintToString(log->Lines());
        EXPECT_TRUE(log->Contains(fileName));
        EXPECT_TRUE(log->Contains(c.Logged)) << ::testing::PrintToString(log->Lines());

        // Gives the save something new to write, so a file that is unchanged afterwards cannot be
        // a matter of equal content.
        record.OfflineMode = true;
        record.Save();
        // The signal is a second way to a save, so it has to be held back as well, and without
        // logging the error again.
        signal->Fire();  // as the boot does
        EXPECT_EQ(snapshot(), before) << "the user's file is as it was";
        EXPECT_EQ(log->Lines().size(), 1u) << "one error: " << ::testing::PrintToString(log->Lines());
    }
}

TEST_F(UserSettingsFileTest, AFileAnotherProcessHoldsLockedIsLeftAsItIsAndTheRecordRunsOnDefaults) {
    const std::string good = R"({"ControllerSetttings": {"Version": 4, "AimAssist": false}})";
    folder.Write(InPlayerData(fileName), good);
    // The lock files live in the working folder.
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back after the block, when the
    // lock and the record are gone and before another test depends on it.
    std::filesystem::current_path(folder.Path());
    {
        // Takes the lock under the settings file's name before the record opens, as another
        // running process would hold it.
        zarvo::NamedLock writer(fileName, false, 1000);
        ASSERT_TRUE(writer.IsValid());
        const auto locking = std::make_shared<data::StorageService>(folder.Path(), folder.Path(), true, 50);
        UserSettingsFile record(log, locking, nullptr, nullptr, nullptr, nullptr, [this] { return now; });
        EXPECT_TRUE(record.ControllerSetttings.AimAssist) << "the defaults";
        // The services passed as null log errors of their own here, so the log is searched for
        // this message and its lines are not counted.
        EXPECT_TRUE(log->Contains("Cannot read the user settings file"))
            << ::testing::PrintToString(log->Lines());
        // The lock is released before the save on purpose. The save could now go through, so a
        // file that stays the same shows that the record itself holds back after a failed read,
        // and not that the lock stopped it.
        writer.Dispose();
        record.Save();
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(folder.Read(InPlayerData(fileName)), good) << "never written over";
}

// These documents use the short section names Controls and Gameplay, which are read just as the
// longer ControllerSetttings is; a record writes the long names. Each row puts wrong values next
// to a good TouchDedicatedJetpack, to show that one bad value costs neither its section nor the
// file.
TEST_F(UserSettingsFileTest, AValueOfTheWrongTypeKeepsItsDefaultAndTheRestLoads) {
    struct Case {
        const char* document;
        const char* warned;  // the field named, or empty
    };
    const Case cases[] = {
        {R"({"Controls": {"AimAssist": "no", "TouchDedicatedJetpack": true}})", "AimAssist"},
        {R"({"Controls": {"DesktopButtons": [{"Action": "FIRE", "Button": "x"}, 7, {"Button": 3}],
             "TouchDedicatedJetpack": true}})",
         "Button"},
        {R"({"Controls": {"TouchDedicatedJetpack": true}, "Accounts": [{"ID": "me"}, 5],
             "GameplayData": {"GamesPlayedThisSession": "two"}})",
         "GamesPlayedThisSession"},
        {R"({"Controls": {"TouchDedicatedJetpack": true, "MouseSensitivity": "fast", "Haptics": 0},
             "Gameplay": {"CrosshairColorIndex": 1.5, "ShowCrosshair": false}})",
         "MouseSensitivity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        log->Clear();
        folder.Write(InPlayerData(fileName), c.document);
        auto record = Open();
        EXPECT_TRUE(record->ControllerSetttings.AimAssist) << "the default";
        EXPECT_TRUE(record->ControllerSetttings.TouchDedicatedJetpack) << "the good value beside it";
        EXPECT_FALSE(record->OfflineMode);
        EXPECT_TRUE(record->IndividualUserSettings.empty());
        // The last row writes the text "fast", which is no number, so the default stays.
        EXPECT_EQ(record->ControllerSetttings.MouseSensitivity,
                  data::ControlsSettingData::DefaultMouseSensitivityWin);
        EXPECT_TRUE(record->ControllerSetttings.Haptics);
        // The last row writes 1.5, which is not cut down to 1: a fraction is no index, so the
        // default 0 stays.
        EXPECT_EQ(record->GameplaySettings.CrosshairColorIndex, 0);
        // Of the second row's three entries only the first may be left. Its Button "x" is no
        // number and reads as 0; the bare 7 is no binding, and the entry with Button 3 names no
        // action.
        for (const data::SavedKeyBinding& key : record->ControllerSetttings.DesktopButtons) {
            EXPECT_EQ(key.Action, "FIRE") << "a binding without an action is dropped";
            EXPECT_EQ(key.Button, 0);
        }
        EXPECT_TRUE(log->Contains(c.warned)) << ::testing::PrintToString(log->Lines());
    }
}

TEST_F(UserSettingsFileTest, ControlsOfAnOlderFormatGetHapticsAndAimAssistBackOn) {
    struct Case {
        const char* version;  // the "Version" member, or empty for none
        bool switchedBackOn;
    };
    // A missing version counts as an old one. Versions 0 and 3 are below 4 and get both values
    // switched on, although the file says false; at 4 the same false is taken as the user's
    // choice.
    const Case cases[] = {
        {"", true}, {R"("Version": 0,)", true}, {R"("Version": 3,)", true}, {R"("Version": 4,)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The version text brings its own comma, so the row without one still makes valid JSON.
        folder.Write(InPlayerData(fileName),
                     std::string(R"({"Controls": {)") + c.version +
                         R"("AimAssist": false, "Haptics": false, "AdaptiveJoystick": false}})");
        const auto record = Open();
        EXPECT_EQ(record->ControllerSetttings.AimAssist, c.switchedBackOn);
        EXPECT_EQ(record->ControllerSetttings.Haptics, c.switchedBackOn);
        EXPECT_FALSE(record->ControllerSetttings.AdaptiveJoystick) << "the other choices are the file's";
    }
}

TEST_F(UserSettingsFileTest, AGamepadIconSetOrOverrideTextOfTheWrongKindIsWarnedAndLeftAtItsDefault) {
    struct Case {
        const char* controls;
        const char* warned;
    };
    // The numbers 3 and -1 lie outside the icon sets, and "Xbox" is text where a number belongs.
    // The last row gives an object where the override is expected as text. The null in the first
    // row simply means no override, so only the icon setting is looked for in the log there.
    const Case cases[] = {
        {R"({"GamepadIconSetting": 3, "GamepadActionJson": null})", "GamepadIconSetting"},
        {R"({"GamepadIconSetting": -1})", "GamepadIconSetting"},
        {R"({"GamepadIconSetting": "Xbox"})", "GamepadIconSetting"},
        {R"({"GamepadActionJson": {"bindings": []}})", "GamepadActionJson"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controls);
        log->Clear();
        folder.Write(InPlayerData(fileName), std::string(R"({"Controls": )") + c.controls + "}");
        const auto record = Open();
        EXPECT_EQ(record->ControllerSetttings.GamepadIconSetting, data::GamePadIconSetting::AutoDetect);
        EXPECT_EQ(record->ControllerSetttings.GamepadActionJson, std::nullopt);
        EXPECT_TRUE(log->Contains(c.warned)) << ::testing::PrintToString(log->Lines());
    }
}

TEST_F(UserSettingsFileTest, TheDamageNumbersChoiceIsKeptInTheFileAndAWrongValueLeavesThemOn) {
    // This first start also writes the defaults to disk, so the record below already reads a file
    // and does not start as a new user.
    EXPECT_TRUE(Open()->GameplaySettings.ShowDamageNumbers) << "a new user sees them";
    {
        auto record = Open();
        record->GameplaySettings.ShowDamageNumbers = false;
        record->Save();
    }
    EXPECT_FALSE(Open()->GameplaySettings.ShowDamageNumbers);

    // In the file the field is called DamageNumbers, without the Show of the member, and the
    // warning uses the file's name. The text "off" is not taken as false: only a real boolean can
    // turn the numbers off.
    folder.Write(InPlayerData(fileName), R"({"Gameplay": {"DamageNumbers": "off"}})");
    EXPECT_TRUE(Open()->GameplaySettings.ShowDamageNumbers);
    EXPECT_TRUE(log->Contains("DamageNumbers")) << ::testing::PrintToString(log->Lines());
}

TEST_F(UserSettingsFileTest, TheDisplayChoicesOverThePilotsStartOnAndAreKeptInTheFile) {
    struct Case {
        const char* Name;
        // A pointer to member lets one loop set and read each field in turn; a new display choice
        // needs only a row in the table below.
        bool data::GameplaySettingsData::*Field;
    };
    const std::vector<Case> cases = {{"PlayerNames", &data::GameplaySettingsData::PlayerNames},
                                     {"ShowHealthBars", &data::GameplaySettingsData::ShowHealthBars},
                                     {"ShowGore", &data::GameplaySettingsData::ShowGore},
                                     {"ShowDecals", &data::GameplaySettingsData::ShowDecals}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // An empty object takes away the choice the row before saved, so each row starts with all
        // four on. It also shows that an absent field gives its default.
        folder.Write(InPlayerData(fileName), "{}");
        EXPECT_TRUE(Open()->GameplaySettings.*c.Field) << "a new user sees them";
        {
            auto record = Open();
            record->GameplaySettings.*c.Field = false;
            record->Save();
        }
        const auto back = Open();
        // All four fields are compared after each save, not only the changed one, so two fields
        // stored under one name would show: switching one off would bring the other back off too.
        for (const Case& other : cases)
            EXPECT_EQ(back->GameplaySettings.*other.Field, other.Field != c.Field) << other.Name;
    }
}

TEST_F(UserSettingsFileTest, DesktopActionsTheFileLeavesOutTakeTheAssetsBindingsAndSavedOnesWin) {
    constexpr int KeyJ = 'j';
    constexpr int KeyK = 'k';
    // A copy of the built-in bindings with one key changed. MOVE LEFT on J is what tells the
    // asset's bindings from those the input would use by itself.
    auto defaults = std::make_shared<input::DesktopButtons>(input::DesktopButtons::Defaults());
    defaults->MoveLeft = input::Key(KeyJ);
    auto asset = std::make_shared<input::InputDeviceSettings>();
    asset->DesktopButtons = defaults;
    // Opens a record, with or without the asset, and returns a copy of its bindings; the record is
    // gone when the call returns. A call that finds no file also writes the defaults, which is why
    // the test removes the file before the next one.
    const auto bindings = [&](bool withAsset) {
        const auto record =
            std::make_unique<UserSettingsFile>(log, storage, nullptr, nullptr, withAsset ? asset : nullptr);
        return record->ControllerSetttings.DesktopButtons;
    };
    // Returns an empty optional for an action that is not in the list, so a missing action is kept
    // apart from one saved with Button 0.
    const auto binding = [](const std::vector<data::SavedKeyBinding>& all, std::string_view action) {
        const auto it =
            std::find_if(all.begin(), all.end(), [&](const auto& b) { return b.Action == action; });
        return it != all.end() ? std::optional(*it) : std::nullopt;
    };

    EXPECT_TRUE(bindings(false).empty()) << "without an asset the input keeps its own";
    std::filesystem::remove(folder.Path() /
                            InPlayerData(fileName));  // the defaults written for that new user
    EXPECT_EQ(bindings(true), defaults->ToSaved()) << "a new user starts with the asset's";

    // The user moved fire to K and took the boost's key away: both stay; the rest are the asset's.
    folder.Write(
        InPlayerData(fileName),
        nlohmann::json{{"Controls",
                        {{"DesktopButtons",
                          {{{"Action", "FIRE"}, {"Button", KeyK}}, {{"Action", "BOOST"}, {"Button", 0}}}}}}}
            .dump());
    const std::vector<data::SavedKeyBinding> read = bindings(true);
    // The merge fills in absent actions and does not append to the saved ones. Had the asset's
    // FIRE and BOOST been added beside the saved entries, the list would be two longer.
    EXPECT_EQ(read.size(), defaults->ToSaved().size()) << "each action once";
    EXPECT_EQ(binding(read, "FIRE")->Button, KeyK);
    EXPECT_EQ(binding(read, "BOOST")->Button, 0);
    EXPECT_EQ(binding(read, "MOVE LEFT")->Button, KeyJ);
    const input::DesktopButtons buttons = input::DesktopButtons::FromSaved(read);
    EXPECT_EQ(buttons.MoveLeft, input::Key(KeyJ)) << "the asset's, not the input's own";
    EXPECT_EQ(buttons.Fire, input::Key(KeyK));
    // The action saved as BOOST is read into Dodge. Button 0 is a choice of no key, so the asset's
    // key must not come back.
    EXPECT_TRUE(buttons.Dodge.NoKeyBound());
}

TEST_F(UserSettingsFileTest, DefaultsAreWrittenOnlyWhenThereIsNoFileAndTheLastWriteComesAtQuit) {
    const std::filesystem::path file = folder.Path() / InPlayerData(fileName);
    {
        auto record = Open();
        ASSERT_TRUE(std::filesystem::exists(file)) << "a new user's defaults are the file at once";
        // Defaults go to disk with version 0, while a save stamps the current version, as the
        // checks after Dispose show. The two writes can be told apart by this number.
        const auto written = nlohmann::json::parse(folder.Read(InPlayerData(fileName)));
        EXPECT_EQ(written["GameplaySettingsData"]["GamePlaySettingsVersion"], 0) << "not stamped yet";
        EXPECT_EQ(written["ControllerSetttings"]["Version"], 0);
    }
    auto signal = std::make_shared<data::SaveUserSettingsSignal>();
    UserSettingsFile record(log, storage, signal, nullptr, nullptr, nullptr, [this] { return now; });
    record.FavoritedCheats = {"/sv_god"};
    // Dispose does two things: it writes the record a last time and stops listening to the save
    // signal. The checks below look at each in turn.
    record.Dispose();
    const auto quit = nlohmann::json::parse(folder.Read(InPlayerData(fileName)));
    EXPECT_EQ(quit["FavoritedCheats"], nlohmann::json::array({"/sv_god"})) << "written at quit";
    EXPECT_EQ(quit["GameplaySettingsData"]["GamePlaySettingsVersion"],
              data::GameplaySettingsData::CurrentVersion);
    EXPECT_EQ(quit["ControllerSetttings"]["Version"], data::ControlsSettingData::CurrentVersion);
    // Changes the record in memory after quit. Had the signal still led to a save, the file would
    // now hold an empty list and not the one entry written before.
    record.FavoritedCheats.clear();
    signal->Fire();
    EXPECT_EQ(nlohmann::json::parse(folder.Read(InPlayerData(fileName)))["FavoritedCheats"].size(), 1u)
        << "no longer listening after quit";
}

TEST_F(UserSettingsFileTest, MoveDownAndTheEmojiKeysBoundToNoKeyAreRefilledOtherUnboundKeysStay) {
    auto asset = std::make_shared<input::InputDeviceSettings>();
    asset->DesktopButtons = std::make_shared<input::DesktopButtons>(input::DesktopButtons::Defaults());
    // Each of the four actions has Button 0, but they fare differently. FIRE SECONDARY stays
    // without a key, MOVE DOWN and EMOJI 3 get the asset's binding again, and EMOJI 4 is left
    // alone because its wheel flag makes it bound.
    folder.Write(InPlayerData(fileName),
                 nlohmann::json{{"ControllerSetttings",
                                 {{"Version", 4},
                                  {"DesktopButtons",
                                   {{{"Action", "FIRE SECONDARY"}, {"Button", 0}},
                                    {{"Action", "MOVE DOWN"}, {"Button", 0}},
                                    {{"Action", "EMOJI 3"}, {"Button", 0}},
                                    {{"Action", "EMOJI 4"}, {"Button", 0}, {"MouseScrollWheel", true}}}}}}}
                     .dump());
    const UserSettingsFile record(log, storage, nullptr, nullptr, asset);
    const input::DesktopButtons read =
        input::DesktopButtons::FromSaved(record.ControllerSetttings.DesktopButtons);
    EXPECT_TRUE(read.FireSecondary.NoKeyBound()) << "the user unbound it";
    EXPECT_EQ(read.MoveDown, asset->DesktopButtons->MoveDown);
    EXPECT_EQ(read.Emoji3, asset->DesktopButtons->Emoji3);
    EXPECT_TRUE(read.Emoji4.MouseScrollWheel) << "a wheel binding is a binding";
}

TEST_F(UserSettingsFileTest, LoginTokensLiveInTheCredentialStoreAndAClearOneLeavesTheFileAtOnce) {
    // The store keeps its tokens in a file of its own, apart from the settings file, so the
    // settings can be searched for tokens without finding the store's.
    const auto credentials =
        std::make_shared<data::FileCredentialStore>(folder.Path() / "AppData" / "Credentials.json", log);
    const auto open = [&] {
        return std::make_unique<UserSettingsFile>(log, storage, saveSignal, nullptr, inputSettings,
                                                  credentials);
    };
    // The first profile has its token in clear text in two places, and both have to go. The second
    // has none in the file; its token is put into the store below.
    folder.Write(InPlayerData(fileName),
                 R"({"LoggedInProfile": {"ID": "m1", "Token": "clear-token-1"},
                     "RememberedProfiles": [{"ID": "m1", "Token": "clear-token-1"}, {"ID": "m2"}]})");
    credentials->Store(UserSettingsFile::TokenKey(nullptr, "m2"), "stored-token-2");
    {
        const auto record = open();
        EXPECT_EQ(record->LoggedInProfile->Token, "clear-token-1");
        EXPECT_EQ(record->RememberedProfiles.at(1).Token, "stored-token-2") << "filled from the store";
        // The record is still open and Save was not called, so opening alone must have rewritten
        // the file. The search uses the common part of the token, so it covers both places where
        // it stood.
        EXPECT_EQ(folder.Read(InPlayerData(fileName)).find("clear-token"), std::string::npos)
            << "rewritten at once";
        EXPECT_EQ(credentials->Load(UserSettingsFile::TokenKey(nullptr, "m1")), "clear-token-1");
    }
    // The settings file holds no token any more, so what this second record shows has to come from
    // the store.
    auto record = open();
    EXPECT_EQ(record->LoggedInProfile, (data::ProfileSettingsData{"m1", "clear-token-1"}))
        << "restored on read";
    // Signed out, and m2 forgotten: its token leaves the store with the next write.
    record->LoggedInProfile.reset();
    record->RememberedProfiles.pop_back();
    record->Save();
    // m1 is signed out but still among the remembered profiles, so its token stays. m2 is in
    // neither place, so its token is dropped; otherwise tokens of forgotten profiles would pile up
    // in the store.
    EXPECT_EQ(credentials->Keys(UserSettingsFile::TokenKey(nullptr, "")),
              (std::vector<std::string>{UserSettingsFile::TokenKey(nullptr, "m1")}));
    // Both test tokens contain this text, clear-token-1 as well as stored-token-2, so one search
    // covers them.
    EXPECT_FALSE(log->Contains("token-")) << "no token in a log line";
}

// A child process saves in a row until it is sent SIGTERM, after a later save each round: the file it leaves
// always reads as settings.
TEST_F(UserSettingsFileTest, ASigtermDuringSavesNeverLeavesAFileThatFailsToRead) {
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        // The pipe tells the parent that the child has got as far as this round wants. Without it
        // the signal could arrive before the first save, and the round would test nothing.
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(saved[0]);
            // The child has its own copy of memory after the fork, so lines written to its log
            // would never reach the parent's; it therefore gets none.
            UserSettingsFile record(nullptr, storage, nullptr, nullptr, nullptr);
            // The loop has no end of its own. The list alternates between 512 and 1 entries of
            // 4096 characters, about 2 MB against 4 KB, which makes the large writes long enough
            // to be interrupted.
            for (int save = 0;; ++save) {
                // Large and small files by turns, so that a torn or emptied file would show.
                record.FavoritedCheats.assign(save % 2 == 0 ? 512 : 1, std::string(4096, 'c'));
                record.Save();
                // Reports once, after the save numbered round % 4: in round 6 that is save 2, the
                // third. Saving then goes on, so the signal falls into a different stretch of the
                // work from round to round. If the report fails, _exit ends the child without
                // running the fixture's cleanup on the folder both processes share.
                if (save == round % 4 && ::write(saved[1], "s", 1) != 1) ::_exit(2);
            }
        }
        ::close(saved[1]);
        char byte = 0;
        // Blocks until the child reports. The parent has closed its own writing end, so a child
        // that dies early makes this return 0 and fail the check, where it would otherwise wait
        // for ever.
        ASSERT_EQ(::read(saved[0], &byte, 1), 1);
        ::close(saved[0]);
        ::kill(child, SIGTERM);
        int status = 0;
        // Waiting for the child's end makes sure that nothing writes to the file any more when it
        // is read below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Confirms that the signal ended the child in the middle of its loop; a child that left
        // through _exit(2) would be found here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        log->Clear();
        const auto record = Open();
        EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(log->Lines());
        // Each save wrote at least one entry, while a record that fell back to defaults would have
        // none. An empty list therefore means that the file was lost, even if no error was logged.
        EXPECT_FALSE(record->FavoritedCheats.empty());
    }
}

}  // namespace
}  // namespace skyrend::app
