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

#include "data/storage/StorageService.h"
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
    FailingReads(std::filesystem::path root, std::string failing)
        : StorageService(root, root), _failing(std::move(failing)) {}
    using StorageService::ReadBytes;
    data::StorageResponse ReadBytes(std::optional<std::vector<std::uint8_t>>& bytes,
                                    data::LocationDirectory directory, std::string_view fileName,
                                    std::uintmax_t maxBytes) override {
        if (fileName != _failing) return StorageService::ReadBytes(bytes, directory, fileName, maxBytes);
        bytes.reset();
        return data::StorageResponse(data::StatusCode::Error, "Input/output error", std::string(fileName));
    }

private:
    std::string _failing;
};

// The settings record over a real data folder, on a clock the test sets.
class UserSettingsFileTest : public ::testing::Test {
protected:
    engine::test::TempDir folder;
    std::shared_ptr<data::StorageService> storage =
        std::make_shared<data::StorageService>(folder.Path(), folder.Path());
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    const std::string fileName = UserSettingsFile::FileName(nullptr);
    // 2026-03-01 12:00:00 UTC
    std::chrono::system_clock::time_point now{std::chrono::seconds(1772366400)};

    std::unique_ptr<UserSettingsFile> Open() {
        return std::make_unique<UserSettingsFile>(log, storage, nullptr, nullptr, nullptr,
                                                  [this] { return now; });
    }
    std::filesystem::path InAppData(const std::string& name) const { return "AppData/" + name; }
};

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
    controls.Version = data::ControlsSettingData::CurrentVersion;
    EXPECT_EQ(back->ControllerSetttings, controls);
    EXPECT_FALSE(back->GameplaySettings.ShowCrosshair);
    EXPECT_EQ(back->GameplaySettings.CrosshairColorIndex, 3);
    EXPECT_EQ(back->GameplaySettings.ResolutionScaleIndex, 2) << "a fixed resolution option";
    EXPECT_TRUE(back->OfflineMode);
    ASSERT_EQ(back->IndividualUserSettings.size(), 1u);
    const data::IndividualUserSettingsData& read = *back->IndividualUserSettings.front();
    EXPECT_EQ(read.ID, 42);
    EXPECT_EQ(read.ReadMessages, account->ReadMessages);
    EXPECT_EQ(read.CustomizeHUDElements, account->CustomizeHUDElements);
    EXPECT_EQ(read.CompletedTutorials, account->CompletedTutorials);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(log->Lines());
}

TEST_F(UserSettingsFileTest, AnUnreadableFileGivesDefaultsAnErrorAndIsKeptAside) {
    const std::string garbage = "{\"Controls\": {\"AimAssist\": fal";
    folder.Write(InAppData(fileName), garbage);
    auto record = Open();
    EXPECT_EQ(record->ControllerSetttings, data::ControlsSettingData{});
    EXPECT_FALSE(record->OfflineMode);
    EXPECT_TRUE(log->Contains("Unreadable user settings file " + fileName))
        << ::testing::PrintToString(log->Lines());
    const std::string kept = UserSettingsFile::UnreadableFileName(nullptr, now);
    EXPECT_EQ(kept, fileName + ".unreadable-20260301T120000Z");
    EXPECT_TRUE(log->Contains(kept));
    EXPECT_EQ(folder.Read(InAppData(kept)), garbage);
    // Saving now replaces the broken file; the kept bytes stay.
    record->ControllerSetttings.AimAssist = false;
    record->Save();
    EXPECT_FALSE(Open()->ControllerSetttings.AimAssist);
    EXPECT_EQ(folder.Read(InAppData(kept)), garbage);
}

TEST_F(UserSettingsFileTest, EachUnreadableFileKeepsItsOwnCopy) {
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
    const auto start = now;
    for (const Start& s : starts) {
        now = start + s.after;
        folder.Write(InAppData(fileName), s.bytes);
        Open()->Save();
    }
    for (const Start& s : starts) EXPECT_EQ(folder.Read(InAppData(s.keptIn)), s.bytes) << s.keptIn;
}

TEST_F(UserSettingsFileTest, AFileThatCannotBeReadIsLoggedAndNeverWrittenOver) {
    const std::string good = R"({"OfflineMode": true, "Controls": {"Version": 4, "AimAssist": false}})";
    const std::filesystem::path file = folder.Path() / InAppData(fileName);
    struct Case {
        const char* Name;
        std::function<void()> Make;
        const char* Logged;
        bool ReadsFail = false;
    };
    const std::vector<Case> cases = {
        {"a folder in its place", [&] { folder.Write(InAppData(fileName) / "inside", good); },
         "Cannot read the user settings file"},
        {"a read error", [&] { folder.Write(InAppData(fileName), good); }, "Input/output error", true},
        {"larger than a settings file can be",
         [&] {
             folder.Write(InAppData(fileName), good);
             std::filesystem::resize_file(file, UserSettingsFile::MaxFileBytes + 1);  // sparse: no disk used
         },
         "File too large to read"},
        {"no settings, and no place to keep its bytes",
         [&] {
             folder.Write(InAppData(fileName), "{broken");
             folder.Write(InAppData(UserSettingsFile::UnreadableFileName(nullptr, now)) / "inside", "x");
         },
         "its bytes could not be kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(folder.Path() / "AppData");
        log->Clear();
        c.Make();
        const auto snapshot = [&] {
            return std::filesystem::is_directory(file)
                       ? folder.Read(InAppData(fileName) / "inside")
                       : std::to_string(std::filesystem::file_size(file)) + ":" +
                             folder.Read(InAppData(fileName)).substr(0, 64);
        };
        const std::string before = snapshot();
        auto signal = std::make_shared<data::SaveUserSettingsSignal>();
        std::shared_ptr<data::StorageService> reads = storage;
        if (c.ReadsFail) reads = std::make_shared<FailingReads>(folder.Path(), fileName);
        UserSettingsFile record(log, reads, signal, nullptr, nullptr, [this] { return now; });
        EXPECT_EQ(record.ControllerSetttings, data::ControlsSettingData{}) << "the defaults";
        EXPECT_FALSE(record.OfflineMode);
        EXPECT_EQ(log->Lines().size(), 1u) << "one error: " << ::testing::PrintToString(log->Lines());
        EXPECT_TRUE(log->Contains(fileName));
        EXPECT_TRUE(log->Contains(c.Logged)) << ::testing::PrintToString(log->Lines());

        record.OfflineMode = true;
        record.Save();
        signal->Fire();  // as the boot does
        EXPECT_EQ(snapshot(), before) << "the user's file is as it was";
        EXPECT_EQ(log->Lines().size(), 1u) << "one error: " << ::testing::PrintToString(log->Lines());
    }
}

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
        {R"({"Controls": {"TouchDedicatedJetpack": true}, "Accounts": [{"ID": "me"}, 5], "OfflineMode": 1})",
         "OfflineMode"},
        {R"({"Controls": {"TouchDedicatedJetpack": true, "MouseSensitivity": "fast", "Haptics": 0},
             "Gameplay": {"CrosshairColorIndex": 1.5, "ShowCrosshair": false}})",
         "MouseSensitivity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        log->Clear();
        folder.Write(InAppData(fileName), c.document);
        auto record = Open();
        EXPECT_TRUE(record->ControllerSetttings.AimAssist) << "the default";
        EXPECT_TRUE(record->ControllerSetttings.TouchDedicatedJetpack) << "the good value beside it";
        EXPECT_FALSE(record->OfflineMode);
        EXPECT_TRUE(record->IndividualUserSettings.empty());
        EXPECT_EQ(record->ControllerSetttings.MouseSensitivity,
                  data::ControlsSettingData::DefaultMouseSensitivityWin);
        EXPECT_TRUE(record->ControllerSetttings.Haptics);
        EXPECT_EQ(record->GameplaySettings.CrosshairColorIndex, 0);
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
    const Case cases[] = {
        {"", true}, {R"("Version": 0,)", true}, {R"("Version": 3,)", true}, {R"("Version": 4,)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        folder.Write(InAppData(fileName),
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
    const Case cases[] = {
        {R"({"GamepadIconSetting": 3, "GamepadActionJson": null})", "GamepadIconSetting"},
        {R"({"GamepadIconSetting": -1})", "GamepadIconSetting"},
        {R"({"GamepadIconSetting": "Xbox"})", "GamepadIconSetting"},
        {R"({"GamepadActionJson": {"bindings": []}})", "GamepadActionJson"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controls);
        log->Clear();
        folder.Write(InAppData(fileName), std::string(R"({"Controls": )") + c.controls + "}");
        const auto record = Open();
        EXPECT_EQ(record->ControllerSetttings.GamepadIconSetting, data::GamePadIconSetting::AutoDetect);
        EXPECT_EQ(record->ControllerSetttings.GamepadActionJson, std::nullopt);
        EXPECT_TRUE(log->Contains(c.warned)) << ::testing::PrintToString(log->Lines());
    }
}

TEST_F(UserSettingsFileTest, TheDamageNumbersChoiceIsKeptInTheFileAndAWrongValueLeavesThemOn) {
    EXPECT_TRUE(Open()->GameplaySettings.ShowDamageNumbers) << "a new user sees them";
    {
        auto record = Open();
        record->GameplaySettings.ShowDamageNumbers = false;
        record->Save();
    }
    EXPECT_FALSE(Open()->GameplaySettings.ShowDamageNumbers);

    folder.Write(InAppData(fileName), R"({"Gameplay": {"DamageNumbers": "off"}})");
    EXPECT_TRUE(Open()->GameplaySettings.ShowDamageNumbers);
    EXPECT_TRUE(log->Contains("DamageNumbers")) << ::testing::PrintToString(log->Lines());
}

TEST_F(UserSettingsFileTest, TheDisplayChoicesOverThePilotsStartOnAndAreKeptInTheFile) {
    struct Case {
        const char* Name;
        bool data::GameplaySettingsData::*Field;
    };
    const std::vector<Case> cases = {{"PlayerNames", &data::GameplaySettingsData::PlayerNames},
                                     {"ShowHealthBars", &data::GameplaySettingsData::ShowHealthBars},
                                     {"ShowGore", &data::GameplaySettingsData::ShowGore},
                                     {"ShowDecals", &data::GameplaySettingsData::ShowDecals}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        folder.Write(InAppData(fileName), "{}");
        EXPECT_TRUE(Open()->GameplaySettings.*c.Field) << "a new user sees them";
        {
            auto record = Open();
            record->GameplaySettings.*c.Field = false;
            record->Save();
        }
        const auto back = Open();
        for (const Case& other : cases)
            EXPECT_EQ(back->GameplaySettings.*other.Field, other.Field != c.Field) << other.Name;
    }
}

TEST_F(UserSettingsFileTest, DesktopActionsTheFileLeavesOutTakeTheAssetsBindingsAndSavedOnesWin) {
    constexpr int KeyJ = 'j';
    constexpr int KeyK = 'k';
    auto defaults = std::make_shared<input::DesktopButtons>(input::DesktopButtons::Defaults());
    defaults->MoveLeft = input::Key(KeyJ);
    auto asset = std::make_shared<input::InputDeviceSettings>();
    asset->DesktopButtons = defaults;
    const auto bindings = [&](bool withAsset) {
        const auto record =
            std::make_unique<UserSettingsFile>(log, storage, nullptr, nullptr, withAsset ? asset : nullptr);
        return record->ControllerSetttings.DesktopButtons;
    };
    const auto binding = [](const std::vector<data::SavedKeyBinding>& all, std::string_view action) {
        const auto it =
            std::find_if(all.begin(), all.end(), [&](const auto& b) { return b.Action == action; });
        return it != all.end() ? std::optional(*it) : std::nullopt;
    };

    EXPECT_EQ(bindings(true), defaults->ToSaved()) << "a new user starts with the asset's";
    EXPECT_TRUE(bindings(false).empty()) << "without an asset the input keeps its own";

    // The user moved fire to K and took the boost's key away: both stay; the rest are the asset's.
    folder.Write(
        InAppData(fileName),
        nlohmann::json{{"Controls",
                        {{"DesktopButtons",
                          {{{"Action", "FIRE"}, {"Button", KeyK}}, {{"Action", "BOOST"}, {"Button", 0}}}}}}}
            .dump());
    const std::vector<data::SavedKeyBinding> read = bindings(true);
    EXPECT_EQ(read.size(), defaults->ToSaved().size()) << "each action once";
    EXPECT_EQ(binding(read, "FIRE")->Button, KeyK);
    EXPECT_EQ(binding(read, "BOOST")->Button, 0);
    EXPECT_EQ(binding(read, "MOVE LEFT")->Button, KeyJ);
    const input::DesktopButtons buttons = input::DesktopButtons::FromSaved(read);
    EXPECT_EQ(buttons.MoveLeft, input::Key(KeyJ)) << "the asset's, not the input's own";
    EXPECT_EQ(buttons.Fire, input::Key(KeyK));
    EXPECT_TRUE(buttons.Dodge.NoKeyBound());
}

}  // namespace
}  // namespace skyrend::app
