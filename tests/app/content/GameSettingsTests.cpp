// The designer settings records: the shipped asset, the defaults, and errors that name the field.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "app/content/GameSettings.h"
#include "engine/Resources.h"
#include "support/EngineTestSupport.h"
#include "support/PublishedContent.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

using nlohmann::json;

// Just the horizontal limit varies. Minimal() passes 1, 2, 3 and 4 for its four influences, so a
// test can tell from the number which one was read.
json Influence(float h) {
    return {{"_maxHorizontalInfluence", h},
            {"_maxVerticalInfluence", 1.0},
            {"_influenceSmoothnessZoomIn", 0.2},
            {"_influenceSmoothnessZoomOut", 0.4}};
}

// Only the fields without a default.
json Minimal() {
    // The base document for the tests below, which add, replace or remove single fields. A field
    // given here cannot show its default, and a required field left out would make each read of
    // the untouched document throw.
    return {{"_cameraSettings",
             {{"_killerZoomCameraSize", 6.0},
              {"_playerZoomCameraSize", 8.0},
              {"_playerMaxZoomCameraSize", 11.0},
              {"_playerZoomTransitionTime", 0.5},
              {"_playerMovementInfluence", Influence(1.0)},
              {"_playerAimInfluence", Influence(2.0)},
              {"_playerGunfireInfluence", Influence(3.0)},
              {"_enemyScanInfluence", Influence(4.0)},
              {"_maxEnemyScanDistance", 12.0},
              {"_playerSmoothnessZoomOut", 0.4},
              {"_playerSmoothnessZoomIn", 0.3},
              {"_aspectRatioZoomModifier", 0.3},
              {"_killerFollowDelay", 1.0},
              {"_killerFocusTime", 0.7},
              {"_shakeFeltDistanceModifier", 2.0},
              {"_shakeIntensity", 0.3}}},
            {"_playerSettings",
             {{"_runMaxSpeed", 6.0}, {"_killStreakParticleExtendRatio", 0.1}, {"_outlineWidth", 0.02}}},
            {"_gameplaySettings",
             {{"_gibMinSpreadAmount", -20.0},
              {"_gibMaxSpreadAmount", 20.0},
              {"_gibVelocityMultiplier", 1.2},
              {"_ragdollVelocityMultiplier", 1.5},
              {"_lowDamageAudioThreshhold", 5},
              {"_mediumDamageAudioThreshhold", 20},
              {"_highDamageAudioThreshhold", 40}}},
            {"_gameplayUISettings", {{"_emojiPositionOffset", {0.0, 2.0, 0.0}}}},
            {"_menuSettings", {{"_endRoundShowcaseSettings", {{"ShowcaseTime", 5.5}}}}}};
}

// Turns the outcome into a string, so that a test can compare messages without its own try block.
// Exceptions of other types pass through and fail the test.
std::string ReadError(const json& document) {
    try {
        ReadGameSettings(document);
    } catch (const RecordReadError& e) {
        return e.what();
    }
    // A document that was wrongly accepted gives this text, which matches none of the expected
    // errors and shows up in the failure output.
    return "read without an error";
}

TEST(GameSettings, TheShippedAssetReads) {
    test::RecordingLog log;
    const std::optional<GameSettings> settings = LoadGameSettings(log);
    // Loading reports a problem through the log and an empty optional, so the first log line is
    // printed as the reason.
    ASSERT_TRUE(settings) << (log.Lines().empty() ? "" : log.Lines().front());
    // Checks relations rather than exact numbers, so the shipped values can be tuned as long as
    // the maximum zoom stays above the normal one and the high damage threshold above the low one.
    EXPECT_GT(settings->CameraSettings().PlayerMaxZoomCameraSize(),
              settings->CameraSettings().PlayerZoomCameraSize());
    EXPECT_GT(settings->GameplaySettings().HighDamageAudioThreshhold(),
              settings->GameplaySettings().LowDamageAudioThreshhold());
    EXPECT_GT(settings->MenuSettings().EndRoundShowcaseSettings(), 0.0f);
    // A successful load must also be silent.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(GameSettings, EveryShippedArenaHasASpectateRatio) {
    test::RecordingLog log;
    const std::optional<GameSettings> settings = LoadGameSettings(log);
    ASSERT_TRUE(settings);
    int arenas = 0;
    // The arena list comes from the published folder, so a newly published arena without a ratio
    // in the settings fails here without any change to the test.
    for (const auto& entry : std::filesystem::directory_iterator(test::PublishedFolder() / "Arena")) {
        if (entry.path().extension() != ".json") continue;
        ++arenas;
        // The file name without its extension serves as the map name: "Bastion.json" would be
        // looked up as "Bastion". The lookup is case-sensitive, so the file and the setting must
        // be spelled alike.
        const std::string map = entry.path().stem().string();
        // A fresh capture for each arena keeps a warning about one map from being blamed on the
        // next.
        engine::test::LogCapture console;
        EXPECT_GT(settings->CameraSettings().GetArenaSpecateSoundSetting(map), 0.0f) << map;
        EXPECT_FALSE(console.Contains(engine::LogType::Warning, "No valid ratio")) << map;
    }
    // Guards against an empty or wrongly chosen folder, where the loop would check nothing and the
    // test would still pass.
    EXPECT_GE(arenas, 3);
}

TEST(GameSettings, FieldsLeftOutTakeTheirDefaults) {
    const GameSettings settings = ReadGameSettings(Minimal());
    // A reference into settings, which must stay alive for as long as it is used. The same goes
    // for armory below.
    const AnimationSettings& animation = settings.AnimationSettings();
    EXPECT_EQ(animation.MaxFallVelocity(), 19.0f);
    EXPECT_EQ(animation.HardLandingAudioVelocity(), 19.0f);
    EXPECT_EQ(animation.MaxHorizontalSpeed(), 10.0f);
    EXPECT_EQ(animation.HardLandingSFX(), nullptr);
    EXPECT_EQ(settings.GameplayUISettings().TapToRespawnDuration(), 2.0f);
    // This value and the last two of the test come from Minimal(), not from defaults. They show
    // that filling in defaults leaves the given fields alone.
    EXPECT_EQ(settings.GameplayUISettings().EmojiPositionOffset().y, 2.0f);
    const ArmorySettings& armory = settings.MenuSettings().ArmorySettings();
    EXPECT_EQ(armory.WeaponResetDelay(), 0.25f);
    EXPECT_EQ(armory.PerkResetDelay(), 0.25f);
    EXPECT_EQ(armory.WeaponResetTime(), 0.25f);
    EXPECT_EQ(armory.PerkResetTime(), 0.25f);
    EXPECT_EQ(armory.LevelLockedColor().a, 0.0f);
    EXPECT_EQ(armory.LevelLockedColor().r, 0.0f);
    EXPECT_FALSE(settings.CameraSettings().UseInEditor());
    EXPECT_TRUE(settings.CameraSettings().RatioToSpectateAudioSettings().empty());
    // The aim influence was given 2 and its neighbours 1, 3 and 4, so a mix-up between them would
    // show.
    EXPECT_EQ(settings.CameraSettings().PlayerAimInfluence().MaxHorizontalInfluence(), 2.0f);
    EXPECT_EQ(settings.MenuSettings().EndRoundShowcaseSettings(), 5.5f);
}

// Starts each case from a valid document with one field removed or replaced, so the error can have
// a single cause. Errors nest: every level of the path adds its record type and field name in
// front of the inner message.
TEST(GameSettings, AMissingOrWrongFieldIsNamedWithItsPath) {
    struct Case {
        json::json_pointer field;
        std::optional<json> value;  // none: the field is removed
        std::string expected;
    };
    const std::vector<Case> cases = {
        {json::json_pointer("/_menuSettings/_endRoundShowcaseSettings/ShowcaseTime"), std::nullopt,
         "Bad Skyrend.GameSettings field _menuSettings: Bad Skyrend.MenuSettings field "
         "_endRoundShowcaseSettings: "
         "Bad Skyrend.EndRoundShowcaseSettings field ShowcaseTime: missing"},
        {json::json_pointer("/_cameraSettings/_playerAimInfluence/_maxVerticalInfluence"), std::nullopt,
         "Bad Skyrend.GameSettings field _cameraSettings: Bad Skyrend.CameraSettings field "
         "_playerAimInfluence: "
         "Bad Skyrend.CameraInfluenceData field _maxVerticalInfluence: missing"},
        {json::json_pointer("/_gameplaySettings/_highDamageAudioThreshhold"), std::nullopt,
         "Bad Skyrend.GameSettings field _gameplaySettings: Bad Skyrend.GameplaySettings field "
         "_highDamageAudioThreshhold: missing"},
        {json::json_pointer("/_playerSettings"), std::nullopt,
         "Bad Skyrend.GameSettings field _playerSettings: missing"},
        {json::json_pointer("/_gameplaySettings/_gibVelocityMultiplier"), json("fast"),
         "Bad Skyrend.GameSettings field _gameplaySettings: Bad Skyrend.GameplaySettings field "
         "_gibVelocityMultiplier"},
        {json::json_pointer("/_cameraSettings/_ratioToSpectateAudioSettings"),
         json::array({{{"_mapName", "Bastion"}}}),
         "Bad Skyrend.ArenaSettings field _cameraZoomSetting: missing"},
    };
    for (const Case& c : cases) {
        // A new copy for every case; otherwise the damage of one would carry over into the next.
        json document = Minimal();
        if (c.value) {
            // Indexing by pointer creates a member that is not there yet. The spectate list needs
            // this, since Minimal() leaves it out.
            document[c.field] = *c.value;
        } else {
            // Splits the pointer into the object that holds the field and the field's own key. For
            // "/_playerSettings" the parent is the root, so the key is erased from the document
            // itself.
            document[c.field.parent_pointer()].erase(c.field.back());
        }
        // Looks for the text anywhere in the message, because some expectations are partial: the
        // wrong type case stops at the field name, and the arena case leaves out the outer path.
        EXPECT_NE(ReadError(document).find(c.expected), std::string::npos) << ReadError(document);
    }
}

TEST(GameSettings, TheSpectateRatioOfAnArena) {
    json document = Minimal();
    // Two entries share a name, to show which of them wins, and one has a ratio of 0, to show that
    // it counts as missing.
    document["_cameraSettings"]["_ratioToSpectateAudioSettings"] = json::array({
        {{"_mapName", "Bastion"}, {"_cameraZoomSetting", 0.5}},
        {{"_mapName", "Bastion"}, {"_cameraZoomSetting", 0.9}},
        {{"_mapName", "Stadium"}, {"_cameraZoomSetting", 0.0}},
    });
    // Both cameras are held by value, because the GameSettings they are taken from is a temporary
    // that ends with the statement.
    const CameraSettings camera = ReadGameSettings(document).CameraSettings();
    const CameraSettings none = ReadGameSettings(Minimal()).CameraSettings();
    struct Case {
        // Refers to one of the two cameras above, which outlive the table.
        const CameraSettings& settings;
        const char* map;
        float expected;
        bool warns;
    };
    const std::vector<Case> cases = {
        {camera, "Bastion", 0.5f, false},  // the first of one name
        {camera, "bastion", 0.0f, true},   // exact names only
        {camera, "Stadium", 0.0f, true},   // a ratio of 0 is no ratio
        {none, "Bastion", 0.0f, true},
    };
    for (const Case& c : cases) {
        // The capture must exist before the lookup below it, and one per case keeps the warnings
        // apart.
        engine::test::LogCapture console;
        EXPECT_EQ(c.settings.GetArenaSpecateSoundSetting(c.map), c.expected) << c.map;
        // The result alone cannot tell a stored 0 from a missing entry, as both give 0. The
        // warning must name the map asked for, and must be absent when a ratio was found.
        EXPECT_EQ(console.Contains(
                      engine::LogType::Warning,
                      std::string("No valid ratio to spectate sound setting was found for map ") + c.map),
                  c.warns)
            << c.map;
    }
}

}  // namespace
}  // namespace skyrend::app
