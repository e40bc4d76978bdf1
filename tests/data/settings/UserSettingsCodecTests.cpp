/*
 * Tests how the user settings record is written to JSON and read back, including files of older
 * versions and files with unusable values. WriteUserSettings builds the JSON from a record;
 * ReadUserSettings fills a record that already exists, guided by a demo flag and an optional log,
 * and returns whether controls were present and which entries it dropped. The tests pass JSON
 * values straight between the two, so no settings file is involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/settings/UserSettingsCodec.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "support/RecordingLog.h"

namespace skyrend::data {
namespace {

using nlohmann::json;

// Saving does nothing, so a test can fill and read a record without anything being stored.
class Record final : public UserSettingsData {
public:
    void Save() override {}
};

// The elements get the types 0, 1 and so on, all at the same position. The tests look only at how
// many come back: Account(42, 2) must return with two.
std::shared_ptr<IndividualUserSettingsData> Account(int id, int layoutElements) {
    auto account = std::make_shared<IndividualUserSettingsData>();
    account->ID = id;
    for (int i = 0; i < layoutElements; ++i)
        account->CustomizeHUDElements.push_back({{"Type", i}, {"ViewportPositionX", 0.5}});
    return account;
}

TEST(UserSettingsCodecTest, EveryPersistedFieldComesBackAndNoTokenIsWritten) {
    Record written;
    *written.AudioSettings = AudioSettingsData(10.0f, 20.0f, 30.0f);
    GameplaySettingsData& g = written.GameplaySettings;
    // The version has to be the current one. With an older one such as 2, reading would turn Chat
    // on again and clear the HUD layouts, and the comparison with the written record would fail.
    g.GamePlaySettingsVersion = GameplaySettingsData::CurrentVersion;
    g.ShowHUD = false;
    g.FullScreenMode = 3;
    g.Resolutions = std::vector<ResolutionData>{{1920, 1080, 60}, {1280, 720, 75}};
    g.ResolutionIndex = 1;
    g.ResolutionScaleIndex = 2;
    g.VSync = false;
    g.FPS = -1;
    g.Chat = false;
    g.NetworkMonitor = true;
    written.LoggedInProfile = ProfileSettingsData{"maker-7", "secret-token-1"};
    written.RememberedProfiles = {{"maker-7", "secret-token-1"}, {"maker-3", "secret-token-2"}};
    written.ControllerSetttings.Version = ControlsSettingData::CurrentVersion;
    written.ControllerSetttings.DesktopButtons = {{"FIRE", 'k', false, false}};
    written.IndividualUserSettings = {Account(42, 2)};
    written.GameplayCounters.GamesPlayedThisSession = 7;
    written.LastLoggedUserData = std::make_shared<UserData>();
    written.LastLoggedUserData->Profile = std::make_shared<ProfileData>();
    written.LastLoggedUserData->Profile->UserID = 42;
    written.LastLoggedUserData->Profile->Alias = "Kite";
    written.FavoritedCheats = {"/sv_god", "/cl_fps"};

    const json file = WriteUserSettings(written);
    // Both tokens begin with the same words, so one search through the whole text covers the
    // signed-in profile, the remembered ones and any other place a token could end up.
    EXPECT_EQ(file.dump().find("secret-token"), std::string::npos) << file.dump();
    // These keys are the format of saved files, down to the spelling of ControllerSetttings, and
    // they need not match the members: IndividualUserSettings is stored under Users. Changing a
    // key would cut the reader off from files written earlier.
    for (const char* field : {"AudioSettingsData", "GameplaySettingsData", "LoggedInProfile",
                              "RememberedProfiles", "ControllerSetttings", "Users", "GameplayData",
                              "LastLoggedUserData", "OfflineMode", "FavoritedCheats"})
        EXPECT_TRUE(file.contains(field)) << field;

    Record read;
    // The log may be null; the result still tells what was taken.
    const UserSettingsTakeOver took = ReadUserSettings(file, read, false, nullptr);
    EXPECT_TRUE(took.HadControls);
    // AudioSettings is held by pointer, so it is followed on both sides to compare the values and
    // not the addresses.
    EXPECT_EQ(*read.AudioSettings, *written.AudioSettings);
    EXPECT_EQ(read.GameplaySettings, written.GameplaySettings);
    EXPECT_EQ(read.LoggedInProfile, (ProfileSettingsData{"maker-7", ""})) << "the id only";
    ASSERT_EQ(read.RememberedProfiles.size(), 2u);
    EXPECT_EQ(read.RememberedProfiles[1].ID, "maker-3");
    EXPECT_EQ(read.ControllerSetttings, written.ControllerSetttings);
    ASSERT_EQ(read.IndividualUserSettings.size(), 1u);
    EXPECT_EQ(read.IndividualUserSettings[0]->CustomizeHUDElements.size(), 2u);
    EXPECT_EQ(read.GameplayCounters, written.GameplayCounters);
    ASSERT_TRUE(read.LastLoggedUserData && read.LastLoggedUserData->Profile);
    EXPECT_EQ(read.LastLoggedUserData->Profile->UserID, 42);
    EXPECT_EQ(read.LastLoggedUserData->Profile->Alias, "Kite");
    EXPECT_EQ(read.FavoritedCheats, written.FavoritedCheats);
}

TEST(UserSettingsCodecTest, MigrationsOfOlderFilesAndTheOfflineFlag) {
    // One file to read, the demo flag to read it with, and what must follow: a check on the
    // record, the number of lines about reset layouts, and whether the offline warning is logged.
    struct Case {
        const char* name;
        json file;
        bool demo;
        std::function<void(const Record&)> check;
        int layoutResetLines;
        bool offlineWarning = false;
    };
    // The three users have two, no and one layout elements. In a version 2 file all layouts are
    // cleared, but only users 1 and 3 had something to lose, which makes two log lines and not
    // three.
    const auto withUsers = [](int version) {
        return json{{"GameplaySettingsData",
                     {{"GamePlaySettingsVersion", version}, {"Chat", false}, {"ShowHealthBars", false}}},
                    {"Users",
                     {{{"ID", 1}, {"CustomizeHUDElements", {{{"Type", 0}}, {{"Type", 1}}}}},
                      {{"ID", 2}, {"CustomizeHUDElements", json::array()}},
                      {{"ID", 3}, {"CustomizeHUDElements", {{{"Type", 5}}}}}}}};
    };
    const std::vector<Case> cases = {
        {"gameplay v2: chat and health bars back on, every layout cleared, one line per user that had one",
         withUsers(2), false,
         [](const Record& r) {
             // The file says false for both, and version 2 is overruled. The next case has the
             // same values under version 3 and keeps them, which puts the boundary between the
             // two.
             EXPECT_TRUE(r.GameplaySettings.Chat);
             EXPECT_TRUE(r.GameplaySettings.ShowHealthBars);
             for (const auto& user : r.IndividualUserSettings)
                 EXPECT_TRUE(user->CustomizeHUDElements.empty());
         },
         2},
        {"gameplay v3 keeps the choices and the layouts", withUsers(3), false,
         [](const Record& r) {
             EXPECT_FALSE(r.GameplaySettings.Chat);
             EXPECT_FALSE(r.GameplaySettings.ShowHealthBars);
             EXPECT_EQ(r.IndividualUserSettings[0]->CustomizeHUDElements.size(), 2u);
         },
         0},
        {"the earlier form of the file keeps its layouts",
         json{{"Gameplay", {{"ShowGore", false}}},
              {"Accounts", {{{"ID", 1}, {"CustomizeHUDElements", {{{"Type", 0}}}}}}}},
         false,
         [](const Record& r) {
             // This form uses the keys Gameplay and Accounts and carries no version number. The
             // missing number must not count as an old version, or the layout would be cleared.
             EXPECT_FALSE(r.GameplaySettings.ShowGore);
             ASSERT_EQ(r.IndividualUserSettings.size(), 1u);
             EXPECT_EQ(r.IndividualUserSettings[0]->CustomizeHUDElements.size(), 1u);
         },
         0},
        {"offline in the file of a build that is no demo: online", json{{"OfflineMode", true}}, false,
         [](const Record& r) { EXPECT_FALSE(r.OfflineMode); }, 0},
        {"a demo build is always offline", json{{"OfflineMode", false}}, true,
         [](const Record& r) { EXPECT_TRUE(r.OfflineMode); }, 0, true},
        {"no signed-in profile in the file signs the record out", json::object(), false,
         [](const Record& r) { EXPECT_FALSE(r.LoggedInProfile); }, 0},
        {"a token in clear is taken for the owner to move",
         json{{"LoggedInProfile", {{"ID", "m1"}, {"Token", "t1"}}},
              {"RememberedProfiles", {{{"ID", "m1"}, {"Token", "t1"}}}}},
         false,
         [](const Record& r) {
             // The reader accepts a token although the writer never writes one. The caller has to
             // take it from the record, since the next WriteUserSettings leaves it out.
             EXPECT_EQ(r.LoggedInProfile, (ProfileSettingsData{"m1", "t1"}));
             EXPECT_EQ(r.RememberedProfiles.at(0).Token, "t1");
         },
         0},
        {"two entries of one user are both kept, in order (the later one is used)",
         json{{"Users", {{{"ID", 9}, {"ReadMessages", {"old"}}}, {{"ID", 9}, {"ReadMessages", {"new"}}}}}},
         false,
         [](const Record& r) {
             // Entries with the same ID are neither merged nor dropped. Their order has to be
             // kept, because it decides which of them is the later one.
             ASSERT_EQ(r.IndividualUserSettings.size(), 2u);
             EXPECT_EQ(r.IndividualUserSettings[1]->ReadMessages, std::vector<std::string>{"new"});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        // The record starts out signed in, so the case with the empty file proves that a missing
        // profile clears the member instead of leaving the old one in place.
        record.LoggedInProfile = ProfileSettingsData{"before", ""};
        auto log = std::make_shared<skyrend::test::RecordingLog>();
        ReadUserSettings(c.file, record, c.demo, log.get());
        c.check(record);
        // The lines are counted and not just searched for, so a line for a user without a layout,
        // or a second one for the same user, also fails the test.
        EXPECT_EQ(log->CountContaining("HUD element positions were reset for save v4"), c.layoutResetLines);
        // The warning follows the demo flag and not the file: OfflineMode true in the file of an
        // ordinary build gives no warning.
        EXPECT_EQ(log->Contains("****** Offline Mode ******"), c.offlineWarning);
    }
}

TEST(UserSettingsCodecTest, ANumberOutsideItsFieldsRangeKeepsTheDefaultAndIsNamed) {
    // Cut down to 32 bits, 99999999999 would become 1215752191, which looks like an ordinary
    // positive number, so the range has to be checked before the conversion. 1e300 is far above
    // the largest float, about 3.4e38.
    const json file = {{"GameplaySettingsData",
                        {{"CrosshairColorIndex", 99999999999LL}, {"ResolutionIndex", -99999999999LL}}},
                       {"ControllerSetttings", {{"MouseSensitivity", 1e300}, {"Version", 4}}}};
    Record record;
    // Set before the read to show that a rejected number leaves the record's present value alone.
    record.GameplaySettings.CrosshairColorIndex = 2;
    const float sensitivity = record.ControllerSetttings.MouseSensitivity;
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    ReadUserSettings(file, record, false, log.get());
    EXPECT_EQ(record.GameplaySettings.CrosshairColorIndex, 2);
    EXPECT_EQ(record.ControllerSetttings.MouseSensitivity, sensitivity);
    EXPECT_EQ(record.ControllerSetttings.Version, 4) << "the values in range are taken";
    // The line names the key and the rejected number as it is printed, so 1e300 appears as 1e+300.
    // Each must be logged exactly once.
    for (const char* key :
         {"CrosshairColorIndex 99999999999", "MouseSensitivity 1e+300", "ResolutionIndex -99999999999"})
        EXPECT_EQ(log->CountContaining(std::string(key) + " is out of range"), 1) << key;
    // What is written back is what was kept, never null or a wrapped number.
    const json written = WriteUserSettings(record);
    EXPECT_EQ(written["GameplaySettingsData"]["CrosshairColorIndex"], 2);
    EXPECT_TRUE(written["ControllerSetttings"]["MouseSensitivity"].is_number());
}

TEST(UserSettingsCodecTest, EveryEntryAndValueNotTakenIsNamed) {
    // Each section holds something of the wrong type: a number among the messages, a text as a
    // user's ID, numbers as profile IDs and as a button, and a text for Haptics. Where a list also
    // has a good entry, that one must survive.
    const json file = {{"Users", {{{"ID", 4}, {"SeenMessages", {"a", 5}}}, {{"ID", "5"}}}},
                       {"RememberedProfiles", {{{"ID", "m1"}}, {{"ID", 7}}}},
                       {"LoggedInProfile", {{"ID", 8}}},
                       {"ControllerSetttings", {{"DesktopButtons", {{{"Button", 3}}}}, {"Haptics", "on"}}}};
    Record record;
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    const UserSettingsTakeOver took = ReadUserSettings(file, record, false, log.get());
    // The damage stays as small as possible. User 4 loses one message and keeps the other, while
    // the second user is dropped whole, because its ID is unusable.
    ASSERT_EQ(record.IndividualUserSettings.size(), 1u);
    EXPECT_EQ(record.IndividualUserSettings[0]->SeenMessages, std::vector<std::string>{"a"});
    EXPECT_EQ(record.RememberedProfiles, (std::vector<ProfileSettingsData>{{"m1", ""}}));
    EXPECT_FALSE(record.LoggedInProfile);
    // List entries are named by key and an index counted from 0, single values by the key alone.
    const std::vector<std::string> named = {"SeenMessages[1]", "Users[1]",          "RememberedProfiles[1]",
                                            "LoggedInProfile", "DesktopButtons[0]", "Haptics"};
    // The equal count together with the search for each name shows that nothing else was dropped.
    // Only the start of an entry is compared, so the text after the name may vary.
    EXPECT_EQ(took.Dropped.size(), named.size()) << ::testing::PrintToString(took.Dropped);
    for (const std::string& entry : named) {
        EXPECT_TRUE(std::any_of(took.Dropped.begin(), took.Dropped.end(),
                                [&](const std::string& d) { return d.starts_with(entry); }))
            << entry << " in " << ::testing::PrintToString(took.Dropped);
    }
    // The dropped entries are reported in the log as well as in the result.
    EXPECT_TRUE(log->Contains("Users[1]"));
    // A file that reads whole drops nothing, also without a log.
    Record again;
    EXPECT_TRUE(ReadUserSettings(WriteUserSettings(record), again, false, nullptr).Dropped.empty());
}

}  // namespace
}  // namespace skyrend::data
