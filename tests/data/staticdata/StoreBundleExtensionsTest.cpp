/*
 * Checks the rules that turn store bundles, their items and their categories into what the shop
 * displays: validity, currency, artwork numbers and coloured names. The base fixture routes global
 * logging into a recording log, so tests can assert both a result and whether producing it was
 * reported. The name tests extend that fixture with a small parsed data set, a player cache
 * holding daily slots and the loaded colour table. They add slots, build a bundle whose ID points
 * at them and compare the resulting markup string.
 */
#include "data/staticdata/StoreBundleExtensions.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/DataService.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/CustomColors.h"
#include "support/RecordingLog.h"

namespace skyrend::data {
namespace {

using Item = StoreBundleItemType;
using Types = StoreBundleItemTypeExtensions;

class StoreBundleExtensionsTest : public ::testing::Test {
protected:
    // The logger gets a raw pointer while the fixture keeps ownership, so TearDown has to unhook
    // it before _log is destroyed. GoogleTest builds a new fixture for each test, so entries do
    // not carry over.
    void SetUp() override { zarvo::GlobalLogger::Set(_log.get()); }
    void TearDown() override { zarvo::GlobalLogger::ClearIfCurrent(_log.get()); }

    std::shared_ptr<test::RecordingLog> _log = std::make_shared<test::RecordingLog>();
};

StoreBundleData Bundle(std::string priceUSD, std::int32_t paragon, std::int32_t gold, std::int32_t shards) {
    StoreBundleData bundle;
    bundle.PriceUSD = std::move(priceUSD);
    bundle.PriceParagon = paragon;
    bundle.PriceGold = gold;
    bundle.PriceShards = shards;
    return bundle;
}

// Text that does not parse as a whole counts as no dollar price, so "4.99$" is an in-game purchase
// while "4.99" is not. Surrounding spaces, a leading sign, an exponent and thousands commas are
// accepted. A tiny value such as 1e-50 counts as zero.
TEST_F(StoreBundleExtensionsTest, TheDollarPriceDecidesWhatIsAGameCurrencyPurchase) {
    struct Case {
        const char* PriceUSD;
        bool InGame;
    };
    for (const Case& c : {Case{"", true}, Case{"0", true}, Case{" 0.00 ", true}, Case{"4.99", false},
                          Case{"x", true}, Case{"-0", true}, Case{"1,000.5", false}, Case{"1e-50", true},
                          Case{"2E3", false}, Case{"+.5", false}, Case{".", true}, Case{"4.99$", true}}) {
        const StoreBundleData bundle = Bundle(c.PriceUSD, 0, 0, 0);
        EXPECT_EQ(StoreBundleDataExtensions::IsInGameCurrencyPurchase(bundle), c.InGame)
            << '"' << c.PriceUSD << '"';
        // The three in-game prices are zero here, so free and in-game must agree.
        EXPECT_EQ(StoreBundleDataExtensions::IsFree(bundle), c.InGame) << '"' << c.PriceUSD << '"';
    }
}

// Shards win over gold, and gold over paragon: prices of 10, 250 and 5 give shards, and without
// the 5 they give gold. Paragon is also the answer when nothing is priced. A shard price by itself
// makes a bundle neither free nor valid.
TEST_F(StoreBundleExtensionsTest, PricesDecideValidityFreedomAndTheCurrency) {
    struct Case {
        std::int32_t Paragon, Gold, Shards;
        bool Valid, Free;
        CurrencyType Currency;
    };
    for (const Case& c : {Case{0, 0, 0, false, true, CurrencyType::paragon},
                          Case{0, 0, 5, false, false, CurrencyType::shards},
                          Case{10, 0, 0, true, false, CurrencyType::paragon},
                          Case{10, 250, 0, true, false, CurrencyType::gold},
                          Case{10, 250, 5, true, false, CurrencyType::shards}}) {
        const StoreBundleData bundle = Bundle("", c.Paragon, c.Gold, c.Shards);
        EXPECT_EQ(StoreBundleDataExtensions::IsValid(&bundle), c.Valid);
        EXPECT_EQ(StoreBundleDataExtensions::IsFree(bundle), c.Free);
        EXPECT_EQ(StoreBundleDataExtensions::GetInGamePurchaseCurrency(bundle), c.Currency);
    }
    EXPECT_FALSE(StoreBundleDataExtensions::IsValid(nullptr));
    EXPECT_TRUE(_log->Entries().empty());

    // A bundle sold for dollars has no in-game currency, so asking for one yields Invalid and one
    // log entry. The log was empty just before, which makes the count exact.
    EXPECT_EQ(StoreBundleDataExtensions::GetInGamePurchaseCurrency(Bundle("4.99", 0, 0, 0)),
              CurrencyType::Invalid);
    EXPECT_EQ(_log->Entries().size(), 1u);
}

TEST_F(StoreBundleExtensionsTest, AnItemHashesWrappingAndItsTypeIsASecondViewOfTheNumber) {
    StoreBundleItemData item{1, 2, 3};
    // 1 * 397 ^ 2 is 399, 399 * 397 is 158403, and 158403 ^ 3 is 158400.
    EXPECT_EQ(item.GetHashCode(), 158400);
    item.SetItemType(Item::Jet);
    EXPECT_EQ(item.ItemTypeID, 12);
    EXPECT_EQ(item.ItemType(), Item::Jet);
    // Wraps instead of overflowing.
    const StoreBundleItemData big{2'000'000'000, 7, -1};
    // Computed unsigned because 2'000'000'000 * 397 does not fit in 32 bits and signed overflow is
    // undefined in C++. The -1 becomes all one bits, so the last ^ flips the whole word.
    EXPECT_EQ(big.GetHashCode(), static_cast<std::int32_t>((2'000'000'000u * 397u ^ 7u) * 397u ^
                                                           static_cast<std::uint32_t>(-1)));
}

TEST_F(StoreBundleExtensionsTest, CategoriesAbove1000AreNotShown) {
    StoreBundleCategoryData category;
    category.ID = 1000;
    EXPECT_TRUE(StoreBundleCategoryDataExtensions::IsValidForStore(category));
    category.ID = 1001;
    EXPECT_FALSE(StoreBundleCategoryDataExtensions::IsValidForStore(category));
}

TEST_F(StoreBundleExtensionsTest, ItemTypesSayHowTheyAreShown) {
    for (int value = 0; value <= 17; ++value) {
        const auto type = static_cast<Item>(value);
        const bool bundleArt = type == Item::Paragon || type == Item::Gold || type == Item::PackCycle ||
                               type == Item::Pack || type == Item::ShardsDoubler;
        EXPECT_EQ(Types::IsInherentlyDisplayable(type), !bundleArt) << value;
        EXPECT_EQ(Types::IsBundleEntryDisplayable(type), type == Item::Weapon || type == Item::Avatar)
            << value;
        EXPECT_EQ(Types::IsLargeEntryDisplayable(type), type == Item::Weapon || type == Item::Avatar ||
                                                            type == Item::PackCycle || type == Item::Pack)
            << value;
    }
}

// Paragon art skips number 3: rarities 1 to 4 give 1, 2, 4 and 5. Pack art stops at 15, which
// rarities 3 and 4 share, and the shard types give 16 at rarity 0 and 3 alike.
TEST_F(StoreBundleExtensionsTest, CurrencyAndPackArtByRarity) {
    struct Case {
        Item Type;
        std::int32_t Rarity;
        std::int32_t Asset;
        bool Logged;
    };
    // A rarity outside the range is logged and falls back to a default of its kind: gold with 0
    // gives 7, a pack with 9 gives 13. A weapon has no art here, so it is logged too and gets a
    // number from the gold range.
    for (const Case& c :
         {Case{Item::Paragon, 1, 1, false}, Case{Item::Paragon, 2, 2, false},
          Case{Item::Paragon, 3, 4, false}, Case{Item::Paragon, 4, 5, false}, Case{Item::Gold, 1, 7, false},
          Case{Item::Gold, 4, 10, false}, Case{Item::Gold, 0, 7, true}, Case{Item::Pack, 2, 14, false},
          Case{Item::PackCycle, 3, 15, false}, Case{Item::Pack, 4, 15, false}, Case{Item::Pack, 9, 13, true},
          Case{Item::ShardsDoubler, 0, 16, false}, Case{Item::Shards, 3, 16, false},
          Case{Item::Weapon, 2, 8, true}}) {
        // Cleared per row, so the count below belongs to this one call.
        _log->Clear();
        EXPECT_EQ(Types::GetAssetIdForRarity(c.Type, c.Rarity), c.Asset)
            << static_cast<int>(c.Type) << " rarity " << c.Rarity;
        EXPECT_EQ(_log->Entries().size(), c.Logged ? 1u : 0u)
            << static_cast<int>(c.Type) << " rarity " << c.Rarity;
    }
    _log->Clear();
    EXPECT_EQ(Types::GetParagonAssetId(3), 4);
    EXPECT_EQ(Types::GetGoldAssetId(0), 7);
    ASSERT_EQ(_log->Texts().size(), 1u);
    EXPECT_EQ(_log->Texts()[0], "GetGoldAssetId called with invalid rarity: 0! Defaulting to common.");
    EXPECT_EQ(_log->Entries()[0].Level, zarvo::LogLevel::Log);
}

class StoreBundleNameTest : public StoreBundleExtensionsTest {
protected:
    // The base SetUp runs first so that logging is already captured while the data loads. The
    // Clear afterwards drops whatever loading recorded, so tests count from zero.
    void SetUp() override {
        StoreBundleExtensionsTest::SetUp();
        _data.Configure(ParseRecord<StaticData>(R"({
            "weapontypes": [{"id": 100, "name": "Blaster", "rarity_id": 2}],
            "weapons": [{"id": 1, "weapon_type_id": 100, "rarity_id": 0, "name": "Stock"},
                        {"id": 2, "weapon_type_id": 100, "rarity_id": 3, "name": "Ember"}],
            "perks": [{"id": 7, "name": "Dash", "rarity_id": 1}],
            "jets": [{"id": 4, "name": "Comet", "rarity_id": 4}]
        })"));
        _log->Clear();
        _cache.UserData = std::make_shared<UserData>();
        // Slot dereferences this optional, so the list must exist before a test adds to it.
        _cache.UserData->DynamicStoreSlots.emplace();
    }

    void Slot(std::int32_t bundleID, Item type, std::int32_t id, std::int32_t amount) {
        auto slot = std::make_shared<DynamicStoreSlotData>();
        slot->BundleID = bundleID;
        slot->ItemType = type;
        slot->ItemID = id;
        slot->Amount = amount;
        _cache.UserData->DynamicStoreSlots->push_back(slot);
    }

    std::string Hex(StoreBundleColorSet set) const {
        return StoreBundleColorSetExtensions::GetColorHex(set, _colors);
    }
    std::string Named(const StoreBundleData& bundle) const {
        return StoreBundleDataExtensions::GetColoredName(bundle, _data, &_cache, _colors);
    }

    DataService _data{std::make_shared<test::RecordingLog>()};
    PlayerCache _cache;
    zarvo::CustomColors _colors = zarvo::CustomColors::Load();
};

// The dynamic category is what makes the name come from the player's slots. "Daily Deal" is what
// remains when no slot gives a name.
StoreBundleData Daily(std::int32_t id) {
    StoreBundleData bundle;
    bundle.ID = id;
    bundle.Name = "Daily Deal";
    bundle.CategoryID = StoreBundleData::DynamicCategoryID;
    return bundle;
}

// Bundle 12 has two slots and the later one, 250 gold, wins over 40 paragon. Bundle 14 has none,
// so it keeps its own name and nothing is logged.
TEST_F(StoreBundleNameTest, ADailyDealIsNamedByTheLastSlotOfItsBundle) {
    Slot(12, Item::Paragon, 0, 40);
    Slot(12, Item::Gold, 0, 250);
    Slot(13, Item::Paragon, 0, 90);
    EXPECT_EQ(Named(Daily(12)), "250 GOLD");
    EXPECT_EQ(Named(Daily(13)), "90 PARAGON");
    EXPECT_EQ(Named(Daily(14)), "Daily Deal");
    EXPECT_TRUE(_log->Entries().empty());
}

TEST_F(StoreBundleNameTest, ADailyDealItemIsColouredByItsRecord) {
    const std::string rare = Hex(StoreBundleColorSet::Rare);
    const std::string epic = Hex(StoreBundleColorSet::Epic);
    const std::string blueprint = Hex(StoreBundleColorSet::Blueprint);
    const std::string legendary = Hex(StoreBundleColorSet::Legendary);
    struct Case {
        Item Type;
        std::int32_t ID, Amount;
        std::string Name;
    };
    for (const Case& c : {
             // The skin's name takes its rarity colour and the weapon type's name follows in
             // white. An amount of 1 adds no suffix, 3 adds "x3". Blueprints use one colour of
             // their own instead of the record's rarity. The unknown weapon 99 and the badge leave
             // the bundle's name as it is.
             Case{Item::Weapon, 2, 1, "<COLOR=#" + epic + ">EMBER</COLOR> <COLOR=#FFFFFF>BLASTER</COLOR>"},
             Case{Item::Weapon, 2, 3, "<COLOR=#" + epic + ">EMBER</COLOR> <COLOR=#FFFFFF>BLASTER</COLOR> x3"},
             Case{Item::WeaponType, 100, 5, "<COLOR=#" + blueprint + ">BLASTER BLUEPRINT</COLOR> x5"},
             Case{Item::PerkBlueprint, 7, 1, "<COLOR=#" + blueprint + ">DASH BLUEPRINT</COLOR>"},
             Case{Item::Jet, 4, 1, "<COLOR=#" + legendary + ">COMET</COLOR>"},
             Case{Item::Weapon, 99, 1, "Daily Deal"},
             Case{Item::Badge, 5, 1, "Daily Deal"},
         }) {
        _cache.UserData->DynamicStoreSlots->clear();
        Slot(12, c.Type, c.ID, c.Amount);
        EXPECT_EQ(Named(Daily(12)), c.Name) << static_cast<int>(c.Type) << " " << c.ID;
    }
    // If these two colours were equal, the epic rows would pass with the rare colour as well.
    EXPECT_NE(rare, epic);
    EXPECT_TRUE(_log->Entries().empty());

    _cache.UserData->DynamicStoreSlots->clear();
    // The name falls back just as it does for the unknown weapon, but here the type itself cannot
    // be resolved, so its number is logged.
    Slot(12, Item::Pack, 4, 1);
    EXPECT_EQ(Named(Daily(12)), "Daily Deal");
    ASSERT_EQ(_log->Texts().size(), 1u);
    EXPECT_EQ(_log->Texts()[0], "GetColoredName could not resolve type ItemType: 9");
}

// Colouring needs the right category and exactly one item. The item's ID selects the record whose
// rarity gives the colour, while the text stays the bundle's own name in capitals.
TEST_F(StoreBundleNameTest, TheColouredCategoryNamesASingleJetOrPilotByItsRarity) {
    StoreBundleData bundle;
    bundle.Name = "Comet Trail";
    bundle.CategoryID = StoreBundleDataExtensions::ColoredNameCategoryID;
    bundle.Items = {{4, static_cast<std::int32_t>(Item::Jet), 1}};
    EXPECT_EQ(Named(bundle), "<COLOR=#" + Hex(StoreBundleColorSet::Legendary) + ">COMET TRAIL</COLOR>");
    bundle.Items = {{44, static_cast<std::int32_t>(Item::Avatar), 1}};  // no such pilot: rarity 0
    EXPECT_EQ(Named(bundle), "<COLOR=#" + Hex(StoreBundleColorSet::Common) + ">COMET TRAIL</COLOR>");
    bundle.Items.push_back({4, static_cast<std::int32_t>(Item::Jet), 1});
    EXPECT_EQ(Named(bundle), "Comet Trail");
    bundle.CategoryID = 1;
    // Back to a single item, so the changed category is the sole reason for the plain name.
    bundle.Items.resize(1);
    EXPECT_EQ(Named(bundle), "Comet Trail");
}

TEST_F(StoreBundleNameTest, ColourSetsOutsideTheTableAreCommon) {
    const std::string common = zarvo::ColorExtensions::ToHex(_colors.StoreEntryCommon());
    // The number overload takes values outside the table, zero and negatives included, and falls
    // back without logging.
    EXPECT_EQ(StoreBundleColorSetExtensions::GetColorHex(0, _colors), common);
    EXPECT_EQ(StoreBundleColorSetExtensions::GetColorHex(9, _colors), common);
    EXPECT_EQ(StoreBundleColorSetExtensions::GetColorHex(-2, _colors), common);
    EXPECT_EQ(Hex(StoreBundleColorSet::Gold), zarvo::ColorExtensions::ToHex(_colors.StoreEntryGold()));
    EXPECT_EQ(Hex(StoreBundleColorSet::Paragon), zarvo::ColorExtensions::ToHex(_colors.StoreEntryParagon()));
    EXPECT_TRUE(_log->Entries().empty());
}

}  // namespace
}  // namespace skyrend::data
