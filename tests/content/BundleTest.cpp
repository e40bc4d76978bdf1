// What the packer published, read back with the client's bundle format code: the offline folder and the
// server tree hold the same bundles at the hashes their manifests vouch for, every generated asset is in
// the bundle its source names, and the offline folder is a content folder the game can start from.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetBundleManifest.h"
#include "app/content/ContentHash.h"
#include "content/GeneratedContent.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using app::AssetBundleManifest;
using app::AssetBundleReader;
using app::ContentHash;

// Reads a whole file in binary mode, so the comparisons see the exact bytes. A file that can't be
// opened yields an empty string and a recorded failure, so two unreadable files that would compare
// equal still fail the test.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Offline() {
    return Generated() / "Offline";
}
// The folder holds the bundles by name, plus the bundle manifest as "Linux" and the size table as
// "Contents.json".
fs::path Shipped() {
    return Offline() / "AssetBundles";
}

// Gives an empty optional when the bytes don't parse as a bundle, so callers assert on it or take
// value() before reading assets.
std::optional<AssetBundleReader> OpenBundle(const std::string& name) {
    return AssetBundleReader::Open(Bytes(Shipped() / name));
}

// Follows the chain of trust downwards: the client manifest gives the hash of the bundle manifest,
// and both of them give the hash of each bundle. The names gathered on the way then settle what
// may lie in the two folders.
TEST(BundleTest, TheOfflineFolderAndTheServerTreeShipTheSameBundlesAtTheirManifestHashes) {
    const nlohmann::json client = Read(Offline() / "Data" / "ClientManifest.json");
    const std::string manifestBytes = Bytes(Shipped() / "Linux");
    // The bundle manifest is itself a file to be hashed, so its raw bytes are kept. The same
    // string is parsed next and compared with the server's copy at the end.
    EXPECT_EQ(client.at("_manifestHash").get<std::string>(), ContentHash::Of(manifestBytes).ToString());
    const std::optional<AssetBundleManifest> manifest = AssetBundleManifest::FromBundleBytes(manifestBytes);
    ASSERT_TRUE(manifest);
    const nlohmann::json sizes = Read(Shipped() / "Contents.json").at("data");

    std::set<std::string> listed;
    for (const nlohmann::json& local : client.at("_localAssetBundles")) {
        const std::string name = local.at("AssetBundle").get<std::string>();
        listed.insert(name);
        const std::string bytes = Bytes(Shipped() / name);
        // EXPECT_TRUE over == rather than EXPECT_EQ, because a mismatch would otherwise print two
        // binary files into the test output.
        EXPECT_TRUE(bytes == Bytes(Generated() / "Server" / "Linux" / name)) << name;
        EXPECT_EQ(local.at("LocalHash").get<std::string>(), ContentHash::Of(bytes).ToString()) << name;
        EXPECT_EQ(manifest->GetAssetBundleHash(name), ContentHash::Of(bytes)) << name;
        // The size table maps a bundle's name to its length in bytes, so a bundle that changes
        // length without the table being rewritten fails here.
        EXPECT_EQ(sizes.at(name).get<std::size_t>(), bytes.size()) << name;
        EXPECT_TRUE(AssetBundleReader::Open(bytes)) << name << " does not read";
    }
    const std::vector<std::string> all = manifest->GetAllAssetBundles();
    // Set equality works both ways: a bundle known to just one of the two manifests fails. Turning
    // the list into a set drops its order, which doesn't matter here.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), listed);
    // The families the client needs at start and those the art and sounds are published in.
    for (const char* bundle : {"data", "audio", "vfx", "arenas_common", "weapons_shared", "avatars_shared"}) {
        EXPECT_TRUE(listed.contains(bundle)) << bundle;
    }
    // JSON arrays compare element by element, so a changed order fails as well as an added or
    // dropped number.
    EXPECT_EQ(client.at("_includeBundles"), nlohmann::json::parse("[0, 1, 2, 5, 6, 7, 8]"));
    // Nothing but the listed bundles, the manifest and the sizes, in both places.
    for (const fs::path& folder : {Shipped(), Generated() / "Server" / "Linux"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(listed.contains(name) || name == "Linux" || name == "Contents.json") << entry.path();
        }
    }
    // The two extra files are not in the client's bundle list, so the loop above did not compare
    // them between the two places.
    EXPECT_TRUE(manifestBytes == Bytes(Generated() / "Server" / "Linux" / "Linux"));
    EXPECT_TRUE(Bytes(Shipped() / "Contents.json") ==
                Bytes(Generated() / "Server" / "Linux" / "Contents.json"));
}

// Starts from the generator's own descriptions and looks up what they promise in the published
// bundles, first the atlases with their pages and sprites, then the audio clips.
TEST(BundleTest, EveryAtlasAndClipIsAnAssetOfItsBundleWithItsGeneratedBytes) {
    std::map<std::string, AssetBundleReader> bundles;
    // Opens a bundle on first use and keeps the reader, since many atlases and clips can share
    // one. References into a std::map stay valid as more bundles are added. An unreadable bundle
    // makes value() throw, which ends the test as a failure.
    const auto bundle = [&](const std::string& name) -> const AssetBundleReader& {
        if (!bundles.contains(name)) bundles.emplace(name, OpenBundle(name).value());
        return bundles.at(name);
    };
    const nlohmann::json atlasMap = Read(Generated() / "Data" / "SpriteAtlasMap.json");
    for (const nlohmann::json& entry : atlasMap.at("_atlases")) {
        const std::string name = entry.at("_spriteAtlasTag").get<std::string>();
        SCOPED_TRACE(name);
        const nlohmann::json description = Read(Generated() / "Art" / name / (name + ".json"));
        const std::optional<app::BundleAsset> atlas =
            bundle(entry.at("_assetBudleName").get<std::string>()).Load(name);
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->Type, "SpriteAtlas");
        // An atlas asset's bytes are a bundle of their own, so the same reader opens it to reach
        // the pages and sprites.
        const std::optional<AssetBundleReader> inner = AssetBundleReader::Open(atlas->Bytes);
        ASSERT_TRUE(inner);
        const int pageHeight = description.at("PageSize").at(1).get<int>();
        std::vector<std::string> pages;
        for (const nlohmann::json& file : description.at("Pages")) {
            // A page is packed under its file name without the extension. The order of this list
            // matters: a sprite's "Page" number is used as an index into it below.
            pages.push_back(fs::path(file.get<std::string>()).stem().string());
            const std::optional<app::BundleAsset> page = inner->Load(pages.back());
            ASSERT_TRUE(page) << pages.back();
            EXPECT_EQ(page->Type, "Texture");
            EXPECT_TRUE(page->Bytes == Bytes(Generated() / "Art" / name / file.get<std::string>()));
        }
        // Pages and sprites together must account for every entry: 2 pages and 30 sprites mean
        // exactly 32, so a leftover or doubled entry fails even though each lookup succeeds.
        EXPECT_EQ(inner->Entries().size(), pages.size() + description.at("Sprites").size());
        for (const nlohmann::json& sprite : description.at("Sprites")) {
            const std::optional<app::BundleAsset> packed = inner->Load(sprite.at("Name").get<std::string>());
            ASSERT_TRUE(packed) << sprite.at("Name");
            EXPECT_EQ(packed->Type, "Sprite");
            const nlohmann::json record = nlohmann::json::parse(packed->Bytes);
            const nlohmann::json& rect = sprite.at("Rect");
            // The engine's rect counts rows from the page's bottom.
            const int y = pageHeight - rect.at(1).get<int>() - rect.at(3).get<int>();
            // The description gives left, top, width and height. On a page 1024 high, [10, 100,
            // 64, 32] gives y = 1024 - 100 - 32 = 892, so the record must hold [10, 892, 64, 32].
            EXPECT_EQ(record.at("Rect"), nlohmann::json({rect.at(0), y, rect.at(2), rect.at(3)})) << record;
            // The description points to its page by number and the packed record by asset name. A
            // number past the last page makes at() throw.
            EXPECT_EQ(record.at("Texture"), pages.at(sprite.at("Page").get<std::size_t>()));
            EXPECT_EQ(record.at("Pivot"), sprite.at("Pivot"));
            EXPECT_EQ(record.at("Points"), sprite.at("Points"));
            // The description states this once for the atlas, while each packed sprite carries its
            // own copy.
            EXPECT_EQ(record.at("PixelsPerUnit"), description.at("PixelsPerUnit"));
        }
    }
    const nlohmann::json events = Read(Generated() / "Audio" / "AudioEvents.json");
    for (const nlohmann::json& event : events.at("Events")) {
        for (const nlohmann::json& clip : event.at("_audioClips")) {
            // The clip itself names the bundle it belongs to, so a clip packed into a different
            // bundle isn't found here.
            const std::optional<app::BundleAsset> packed = bundle(clip.at("AssetBundle").get<std::string>())
                                                               .Load(clip.at("AssetName").get<std::string>());
            ASSERT_TRUE(packed) << clip;
            EXPECT_EQ(packed->Type, "AudioClip");
            EXPECT_TRUE(packed->Bytes == Bytes(Generated() / "Audio" / clip.at("File").get<std::string>()))
                << clip;
        }
    }
}

TEST(BundleTest, TheOfflineFolderIsAContentFolderAndTheServerServesTheArenas) {
    // The data sources ship unchanged beside the generated resources; the generator's sources do not.
    for (const char* file : {"StaticData/StaticData.json", "Settings/GameSettings.json",
                             "Context/ProjectContext.json", "Data/CustomColors.json", "Arena/Bastion.dat"}) {
        EXPECT_TRUE(Bytes(Offline() / file) == Bytes(Sources() / file)) << file;
    }
    EXPECT_FALSE(fs::exists(Offline() / "Art"));
    EXPECT_FALSE(fs::exists(Offline() / "Audio"));
    // The atlas map is generated, so it is compared with the generated folder and not with the
    // sources as the files above are.
    EXPECT_TRUE(Bytes(Offline() / "Data" / "SpriteAtlasMap.json") ==
                Bytes(Generated() / "Data" / "SpriteAtlasMap.json"));

    std::set<std::string> mapAssets;
    const nlohmann::json staticData = Read(Sources() / "StaticData" / "StaticData.json");
    for (const nlohmann::json& map : staticData.at("maps")) {
        mapAssets.insert(map.at("asset").get<std::string>());
    }
    int served = 0;
    for (const auto& entry : fs::directory_iterator(Sources() / "Arena")) {
        // The arena folder also holds the .json descriptions that the next test reads.
        if (entry.path().extension() != ".dat") continue;
        ++served;
        // A map's "asset" is the arena file's name without its extension, so Bastion.dat needs a
        // map row whose asset is "Bastion".
        EXPECT_TRUE(mapAssets.contains(entry.path().stem().string())) << entry.path();
        EXPECT_TRUE(Bytes(Generated() / "Server" / "Maps" / entry.path().filename()) == Bytes(entry.path()));
    }
    // Without the count, a folder with no .dat files would run the loop zero times and pass.
    EXPECT_EQ(served, ShippedArenaCount());
}

// Goes through the arena descriptions one at a time and follows the references as a chain: scene
// to visuals record, record to layers, layer to atlas, atlas to sprite.
TEST(BundleTest, EveryArenaHasABundleWithItsPlatformsAndParallaxLayersOverTheSharedProps) {
    const std::optional<AssetBundleManifest> manifest =
        AssetBundleManifest::FromBundleBytes(Bytes(Shipped() / "Linux"));
    ASSERT_TRUE(manifest);
    int arenas = 0;
    for (const auto& entry : fs::directory_iterator(Sources() / "Arena")) {
        if (entry.path().extension() != ".json") continue;
        ++arenas;
        const nlohmann::json arena = Read(entry.path());
        std::string name = arena.at("name").get<std::string>();
        SCOPED_TRACE(name);
        std::string bundle = "arenas_";
        // Bundle names are lower case, so "Bastion" lives in "arenas_bastion". The cast to
        // unsigned char is needed because tolower is undefined for negative char values.
        for (char c : name) bundle += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ASSERT_TRUE(manifest->GetAllDependencies(bundle));
        EXPECT_EQ(*manifest->GetAllDependencies(bundle), std::vector<std::string>{"arenas_common"});
        const std::optional<AssetBundleReader> reader = OpenBundle(bundle);
        ASSERT_TRUE(reader);
        const std::optional<app::BundleAsset> visuals = reader->Load(name + "Visuals");
        ASSERT_TRUE(visuals);
        // The scene the client loads by the arena's name names the builder registered under it.
        const std::optional<app::BundleAsset> scene = reader->Load(name);
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->Type, "Scene");
        const nlohmann::json sceneRecord = nlohmann::json::parse(scene->Bytes);
        EXPECT_EQ(sceneRecord.at("_builder"), name);
        EXPECT_EQ(sceneRecord.at("_visuals"), visuals->Name);
        const nlohmann::json record = nlohmann::json::parse(visuals->Bytes);
        // Every collision polygon is drawn, in the arena file's order.
        nlohmann::json polygons = nlohmann::json::array();
        std::size_t circles = 0;
        for (const nlohmann::json& shape : arena.at("shapes")) {
            if (shape.at("kind") == "Circle") ++circles;
            // A shape without a "polygons" key counts as having none, so it adds nothing to the
            // list instead of throwing.
            for (const nlohmann::json& polygon : shape.value("polygons", nlohmann::json::array()))
                polygons.push_back(polygon.at("points"));
        }
        EXPECT_EQ(record.at("_platforms"), polygons);
        EXPECT_EQ(record.at("_circles").size(), circles);
        for (const char* colour : {"_backgroundColor", "_platformFill", "_platformOutline"}) {
            const std::size_t digits = record.at(colour).get<std::string>().size();
            EXPECT_TRUE(digits == 7u || digits == 9u) << colour;  // #RRGGBB or #RRGGBBAA
        }
        // The sky, the far, middle and near layers, then the platforms' surface pieces, fixed to the world.
        ASSERT_GT(record.at("_layers").size(), 4u);
        // Starts below zero so that a first layer with a parallax of 0 still passes the strict
        // comparison.
        double parallax = -1;
        std::size_t index = 0;
        for (const nlohmann::json& layer : record.at("_layers")) {
            // The index is tested before it is raised, so layers 0 to 3 are the scenery and must
            // rise strictly, as in 0, 0.2, 0.4, 0.7. Layer 4 and those after it are surface pieces
            // at exactly 1.
            if (index++ < 4) {
                EXPECT_GT(layer.at("_parallax").get<double>(), parallax) << "far layers move least";
            } else {
                EXPECT_EQ(layer.at("_parallax").get<double>(), 1.0)
                    << "a surface piece moves as its platform";
                EXPECT_EQ(layer.at("_atlas").at("_assetName"), "Arena" + name + "Surfaces");
            }
            parallax = layer.at("_parallax").get<double>();
            // The layer art must come from the arena's own bundle and not from arenas_common,
            // which is also why the reader opened above can load it.
            EXPECT_EQ(layer.at("_atlas").at("_assetBundle"), bundle);
            const std::optional<app::BundleAsset> atlas =
                reader->Load(layer.at("_atlas").at("_assetName").get<std::string>());
            ASSERT_TRUE(atlas);
            const std::optional<AssetBundleReader> sprites = AssetBundleReader::Open(atlas->Bytes);
            ASSERT_TRUE(sprites);
            EXPECT_TRUE(sprites->Find(layer.at("_sprite").at("_assetName").get<std::string>())) << layer;
        }
    }
    EXPECT_EQ(arenas, ShippedArenaCount());
}

}  // namespace
}  // namespace skyrend::content::test
