/*
 * Tests the colour and currency palettes, from loading their JSON to choosing a colour for a
 * rarity, game mode or player. Lookups with no matching entry must return a defined fallback, and
 * the tests separate those that stay silent from those that report an error. Palette selectors
 * report through the global logger and currencies through the engine console, so each is watched
 * with its own recorder. The last tests cover the hex text of colours and the process-wide cache
 * behind it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/Console.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/Currencies.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/PaletteJson.h"
#include "foundation/util/UIUtilities.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace zarvo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The console lines of a capture as "Level: message".
std::vector<std::string> Lines(const engine::test::LogCapture& console) {
    std::vector<std::string> lines;
    for (const auto& entry : console.Entries()) {
        lines.push_back(std::string(engine::ToString(entry.type)) + ": " + entry.message);
    }
    return lines;
}

// The shipped palette, with a recording global logger for the selector errors.
class PaletteTest : public ::testing::Test {
protected:
    // The global logger holds the address of a member of this fixture, so TearDown has to withdraw
    // it before the fixture is destroyed.
    void SetUp() override { GlobalLogger::Set(&_log); }
    void TearDown() override { GlobalLogger::ClearIfCurrent(&_log); }

    skyrend::test::RecordingLog _log;
    // Loaded while the fixture is constructed, before SetUp installs the recorder, so _log sees
    // only what the test body causes.
    const CustomColors _colors = CustomColors::Load();
};

// Comparing hex text covers all four channels at once; the alias background also proves that alpha
// is read from the data, CC being 0.8.
TEST_F(PaletteTest, TheShippedPaletteLoadsWithItsDataKeys) {
    EXPECT_EQ(ColorExtensions::ToHex(_colors.White()), "FFFFFFFF");
    EXPECT_EQ(ColorExtensions::ToHex(_colors.DarkGrey()), "404040FF");
    EXPECT_EQ(ColorExtensions::ToHex(_colors.LeaderbaordExpandedColor()), "2B3A4DFF");
    EXPECT_EQ(ColorExtensions::ToHex(_colors.EnemyAlias().Background), "E8403ACC");
    EXPECT_EQ(ColorExtensions::ToHex(_colors.EquippButtonState().Background()), "2E7D32FF");
    EXPECT_EQ(ColorExtensions::ToHex(_colors.PickedUpDoubleDamage()), "FF8C1AFF");
    EXPECT_EQ(_colors.ClanColors().size(), 16u) << "clan creation draws from 16";
    EXPECT_FALSE(_colors.CrosshairColors().empty());
}

// Rarity 0 shares the Common palette, while 5 and -1 give null and log nothing. Callers must
// therefore check the pointer. An invalid bundle set or game mode instead logs an error and
// returns a usable colour.
TEST_F(PaletteTest, RarityBundleAndGameModeLookupsWithTheirFallbacks) {
    EXPECT_EQ(_colors.RarityToColorPalette(0), &_colors.Common());
    EXPECT_EQ(_colors.RarityToColorPalette(ItemRarity::Common), &_colors.Common());
    EXPECT_EQ(_colors.RarityToColorPalette(ItemRarity::Legendary), &_colors.Legendary());
    EXPECT_EQ(_colors.RarityToColorPalette(5), nullptr);
    EXPECT_EQ(_colors.RarityToColorPalette(-1), nullptr);

    EXPECT_EQ(_colors.GetBundleColor(StoreBundleColorSet::Paragon), _colors.StoreEntryParagon());
    EXPECT_EQ(_colors.GetGameModeColor(GameModeType::Infected), PaletteJson::ParseColor("#8BC34AFF"));
    EXPECT_THAT(_log.Lines(), IsEmpty());

    EXPECT_EQ(_colors.GetBundleColor(static_cast<StoreBundleColorSet>(0)), _colors.StoreEntryCommon());
    EXPECT_EQ(_colors.GetGameModeColor(GameModeType::Practice), engine::Color::Black());
    EXPECT_EQ(_colors.GetGameModeColor(GameModeType::FTUE), engine::Color::Black());
    EXPECT_THAT(_log.Lines(),
                ElementsAre("Error: GetBundleColor called with invalid StoreBundleColorSet: 0!",
                            "Error: GetGameModeColor called with invalid GameModeType: Practice!",
                            "Error: GetGameModeColor called with invalid GameModeType: FTUE!"));
}

TEST_F(PaletteTest, PlayerNameColours) {
    const PlayerTeamInfo local{7, 2};
    const PlayerTeamInfo me{7, 2};
    // Carries two team bits. Sharing one with the local player, 6 & 2 = 2, is enough to be a
    // teammate; an equality test would wrongly give red.
    const PlayerTeamInfo teammate{8, 2 | 4};
    const PlayerTeamInfo enemy{9, 1};
    EXPECT_EQ(UIUtilities::GetPlayerTextColor(&local, _colors, &me), _colors.Yellow());
    EXPECT_EQ(UIUtilities::GetPlayerTextColor(&local, _colors, &teammate), _colors.Blue());
    EXPECT_EQ(UIUtilities::GetPlayerTextColor(&local, _colors, &enemy), _colors.Red());
    EXPECT_EQ(UIUtilities::GetPlayerTextColor(&local, _colors, nullptr), _colors.Invalid());
    // Without a local pawn the comparison is with team 1.
    EXPECT_EQ(UIUtilities::GetPlayerTextColor(nullptr, _colors, &enemy), _colors.Blue());
    // Team bits 6 do not contain 1, so the same player who was a teammate above now counts as an
    // enemy.
    EXPECT_EQ(UIUtilities::GetPlayerTextColor(nullptr, _colors, &teammate), _colors.Red());
}

// The first document gets past _invalid, so six digits without alpha are accepted, and the error
// names the next key. The later ones give a valid sprite so that only the colour can fail: five
// digits, a letter outside hex, and a number in place of text.
TEST(PaletteJsonTest, MalformedDocumentsNameTheKey) {
    nlohmann::json document = nlohmann::json::parse(R"({"_invalid": "#FF00FF"})");
    try {
        CustomColors::FromJson(document);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("CustomColors: \"_disabled\" is missing"));
    }
    for (const char* bad : {R"({"_goldSprite": "EmojiGold", "_goldColor": "#F5B83"})",
                            R"({"_goldSprite": "EmojiGold", "_goldColor": "#GGB83DFF"})",
                            R"({"_goldSprite": "EmojiGold", "_goldColor": 12})"}) {
        try {
            Currencies::FromJson(nlohmann::json::parse(bad));
            FAIL() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr("Currencies: \"_goldColor\"")) << bad;
        }
    }
    EXPECT_THROW(Currencies::FromJson(nlohmann::json::array()), std::invalid_argument);
}

// The two lookups fail differently: no sprite is an empty optional, no colour is the fully
// transparent one. Each failed call writes its own console error.
TEST(CurrenciesTest, KnownCurrenciesAndTheConsoleErrorForOthers) {
    const Currencies currencies = Currencies::Load();
    EXPECT_EQ(currencies.ToSprite(CurrencyType::gold), "EmojiGold");
    EXPECT_EQ(currencies.ToSprite(CurrencyType::paragon), "EmojiParagon");
    EXPECT_EQ(ColorExtensions::ToHex(currencies.ToColor(CurrencyType::gold)), "F5B83DFF");

    engine::test::LogCapture console;
    EXPECT_EQ(currencies.ToSprite(CurrencyType::shards), std::nullopt);
    EXPECT_EQ(currencies.ToColor(CurrencyType::Invalid), engine::Color::Clear());
    EXPECT_THAT(Lines(console),
                ElementsAre("Error: Unknown currency type: shards", "Error: Unknown currency type: Invalid"));
}

// Channels are clamped to 0..1 and scaled by 255: 0.5 gives 127.5, which rounds to the even 128,
// or 80 in hex, and 0.2 gives 51, or 33. NaN becomes 00. Skipping the cache must not change the
// text.
TEST(ColorExtensionsTest, HexTextRoundsHalvesToEvenAndClamps) {
    struct Case {
        engine::Color color;
        const char* hex;
    };
    const Case cases[] = {
        {engine::Color::White(), "FFFFFFFF"},
        {{0.5f, 0.0f, 1.0f, 1.0f}, "8000FFFF"},
        {{2.0f, -1.0f, 0.2f, 0.0f}, "FF003300"},
        {{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f}, "000000FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorExtensions::ToHex(c.color), c.hex);
        EXPECT_EQ(ColorExtensions::ToHex(c.color, true), c.hex);
    }
    EXPECT_EQ(ColorExtensions::ToHex(ColorExtensions::WithA(engine::Color::White(), 0.5f)), "FFFFFF80");
    EXPECT_EQ(ColorExtensions::WithG(engine::Color::Black(), 0.25f),
              (engine::Color{0.0f, 0.25f, 0.0f, 1.0f}));
}

TEST(ColorExtensionsTest, TheCacheHoldsEachColourOnceIsSkippedOnRequestAndStopsGrowingAtItsCap) {
    const engine::Color colour{0.1f, 0.2f, 0.3f, 0.4f};
    ColorExtensions::ToHex(colour);
    // Read after the first conversion, so the colour is already stored and repeating it must not
    // add an entry.
    const std::size_t size = ColorExtensions::HexCacheSize();
    EXPECT_EQ(ColorExtensions::ToHex(colour), ColorExtensions::ToHex(colour));
    EXPECT_EQ(ColorExtensions::HexCacheSize(), size);
    ColorExtensions::ToHex(engine::Color::Clear());
    const std::size_t afterZero = ColorExtensions::HexCacheSize();
    // Negative and positive zero compare equal but differ in their bits, so a key compared or
    // hashed by raw bits would store this colour twice.
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color{-0.0f, 0.0f, -0.0f, 0.0f}), "00000000");
    EXPECT_EQ(ColorExtensions::HexCacheSize(), afterZero) << "-0 and 0 share one entry";
    ColorExtensions::ToHex(engine::Color{0.9f, 0.9f, 0.9f, 0.123f}, true);
    EXPECT_EQ(ColorExtensions::HexCacheSize(), afterZero) << "ignoreCache leaves the cache alone";

    engine::test::LogCapture console;
    // The cache outlives single tests, so the loop runs until it is full instead of a fixed number
    // of times. Dividing by 65536 is exact in a float for these small counts, which makes each
    // colour a distinct key.
    for (std::size_t i = 0; ColorExtensions::HexCacheSize() < ColorExtensions::MaxHexCacheEntries; ++i) {
        ColorExtensions::ToHex(engine::Color{static_cast<float>(i) / 65536.0f, 0.77f, 0.0f, 1.0f});
    }
    EXPECT_THAT(Lines(console), IsEmpty());
    // A new colour at the cap is still converted correctly, 0.5 to 80 and 0.0123 * 255 = 3.1 to
    // 03, but it is not stored. The warning comes from this call, not from the one that filled the
    // last place.
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color{0.0f, 0.0f, 0.5f, 0.0123f}), "00008003");
    EXPECT_EQ(ColorExtensions::HexCacheSize(), ColorExtensions::MaxHexCacheEntries);
    EXPECT_THAT(Lines(console),
                ElementsAre("Warning: _hexLookup seems to be growing indefinitely, size: 10000"));
}

}  // namespace
}  // namespace zarvo
