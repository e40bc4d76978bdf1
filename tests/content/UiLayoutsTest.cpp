// The content tool's check of the screen layouts and the skin: a layout naming a sprite, term, layout or
// style that does not exist, or a skin drawing a sprite no atlas holds, stops the build with the file
// named; the shipped layouts and skin pass.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "BuildPaths.h"
#include "ContentError.h"
#include "Json.h"
#include "Ui.h"
#include "content/GeneratedContent.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class UiLayoutCheck : public ::testing::Test {
protected:
    UiLayoutCheck() {
        _root = fs::temp_directory_path() / ("ui-layout-check-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "content" / "Ui");
        fs::create_directories(_root / "content" / "Localization");
        fs::create_directories(_root / "out" / "Art" / "Hud");
        fs::copy_file(fs::path(SKYREND_CONTENT_DIR) / "Ui" / "Components.json",
                      _root / "content" / "Ui" / "Components.json");
        std::ofstream(_root / "content" / "Localization" / "Keys.txt")
            << "# keys\n\n# top level\ngeneral.ok\nmenu.title | 1\n";
        WriteJson(_root / "out" / "Art" / "Hud" / "Hud.json", {{"Sprites", {{{"Name", "Panel"}}}}});
    }
    ~UiLayoutCheck() override { fs::remove_all(_root); }

    void Write(const std::string& file, const json& root) {
        WriteJson(_root / "content" / "Ui" / file,
                  {{"Name", fs::path(file).stem().string()}, {"Root", root}});
    }
    std::string Check() {
        try {
            CheckUiLayouts(_root / "content", _root / "out");
            return "";
        } catch (const ContentError& error) {
            return error.what();
        }
    }

    // Checks with `root` as the layout Ui/Screen.json: passes when `message` is empty, else fails saying it.
    void ExpectCheck(const json& root, const std::string& message) {
        Write("Screen.json", root);
        const std::string result = Check();
        if (message.empty())
            EXPECT_EQ(result, "") << root.dump();
        else
            EXPECT_NE(result.find(message), std::string::npos) << result;
    }

    fs::path _root;
};

json WithImage(const char* sprite) {
    return {{"Name", "R"}, {"Components", {{{"$type", "Image"}, {"Sprite", sprite}}}}};
}

TEST_F(UiLayoutCheck, RefusesNamesThatDoNotResolve) {
    const struct {
        json root;
        const char* message;
    } cases[] = {
        {WithImage("Hud/Panel"), ""},
        {WithImage("Hud/Missing"), "Ui/Screen.json: no sprite Hud/Missing"},
        {WithImage("NoAtlas/Panel"), "no sprite NoAtlas/Panel"},
        {{{"Name", "R"}, {"Components", {{{"$type", "Text"}, {"Term", "menu.title"}}}}}, ""},
        {{{"Name", "R"}, {"Components", {{{"$type", "Text"}, {"Term", "menu.nope"}}}}},
         "no localisation term \"menu.nope\""},
        {{{"Name", "R"}, {"Components", {{{"$type", "Blink"}}}}},
         "Ui/Screen.json: Screen: R: unknown component type"},
    };
    for (const auto& c : cases) {
        ExpectCheck(c.root, c.message);
    }
}

TEST_F(UiLayoutCheck, ALayoutIsNamedAfterItsFile) {
    WriteJson(_root / "content" / "Ui" / "Home.json", {{"Name", "Store"}, {"Root", {{"Name", "R"}}}});
    EXPECT_NE(Check().find("named \"Store\", not after its file"), std::string::npos);
}

// The skin's styles draw only sprites the atlases hold; a layout names only the skin's styles.
TEST_F(UiLayoutCheck, RefusesStylesAndSkinSpritesThatDoNotResolve) {
    const json styled = {{"Name", "R"}, {"Components", {{{"$type", "Image"}, {"Style", "Panel"}}}}};
    const json unknown = {{"Name", "R"}, {"Components", {{{"$type", "Button"}, {"Style", "Glow"}}}}};
    const struct {
        const char* sprite;
        json root;
        const char* message;
    } cases[] = {
        {"Hud/Panel", styled, ""},
        {"Hud/Panel", unknown, "Ui/Screen.json: no style \"Glow\" in Ui/Skin.json"},
        {"Hud/Missing", styled, "Ui/Skin.json: no sprite Hud/Missing"},
        {"Panel", styled, "Ui/Skin.json: skin: Panel.Sprite: expected \"Atlas/Sprite\""},
    };
    for (const auto& c : cases) {
        WriteJson(_root / "content" / "Ui" / "Skin.json",
                  {{"Defaults", {{"Image", "Panel"}}}, {"Styles", {{"Panel", {{"Sprite", c.sprite}}}}}});
        ExpectCheck(c.root, c.message);
    }
}

// A layout's animator: a fade of the root's group and a scale of its panel, as the pop-ups use.
json Animated(const char* path, const char* property, const json& states) {
    const json curve = {{"path", path}, {"property", property}, {"keys", {{0, 1}, {0.3, 0}}}};
    const json controller = {{"parameters", {{{"name", "Outro"}, {"type", "Trigger"}}}},
                             {"clips", {{{"name", "Outro"}, {"length", 0.3}, {"curves", {curve}}}}},
                             {"states", states}};
    return {
        {"Name", "R"},
        {"Components", {{{"$type", "CanvasGroup"}}, {{"$type", "Animator"}, {"Controller", controller}}}},
        {"Children",
         {{{"Name", "Panel"}, {"Components", {{{"$type", "Image"}}}}, {"Children", {{{"Name", "Bare"}}}}}}}};
}

// A layout's animator plays a controller the engine reads, on nodes of the layout below it, by properties
// those nodes have.
TEST_F(UiLayoutCheck, RefusesAnimatorsThatDoNotFitTheirNodes) {
    const json states = {{{"name", "Shown"}}, {{"name", "Outro"}, {"clip", "Outro"}}};
    const json unknownClip = {{{"name", "Outro"}, {"clip", "Fade"}}};
    const std::string at = "Ui/Screen.json: node R: Animator";
    const struct {
        json root;
        std::string message;
    } cases[] = {
        {Animated("", "alpha", states), ""},
        {Animated("Panel", "alpha", states), ""},
        {Animated("Panel", "localScale.x", states), ""},
        {Animated("Panel/Bare", "localPosition.y", states), ""},
        {Animated("Panel/Gone", "localScale.x", states),
         at + ": clip Outro: curve \"Panel/Gone\":localScale.x names no node below the animator"},
        {Animated("Panel/Bare", "alpha", states), "fades a node with no CanvasGroup, Image or Text"},
        {Animated("Panel", "colour.r", states), "curve \"Panel\":colour.r animates no property of a node"},
        {Animated("", "alpha", unknownClip), at + ": state Outro plays the unknown clip Fade"},
        {{{"Name", "R"}, {"Components", {{{"$type", "Animator"}}}}}, "Controller"},
    };
    for (const auto& c : cases) ExpectCheck(c.root, c.message);
}

TEST(UiLayoutCheckShipped, TheShippedLayoutsPass) {
    EXPECT_NO_THROW(CheckUiLayouts(SKYREND_CONTENT_DIR, Generated()));
}

}  // namespace
}  // namespace skyrend::content::test
