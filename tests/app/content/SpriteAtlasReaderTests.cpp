// The sprite atlas reader over a small atlas of an 8x4 page (fixtures/atlas_page.png): what it decodes,
// what it refuses (the bytes come from downloaded bundles) and the lazy form decoding only the pages asked.

#include "BuildPaths.h"
#include "app/content/SpriteAtlasReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleArchive.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

namespace skyrend::app {
namespace {

using nlohmann::json;

// Gives the encoded image as it lies on disk. Binary mode matters, since newline translation on
// some platforms would damage the PNG. A missing fixture gives an empty string here and only shows
// later, when the page fails to decode.
std::string PageBytes() {
    std::ifstream in(std::filesystem::path(SKYREND_APP_CONTENT_FIXTURES) / "atlas_page.png",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a valid record around a rectangle of x, y, width and height in page pixels. The rectangle
// is plain JSON, so a case can also pass one with too few numbers.
json Record(const char* page, json rect) {
    return {{"Texture", page}, {"Rect", std::move(rect)}, {"Pivot", {0.5, 0}}, {"PixelsPerUnit", 4}};
}

// Works on its own copy, so the record passed in stays good for the next case. An existing key is
// overwritten and a new one added.
json With(json record, const char* key, json value) {
    record[key] = std::move(value);
    return record;
}

// An atlas asset of the entries given, in order.
BundleAsset Atlas(const std::vector<BundleAsset>& entries, std::string type = SpriteAtlasReader::AssetType) {
    // An atlas is itself a bundle: pages and sprite records are its entries, and the finished
    // archive becomes the bytes of one asset named Sample. The type can be changed to build an
    // asset that is no atlas.
    AssetBundleWriter writer(BundleCompression::None);
    for (const BundleAsset& entry : entries) writer.Add(entry);
    return {"Sample", std::move(type), writer.Finish()};
}

// A sprite entry holds no pixels, only its record as JSON text that names the page to cut from.
BundleAsset Sprite(const char* name, const json& record) {
    return {name, "Sprite", record.dump()};
}

// The decoder is the running engine's.
class SpriteAtlasReaderTest : public ::testing::Test {
protected:
    SpriteAtlasReaderTest() : engine(Config()) {}
    // Static because it runs in the constructor's initializer list, before the engine it
    // configures exists.
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        return config;
    }

    // The fixture outlives the test body, so sprites and textures held in a test's locals are
    // released while the engine is still there.
    const std::string page = PageBytes();
    engine::Engine engine;
};

TEST_F(SpriteAtlasReaderTest, AnAtlasDecodesEverySpriteWithItsPointsOnOneBilinearPage) {
    // The gun takes the right half of the 8x4 page, x from 4 to 8 over the full height, and the
    // body a 4x2 piece at the origin, so both are cut from the same page.
    json gun = Record("Page0", {4, 0, 4, 4});
    // Points come back as written, not scaled by the 4 pixels per unit, and may lie outside the
    // sprite, as Grip does at -0.25.
    gun["Points"] = {{"BarrelTip", {0.75, 0.5}}, {"Grip", {-0.25, 0}}};
    gun["Border"] = {1, 0, 2, 1};  // left, bottom, right, top: drawn sliced
    // Starts out non-empty, so the check for "" below proves that a successful read clears the
    // text.
    std::string error = "unset";
    const std::optional<DecodedSpriteAtlas> atlas = ReadSpriteAtlas(
        Atlas(
            {{"Page0", "Texture", page}, Sprite("Body", Record("Page0", {0, 0, 4, 2})), Sprite("Gun", gun)}),
        error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(error, "");
    ASSERT_NE(atlas->Sprites, nullptr);
    EXPECT_EQ(atlas->Sprites->name, "Sample");
    EXPECT_EQ(atlas->Sprites->Count(), 2u);
    const auto body = atlas->Sprites->GetSprite("Body");
    const auto shot = atlas->Sprites->GetSprite("Gun");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(body->GetRect(), (engine::Rect{0, 0, 4, 2}));
    EXPECT_EQ(body->GetPivot(), (engine::Vector2{0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(body->PixelsPerUnit(), 4.0f);
    EXPECT_EQ(body->GetTexture(), shot->GetTexture()) << "one decoded page for both";
    // The body's record has no Border, and a missing border reads as four zeros.
    EXPECT_EQ(body->GetBorder(), (engine::Vector4{0, 0, 0, 0}));
    EXPECT_EQ(shot->GetBorder(), (engine::Vector4{1, 0, 2, 1}));
    EXPECT_EQ(body->GetTexture()->Width(), 8);
    EXPECT_EQ(body->GetTexture()->Height(), 4);
    EXPECT_EQ(body->GetTexture()->GetFilterMode(), engine::FilterMode::Bilinear);
    EXPECT_EQ(atlas->Point("Gun", "BarrelTip"), (engine::Vector2{0.75f, 0.5f}));
    EXPECT_EQ(atlas->Point("Gun", "Grip"), (engine::Vector2{-0.25f, 0.0f}));
    // A point can be missing in three ways, and all give nullopt: the sprite has points but not
    // this one, it has no points, or there is no such sprite.
    EXPECT_EQ(atlas->Point("Gun", "Scope"), std::nullopt);
    EXPECT_EQ(atlas->Point("Body", "BarrelTip"), std::nullopt);
    EXPECT_EQ(atlas->Point("Nobody", "BarrelTip"), std::nullopt);
}

TEST_F(SpriteAtlasReaderTest, AnyFaultyPageOrRecordRefusesTheWholeAtlasAndSaysWhich) {
    const BundleAsset good = Sprite("Good", Record("Page0", {0, 0, 4, 4}));
    const BundleAsset goodPage{"Page0", "Texture", page};
    // A good page and a good sprite surround the entry under test, so a refusal can only come from
    // the record named Bad.
    const auto withRecord = [&](const std::string& record) {
        return Atlas({goodPage, good, {"Bad", "Sprite", record}});
    };
    const json square = Record("Page0", {0, 0, 4, 4});
    // Erased by hand because With can only set a key, not remove one.
    json noPivot = square;
    noPivot.erase("Pivot");
    // Rectangles and borders are measured against the 8x4 page and the sprite: x 6 plus width 4
    // gives 10, past 8, and borders of 2 and 3 give 5, more than a width of 4. A scale of 1.0e300
    // fits a double but no float, so it fails as a bad record and not as a bad scale. Page1 is
    // used by no sprite and still fails the read, because reading the whole atlas decodes every
    // page.
    const struct {
        const char* what;
        BundleAsset atlas;
        const char* reason;  // a part of the error
    } cases[] = {
        {"a rectangle taller than its page", withRecord(Record("Page0", {2, 2, 4, 1.0e6}).dump()),
         "rectangle of sprite Bad leaves its page Page0"},
        {"a rectangle wider than its page", withRecord(Record("Page0", {6, 0, 4, 4}).dump()),
         "rectangle of sprite Bad"},
        {"a rectangle left of its page", withRecord(Record("Page0", {-1, 0, 4, 4}).dump()),
         "rectangle of sprite Bad"},
        {"an empty rectangle", withRecord(Record("Page0", {0, 0, 0, 4}).dump()), "rectangle of sprite Bad"},
        {"no scale", withRecord(With(square, "PixelsPerUnit", 0).dump()), "sprite Bad has a scale of 0"},
        {"a scale past what a float holds", withRecord(With(square, "PixelsPerUnit", 1.0e300).dump()),
         "record of sprite Bad"},
        {"a negative scale", withRecord(With(square, "PixelsPerUnit", -2).dump()), "sprite Bad has a scale"},
        {"a page the atlas lacks", withRecord(Record("NoPage", {0, 0, 4, 4}).dump()), "no page NoPage"},
        {"a rectangle of three numbers", withRecord(Record("Page0", {0, 0, 4}).dump()),
         "record of sprite Bad"},
        {"no pivot", withRecord(noPivot.dump()), "record of sprite Bad"},
        {"a page name that is no string", withRecord(With(square, "Texture", 7).dump()),
         "record of sprite Bad"},
        {"a record that is no JSON", withRecord("{\"Texture\":"), "record of sprite Bad"},
        {"points that are no object", withRecord(With(square, "Points", {0.5, 0.5}).dump()),
         "points of sprite Bad"},
        {"a point that is no number pair",
         withRecord(With(square, "Points", {{"BarrelTip", {0.5, "up"}}}).dump()),
         "point BarrelTip of sprite Bad"},
        {"a border wider than the sprite", withRecord(With(square, "Border", {2, 0, 3, 0}).dump()),
         "border of sprite Bad"},
        {"a negative border", withRecord(With(square, "Border", {-1, 0, 0, 0}).dump()),
         "border of sprite Bad"},
        {"a border of three numbers", withRecord(With(square, "Border", {1, 1, 1}).dump()),
         "border of sprite Bad"},
        {"a page no sprite uses that does not decode",
         Atlas({goodPage, {"Page1", "Texture", "not an image"}, good}), "page Page1 does not decode"},
        {"bytes that are no bundle",
         {"Sample", SpriteAtlasReader::AssetType, "not a bundle"},
         "no readable bundle"},
        {"an asset of another type", Atlas({goodPage, good}, "Json"), "is a Json, not a SpriteAtlas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh string for each case, so no message is left over from the case before.
        std::string error;
        EXPECT_FALSE(ReadSpriteAtlas(c.atlas, error).has_value());
        // The message has to open with the atlas name and contain the case's reason; the rest of
        // its wording is left free.
        EXPECT_TRUE(error.starts_with("sprite atlas Sample: ")) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(SpriteAtlasReaderTest, ASpriteAskedByNameDecodesOnlyItsOwnPageOnceAndAFaultStaysWithItsSprites) {
    // One page decodes and one does not. Left and Right share the good page, Broken sits on the
    // bad one, and Wide asks for 16 pixels of a page 8 wide.
    SpriteAtlasReader reader(Atlas({{"Page0", "Texture", page},
                                    {"Page1", "Texture", "not an image"},
                                    Sprite("Left", Record("Page0", {0, 0, 4, 4})),
                                    Sprite("Right", Record("Page0", {4, 0, 4, 4})),
                                    Sprite("Broken", Record("Page1", {0, 0, 4, 4})),
                                    Sprite("Wide", Record("Page0", {0, 0, 16, 4}))}));
    // Succeeds although Page1 is broken, because only the page this sprite names is decoded.
    const auto left = reader.Sprite("Left");
    ASSERT_NE(left, nullptr) << reader.Error();
    EXPECT_EQ(reader.Error(), "");
    EXPECT_EQ(left->name, "Left");
    EXPECT_EQ(left->GetTexture()->name, "Page0");

    // Each failed call returns null and leaves its own reason in Error, so the text has to be read
    // before the next request.
    EXPECT_EQ(reader.Sprite("Broken"), nullptr);
    EXPECT_EQ(reader.Error(), "sprite atlas Sample: page Page1 does not decode as an image");
    EXPECT_EQ(reader.Sprite("Wide"), nullptr);
    EXPECT_EQ(reader.Error(), "sprite atlas Sample: the rectangle of sprite Wide leaves its page Page0");
    EXPECT_EQ(reader.Sprite("Page0"), nullptr) << "a page is no sprite";
    EXPECT_EQ(reader.Error(), "sprite atlas Sample: it has no sprite Page0");

    // Three failures in between do not spoil the reader: Right still loads, and its texture is the
    // very object Left uses.
    const auto right = reader.Sprite("Right");
    ASSERT_NE(right, nullptr) << reader.Error();
    EXPECT_EQ(right->GetTexture(), left->GetTexture()) << "the page was decoded once";
    // The bad page is reported again with the same text, even after a good sprite was read in
    // between.
    EXPECT_EQ(reader.Sprite("Broken"), nullptr);
    EXPECT_EQ(reader.Error(), "sprite atlas Sample: page Page1 does not decode as an image");
    EXPECT_FALSE(reader.ReadAll().has_value()) << "whole, the atlas holds a faulty page";

    // Constructing the reader over an asset of the wrong type does not fail by itself; the reason
    // appears once a sprite is asked for.
    SpriteAtlasReader notAnAtlas({"Sample", "Json", "{}"});
    EXPECT_EQ(notAnAtlas.Sprite("Left"), nullptr);
    EXPECT_EQ(notAnAtlas.Error(), "sprite atlas Sample: the asset is a Json, not a SpriteAtlas");
}

// A load that hands one sprite over gets it as an atlas of its own: the record and only its page, which
// decode to the same sprite. Anything short of that is none.
TEST_F(SpriteAtlasReaderTest, OneSpriteTakenOutOfAnAtlasCarriesItsRecordAndItsPageOnly) {
    // Left lies on the second page, so an extraction that simply took the first one would be
    // noticed. Orphan names a page the atlas lacks, and the record of NoRecord is not JSON.
    const BundleAsset atlas = Atlas({{"Page0", "Texture", page},
                                     {"Page1", "Texture", page},
                                     Sprite("Left", Record("Page1", {4, 0, 4, 4})),
                                     Sprite("Orphan", Record("Page9", {0, 0, 4, 4})),
                                     {"NoRecord", "Sprite", "not json"}});
    const std::optional<BundleAsset> single = SingleSpriteAtlas(atlas, "Left");
    ASSERT_TRUE(single.has_value());
    // The new asset takes the sprite's name but stays an atlas by type, so the same reader can
    // open it.
    EXPECT_EQ(single->Name, "Left");
    EXPECT_EQ(single->Type, SpriteAtlasReader::AssetType);
    // Opened as a plain bundle, to see what was packed and not just what the reader makes of it.
    const std::optional<AssetBundleReader> inner = AssetBundleReader::Open(single->Bytes);
    ASSERT_TRUE(inner.has_value());
    std::vector<std::string> entries;
    for (const AssetBundleReader::Entry& entry : inner->Entries()) entries.push_back(entry.Name);
    EXPECT_EQ(entries, (std::vector<std::string>{"Left", "Page1"}));
    SpriteAtlasReader reader(*single);
    const auto left = reader.Sprite("Left");
    ASSERT_NE(left, nullptr) << reader.Error();
    // The rectangle still starts at x 4: the page is carried over whole and not cropped, so the
    // record stays valid unchanged.
    EXPECT_EQ(left->GetRect().x, 4.0f);
    EXPECT_EQ(left->GetTexture()->name, "Page1");

    // The four names fail for different reasons: no such entry, a page and not a sprite, a page
    // that is absent, and a record that does not parse.
    for (const char* missing : {"Right", "Page0", "Orphan", "NoRecord"}) {
        EXPECT_FALSE(SingleSpriteAtlas(atlas, missing).has_value()) << missing;
    }
    // Cards taking their sprites one by one out of one atlas share its page while they show them.
    const std::optional<BundleAsset> again = SingleSpriteAtlas(atlas, "Left");
    ASSERT_TRUE(again.has_value());
    // The reader is a temporary and gone after this statement, so the sprite has to keep its
    // texture alive by itself.
    const auto second = SpriteAtlasReader(*again).Sprite("Left");
    ASSERT_NE(second, nullptr);
    // The two atlases were packed and read separately, so the sharing reaches across readers. It
    // is checked while the first sprite still holds the texture.
    EXPECT_EQ(second->GetTexture(), left->GetTexture()) << "one page texture for both";
    const std::string otherBytes = page + '\0';  // a byte past the image's end: the same picture, other bytes
    // Same page name and same picture, but the bytes differ, so the texture must not be shared.
    // Matching pages by name alone would hand one atlas the page of another.
    const auto other = SpriteAtlasReader(Atlas({{"Page1", "Texture", otherBytes},
                                                Sprite("Left", Record("Page1", {4, 0, 4, 4}))}))
                           .Sprite("Left");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->GetTexture(), left->GetTexture()) << "another page of the same name is its own";

    // The bytes are a valid atlas bundle and only the type is wrong; the next line turns that
    // round, with the right type over unreadable bytes.
    EXPECT_FALSE(SingleSpriteAtlas({"Sample", "Json", atlas.Bytes}, "Left").has_value()) << "not an atlas";
    EXPECT_FALSE(SingleSpriteAtlas({"Sample", SpriteAtlasReader::AssetType, "garbage"}, "Left").has_value());
}

}  // namespace
}  // namespace skyrend::app
