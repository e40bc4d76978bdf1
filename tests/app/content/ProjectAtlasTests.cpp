// The project's atlas services as the composition installs them, over the content the build published:
// every game mode of the static data finds its icon once the published atlas has arrived, and each named
// atlas service finds the sprites the screens ask it for.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/audio/PublishedAudioRig.h"
#include "app/content/Atlases.h"
#include "app/content/BindingIconAtlas.h"
#include "app/content/ProjectAtlasInstaller.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/League.h"
#include "data/staticdata/Level.h"
#include "data/staticdata/Map.h"
#include "data/staticdata/Medal.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/WeaponType.h"
#include "engine/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/text/TextLayout.h"
#include "foundation/di/Container.h"
#include "game/server/ServerContent.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"

namespace skyrend::app {
namespace {

// The asset names of the game modes the shipped static data lists.
std::vector<std::string> ShippedModeAssets() {
    // Reads the raw JSON instead of going through the data service, so the expected names do not
    // depend on the code that loads static data. A file that cannot be opened makes the parse
    // throw, and at() throws on a missing key.
    nlohmann::json data;
    std::ifstream(test::Offline() / "StaticData" / "StaticData.json") >> data;
    std::vector<std::string> assets;
    for (const auto& mode : data.at("gamemodes")) assets.push_back(mode.at("asset").get<std::string>());
    return assets;
}

// Boots the published content and gives the container the three services bound below: log, bundles
// and resources. A test then gets the installer, may change its fields or add bindings, and calls
// Install before it asks the container for an atlas.
class ProjectAtlasTest : public ::testing::Test {
protected:
    ProjectAtlasTest() {
        // A fatal assertion cannot be used in a constructor, so a failed boot is recorded here
        // with the log lines and the test goes on.
        EXPECT_TRUE(rig.Boot()) << ::testing::PrintToString(rig.log->Lines());
        rig.resources->Initialize();
        container.Bind<zarvo::IZarvoLog>().AsSingle(rig.log);
        container.Bind<IAssetBundleService>().AsSingle(std::shared_ptr<IAssetBundleService>(rig.bundles));
        container.Bind<ResourceService>().AsSingle(rig.resources);
    }
    // Disposed explicitly while the rig's services, which the container refers to, are still
    // alive.
    ~ProjectAtlasTest() override { container.Dispose(); }

    // The installer as the project context makes it from its name.
    ProjectAtlasInstaller& Installer() {
        // Looked up by its string name, so the test also covers the registration in the table;
        // at() throws if the name is not there.
        auto& made =
            ProjectInstallerTable().at("ProjectAtlasInstaller")(engine::GameObject::Create("Atlases"));
        // Casting to a reference throws when the table made some other type, so no null can slip
        // through.
        return dynamic_cast<ProjectAtlasInstaller&>(made);
    }
    std::shared_ptr<GameModeSpriteAtlas> Install(ProjectAtlasInstaller& installer) {
        installer.InstallBindings(container);
        // Must follow InstallBindings, since it creates what those bindings declared. Atlas
        // contents are not ready at this point: the tests step the rig until sprites appear.
        container.CreateNoNLazyObjects();
        return container.Get<GameModeSpriteAtlas>();
    }

    // Declared before the rig so that the content folder is set when the rig is built, and stays
    // set until the rig is gone.
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", test::Offline().string()};
    test::PublishedAudioRig rig;
    zarvo::Container container;
};

TEST_F(ProjectAtlasTest, EveryShippedGameModeFindsItsPublishedIcon) {
    const std::shared_ptr<GameModeSpriteAtlas> modes = Install(Installer());
    ASSERT_NE(modes, nullptr) << "bound where the scoreboard looks it up";
    const std::vector<std::string> assets = ShippedModeAssets();
    ASSERT_FALSE(assets.empty());
    // The atlas arrives some frames after installing. Waiting for the first mode's icon is enough,
    // as the others are looked up in the same atlas.
    ASSERT_TRUE(rig.StepUntil([&] { return modes->GetGameModeSprite(assets.front()) != nullptr; }))
        << ::testing::PrintToString(rig.log->Lines());
    for (const std::string& asset : assets) {
        const std::shared_ptr<engine::Sprite> icon = modes->GetGameModeSprite(asset);
        ASSERT_NE(icon, nullptr) << asset;
        // A sprite object alone proves little, so it must also have an area and a texture.
        EXPECT_GT(icon->GetRect().width, 0.0f) << asset;
        EXPECT_NE(icon->GetTexture(), nullptr) << asset;
    }
    // An unknown mode gives null without an error; the error count below covers this call too.
    EXPECT_EQ(modes->GetGameModeSprite("NoSuchMode"), nullptr);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(rig.log->Lines());
}

TEST_F(ProjectAtlasTest, AnAtlasThatIsNotPublishedStaysEmptyAndIsSaidSo) {
    ProjectAtlasInstaller& installer = Installer();
    // Has to be set before Install, which is when the installer's bindings are made.
    installer._gameModeAtlas = "NoSuchAtlas";
    const std::shared_ptr<GameModeSpriteAtlas> modes = Install(installer);
    ASSERT_NE(modes, nullptr);
    ASSERT_TRUE(rig.StepUntil([&] {
        // Waits for the error itself, as no sprite will ever show that loading has ended.
        return rig.log->Count(zarvo::LogLevel::Error, "Sprite atlas was null for NoSuchAtlas") == 1;
    })) << ::testing::PrintToString(rig.log->Lines());
    // After the failed load a lookup still works and gives null. The check below it separates this
    // state from a service that holds no atlas and logs its own error.
    EXPECT_EQ(modes->GetGameModeSprite(ShippedModeAssets().front()), nullptr);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "No game mode sprite atlas!"), 0)
        << "the service holds an atlas, only an empty one";
}

TEST_F(ProjectAtlasTest, EachNamedAtlasServiceFindsThePublishedSpritesItIsAskedFor) {
    const std::shared_ptr<data::DataService> staticData =
        game::ServerContent::LoadStaticData(test::Offline(), rig.log);
    // Bound before Install because the badge and rank atlases take the data service; the checks
    // below expect this very object in both.
    container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(staticData));
    Install(Installer());
    const auto badges = container.Get<BadgeAtlas>();
    const auto ranks = container.Get<RankAtlas>();
    const auto medals = container.Get<MedalsAtlas>();
    const auto clans = container.Get<ClanAtlas>();
    const auto leagues = container.Get<LeagueAtlas>();
    const auto thumbs = container.Get<MapThumbAtlas>();
    const auto armory = container.Get<WeaponTypeCategoryAtlas>();
    const auto emoji = container.Get<EmojiAtlas>();
    ASSERT_TRUE(badges && ranks && medals && clans && leagues && thumbs && armory && emoji);
    EXPECT_EQ(badges->DataService, staticData);
    EXPECT_EQ(ranks->DataService, staticData);

    // References into the static data, which staticData keeps alive to the end of the test.
    const data::Badge& badge = *staticData->Badges()->front();
    const data::Map& map = *staticData->Maps()->front();
    const std::string mapTerm = map.Name;  // "maps/<id>": the thumbnail is named after the id
    // For "maps/12" the slash is at 4, so the text from 5 on gives "MapThumb12". Without a slash,
    // find returns npos, adding 1 wraps to 0 and the whole name is used.
    const std::string thumb = "MapThumb" + mapTerm.substr(mapTerm.find('/') + 1);
    // Lookups are stored as functions, not results, because they must be repeated while the
    // atlases are still arriving. They capture by reference, so the table may not outlive the
    // locals above it.
    const struct {
        std::string what;
        std::function<std::shared_ptr<engine::Sprite>()> lookup;
    } cases[] = {
        {"badge of the first badge id", [&] { return badges->GetSprite(badge.ID); }},
        {"mystery badge", [&] { return badges->GetSprite(BadgeAtlas::MysteryBadgeAsset); }},
        {"rank of level 1", [&] { return ranks->GetSprite(staticData->Levels()->front()->ID); }},
        {"first medal", [&] { return medals->GetSprite(staticData->Medals()->front()->Asset); }},
        {"mystery medal", [&] { return medals->GetSprite(MedalsAtlas::MysteryMedalAsset); }},
        {"clan symbol 1", [&] { return clans->GetSprite(1); }},
        {"clan symbol 60", [&] { return clans->GetSprite(60); }},
        {"blank clan tag", [&] { return clans->GetSprite("ClanTagBlank"); }},
        {"first league", [&] { return leagues->GetSprite(staticData->Leagues()->front()->Asset); }},
        {"league blank tag", [&] { return leagues->GetSprite("ClanTagBlank"); }},
        {thumb, [&] { return thumbs->GetSprite(thumb); }},
        {"first weapon category",
         [&] { return armory->GetSprite(*staticData->WeaponTypeCategories()->front()); }},
        {"last perk category", [&] { return armory->GetSprite(*staticData->PerkCategories()->back()); }},
        {"gold emoji", [&] { return emoji->GetSprite("EmojiGold"); }},
        {"gold emoji of a label without a lookup of its own",
         [&] {
             engine::TextSettings settings;
             settings.font = engine::Font::Default();
             settings.fontSize = 20;
             // Lays out a text with a sprite tag, takes the first quad that carries a sprite and
             // asks the atlas for that sprite's name. If layout finds none, the empty pointer
             // below keeps the wait from succeeding and the test fails.
             for (const engine::GlyphQuad& quad :
                  engine::LayoutText(settings, "<sprite name=\"EmojiGold\"/> 5", {200, 40}).quads)
                 if (quad.sprite != nullptr) return emoji->GetSprite(quad.sprite->name);
             return std::shared_ptr<engine::Sprite>();
         }},
    };
    // All cases must be found in the same step, since the atlases may arrive at different times.
    // One missing sprite holds up the whole wait, and the log lines are then printed.
    ASSERT_TRUE(rig.StepUntil([&] {
        return std::all_of(std::begin(cases), std::end(cases),
                           [](const auto& c) { return c.lookup() != nullptr; });
    })) << ::testing::PrintToString(rig.log->Lines());
    for (const auto& c : cases) {
        const std::shared_ptr<engine::Sprite> sprite = c.lookup();
        ASSERT_NE(sprite, nullptr) << c.what;
        EXPECT_GT(sprite->GetRect().width, 0.0f) << c.what;
        EXPECT_NE(sprite->GetTexture(), nullptr) << c.what;
    }
    EXPECT_EQ(clans->Count(), 62u) << "sixty symbols, the blank tag and the plate";
    // The explicit integer type selects the lookup by id; GetSprite also accepts names.
    EXPECT_EQ(badges->GetSprite(std::int32_t{-1}), nullptr) << "an id the static data lacks";
    EXPECT_EQ(ranks->GetSprite(std::int32_t{-1}), nullptr);
    // Symbols 1 and 60 were found above. The count of 62 includes two sprites that are not
    // numbered symbols, so it is not the highest valid id.
    EXPECT_EQ(clans->GetSprite(61), nullptr);
    // The null results for unknown ids must not have been logged as errors either.
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(rig.log->Lines());
}

// The control glyphs: a gamepad binding path gives its family's icon (and a short name for shoulders,
// triggers and sticks), a desktop key its icon or its readable text on a key cap; mouse buttons without a
// glyph are refused twice, as are platforms and buttons outside the sets.
TEST_F(ProjectAtlasTest, TheBindingIconAtlasGivesEachBindingItsPublishedGlyphAndText) {
    Install(Installer());
    const auto icons = container.Get<BindingIconAtlas>();
    ASSERT_NE(icons, nullptr);
    // The plain key cap stands for the whole atlas: once it is there, the glyphs below can be
    // looked up without waiting.
    ASSERT_TRUE(rig.StepUntil([&] { return icons->GetSprite(MouseAndKeyboardIconButton::Key) != nullptr; }))
        << ::testing::PrintToString(rig.log->Lines());
    const auto name = [](const BindingGlyph& glyph) { return glyph.Icon ? glyph.Icon->name : "<none>"; };

    // The same path gives a different icon family for each platform, but the same short text:
    // rightTrigger is PadRound on Xbox and PadSquare on PlayStation, with "RT" for both. The
    // keyboard path has no pad icon and falls back to the text "7".
    const struct {
        IconSet platform;
        const char* path;
        const char* icon;
        const char* text;
    } pads[] = {
        {IconSet::Xbox, "<Gamepad>/rightTrigger", "PadRound_RightTrigger", "RT"},
        {IconSet::PlayStation, "<Gamepad>/rightTrigger", "PadSquare_RightTrigger", "RT"},
        {IconSet::Xbox, "<Gamepad>/buttonSouth", "PadRound_South", ""},
        {IconSet::PlayStation, "<Gamepad>/Select", "PadSquare_Select", ""},
        {IconSet::Xbox, "<Gamepad>/leftStick", "PadRound_LeftStickPress", "LS"},
        {IconSet::PlayStation, "<Gamepad>/dpad/up", "PadSquare_DpadUp", ""},
        {IconSet::Xbox, "<Keyboard>/7", "<none>", "7"},
    };
    for (const auto& c : pads) {
        const BindingGlyph glyph = icons->GetSpriteAndText(c.platform, c.path);
        EXPECT_EQ(name(glyph), c.icon) << c.path;
        EXPECT_EQ(glyph.Text, c.text) << c.path;
    }
    EXPECT_EQ(name(icons->GetSpriteAndText(IconSet::Xbox, "<Gamepad>/buttonsouth")), "<none>")
        << "paths compare case-sensitively";
    EXPECT_EQ(icons->GetSprite(IconSet::PlayStation, GamepadIconButton::DPadRight)->name,
              "PadSquare_DpadRight");

    using engine::KeyCode;
    // BindingKey holds its key as a plain integer, so the enum values have to be converted.
    const auto code = [](KeyCode key) { return static_cast<int>(key); };
    // An empty text goes with keys whose icon says it all. Keypad 7 and top-row 7 differ in both
    // columns: "Num7" without an icon, and "7" on the Key cap. The wheel rows use key 0 and two
    // flags, of which the last tells up from down.
    const struct {
        const char* what;
        BindingKey key;
        const char* icon;
        const char* text;
    } keys[] = {
        {"Q", {code(KeyCode::Q)}, "Key", "Q"},
        {"top-row 7", {code(KeyCode::Alpha7)}, "Key", "7"},
        {"keypad 7", {code(KeyCode::Keypad7)}, "<none>", "Num7"},
        {"left shift", {code(KeyCode::LeftShift)}, "<none>", "L-Shift"},
        {"right control", {code(KeyCode::RightControl)}, "<none>", "R-Control"},
        {"up arrow", {code(KeyCode::UpArrow)}, "UpArrow", ""},
        {"left arrow", {code(KeyCode::LeftArrow)}, "LeftArrow", ""},
        {"left mouse button", {code(engine::MouseButtonKey(0))}, "MouseLeft", ""},
        {"middle mouse button", {code(engine::MouseButtonKey(2))}, "MouseMiddle", ""},
        {"mouse button 5", {code(engine::MouseButtonKey(5))}, "MouseButton5", ""},
        {"wheel up", {0, true, true}, "MouseScrollUp", ""},
        {"wheel down", {0, true, false}, "MouseScrollDown", ""},
    };
    for (const auto& c : keys) {
        const BindingGlyph glyph = icons->GetSpriteAndText(c.key);
        EXPECT_EQ(name(glyph), c.icon) << c.what;
        EXPECT_EQ(glyph.Text, c.text) << c.what;
    }
    // Taken before the refusals below, which do log errors. It also shows that a key with text but
    // no icon, such as left shift, is not an error.
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(rig.log->Lines());

    // Mouse button 3 has no glyph, unlike button 5 above. The one request logs two errors: first
    // for the key code, then for the button None that it was turned into.
    const BindingGlyph third = icons->GetSpriteAndText(BindingKey{code(engine::MouseButtonKey(3))});
    EXPECT_EQ(name(third), "<none>");
    EXPECT_EQ(third.Text, "");
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "Unsupported KeyCode: Mouse3"), 1);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "Unsupported button: None"), 1);
    // A platform value outside the enum's sets, paired with a valid button, so the platform alone
    // is refused. The number appears in the message.
    EXPECT_EQ(icons->GetSprite(static_cast<IconSet>(2), GamepadIconButton::A), nullptr);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "Unsupported platform: 2"), 1);
    EXPECT_EQ(icons->GetSprite(IconSet::Xbox, GamepadIconButton::None), nullptr);
    // The log is not cleared between requests: the first of these two came from mouse button 3,
    // the second from asking for None directly.
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "Unsupported button: None"), 2);
}

}  // namespace
}  // namespace skyrend::app
