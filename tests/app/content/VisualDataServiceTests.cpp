// The visual data catalogue over the real resource service and a bundle service double that answers from a
// table of bundles and keeps each bundle's reference balance (tracked loads minus releases).

#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordingBundleService.h"
#include "app/content/AssetBundleArchive.h"
#include "app/content/ResourceService.h"
#include "app/content/SimulatedAssetBundleService.h"
#include "app/content/SpriteAtlasReader.h"
#include "app/content/VisualDataService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "foundation/di/Container.h"
#include "foundation/di/Installers.h"
#include "netcode/service/VireoSignals.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

// Reads the whole file in binary mode, so image bytes reach the atlas archives unchanged. A file
// that can't be opened gives an empty string rather than a failure here; it would show up later as
// a sprite that does not decode.
std::string FixtureBytes(const char* name) {
    std::ifstream in(std::filesystem::path(SKYREND_APP_CONTENT_FIXTURES) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using nlohmann::json;
using zarvo::LogLevel;

// Counts entries whose type and full text both match. The comparison is exact, so a message with
// one word more does not count. The conditional applies to the whole `&&` expression, adding 1 or
// 0 per entry.
std::size_t ConsoleCount(const engine::test::LogCapture& console, engine::LogType type,
                         std::string_view text) {
    std::size_t n = 0;
    for (const auto& entry : console.Entries()) n += entry.type == type && entry.message == text ? 1 : 0;
    return n;
}

// Builds the JSON form of an asset reference as the records below nest it: the asset's name beside
// the bundle that holds it.
json Ref(const std::string& asset, const std::string& bundle) {
    return {{"_assetName", asset}, {"_assetBundle", bundle}};
}

// Answers loads and record requests from its bundles at once; a bundle name in `failing` answers none.
class CatalogueBundles : public doubles::RecordingBundleService {
public:
    // Raised by tracked loads and lowered by both kinds of unload, so a bundle released more often
    // than it was loaded goes negative. Tests that read it with `operator[]` may add an entry of
    // 0, which AllGivenBack ignores.
    std::map<std::string, int> balance;
    // Consulted on each GetAssetAsync call, so a test can insert a name or clear the set halfway
    // through to switch between failure and success. GetAllAssets does not look at it.
    std::set<std::string> failing;
    // Counts GetAssetAsync calls, including untracked and failing ones. GetAllAssets leaves it
    // alone, so loading the catalogue does not disturb tests that compare this number.
    int requests = 0;

    // Files the asset under its bundle and its own name; adding the same pair again replaces the
    // earlier asset.
    void Add(const std::string& bundle, BundleAsset asset) {
        // `std::move` is just a cast here, so the key still reads an intact `asset.Name`; the
        // contents move when the assignment itself runs.
        assets[{bundle, asset.Name}] = std::move(asset);
    }
    // Puts a record in the "data" bundle with its kind as the asset type, which is what
    // GetAllAssets filters on. The JSON is stored as text, so the service has to parse it and can
    // meet a record it can't read.
    void AddRecord(const std::string& kind, const std::string& name, const json& record) {
        Add("data", {name, kind, record.dump()});
    }

    // Counts the request first, then decides whether it fails, so retries against a failing bundle
    // show up in `requests`.
    std::shared_ptr<AssetBundleLoadAsyncOperation> GetAssetAsync(const std::string& bundle,
                                                                 const std::string& asset,
                                                                 bool track) override {
        ++requests;
        // Returns before the balance is raised: a load from a failing bundle takes no reference
        // and owes no release. By contrast, a tracked load of an asset that is merely absent from
        // a working bundle is still counted below.
        if (failing.contains(bundle)) return std::make_shared<CachedAssetLoadedOperation>(std::nullopt);
        if (track) ++balance[bundle];
        return RecordingBundleService::GetAssetAsync(bundle, asset, track);
    }
    // Lowers the balance, then hands over to the base double, whose `calls` list the tests read
    // for entries such as "Unload store".
    void UnloadAssetBundle(const std::string& bundle) override {
        --balance[bundle];
        RecordingBundleService::UnloadAssetBundle(bundle);
    }
    // Costs the named bundle one reference, just as the plain unload does. The two forms are told
    // apart by the text in `calls`, not by the balance.
    void UnloadAssetBundlesAndDependencies(const std::string& bundle) override {
        --balance[bundle];
        RecordingBundleService::UnloadAssetBundlesAndDependencies(bundle);
    }
    // Collects copies of the bundle's assets of one type and runs the handler before returning, so
    // LoadVisualDatas can be followed by lookups without stepping a frame. The handler also runs
    // when nothing matched, with an empty vector.
    void GetAllAssets(const std::string& bundle, const std::string& type,
                      AssetsFoundHandler handler) override {
        std::vector<BundleAsset> found;
        for (const auto& [key, asset] : assets) {
            if (key.first == bundle && asset.Type == type) found.push_back(asset);
        }
        handler(std::move(found));
    }
    // Demands exactly zero for each bundle, so a missing release and a double release both fail.
    // Bundles are judged separately: +1 on "perks" and -1 on "store" do not cancel out. With no
    // loads at all the answer is true.
    bool AllGivenBack() const {
        for (const auto& [bundle, count] : balance) {
            if (count != 0) return false;
        }
        return true;
    }
};

// Stands in for the player: Show records the text and keeps the callback without running it, so a
// test can check the state before the button is pressed and then press it by calling `onConfirm`.
class ScriptedBox : public IConfirmMessageBox {
public:
    void Show(const std::string& title, const std::string& text, const std::string& confirm,
              std::function<void()> onConfirm) override {
        shown.push_back(title + "|" + text + "|" + confirm);
        // The parameter hides the member of the same name, so `this->` is needed to store the
        // callback. A later box replaces the callback of an earlier one, while `shown` keeps the
        // texts of both.
        this->onConfirm = std::move(onConfirm);
    }
    std::vector<std::string> shown;
    std::function<void()> onConfirm;
};

// Static rows that the visual records are matched against by id. They carry the links the records
// lack: weapons 10 and 11 lead to weapon type 2, and avatar 7 leads to avatar type 3.
std::shared_ptr<data::StaticData> Rows() {
    auto rows = std::make_shared<data::StaticData>();
    // The list starts out unset and must be created before the lambda below can push into it; the
    // same goes for Avatars.
    rows->Weapons.emplace();
    const auto weapon = [&](int id, int type) {
        auto w = std::make_shared<data::Weapon>();
        w->ID = id;
        w->WeaponTypeID = type;
        rows->Weapons->push_back(w);
    };
    weapon(10, 2);    // its record has a projectile
    weapon(11, 2);    // falls back to its type's projectile
    weapon(1000, 0);  // special, has a record
    weapon(1001, 0);  // special, no record
    rows->Avatars.emplace();
    auto avatar = std::make_shared<data::Avatar>();
    avatar->ID = 7;
    avatar->AvatarTypeID = 3;
    rows->Avatars->push_back(avatar);
    return rows;
}

// Wires the real VisualDataService and ResourceService to the bundle double, and fills that double
// with one set of records and assets for all tests. The constructor does not load the catalogue:
// each test calls LoadVisualDatas itself, so it can alter the bundles first.
class VisualDataServiceTest : public ::testing::Test {
protected:
    VisualDataServiceTest() {
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        // The component belongs to its game object, so the shared pointer gets a deleter that does
        // nothing. An ordinary one would delete the starter a second time.
        const auto routines =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        resources->Logger = log;
        resources->AssetBundleService = bundles;
        resources->CoroutineService = routines;
        resources->ResourceCache = std::make_shared<ResourceCache>(log);
        // The rows must be in place before any lookup that starts from a weapon or avatar row,
        // such as GetSpecialWeapons or the fallback from weapon 11 to its type's projectile.
        dataService->Configure(Rows());

        // The card and its background are each named with a loose bundle and with an atlas.
        // Nothing is ever added to "cards_loose" or "backs_loose", so a load that ignored the
        // atlas would come back without a sprite.
        bundles->AddRecord("WeaponVisualData", "Rifle",
                           {{"_id", 10},
                            {"_projectile", {{"_inGamePrefab", Ref("RifleRound", "weapons_shared")}}},
                            {"_cardSprite", Ref("RifleCard", "cards_loose")},
                            {"_cardSpriteAtlas", Ref("WeaponCards", "cards_weapons")},
                            {"_cardBackground", Ref("RifleBack", "backs_loose")},
                            {"_cardBackgroundAtlas", Ref("Backs", "backs")}});
        // A second record for id 10, without a card. If it displaced the first, the lookup test
        // would no longer find RifleCard.
        bundles->AddRecord("WeaponVisualData", "RifleCopy", {{"_id", 10}});
        // Has no projectile, so weapon 11 must take the one of type 2. Its background names the
        // atlas "Backs", which holds RifleBack but no CarbineBack; that gives the case of an atlas
        // lacking the wanted sprite.
        bundles->AddRecord("WeaponVisualData", "Carbine",
                           {{"_id", 11},
                            {"_cardSprite", Ref("CarbineCard", "")},
                            {"_cardBackground", Ref("CarbineBack", "backs_loose")},
                            {"_cardBackgroundAtlas", Ref("Backs", "backs")}});
        // Matches the row of special weapon 1000. Row 1001 deliberately gets no record, so that
        // GetSpecialWeapons has one weapon to return and one to warn about.
        bundles->AddRecord("WeaponVisualData", "Melee",
                           {{"_id", 1000}, {"_cardSprite", Ref("MeleeIcon", "specials")}});
        // The type record that weapons 10 and 11 share through type id 2. BaseRound is not put
        // into "weapons_shared", so its reference can be looked up although loading it fails.
        bundles->AddRecord("WeaponTypeVisualData", "Rifles",
                           {{"_id", 2},
                            {"_baseProjectile", {{"_inGamePrefab", Ref("BaseRound", "weapons_shared")}}},
                            {"_inGamePrefab", Ref("RifleModel", "weapons_ingame")},
                            {"_weaponOutline", Ref("RifleOutline", "outlines")},
                            {"_blueprintOutline", Ref("RifleBlueprint", "outlines")}});
        bundles->AddRecord("AvatarVisualData", "Scout",
                           {{"_id", 7}, {"_storeRender", Ref("ScoutRender", "store")}});
        bundles->AddRecord("AvatarTypeVisualData", "Light",
                           {{"_id", 3}, {"_avatarTypeIcon", Ref("LightIcon", "icons")}});
        bundles->AddRecord("JetTrailVisualData", "Smoke",
                           {{"_id", 4},
                            {"_icon", Ref("SmokeIcon", "jettrails")},
                            {"_inGamePrefab", Ref("SmokeTrail", "vfx")},
                            {"_menuPrefab", Ref("SmokeMenu", "menutrails")}});
        // Differs from Smoke in two ways that tests depend on: it names no icon, and its prefab
        // asset exists in the bundle while no prefab is registered with the engine under that
        // name.
        bundles->AddRecord("JetTrailVisualData", "Unmade",
                           {{"_id", 8}, {"_inGamePrefab", Ref("NoRecipe", "vfx")}});
        // A prefab asset's bytes carry no object. They let the bundle load succeed; what gets
        // built comes from the prefab a test registers with engine::Resources under the same name.
        bundles->Add("vfx", {"SmokeTrail", "Prefab", "{}"});
        bundles->Add("vfx", {"NoRecipe", "Prefab", "{}"});
        bundles->Add("menutrails", {"SmokeMenu", "Prefab", "{}"});
        // A second record for id 4 with another icon, the jet trail counterpart of RifleCopy:
        // SmokeIcon must remain the answer.
        bundles->AddRecord("JetTrailVisualData", "Smoke2",
                           {{"_id", 4}, {"_icon", Ref("OtherIcon", "jettrails")}});
        // Pickups are keyed by `_pickUpType` instead of `_id`, so the tests look this record up as
        // GetPickup(2).
        bundles->AddRecord("PickupVisualData", "Health",
                           {{"_pickUpType", 2},
                            {"_name", "Health"},
                            {"_pickupPreviewObject", Ref("HealthPreview", "pickups")}});
        bundles->Add("pickups", {"HealthPreview", "Prefab", "{}"});
        bundles->Add("weapons_ingame", {"RifleModel", "Prefab", "{}"});
        bundles->AddRecord("PerkVisualData", "Shield",
                           {{"_id", 5},
                            {"_card", Ref("ShieldCard", "perks")},
                            {"_cardSpriteAtlas", Ref("PerkCards", "perks")},
                            {"_cardBackground", Ref("ShieldBack", "perks")},
                            {"_outline", Ref("ShieldOutline", "perks")},
                            {"_blueprintOutline", Ref("ShieldBlueprint", "perks")}});
        bundles->AddRecord("StoreVisualData", "Crate",
                           {{"_id", 900}, {"_spriteAssetName", Ref("CrateArt", "store")}});
        bundles->AddRecord("RobotVisualData", "Drone", {{"_id", 6}});
        // The id is a string where a number is needed, so this record cannot be read. It sits
        // beside a good record of the same kind to show that one failure does not cost the other.
        bundles->AddRecord("RobotVisualData", "Broken", {{"_id", "six"}});

        // An atlas is an archive inside a bundle: the writer packs sprite records and their page,
        // and the finished bytes become the Bytes of a single SpriteAtlas asset.
        AssetBundleWriter cards(BundleCompression::None);
        // A real atlas: the card's record cuts a 4x4 square from its page.
        cards.Add(
            {"RifleCard", "Sprite",
             R"({"Texture": "CardsPage", "Rect": [4, 0, 4, 4], "Pivot": [0.5, 0.5], "PixelsPerUnit": 4})"});
        cards.Add({"CardsPage", "Texture", FixtureBytes("atlas_page.png")});
        bundles->Add("cards_weapons", {"WeaponCards", "SpriteAtlas", cards.Finish()});
        // Reuses the same page image under another texture name. The name appears in the text
        // Described produces, so a sprite cut from the wrong atlas would be noticed even though
        // the pixels are the same.
        AssetBundleWriter backs(BundleCompression::None);
        backs.Add(
            {"RifleBack", "Sprite",
             R"({"Texture": "BacksPage", "Rect": [0, 0, 8, 4], "Pivot": [0.5, 0.5], "PixelsPerUnit": 4})"});
        backs.Add({"BacksPage", "Texture", FixtureBytes("atlas_page.png")});
        bundles->Add("backs", {"Backs", "SpriteAtlas", backs.Finish()});
        // Loose sprites get their own name plus "-pixels" as bytes, so an answer such as
        // "RifleOutline-pixels" proves which sprite arrived. These bytes are compared as text and
        // are not an image.
        for (const auto& [bundle, name] :
             std::vector<std::pair<std::string, std::string>>{{"outlines", "RifleOutline"},
                                                              {"outlines", "RifleBlueprint"},
                                                              {"specials", "MeleeIcon"},
                                                              {"store", "ScoutRender"},
                                                              {"icons", "LightIcon"},
                                                              {"jettrails", "SmokeIcon"},
                                                              {"store", "CrateArt"},
                                                              {"perks", "ShieldBack"},
                                                              {"perks", "ShieldOutline"},
                                                              {"perks", "ShieldBlueprint"}}) {
            bundles->Add(bundle, {name, "Sprite", name + "-pixels"});
        }
        AssetBundleWriter perkCards(BundleCompression::None);
        perkCards.Add(
            {"ShieldCard", "Sprite",
             R"({"Texture": "PerksPage", "Rect": [0, 0, 4, 4], "Pivot": [0.5, 0.5], "PixelsPerUnit": 4})"});
        perkCards.Add({"PerksPage", "Texture", FixtureBytes("atlas_page.png")});
        // The perk card comes from an atlas that lives in the same "perks" bundle as the loose
        // perk sprites, so all four perk loads are counted against one balance.
        bundles->Add("perks", {"PerkCards", "SpriteAtlas", perkCards.Finish()});

        service = std::make_unique<VisualDataService>(dataService, resources, log, routines);
        // Both are plain fields set after construction. The retrying loader needs them when it
        // gives up: the box to offer a restart and the signal to carry it out. The container test
        // checks that bindings fill the same two fields.
        service->MessageBox = box;
        service->ApplicationReloadSignal = reload;
    }

    // Steps the engine n times by 16 ms. Coroutines and the destruction of game objects are
    // carried out by these steps, so a test calls this between an action and the check of its
    // result.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.016f);
    }

    // Every answer a sprite load gives: the sprite's bytes ("" for none) and the fully-loaded flag.
    // A sprite of an atlas arrives as an atlas of its own: described by what it decodes to.
    static std::string Described(const BundleAsset& sprite) {
        // A loose sprite is described by its raw bytes. Anything of the atlas type is decoded
        // first, which also proves that the delivered asset can stand by itself without the atlas
        // it was cut from.
        if (sprite.Type != SpriteAtlasReader::AssetType) return sprite.Bytes;
        SpriteAtlasReader reader(sprite);
        const std::shared_ptr<engine::Sprite> decoded = reader.Sprite(sprite.Name);
        // Puts the reader's error into the text instead of failing here, so the mismatch a test
        // prints names the cause.
        if (!decoded) return "undecodable: " + reader.Error();
        const engine::Rect rect = decoded->GetRect();
        // Formats as name, x, width and height, then the page: the RifleCard record with Rect [4,
        // 0, 4, 4] on CardsPage reads "RifleCard 4,4x4 of CardsPage". The y coordinate is not part
        // of the text, and fractions are cut off by the casts.
        return decoded->name + " " + std::to_string(static_cast<int>(rect.x)) + "," +
               std::to_string(static_cast<int>(rect.width)) + "x" +
               std::to_string(static_cast<int>(rect.height)) + " of " + decoded->GetTexture()->name;
    }

    // Records the answers of a sprite load in order, so a test can compare the whole sequence,
    // including an answer too many or one that never came.
    struct Answers {
        std::vector<std::pair<std::string, bool>> calls;
        std::optional<BundleAsset> last;
        // The returned handler points back at this object. It must stay alive and in place until
        // the load has finished, which matters for tests that step frames after passing the
        // handler on.
        SpriteLoadedHandler Handler() {
            return [this](const BundleAsset* sprite, bool full) {
                calls.emplace_back(sprite ? Described(*sprite) : "", full);
                // Copies the sprite, because the pointer is only known to be good during the call
                // while the releases happen later. A null answer leaves the previous sprite in
                // place.
                if (sprite) last = *sprite;
            };
        }
        // Points at the stored copy, or is null when no sprite has arrived. This is what the
        // release methods are given, so they have to work from the sprite's contents and not from
        // the address the load delivered.
        const BundleAsset* Sprite() const { return last ? &*last : nullptr; }
    };

    // Declared first, so the engine exists before the constructor body creates game objects and is
    // destroyed after the other members.
    engine::Engine engine;
    engine::test::LogCapture console;  // the catalogue's console lines
    // Owned by the "Routines" game object; this is a plain pointer for starting coroutines
    // directly and for binding into the container.
    zarvo::CoroutineStarter* starter = nullptr;
    // Must be declared before `dataService`, whose initialiser already uses it; members are
    // initialised in declaration order.
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<CatalogueBundles> bundles = std::make_shared<CatalogueBundles>();
    std::shared_ptr<ResourceService> resources = std::make_shared<ResourceService>();
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<ScriptedBox> box = std::make_shared<ScriptedBox>();
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    // Declared last and therefore destroyed first, while the resources, bundles and log it works
    // with are still alive.
    std::unique_ptr<VisualDataService> service;
};

TEST_F(VisualDataServiceTest, BeforeTheRecordsArriveEveryLookupFindsNothing) {
    EXPECT_FALSE(service->Loaded());
    EXPECT_EQ(service->GetWeapon(10), nullptr);
    EXPECT_EQ(service->GetProjectile(10), nullptr);
    EXPECT_EQ(service->GetAvatarType(3), nullptr);
    EXPECT_EQ(service->GetPickup(2), nullptr);
    EXPECT_TRUE(service->GetSpecialWeapons().empty());
    // The static rows are configured although no record has arrived, so both special rows, 1000
    // and 1001, are reported. The lookups by id above find nothing without adding to this count.
    EXPECT_EQ(log->CountContaining("Could not find special weapon with id "), 2);
}

TEST_F(VisualDataServiceTest, LookupsByIdAfterTheCatalogueArrived) {
    service->LoadVisualDatas();
    ASSERT_TRUE(service->Loaded());

    ASSERT_NE(service->GetWeapon(10), nullptr);
    // Rifle and RifleCopy share id 10, and RifleCopy names no card. Finding RifleCard shows that
    // the first record was kept, not replaced or merged; the rejected one is reported once on the
    // console.
    EXPECT_EQ(service->GetWeapon(10)->CardSprite().AssetName(), "RifleCard") << "the first of one id stays";
    EXPECT_EQ(ConsoleCount(console, engine::LogType::Warning, "Visual data for weapon ID 10 already exists."),
              1);
    EXPECT_EQ(service->GetJetTrail(4)->Icon().AssetName(), "SmokeIcon");
    EXPECT_EQ(service->GetProjectile(10)->InGamePrefab().AssetName(), "RifleRound");
    // Weapon 11's own record has no projectile, so the search goes from its row to type 2 and ends
    // at BaseRound. Weapon 12 has neither a row nor a record, so the next lookup gives null.
    EXPECT_EQ(service->GetProjectile(11)->InGamePrefab().AssetName(), "BaseRound") << "the weapon type's";
    EXPECT_EQ(service->GetProjectile(12), nullptr);
    EXPECT_EQ(service->GetAvatar(7)->StoreRender().AssetName(), "ScoutRender");
    EXPECT_EQ(service->GetAvatarType(3)->AvatarTypeIcon().AssetName(), "LightIcon");
    EXPECT_EQ(service->GetPerk(5)->Card().AssetName(), "ShieldCard");
    EXPECT_EQ(service->GetStoreVisualData(900)->SpriteAssetName().AssetName(), "CrateArt");
    EXPECT_EQ(service->GetPickup(2)->Name(), "Health");
    EXPECT_EQ(service->GetPickup(3), nullptr);
    EXPECT_NE(service->GetRobot(6), nullptr);
    EXPECT_EQ(service->GetWeaponType(2)->Outline().AssetName(), "RifleOutline");

    // Of the two special rows, 1000 has the Melee record and is returned, while 1001 is left out
    // with a warning. The result holds no null entry for it.
    const std::vector<const WeaponVisualData*> special = service->GetSpecialWeapons();
    ASSERT_EQ(special.size(), 1u);
    EXPECT_EQ(special[0]->ID(), 1000);
    EXPECT_EQ(log->Count(LogLevel::Warning, "Could not find special weapon with id 1001"), 1);
    EXPECT_EQ(log->CountContaining("Unable to read visual data Broken"), 1)
        << "a bad record is left out, named";
}

TEST_F(VisualDataServiceTest, ASecondLoadReplacesTheCatalogue) {
    service->LoadVisualDatas();
    // Changing the bundle does not touch the catalogue already built. After the second load avatar
    // 7 must be gone and 8 present, which rules out adding new records to the old ones.
    bundles->assets.erase({"data", "Scout"});
    bundles->AddRecord("AvatarVisualData", "Ranger", {{"_id", 8}});
    service->LoadVisualDatas();
    EXPECT_EQ(service->GetAvatar(7), nullptr);
    EXPECT_NE(service->GetAvatar(8), nullptr);
}

TEST_F(VisualDataServiceTest, SharedRecordsAreTheCataloguesAndOutliveAReload) {
    service->LoadVisualDatas();
    const std::shared_ptr<const WeaponVisualData> rifle = service->SharedWeapon(10);
    const std::shared_ptr<const PerkVisualData> shield = service->SharedPerk(5);
    ASSERT_TRUE(rifle && shield);
    // The shared and the plain lookup must give the very same object, not equal copies, so code
    // using one can compare addresses with code using the other.
    EXPECT_EQ(rifle.get(), service->GetWeapon(10));
    EXPECT_EQ(shield.get(), service->GetPerk(5));
    EXPECT_EQ(service->SharedWeapon(12345), nullptr);
    EXPECT_EQ(service->SharedPerk(12345), nullptr);
    // With no records left, the reload empties the catalogue. The `rifle` pointer taken before
    // still owns its record, whereas a plain pointer from GetWeapon would have nothing to keep it
    // valid.
    bundles->assets.clear();
    service->LoadVisualDatas();
    EXPECT_EQ(service->SharedWeapon(10), nullptr);
    EXPECT_EQ(rifle->CardSprite().AssetName(), "RifleCard") << "a holder keeps its record";
}

TEST_F(VisualDataServiceTest, OfflineWithoutADataBundleTheCatalogueArrivesEmpty) {
    // Swapped in before the first load. Loaded() therefore means that the request for records was
    // answered, not that it brought any.
    resources->AssetBundleService = std::make_shared<SimulatedAssetBundleService>(nullptr);
    service->LoadVisualDatas();
    EXPECT_TRUE(service->Loaded()) << "the boot must not wait forever for records that are not shipped";
    EXPECT_EQ(service->GetWeapon(10), nullptr);
}

TEST_F(VisualDataServiceTest, SpriteLoadsAnswerAtOnceThenWithTheSprite) {
    service->LoadVisualDatas();
    const WeaponVisualData& rifle = *service->GetWeapon(10);
    const WeaponTypeVisualData& rifles = *service->GetWeaponType(2);

    // One way a sprite load can end, with the full list of answers it should give. The flag in
    // each answer says whether loading is finished: false for the placeholder, true for the final
    // one.
    struct Case {
        const char* label;
        std::function<void(SpriteLoadedHandler)> load;
        std::vector<std::pair<std::string, bool>> expected;
    };
    // The last two cases differ on purpose. An atlas that lacks the name still gives a final
    // answer with no sprite, while a loose sprite that is missing never gets past the first answer
    // and is logged as an error instead.
    const std::vector<Case> cases = {
        {"direct",
         [&](auto h) { service->LoadWeaponOutline(rifles, std::move(h)); },
         {{"", false}, {"RifleOutline-pixels", true}}},
        {"from an atlas",
         [&](auto h) { service->LoadWeaponCardSprite(rifle, std::move(h)); },
         {{"", false}, {"RifleCard 4,4x4 of CardsPage", true}}},
        {"an atlas without the name",
         [&](auto h) { service->LoadWeaponCardBackground(*service->GetWeapon(11), std::move(h)); },
         {{"", false}, {"", true}}},
        {"a missing sprite",
         [&](auto h) { service->LoadAvatarJetTrailIcon(*service->GetJetTrail(4), std::move(h)); },
         {{"", false}}},
    };
    // Removed after the catalogue was loaded, so the Smoke record still names the icon but the
    // bundle can no longer supply it.
    bundles->assets.erase({"jettrails", "SmokeIcon"});
    for (const Case& c : cases) {
        Answers answers;
        c.load(answers.Handler());
        ASSERT_FALSE(answers.calls.empty()) << c.label;
        // Checked before any frame is stepped: the caller must be able to show its placeholder
        // straight away. The complete sequence is compared after three frames.
        EXPECT_EQ(answers.calls.front(), std::make_pair(std::string(), false))
            << c.label << ": answered at once";
        Frames(3);
        EXPECT_EQ(answers.calls, c.expected) << c.label;
    }
    EXPECT_EQ(log->Count(LogLevel::Error, "Sprite was null for SmokeIcon"), 1);
}

TEST_F(VisualDataServiceTest, SpritesOfRecordsThatNameNoneWarnOnceForAllInsteadOfAnErrorEach) {
    service->LoadVisualDatas();
    const JetTrailVisualData& unmade = *service->GetJetTrail(8);  // names no icon
    // Sized up front because the handlers keep the addresses of its elements; growing the vector
    // afterwards would leave them pointing at moved objects.
    std::vector<Answers> answers(3);
    for (Answers& a : answers) service->LoadAvatarJetTrailIcon(unmade, a.Handler());
    Frames(3);
    for (const Answers& a : answers)
        EXPECT_EQ(a.calls, (std::vector<std::pair<std::string, bool>>{{"", false}}))
            << "the placeholder stays";
    // Three loads of a nameless icon give one warning between them. The check further down makes
    // sure that they do not also produce the ordinary error with the name left blank.
    EXPECT_EQ(
        log->Count(LogLevel::Warning,
                   "A visual data record names no sprite (asset bundle \"\"); its image and every other "
                   "unnamed one show the placeholder"),
        1);
    EXPECT_EQ(log->Count(LogLevel::Error, "Sprite was null for "), 0);
    // A named sprite that is missing is still an error of its own.
    bundles->assets.erase({"jettrails", "SmokeIcon"});
    // Runs after the shared warning has been used up, so it shows that the limit of one covers
    // nameless sprites and does not silence errors about named ones. The reused `answers[0]` was
    // already checked above.
    service->LoadAvatarJetTrailIcon(*service->GetJetTrail(4), answers[0].Handler());
    Frames(3);
    EXPECT_EQ(log->Count(LogLevel::Error, "Sprite was null for SmokeIcon"), 1);
}

TEST_F(VisualDataServiceTest, EveryLoadAndReleasePairLeavesTheBundlesBalanced) {
    service->LoadVisualDatas();
    const WeaponVisualData& rifle = *service->GetWeapon(10);
    const WeaponTypeVisualData& rifles = *service->GetWeaponType(2);
    const PerkVisualData& shield = *service->GetPerk(5);
    const AvatarVisualData& scout = *service->GetAvatar(7);
    const AvatarTypeVisualData& light = *service->GetAvatarType(3);
    const JetTrailVisualData& smoke = *service->GetJetTrail(4);
    const StoreVisualData& crate = *service->GetStoreVisualData(900);
    const WeaponVisualData& melee = *service->GetWeapon(1000);

    // Ties a load to its matching release. Both get wrapped into the same two function shapes, so
    // the loop can treat records of different types, and parameters by reference, pointer or id,
    // alike.
    struct Pair {
        const char* label;
        std::function<void(SpriteLoadedHandler)> load;
        std::function<void(const BundleAsset*)> release;
        std::string bundle;  // the bundle the pair holds while shown
    };
    // For weapon card and background the held bundle is the atlas, not the loose one in the
    // record. "avatar icon by avatar" loads through the type record but releases through the
    // avatar, whose own record names no icon; the static row links avatar 7 to type 3.
    const std::vector<Pair> pairs = {
        {"weapon card", [&](auto h) { service->LoadWeaponCardSprite(rifle, h); },
         [&](auto s) { service->ReleaseWeaponCardSprite(&rifle, s); }, "cards_weapons"},
        {"weapon card background", [&](auto h) { service->LoadWeaponCardBackground(rifle, h); },
         [&](auto s) { service->ReleaseWeaponCardBackground(&rifle, s); }, "backs"},
        {"weapon outline", [&](auto h) { service->LoadWeaponOutline(rifles, h); },
         [&](auto s) { service->ReleaseWeaponOutline(rifles, s); }, "outlines"},
        {"blueprint outline", [&](auto h) { service->LoadWeaponBlueprintOutline(rifles, h); },
         [&](auto s) { service->ReleaseWeaponBlueprintOutline(rifles, s); }, "outlines"},
        {"special weapon", [&](auto h) { service->LoadOutlineSpecialWeapons(melee, h); },
         [&](auto s) { service->ReleaseOutlineSpecialWeapons(melee, s); }, "specials"},
        {"perk card", [&](auto h) { service->LoadPerkCardSprite(shield, h); },
         [&](auto s) { service->ReleasePerkCardSprite(&shield, s); }, "perks"},
        {"perk background", [&](auto h) { service->LoadPerkCardBackground(shield, h); },
         [&](auto s) { service->ReleasePerkCardBackground(shield, s); }, "perks"},
        {"perk outline", [&](auto h) { service->LoadPerkOutline(shield, h); },
         [&](auto s) { service->ReleasePerkOutline(shield, s); }, "perks"},
        {"perk blueprint", [&](auto h) { service->LoadPerkBlueprintOutline(shield, h); },
         [&](auto s) { service->ReleasePerkBlueprintOutline(shield, s); }, "perks"},
        {"avatar icon", [&](auto h) { service->LoadAvatarIcon(light, h); },
         [&](auto s) { service->ReleaseAvatarIcon(light, s); }, "icons"},
        {"avatar icon by avatar", [&](auto h) { service->LoadAvatarIcon(light, h); },
         [&](auto s) { service->ReleaseAvatarIcon(scout, s); }, "icons"},
        {"store render", [&](auto h) { service->LoadAvatarStoreRender(7, h); },
         [&](auto s) { service->ReleaseAvatarStoreRender(scout, s); }, "store"},
        {"jet trail icon", [&](auto h) { service->LoadAvatarJetTrailIcon(smoke, h); },
         [&](auto s) { service->ReleaseAvatarJetTrailIcon(smoke, s); }, "jettrails"},
        {"store item", [&](auto h) { service->LoadStoreItemSprite(crate, h); },
         [&](auto s) { service->ReleaseStoreItemSprite(crate, s); }, "store"},
    };
    // Each round goes from balance 1 after the load to 0 after the release, and must stay at 0
    // through the bulk releases and a release without a sprite. Since all rounds share one
    // service, anything a round left behind would upset the next.
    for (const Pair& pair : pairs) {
        Answers answers;
        pair.load(answers.Handler());
        Frames(2);
        ASSERT_NE(answers.Sprite(), nullptr) << pair.label;
        EXPECT_EQ(bundles->balance[pair.bundle], 1) << pair.label;
        pair.release(answers.Sprite());
        EXPECT_TRUE(bundles->AllGivenBack()) << pair.label;
        // A released sprite leaves nothing for the bulk releases to give back a second time.
        service->ReleaseWeaponSprites();
        service->ReleasePerksSprites();
        service->ReleaseAvatarIcons();
        EXPECT_TRUE(bundles->AllGivenBack()) << pair.label << ": after the bulk releases";
        pair.release(nullptr);  // no sprite: logged, nothing given back
        EXPECT_TRUE(bundles->AllGivenBack()) << pair.label;
    }
    EXPECT_EQ(log->Count(LogLevel::Error, "Cannot release weapon card sprite without a sprite"), 1);
    // Two, because both avatar icon rows of the table end with a release of null: one through the
    // type record and one through the avatar. The weapon card appears in one row, hence the single
    // error above.
    EXPECT_EQ(log->Count(LogLevel::Error, "Cannot release ReleaseAvatarIcon without a sprite"), 2);
    // The store item is the last pair, and neither the bulk calls nor the null release after it
    // may add another unload.
    EXPECT_EQ(bundles->calls.back(), "Unload store");
    // `rfind` with position 0 tests whether the entry begins with the text. The balance can't tell
    // the two kinds of unload apart, so the recorded calls are counted instead.
    const auto withDependencies =
        std::count_if(bundles->calls.begin(), bundles->calls.end(),
                      [](const std::string& c) { return c.rfind("UnloadWithDependencies", 0) == 0; });
    EXPECT_EQ(withDependencies, 2) << "only the perk card and its background give their dependencies back";
}

TEST_F(VisualDataServiceTest, AnInGameJetTrailArrivesAsACopyOfItsRecipeAndItsReleaseDestroysIt) {
    // The recipe adds a child, so a child count of 1 on the copy shows that the recipe was run and
    // not just an empty object created.
    engine::Resources::RegisterPrefab(
        "SmokeTrail", engine::Prefab("SmokeTrail", [](engine::GameObject& root) {
            engine::GameObject::Create("Flame").GetTransform().SetParent(&root.GetTransform(), false);
        }));
    service->LoadVisualDatas();
    std::vector<engine::GameObject*> copies;
    const auto keep = [&copies](engine::GameObject& copy, bool full) {
        EXPECT_TRUE(full);
        copies.push_back(&copy);
    };
    // Three loads, one success: trail 4 has an asset and a registered prefab, trail 8 has an asset
    // but no prefab, and the null record is refused with its own error. The handler must stay
    // silent for the last two.
    service->LoadAvatarJetTrailInGame(service->GetJetTrail(4), keep);
    service->LoadAvatarJetTrailInGame(service->GetJetTrail(8), keep);
    service->LoadAvatarJetTrailInGame(nullptr, keep);
    Frames(3);
    ASSERT_EQ(copies.size(), 1u) << "only the trail with a recipe";
    EXPECT_EQ(copies[0]->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to create instance from reference: vfx/NoRecipe"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error, "Jet trail data is invalid!"), 1);

    service->ReleaseAvatarJetTrailInGame(*service->GetJetTrail(4), copies[0]);
    // The copy is checked after a frame has passed, since destruction takes effect with the
    // engine's step.
    Frames(1);
    EXPECT_FALSE(engine::IsAlive(copies[0]));
    // Trail 8 never produced a copy, so its release gets null. Both trails use the "vfx" bundle,
    // whose balance must still end at 0.
    service->ReleaseAvatarJetTrailInGame(*service->GetJetTrail(8), nullptr);
    EXPECT_TRUE(bundles->AllGivenBack());
}

// Each menu load takes the bundle once; either release form gives it back with its dependencies, the one
// with the copy destroying it.
TEST_F(VisualDataServiceTest, AMenuJetTrailArrivesAsACopyAndEitherReleaseGivesItsBundleBack) {
    engine::Resources::RegisterPrefab("SmokeMenu", engine::Prefab("SmokeMenu", [](engine::GameObject&) {}));
    service->LoadVisualDatas();
    const JetTrailVisualData& smoke = *service->GetJetTrail(4);
    std::vector<engine::GameObject*> copies;
    const auto keep = [&copies](engine::GameObject& copy, bool full) {
        EXPECT_TRUE(full);
        copies.push_back(&copy);
    };
    // The same record loaded twice must give two separate copies and take the bundle twice, hence
    // a balance of 2. One load does not stand in for the other.
    service->LoadAvatarJetTrailMenu(&smoke, keep);
    service->LoadAvatarJetTrailMenu(&smoke, keep);
    service->LoadAvatarJetTrailMenu(nullptr, keep);
    Frames(3);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(log->Count(LogLevel::Error, "Jet trail data is invalid!"), 1);
    EXPECT_EQ(bundles->balance["menutrails"], 2);

    // The first form destroys the copy it is handed; the second gives back one bundle reference
    // and leaves its copy alone. Together they bring the balance from 2 to 0.
    service->ReleaseAvatarJetTrailMenu(smoke, copies[0]);
    service->ReleaseAvatarJetTrailMenu(smoke);
    Frames(1);
    EXPECT_FALSE(engine::IsAlive(copies[0]));
    EXPECT_TRUE(engine::IsAlive(copies[1])) << "its holder's to destroy";
    EXPECT_TRUE(bundles->AllGivenBack());
    EXPECT_EQ(std::count(bundles->calls.begin(), bundles->calls.end(), "UnloadWithDependencies menutrails"),
              2);
    // The release without a copy left this object to its holder, which is the test itself.
    engine::Object::Destroy(*copies[1]);
}

// An in-game weapon model is a copy of its type's template, the holder's until the release destroys it and
// gives the template's bundle back; a weapon whose type has no template asks for nothing.
TEST_F(VisualDataServiceTest, AnInGameWeaponModelIsACopyOfItsTypesTemplateUntilItsRelease) {
    engine::Resources::RegisterPrefab(
        "RifleModel", engine::Prefab("RifleModel", [](engine::GameObject& root) {
            engine::GameObject::Create("Barrel").GetTransform().SetParent(&root.GetTransform(), false);
        }));
    service->LoadVisualDatas();
    const WeaponVisualData& rifle = *service->GetWeapon(10);
    std::vector<engine::GameObject*> models;
    const auto keep = [&models](engine::GameObject& model, bool) { models.push_back(&model); };
    const int before = bundles->requests;
    // The refusal comes back directly as false and no request is made, which the unchanged counter
    // confirms. For a started load the result is true, even when the asset later fails to arrive.
    EXPECT_FALSE(service->LoadWeaponInGame(*service->GetWeapon(1000), keep)) << "a special has no type";
    EXPECT_EQ(bundles->requests, before);
    ASSERT_TRUE(service->LoadWeaponInGame(rifle, keep));
    ASSERT_TRUE(service->LoadWeaponInGame(rifle, keep));
    Frames(3);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_NE(models[0], models[1]);
    EXPECT_EQ(models[0]->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(bundles->balance["weapons_ingame"], 2);

    service->ReleaseWeaponInGame(rifle, models[0]);
    // The balance goes 2, 1, 1, 0 over the three releases: a null model is logged and keeps its
    // reference, so the release of `models[1]` still has one to give back.
    service->ReleaseWeaponInGame(rifle, nullptr);
    Frames(1);
    EXPECT_FALSE(engine::IsAlive(models[0]));
    EXPECT_TRUE(engine::IsAlive(models[1]));
    EXPECT_EQ(bundles->balance["weapons_ingame"], 1) << "a release without its model gives nothing back";
    EXPECT_EQ(log->Count(LogLevel::Error, "Cannot release weapon in game without a visual weapon"), 1);
    service->ReleaseWeaponInGame(rifle, models[1]);
    Frames(1);
    EXPECT_TRUE(bundles->AllGivenBack());
    EXPECT_FALSE(engine::IsAlive(models[1]));

    // True still only means that the load was started. The failure shows up after the frames as an
    // error naming weapon 10, and `keep` is not called, so the list stays at its two earlier
    // entries.
    bundles->failing.insert("weapons_ingame");
    ASSERT_TRUE(service->LoadWeaponInGame(rifle, keep));
    Frames(2);
    EXPECT_EQ(models.size(), 2u);
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to load LR prefab from WeaponVisualData: 10"), 1);
}

// A pickup's preview comes as its template itself, for the previews' pools to copy.
TEST_F(VisualDataServiceTest, APickupPreviewArrivesAsItsTemplateAndAMissingOneIsLogged) {
    engine::Resources::RegisterPrefab("HealthPreview",
                                      engine::Prefab("HealthPreview", [](engine::GameObject&) {}));
    service->LoadVisualDatas();
    std::vector<const engine::Prefab*> previews;
    const auto keep = [&previews](const engine::Prefab& recipe, bool full) {
        EXPECT_TRUE(full);
        previews.push_back(&recipe);
    };
    // Type 2 has the Health record; type 5 has none and is logged without calling the handler.
    service->LoadPickup(2, keep);
    service->LoadPickup(5, keep);
    Frames(3);
    ASSERT_EQ(previews.size(), 1u);
    // Compares addresses: the handler gets the registered prefab itself, not a game object or a
    // copy made from it.
    EXPECT_EQ(previews[0], engine::Resources::LoadPrefab("HealthPreview"));
    EXPECT_EQ(log->Count(LogLevel::Error, "pickUpVisualData is null"), 1);

    // The record is still found this time, so the error names the asset that failed instead of
    // reporting a missing record.
    bundles->failing.insert("pickups");
    service->LoadPickup(2, keep);
    Frames(2);
    EXPECT_EQ(previews.size(), 1u);
    EXPECT_EQ(log->Count(LogLevel::Error, "Could not load pickup HealthPreview"), 1);
}

// A projectile load answers once: the template of the weapon's own projectile or its type's base one, or a
// failure without a record, without a bundle location, or for an asset that does not arrive (the last two
// logged); the release gives the template's bundle back. (The bundle double answers at once.)
TEST_F(VisualDataServiceTest, AProjectileLoadAnswersOnceWithItsTemplateOrAFailure) {
    engine::Resources::RegisterPrefab("RifleRound", engine::Prefab("RifleRound", [](engine::GameObject&) {}));
    // RifleRound is put in the bundle and BaseRound is not, so weapons 10 and 11 ask the same
    // bundle and get different outcomes.
    bundles->Add("weapons_shared", {"RifleRound", "Prefab", "{}"});
    // Has to be added before LoadVisualDatas to become part of the catalogue. Weapon 12 has no
    // static row; its own record is enough for the load to find the projectile reference.
    bundles->AddRecord("WeaponVisualData", "Loose",
                       {{"_id", 12}, {"_projectile", {{"_inGamePrefab", Ref("LooseRound", "")}}}});
    service->LoadVisualDatas();
    std::vector<std::string> answers;
    // Success and failure write into one list, so the comparison catches a wrong result, a
    // repeated answer and a weapon that got both. A null recipe would read "none" instead of
    // crashing the test.
    const auto loaded = [&answers](int id, const engine::Prefab* recipe) {
        answers.push_back(std::to_string(id) + " " + (recipe != nullptr ? recipe->GetName() : "none"));
    };
    const auto failed = [&answers](int id) { answers.push_back(std::to_string(id) + " failed"); };
    // One weapon for each outcome: 10 loads its own projectile, 11 falls back to BaseRound, which
    // is absent, 12 has no bundle location, and 1001 has no record. The three frames afterwards
    // leave time for a late second answer.
    for (int weapon : {10, 11, 12, 1001}) service->LoadProjectile(weapon, loaded, failed);
    Frames(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"10 RifleRound", "11 failed", "12 failed", "1001 failed"}))
        << "each once";
    EXPECT_EQ(
        log->Count(
            LogLevel::Error,
            "No valid AB location found: WeaponID: 12 AssetReference: AssetName: LooseRound AssetBundle: "),
        1);
    EXPECT_EQ(
        log->Count(LogLevel::Error,
                   "Unable to get projectile prefab for WeaponID: 11 WeaponVisualData: WeaponVisualData 11 "
                   "WeaponTypeVisaulData: AssetName: BaseRound AssetBundle: weapons_shared"),
        1);

    // Remembers the balance instead of assuming 1, because the double also counts a tracked load
    // of an absent asset, as with BaseRound. What is tested is that the release lowers it by
    // exactly one.
    const int held = bundles->balance["weapons_shared"];
    service->ReleaseProjectile(10);
    EXPECT_EQ(bundles->balance["weapons_shared"], held - 1);
    service->ReleaseProjectile(1001);
    EXPECT_EQ(bundles->balance["weapons_shared"], held - 1) << "no record, nothing given back";
}

TEST_F(VisualDataServiceTest, TrackedSpritesAreGivenBackInBulk) {
    service->LoadVisualDatas();
    const WeaponVisualData& rifle = *service->GetWeapon(10);
    const PerkVisualData& shield = *service->GetPerk(5);
    // The empty handlers show that a load without a listener still runs and is tracked; the
    // service must not call one unchecked.
    service->LoadWeaponCardSprite(rifle, {});
    service->LoadWeaponOutline(*service->GetWeaponType(2), {});
    service->LoadPerkOutline(shield, {});
    service->LoadPerkBlueprintOutline(shield, {});
    Frames(2);
    EXPECT_EQ(service->LoadedWeaponSprites().size(), 2u);
    // Two weapon sprites in two bundles and two perk sprites in one are released without naming
    // any of them, so the tracking lists must know which bundle each load took.
    service->ReleaseWeaponSprites();
    service->ReleasePerksSprites();
    EXPECT_TRUE(service->LoadedWeaponSprites().empty());
    EXPECT_TRUE(service->LoadedPerks().empty());
    // The weapon card is tracked by its atlas, the bundle its load took.
    EXPECT_TRUE(bundles->AllGivenBack());
    // Repeating a bulk release has to be harmless: the lists were emptied above and no avatar icon
    // was ever loaded, so no further unload may be recorded.
    const std::size_t calls = bundles->calls.size();
    service->ReleaseWeaponSprites();
    service->ReleaseAvatarIcons();
    EXPECT_EQ(bundles->calls.size(), calls) << "bulk releases of empty lists give nothing back";
}

TEST_F(VisualDataServiceTest, AnAvatarIconLoadedTwiceIsTrackedOnceAndReleasedTwice) {
    service->LoadVisualDatas();
    const AvatarTypeVisualData& light = *service->GetAvatarType(3);
    Answers first;
    Answers second;
    // Both loads succeed and each takes its own bundle reference, but the tracking list accepts
    // the icon once and reports the second attempt on the console.
    service->LoadAvatarIcon(light, first.Handler());
    service->LoadAvatarIcon(light, second.Handler());
    Frames(2);
    ASSERT_NE(first.Sprite(), nullptr);
    ASSERT_NE(second.Sprite(), nullptr);
    EXPECT_EQ(ConsoleCount(
                  console, engine::LogType::Error,
                  "Duplicate of LightIcon was attempted to be added. Make sure any used icons are released."),
              1);
    EXPECT_EQ(service->LoadedAvatarSprites().size(), 1u);
    // The first release clears the single list entry and brings the balance to 1. The second finds
    // nothing in the list yet must still unload the bundle; a release that relied on the list
    // would leave the balance at 1.
    service->ReleaseAvatarIcon(light, first.Sprite());
    EXPECT_TRUE(service->LoadedAvatarSprites().empty());
    EXPECT_EQ(bundles->balance["icons"], 1);
    service->ReleaseAvatarIcon(light, second.Sprite());
    EXPECT_EQ(bundles->balance["icons"], 0);
}

TEST_F(VisualDataServiceTest, LoadsWithoutWhatTheyNeedStartNothing) {
    service->LoadVisualDatas();
    Answers answers;
    service->LoadWeaponCardSprite(*service->GetWeapon(11), answers.Handler());  // the card has no bundle
    service->LoadAvatarStoreRender(99, answers.Handler());
    service->ReleaseWeaponCardSprite(nullptr, nullptr);
    service->ReleasePerkCardSprite(nullptr, nullptr);
    Frames(2);
    // Loads refused at the start give no answer at all, not even the placeholder that ordinary
    // loads send at once. Callers can't count on being called back in these cases.
    EXPECT_TRUE(answers.calls.empty());
    EXPECT_EQ(bundles->requests, 0);
    // Each refusal is logged with its own text. The weapon card release checks its record before
    // its sprite, while the perk card release does it the other way round, which both null
    // arguments together bring out.
    EXPECT_EQ(log->Count(LogLevel::Error, "Unable to get the weapon card sprite for asset ID: 11"), 1);
    EXPECT_EQ(log->Count(LogLevel::Error,
                         "VisualDataService.LoadAvatarStoreRender called with invalid avatarID 99"),
              1);
    EXPECT_EQ(log->Count(LogLevel::Error,
                         "weaponVisualData reference is invalid. Aborting ReleaseWeaponCardSprite"),
              1);
    EXPECT_EQ(log->Count(LogLevel::Error, "Cannot release PerkCardSprite without a sprite"), 1)
        << "the perk card checks its sprite first";
}

TEST_F(VisualDataServiceTest, TheRetryingLoaderAsksFourTimesThenOffersARestart) {
    bundles->failing.insert("outlines");
    // Counts how often the reload signal fires. It lives in this test's body while the signal
    // belongs to the fixture, so it is unregistered before the test ends.
    struct Reloads {
        int count = 0;
        void Fired() { ++count; }
    } reloads;
    reload->Register({&reloads, &Reloads::Fired});
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // asset. A single optional could not distinguish a reported failure from no report yet.
    std::optional<std::optional<BundleAsset>> result;
    starter->StartCoroutine(
        service->InternalLoadAsyncOperation(AssetReference("RifleOutline", "outlines"),
                                            [&](std::optional<BundleAsset> asset) { result = asset; }));
    Frames(6);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
    // One first try plus three repeats. Failures 1 to 3 each log a message with their attempt
    // number; the fourth logs none of these and opens the box instead, which is why the total
    // below is 3.
    EXPECT_EQ(bundles->requests, 4);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_EQ(log->Count(LogLevel::Error,
                             "Unable to download asset. Reattempting. AssetName: RifleOutline "
                             "AssetBundle: outlines Attempt: " +
                                 std::to_string(attempt)),
                  1);
    }
    EXPECT_EQ(log->CountContaining("Unable to download asset."), 3);
    ASSERT_EQ(box->shown, (std::vector<std::string>{
                              "Download error|We are unable to retrieve assets. Please try again.|Restart"}));
    // Showing the box must not restart anything by itself; the signal fires when the stored
    // callback is run, and then once.
    EXPECT_EQ(reloads.count, 0);
    box->onConfirm();
    EXPECT_EQ(reloads.count, 1);
    reload->UnRegister({&reloads, &Reloads::Fired});

    bundles->failing.clear();
    // Empties the outer optional, so the check below can't pass on the result of the failed run.
    result.reset();
    starter->StartCoroutine(
        service->InternalLoadAsyncOperation(AssetReference("RifleOutline", "outlines"),
                                            [&](std::optional<BundleAsset> asset) { result = asset; }));
    Frames(1);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->Bytes, "RifleOutline-pixels");
    // Four requests from the failed run plus one: a load that succeeds at the first try is not
    // repeated.
    EXPECT_EQ(bundles->requests, 5);
}

TEST_F(VisualDataServiceTest, TheContainerBuildsItFromItsBindings) {
    zarvo::Container container;
    container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(dataService));
    container.Bind<ResourceService>().AsSingle(resources);
    container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
    // The deleter does nothing for the same reason as in the fixture: the game object owns the
    // starter, and the container must not delete it.
    container.Bind<zarvo::CoroutineStarter>().AsSingle(
        std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {}));
    container.Bind<IConfirmMessageBox>().AsSingle(std::shared_ptr<IConfirmMessageBox>(box));
    container.Bind<data::ApplicationReloadSignal>().AsSingle(reload);
    // Bound by type, not as a ready instance, so the container constructs the service and must
    // find its constructor arguments and the two fields among the bindings above.
    container.Bind<IVisualDataService>().AsSingle<VisualDataService>();

    const std::shared_ptr<IVisualDataService> built = container.Get<IVisualDataService>();
    ASSERT_NE(built, nullptr);
    built->LoadVisualDatas();
    EXPECT_TRUE(built->Loaded());
    // The interface is enough for loading, but the box and signal are checked on the concrete
    // class to prove that they were filled in by the container.
    const auto concrete = std::dynamic_pointer_cast<VisualDataService>(built);
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->MessageBox, box);
    EXPECT_EQ(concrete->ApplicationReloadSignal, reload);
    EXPECT_NE(concrete->GetWeapon(10), nullptr);
    // `built` still holds the service, so it can be asked after the disposal. The catalogue being
    // gone shows that disposing the container reset the service, and not merely dropped the
    // container's reference to it.
    container.Dispose();
    EXPECT_FALSE(built->Loaded()) << "disposing the container forgets the catalogue";
}

}  // namespace
}  // namespace skyrend::app
