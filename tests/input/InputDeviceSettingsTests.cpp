/*
 * Checks how the input settings asset is turned into settings, starting from the JSON file in the
 * content directory. One test examines the file as it stands, one edits several fields and reads
 * the result back, and the last breaks a single field per case and expects an error naming it.
 * Every edited document is parsed anew, so no case sees another's changes.
 */
#include "input/InputDeviceSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "engine/input/KeyCode.h"
#include "input/KeyBindings.h"

namespace skyrend::input {
namespace {

using nlohmann::json;

json Shipped() {
    // A stream that could not be opened yields no text and json::parse then throws, so a missing
    // asset fails the test instead of reading as empty settings.
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Settings" / "InputDeviceSettings.json");
    return json::parse(in);
}

TEST(InputDeviceSettingsTest, TheShippedAssetGivesEveryActionAKeyOfItsOwn) {
    const InputDeviceSettings settings = ReadInputDeviceSettings(Shipped());
    ASSERT_NE(settings.DesktopButtons, nullptr);
    std::set<int> keys;
    for (const data::SavedKeyBinding& binding : settings.DesktopButtons->ToSaved()) {
        EXPECT_NE(binding.Button, 0) << binding.Action << " has no key";
        // The second member of insert's result is false when an earlier action already put the
        // same button into the set.
        EXPECT_TRUE(keys.insert(binding.Button).second) << binding.Action << " shares its key";
        for (const Key* fixed :
             {&DesktopButtons::Scoreboard(), &DesktopButtons::Select(), &DesktopButtons::SettingsMenu()})
            EXPECT_NE(binding.Button, fixed->Button) << binding.Action << " takes a fixed key";
    }
    EXPECT_EQ(settings.DesktopButtons->Fire, Key(static_cast<int>(engine::KeyCode::Mouse0)));
}

TEST(InputDeviceSettingsTest, KeysAreReadByNameWithTheWheelAndNoKeyAndTheTunablesMayBeLeftOut) {
    json document = Shipped();
    document["_desktopButtons"]["BOOST"] = "ScrollUp";
    document["_desktopButtons"]["FIRE SECONDARY"] = "ScrollDown";
    document["_desktopButtons"]["EMOJI 6"] = "None";
    document["_desktopButtons"]["MOVE LEFT"] = "J";
    document["_joystickJetpackDeadzone"] = 0.25;
    document.erase("_dodgeInterval");
    const InputDeviceSettings settings = ReadInputDeviceSettings(document);
    ASSERT_NE(settings.DesktopButtons, nullptr);
    EXPECT_EQ(settings.DesktopButtons->Dodge, Key(true, true));
    EXPECT_EQ(settings.DesktopButtons->FireSecondary, Key(true, false));
    EXPECT_TRUE(settings.DesktopButtons->Emoji6.NoKeyBound());
    EXPECT_EQ(settings.DesktopButtons->MoveLeft, Key(static_cast<int>(engine::KeyCode::J)));
    EXPECT_FLOAT_EQ(settings.JoystickJetpackDeadzone, 0.25f);
    // The expected value comes from a default-constructed struct, so this keeps holding when the
    // default itself is tuned.
    EXPECT_FLOAT_EQ(settings.DodgeInterval, InputDeviceSettings{}.DodgeInterval);

    // An asset without bindings gives none: the user settings then keep the input's own.
    EXPECT_EQ(ReadInputDeviceSettings(json::object()).DesktopButtons, nullptr);
}

TEST(InputDeviceSettingsTest, AnAssetThatDoesNotFitIsRefusedNamingTheField) {
    const struct {
        const char* name;
        json::json_pointer field;
        json value;  // null: the field is removed
        std::string named;
    } cases[] = {
        {"misspelt key", json::json_pointer("/_desktopButtons/FIRE"), "Mouse9", "_desktopButtons.FIRE"},
        {"key as a number", json::json_pointer("/_desktopButtons/FIRE"), 323, "_desktopButtons.FIRE"},
        {"action left out", json::json_pointer("/_desktopButtons/BOOST"), nullptr, "_desktopButtons.BOOST"},
        {"unknown action", json::json_pointer("/_desktopButtons/JUMP"), "Space", "_desktopButtons.JUMP"},
        {"fixed key rebound", json::json_pointer("/_desktopButtons/MENU"), "Q", "_desktopButtons.MENU"},
        {"bindings not an object", json::json_pointer("/_desktopButtons"), json::array(), "_desktopButtons"},
        {"dead zone as text", json::json_pointer("/_joystickMovementDeadzone"), "0.4",
         "_joystickMovementDeadzone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json document = Shipped();
        // Removal needs the parent object and the last token: /_desktopButtons/BOOST becomes the
        // object at /_desktopButtons and the key BOOST. The unknown action takes the other branch,
        // where assigning through the pointer creates the entry.
        if (c.value.is_null())
            document.at(c.field.parent_pointer()).erase(c.field.back());
        else
            document[c.field] = c.value;
        try {
            (void)ReadInputDeviceSettings(document);
            // Reached only when the read returned normally. An exception of another type is not
            // caught below and fails the test through gtest.
            ADD_FAILURE() << "accepted";
        } catch (const InputDeviceSettingsError& e) {
            // A substring match leaves the rest of the message free to change while still
            // requiring the full path of the field.
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace skyrend::input
