// The clan tag widget built from its shipped layout: the plate, symbol and letters of a clan, the blank tag
// for no clan or no letters, and the colour lookup's out-of-range index.

#include <gtest/gtest.h>

#include <memory>

#include "app/content/Atlases.h"
#include "data/webservices/ClanData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/CustomColors.h"
#include "support/RecordingLog.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/social/ClanTag.h"

namespace skyrend::ui {
namespace {

// Builds the widget against an atlas of just two sprites, the blank tag and symbol 7, which is the
// symbol the test clan asks for.
class ClanTagTest : public ::testing::Test {
protected:
    // The members are initialized before this body runs, so the engine, canvas and log already
    // exist. If the layout can't be built, tag stays null and each test asserts on it first.
    ClanTagTest() {
        zarvo::GlobalLogger::Set(log.get());
        auto page = std::make_shared<engine::Texture2D>(64, 64);
        for (const char* name : {"ClanTagBlank", "ClanTagSymbol7"}) {
            auto sprite = engine::Sprite::Create(page, engine::Rect{0.0f, 0.0f, 16.0f, 16.0f});
            sprite->name = name;
            sprites->Add(sprite);
        }
        engine::GameObject* root = test::ShippedLayouts()->Instantiate("ClanTag", canvas.GetTransform());
        tag = root != nullptr ? root->GetComponent<ClanTag>() : nullptr;
    }
    ~ClanTagTest() override {
        // The global logger lets go of the recording log before that log is freed with the
        // fixture.
        zarvo::GlobalLogger::ClearIfCurrent(log.get());
        zarvo::GlobalLogger::Set(previous);
    }

    // The two colour indexes differ, so a plate and symbol drawn in swapped colours would fail.
    static data::ClanData Clan(const char* letters) {
        data::ClanData clan;
        clan.tag = letters;
        clan.TagSymbol = 7;
        clan.TagColor1 = 2;
        clan.TagColor2 = 5;
        return clan;
    }
    // White also proves that a plate colour left by an earlier Populate was reset.
    void ExpectBlank() const {
        EXPECT_EQ(tag->Background->sprite, sprites->GetSprite("ClanTagBlank"));
        EXPECT_EQ(tag->Background->color, engine::Color::White());
        EXPECT_FALSE(tag->Icon->IsEnabled());
        EXPECT_FALSE(tag->Text->IsEnabled());
    }

    // Declared first so that it outlives the other members, the canvas reference and widget among
    // them.
    engine::Engine engine;
    // Read while the members are initialized, before the constructor body installs the recording
    // log, so it holds the logger to restore.
    zarvo::IZarvoLog* previous = zarvo::GlobalLogger::Get();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<engine::SpriteAtlas> sprites = std::make_shared<engine::SpriteAtlas>();
    app::ClanAtlas atlas{sprites};
    zarvo::CustomColors colors = zarvo::CustomColors::Load();
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    ClanTag* tag = nullptr;
};

TEST_F(ClanTagTest, DrawsPlateSymbolAndEscapedLettersInTheClansColours) {
    ASSERT_NE(tag, nullptr);
    // The test clan's highest colour index is 5, which needs at least six colours.
    ASSERT_GE(colors.ClanColors().size(), 6u);
    // Remembered before the first Populate, because drawing the blank tag replaces this sprite.
    const auto plate = tag->Background->sprite;
    const data::ClanData clan = Clan("A<b>");
    tag->Populate(atlas, colors, &clan);

    EXPECT_EQ(tag->Background->sprite, plate) << "the layout's plate";
    EXPECT_EQ(tag->Background->color, colors.ClanColors()[2]);
    EXPECT_TRUE(tag->Icon->IsEnabled());
    EXPECT_EQ(tag->Icon->sprite, sprites->GetSprite("ClanTagSymbol7"));
    EXPECT_EQ(tag->Icon->color, colors.ClanColors()[5]);
    EXPECT_EQ(tag->Text->color, colors.ClanColors()[5]) << "letters share the symbol's colour";
    EXPECT_NE(tag->Text->GetText().find("A"), std::string::npos);
    EXPECT_EQ(tag->Text->GetText().find("<b>"), std::string::npos) << "player text carries no markup";

    // Back to the plate after a blank one.
    tag->Populate(atlas, colors, nullptr);
    ExpectBlank();
    tag->Populate(atlas, colors, &clan);
    EXPECT_EQ(tag->Background->sprite, plate);
    EXPECT_TRUE(tag->Text->IsEnabled());
}

TEST_F(ClanTagTest, NoLettersDrawTheBlankTagUnlessTheDesignerAsksForThePlate) {
    ASSERT_NE(tag, nullptr);
    const data::ClanData clan = Clan("");
    tag->Populate(atlas, colors, &clan);
    ExpectBlank();

    // Same clan, same empty letters: only the flag changes, so it alone brings back the plate and
    // symbol.
    tag->ShowTagWhenTextEmpty = true;
    tag->Populate(atlas, colors, &clan);
    EXPECT_EQ(tag->Background->color, colors.ClanColors()[2]);
    EXPECT_TRUE(tag->Icon->IsEnabled());
    EXPECT_EQ(tag->Text->GetText(), "");
}

TEST_F(ClanTagTest, AColourIndexOutsideTheListIsLoggedAndDrawnWhite) {
    ASSERT_NE(tag, nullptr);
    const auto count = static_cast<std::int32_t>(colors.ClanColors().size());
    // One past the last index and one below the first. With ten colours, 10 and -1 fall outside
    // while 9, checked after the loop, is still a colour.
    for (const std::int32_t index : {count, -1}) {
        EXPECT_EQ(tag->ToColor(colors, index), engine::Color::White()) << index;
        EXPECT_TRUE(log->Contains("Could not find clan color index: " + std::to_string(index))) << index;
    }
    EXPECT_EQ(tag->ToColor(colors, count - 1), colors.ClanColors()[count - 1]);
}

}  // namespace
}  // namespace skyrend::ui
