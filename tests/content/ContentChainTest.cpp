// The client's content chain reads what the packer published: the installed game's folder on an offline
// start, and the content server's tree over a real HTTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "BuildPaths.h"
#include "app/audio/MusicController.h"
#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentSettingsRecords.h"
#include "app/content/ContentTestSupport.h"
#include "app/content/VisualDataRecords.h"
#include "data/storage/StorageService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "foundation/di/Installers.h"
#include "localization/catalogue/LocCatalogue.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"

namespace skyrend::app {
namespace {

namespace fs = std::filesystem;
using data::test::CannedReply;
using data::test::TestHttpServer;

// The path is fixed at build time, so the packer's output must already be there when these tests
// run.
fs::path Published() {
    return SKYREND_PUBLISHED_CONTENT_DIR;
}

// A file that can't be opened is recorded as a failure and read as empty. The function returns a
// value, so it can't use an ASSERT to stop the test.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parsing throws on empty or malformed text, so an unreadable JSON file ends the test here rather
// than at a later lookup.
nlohmann::json FileJson(const fs::path& path) {
    return nlohmann::json::parse(FileBytes(path));
}

// When the manifest doesn't parse, the failure is recorded and a default one is returned, so the
// caller goes on and its boot may fail as a consequence. Look at the first failure in such a run.
ClientManifest ShippedClientManifest() {
    const std::optional<ClientManifest> manifest =
        ClientManifest::FromJson(FileJson(Published() / "Offline" / "Data" / "ClientManifest.json"));
    EXPECT_TRUE(manifest);
    return manifest.value_or(ClientManifest{});
}

// The bundle service as the game builds it, over real files, stepped by hand.
class ChainRig {
public:
    ChainRig() {
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        AssetBundleServiceOptions options;
        // The cache lies in the rig's own temporary folder, so bundles cached by one test can't
        // satisfy a download in another.
        options.CacheFolder = temp.Path() / "cache";
        options.ShippedContentFolder = Published() / "Offline";
        options.Fetch = BundleFetchPolicy{true};
        service = std::make_unique<AssetBundleService>(log, settings, options);
        // The component belongs to the game object it was added to. The shared pointer's empty
        // deleter keeps the service from deleting it a second time.
        service->CoroutineStarter =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        service->Reachability = std::make_shared<doubles::ManualReachability>();
        service->StorageService = storage;
        // The service reads its time from the rig, so it advances only as StepUntil moves it. The
        // lambda holds the rig's address, so the rig must stay where it was built.
        service->RealTime = [this] { return now; };
    }

    // Starts the service's initialization as a coroutine and steps the engine until it has loaded
    // or failed. Watching for failure as well ends a bad start at once instead of after the full
    // time limit. Returns true only for a loaded service.
    bool Boot(const std::string& contentLocation, ClientManifest manifest, bool offline) {
        starter->StartCoroutine(
            service->Initialize("Linux", contentLocation, std::move(manifest), offline, std::nullopt));
        // Set before the stepping begins, because nothing in the loop below would set it later.
        service->SetReadyToDownload(true);
        return StepUntil([&] { return service->HasLoaded() || service->HasFailed(); }) &&
               service->HasLoaded();
    }

    // No operation, a timeout and a finished operation without an asset all come back as an empty
    // optional, so a test can check for an absent asset and a present one in the same way.
    std::optional<BundleAsset> Load(const std::string& bundle, const std::string& asset) {
        const auto op = service->GetAssetAsync(bundle, asset, true);
        if (!op || !StepUntil([&] { return op->IsDone(); })) return std::nullopt;
        return op->Asset();
    }

    std::vector<BundleAsset> All(const std::string& bundle, const std::string& type) {
        // The optional tells "not called back yet" apart from "called back with no assets". After
        // a timeout the result is an empty list, which Records reports as a failure.
        std::optional<std::vector<BundleAsset>> found;
        service->GetAllAssets(bundle, type,
                              [&](std::vector<BundleAsset> assets) { found = std::move(assets); });
        StepUntil([&] { return found.has_value(); });
        return found.value_or(std::vector<BundleAsset>{});
    }

    bool IsOpen(const std::string& bundle) const {
        const auto& loaded = service->LoadedAssetBundles();
        const auto it = loaded.find(bundle);
        // An entry in the table isn't enough, since its bundle pointer may be null. Both must hold
        // for the bundle to count as open.
        return it != loaded.end() && it->second.Bundle() != nullptr;
    }

    // Drives everything that takes time in these tests. Each poll runs one engine step and then
    // asks the condition, so coroutines make progress only while a test waits here. The limit of
    // 20 seconds is meant in real time, not in stepped time.
    bool StepUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                engine.Step(0.016f);
                // The service's clock moves by the same amount as the engine step: after 100 polls
                // it has gone from 10.0 to 11.6.
                now += 0.016;
                return done();
            },
            std::chrono::seconds(20), std::chrono::milliseconds(1));
    }

    // The order of these members matters. The engine comes first, so it exists before the
    // constructor creates a game object and outlives the other members.
    engine::Engine engine;
    doubles::TempFolder temp;
    // Not owned by the rig; it points at the component on the "Routines" object.
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<AssetBundleServiceSettings> settings = std::make_shared<AssetBundleServiceSettings>();
    // Built from the temporary folder's path, so it must be declared after that folder.
    std::shared_ptr<data::StorageService> storage =
        std::make_shared<data::StorageService>(temp.Path() / "root", temp.Path() / "appdata");
    double now = 10.0;
    // Declared last and so destroyed first, while the clock, settings, storage and engine it was
    // given still exist.
    std::unique_ptr<AssetBundleService> service;
};

// A published atlas asset holds its pages and sprites; a sprite names a page of the same atlas.
void ExpectAtlasWithSprite(const std::optional<BundleAsset>& atlas, const std::string& sprite) {
    // A failed ASSERT leaves only this helper. The calling test carries on with its next check.
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Type, "SpriteAtlas");
    const std::optional<AssetBundleReader> inner = AssetBundleReader::Open(atlas->Bytes);
    ASSERT_TRUE(inner) << atlas->Name;
    const std::optional<BundleAsset> found = inner->Load(sprite);
    ASSERT_TRUE(found) << sprite;
    EXPECT_EQ(found->Type, "Sprite");
    const nlohmann::json record = nlohmann::json::parse(found->Bytes);
    // The page is looked up in the same inner bundle as the sprite, so a record naming a page of
    // some other atlas fails here.
    const std::optional<BundleAsset> page = inner->Load(record.at("Texture").get<std::string>());
    ASSERT_TRUE(page) << record.dump();
    EXPECT_EQ(page->Type, "Texture");
    // A PNG file begins with a non-text byte followed by the letters "PNG", so the check skips the
    // first byte and takes the next three.
    EXPECT_EQ(page->Bytes.substr(1, 3), "PNG");
}

TEST(ContentChainTest, AnOfflineStartOpensTheShippedBundlesAndLoadsTheirAssets) {
    ChainRig rig;
    // An offline start reads the manifest and sizes from application data, where the game keeps the
    // copies it ships with.
    const fs::path shipped = Published() / "Offline" / "AssetBundles";
    const std::string manifest = FileBytes(shipped / "Linux");
    // The manifest is a binary bundle, so it is written as raw bytes, while the size table below
    // is written as text. Both must be in place before Boot.
    ASSERT_TRUE(
        rig.storage
            ->WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()),
                         data::LocationDirectory::AppData, "Linux")
            .IsSuccess());
    ASSERT_TRUE(
        rig.storage
            ->Write(FileBytes(shipped / "Contents.json"), data::LocationDirectory::AppData, "Contents.json")
            .IsSuccess());

    // There is no content address, so whatever opens must come from files on disk. On failure the
    // service's log lines are printed, as the boolean alone gives no reason.
    ASSERT_TRUE(rig.Boot("", ShippedClientManifest(), true)) << ::testing::PrintToString(rig.log->Lines());
    for (const char* open : {"data", "audio", "vfx"}) EXPECT_TRUE(rig.IsOpen(open)) << open;

    // The sprite's name is taken from the generated description rather than written here, so the
    // test keeps working when the art changes.
    const nlohmann::json hud = FileJson(Published() / "Art" / "Hud" / "Hud.json");
    ExpectAtlasWithSprite(rig.Load("data", "Hud"), hud.at("Sprites").at(0).at("Name").get<std::string>());
    // A bundle the start does not open comes from the shipped folder on demand.
    EXPECT_FALSE(rig.IsOpen("weapons_shared"));
    // Asking for an asset is enough to open its bundle. The expected sprite is the first weapon
    // type's, read from the published table.
    ExpectAtlasWithSprite(rig.Load("weapons_shared", "Weapons"),
                          FileJson(Published() / "Data" / "WeaponSprites.json")
                              .at("WeaponTypes")
                              .at(0)
                              .at("Sprite")
                              .get<std::string>());
    // An unknown name in an open bundle must finish without an asset, which also shows that Load's
    // successes above mean something.
    EXPECT_FALSE(rig.Load("data", "NoSuchAtlas"));
}

// Every record of a kind, read by the client's own reader from the "data" bundle as the visual data
// service asks for them.
template <class T>
std::vector<T> Records(ChainRig& rig, const std::string& kind) {
    std::vector<T> records;
    for (const BundleAsset& asset : rig.All("data", kind)) {
        // Caught one record at a time, so an unreadable record is reported by name and the rest
        // are still read.
        try {
            records.push_back(ParseVisualRecord<T>(asset.Bytes));
        } catch (const RecordReadError& error) {
            ADD_FAILURE() << asset.Name << ": " << error.what();
        }
    }
    // Catches a misspelled kind and a timed-out query, which would otherwise pass as a list with
    // nothing wrong in it.
    EXPECT_FALSE(records.empty()) << kind;
    return records;
}

template <class T>
const T* WithID(const std::vector<T>& records, int id) {
    // The result points into the caller's vector, or is null when no record has the id. Keep the
    // vector in a named variable for as long as the pointer is used, as the tests below do.
    const auto it = std::find_if(records.begin(), records.end(), [id](const T& r) { return r.ID() == id; });
    return it == records.end() ? nullptr : &*it;
}

// Boots online, against a local server holding the published tree, then checks one record or more
// of each kind. The links matter most: weapon to sound, sound to clip bundle, projectile to
// explosion, robot to its effect's sound.
TEST(ContentChainTest, TheShippedRecordsSettingsAndMusicReadThroughTheClientsReaders) {
    ChainRig rig;
    rig.settings->DownloadRemainingAssets = true;
    TestHttpServer server;
    const fs::path tree = Published() / "Server" / "Linux";
    for (const auto& entry : fs::directory_iterator(tree)) {
        // The file "data" is served at "/Linux/data". Boot is given the server's address with a
        // slash after it, and the platform name "Linux" completes the path.
        server.Route("GET", "/Linux/" + entry.path().filename().string(),
                     CannedReply{200, FileBytes(entry.path()), "application/octet-stream"});
    }
    ASSERT_TRUE(rig.Boot(server.BaseUrl() + "/", ShippedClientManifest(), false))
        << ::testing::PrintToString(rig.log->Lines());

    // A weapon plays its family's shot and shows its type's drawing; a special weapon (1001) brings its
    // own projectile, a typed one falls back to its type's.
    const auto weapons = Records<WeaponVisualData>(rig, "WeaponVisualData");
    const WeaponVisualData* rifle = WithID(weapons, 1);
    ASSERT_TRUE(rifle);
    ASSERT_TRUE(rifle->AudioStart());
    EXPECT_EQ(rifle->AudioStart()->Name(), "ShotAssault");
    ASSERT_FALSE(rifle->AudioStart()->_audioClips.empty());
    EXPECT_EQ(rifle->AudioStart()->_audioClips[0].AssetBundle(), "audio");
    // AssetReference takes the asset name first and the bundle second, the reverse of the rig's
    // Load.
    EXPECT_EQ(rifle->CardSpriteAtlas(), AssetReference("Weapons", "weapons_shared"));
    EXPECT_FALSE(rifle->Projectile());
    const WeaponVisualData* special = WithID(weapons, 1001);
    ASSERT_TRUE(special);
    ASSERT_TRUE(special->Projectile());
    ASSERT_TRUE(special->Projectile()->CollisionExplosion());
    EXPECT_EQ(special->Projectile()->CollisionExplosion()->Name(), "Explosion");
    const auto types = Records<WeaponTypeVisualData>(rig, "WeaponTypeVisualData");
    const WeaponTypeVisualData* rifleType = WithID(types, 1);
    // The fallback for a weapon without its own projectile works only if the type's record carries
    // one.
    ASSERT_TRUE(rifleType && rifleType->BaseProjectile());
    // Every HUD outline (each weapon type's, each perk's) is an image of its own: a white silhouette on
    // clear ground.
    const auto expectSilhouette = [&rig](const AssetReference& reference, int id) {
        const std::optional<BundleAsset> outline = rig.Load(reference.AssetBundle(), reference.AssetName());
        ASSERT_TRUE(outline) << reference.AssetName() << " of " << id;
        // The 1 by 1 size is a placeholder that decoding replaces. The checks below couldn't pass
        // on a single pixel, which would have to be both white and clear.
        engine::Texture2D image(1, 1);
        ASSERT_TRUE(image.LoadImage(
            std::span(reinterpret_cast<const std::uint8_t*>(outline->Bytes.data()), outline->Bytes.size())))
            << id;
        bool white = false;
        // Both loops stop at the first white pixel, as one is enough.
        for (int y = 0; y < image.Height() && !white; ++y) {
            for (int x = 0; x < image.Width() && !white; ++x) {
                const engine::Color c = image.GetPixel(x, y);
                // With 8-bit channels, 253 / 255 = 0.992 still counts as white and 252 / 255 =
                // 0.988 does not.
                white = c.a > 0.99f && c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
            }
        }
        EXPECT_TRUE(white) << id;
        // The corner must be clear, so a solid white rectangle doesn't pass as a silhouette.
        EXPECT_LT(image.GetPixel(0, 0).a, 0.01f) << id;
    };
    for (const WeaponTypeVisualData& type : types) expectSilhouette(type.Outline(), type.ID());

    const auto robots = Records<RobotVisualData>(rig, "RobotVisualData");
    const RobotVisualData* drone = WithID(robots, 100);
    ASSERT_TRUE(drone) << "the survival drone's record";
    // The effect is checked before its audio event is asked for, and both before the event's name
    // is read on the next line.
    ASSERT_TRUE(drone->ExplosionEffect() && drone->ExplosionEffect()->GetAudioEvent());
    EXPECT_EQ(drone->ExplosionEffect()->GetAudioEvent()->Name(), "Explode");
    const auto avatars = Records<AvatarVisualData>(rig, "AvatarVisualData");
    ASSERT_TRUE(WithID(avatars, 1) && WithID(avatars, 1)->DeathAudio());
    const auto perks = Records<PerkVisualData>(rig, "PerkVisualData");
    ASSERT_TRUE(WithID(perks, 1) && WithID(perks, 1)->ReadyVOAudio());
    for (const PerkVisualData& perk : perks) expectSilhouette(perk.Outline(), perk.ID());
    // The armory's icons: every pilot look's store render and every jet trail's icon is an image of its own
    // with something drawn on it.
    const auto expectDrawn = [&rig](const AssetReference& reference, int id) {
        // An unset reference is reported here as such, before the load could fail for a less
        // obvious reason.
        ASSERT_FALSE(reference.AssetName().empty()) << id;
        const std::optional<BundleAsset> icon = rig.Load(reference.AssetBundle(), reference.AssetName());
        ASSERT_TRUE(icon) << reference.AssetName() << " of " << id;
        engine::Texture2D image(1, 1);
        ASSERT_TRUE(image.LoadImage(
            std::span(reinterpret_cast<const std::uint8_t*>(icon->Bytes.data()), icon->Bytes.size())))
            << id;
        int inked = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) inked += image.GetPixel(x, y).a > 0.5f ? 1 : 0;
        // More than a tenth of the image must be mostly opaque. For 128 by 128 pixels, 16384 / 10
        // rounds down to 1638, so at least 1639 are needed and a few stray dots don't pass.
        EXPECT_GT(inked, image.Width() * image.Height() / 10) << reference.AssetName();
        EXPECT_LT(image.GetPixel(0, 0).a, 0.01f) << reference.AssetName() << ": clear around the drawing";
    };
    for (const AvatarVisualData& avatar : avatars) expectDrawn(avatar.StoreRender(), avatar.ID());
    const auto trails = Records<JetTrailVisualData>(rig, "JetTrailVisualData");
    for (const JetTrailVisualData& trail : trails) expectDrawn(trail.Icon(), trail.ID());
    EXPECT_FALSE(trails.empty());
    EXPECT_FALSE(Records<AvatarTypeVisualData>(rig, "AvatarTypeVisualData").empty());
    const auto pickups = Records<PickupVisualData>(rig, "PickupVisualData");
    // Pickups are found by their type, not by an id as the other records are.
    const auto fuel = std::find_if(pickups.begin(), pickups.end(), [](const PickupVisualData& p) {
        return p.PickupType() == game::SpawnItemType::FuelCell;
    });
    ASSERT_NE(fuel, pickups.end());
    ASSERT_TRUE(fuel->PickupGrabbed());
    EXPECT_EQ(fuel->PickupGrabbed()->Name(), "PickupFuelCell");

    // The music controller's cues, each a looping event with its fades.
    const std::optional<BundleAsset> music = rig.Load("audio", "MusicCues");
    ASSERT_TRUE(music);
    const nlohmann::json cues = nlohmann::json::parse(music->Bytes);
    // The conversion goes through the client's own cue type, so a field it can't read throws and
    // fails the test.
    const auto menu = cues.at("_mainMenuSoundtrack").get<SoundtrackCue>();
    ASSERT_TRUE(menu.Event);
    EXPECT_EQ(menu.Event->Name(), "MainMenuSoundtrack");
    EXPECT_TRUE(menu.Event->_loop);
    EXPECT_GT(menu.FadeIn, 0.0f);
    EXPECT_EQ(cues.at("_gameplaySoundtracks").get<std::vector<SoundtrackCue>>().size(), 1u);

    // The settings the boot reads, within the editor's ranges: the real bundles, the start-up families kept.
    const ResourceSettings resources =
        ReadResourceSettings(FileJson(Published() / "Offline" / "Settings" / "ResourceSettings.json"));
    EXPECT_FALSE(resources.SimulateAssetBundles());
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between the macro's arguments.
    EXPECT_EQ(resources.PersistentAssetBundle(), (std::vector<std::int32_t>{0, 1, 2}));
    // Only that the file reads is checked, not what it holds.
    EXPECT_NO_THROW(ReadBundleSimulatorSettings(
        FileJson(Published() / "Offline" / "Settings" / "SimulatedBundleSettings.json")));
}

// Boots with an empty cache and an empty list of local bundles, then counts the requests the
// server received to show that each bundle was fetched over the network.
TEST(ContentChainTest, AFreshInstallDownloadsEveryBundleOfTheServerTreeOverHttp) {
    TestHttpServer server;
    const fs::path tree = Published() / "Server";
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        if (!entry.is_regular_file()) continue;
        // The path relative to the tree becomes the route, so "Server/Linux/data" is served at
        // "/Linux/data". generic_string keeps forward slashes on every platform.
        server.Route("GET", "/" + fs::relative(entry.path(), tree).generic_string(),
                     CannedReply{200, FileBytes(entry.path()), "application/octet-stream"});
    }
    ChainRig rig;
    rig.settings->DownloadRemainingAssets = true;
    // An installation that ships no bundle: only the manifest's digest comes with it.
    ClientManifest manifest(ShippedClientManifest().IncludeBundles(), {});
    // The digest is still the shipped one, so the manifest fetched from the server has to be the
    // one published with it.
    manifest.SetManifestHash(ShippedClientManifest().ManifestHash());

    ASSERT_TRUE(rig.Boot(server.BaseUrl() + "/", manifest, false))
        << ::testing::PrintToString(rig.log->Lines());
    const std::vector<std::string> bundles = rig.service->Manifest()->GetAllAssetBundles();
    // Taken after the boot and before the loads below, so the counts cover the boot's downloads
    // alone.
    const std::vector<data::test::ReceivedRequest> requests = server.Requests();
    for (const std::string& bundle : bundles) {
        const auto fetched = std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
            return request.Path == "/Linux/" + bundle;
        });
        // Exactly one: 0 means the bundle was passed over and 2 means it was downloaded twice.
        EXPECT_EQ(fetched, 1) << bundle;
    }

    const nlohmann::json events = FileJson(Published() / "Audio" / "AudioEvents.json");
    const nlohmann::json& clip = events.at("Events").at(0).at("_audioClips").at(0);
    const std::optional<BundleAsset> sound = rig.Load("audio", clip.at("AssetName").get<std::string>());
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Type, "AudioClip");
    EXPECT_TRUE(sound->Bytes == FileBytes(Published() / "Audio" / clip.at("File").get<std::string>()));
    const std::optional<BundleAsset> table = rig.Load("audio", "AudioEvents");
    ASSERT_TRUE(table);
    // Compared as parsed JSON, so spacing and the order of keys make no difference.
    EXPECT_EQ(nlohmann::json::parse(table->Bytes), events);
    // Held by value on purpose: the parsed document is a temporary, and a reference into it would
    // dangle after this statement. The clip above can be a reference because its document has a
    // name.
    const nlohmann::json pilot = FileJson(Published() / "Art" / "Rigs.json").at("Rigs").at(0);
    ExpectAtlasWithSprite(rig.Load("avatars_shared", pilot.at("Atlas").get<std::string>()),
                          pilot.at("BodyParts").at(0).at("Sprite").get<std::string>());
}

// The static data names its rows by catalogue terms ("maps/Skyline", "gamemodes/name.duel"); a term missing
// from the catalogue reaches the screen as the raw key.
TEST(ContentChainTest, EveryTermTheShippedStaticDataNamesIsInTheCatalogue) {
    // Holds views and not copies, so the catalogue's keys must outlive this set.
    std::set<std::string_view> catalogue;
    for (const Loc::Catalogue::Entry& entry : Loc::Catalogue::Entries()) catalogue.insert(entry.Key);
    const nlohmann::json document =
        FileJson(fs::path(SKYREND_CONTENT_DIR) / "StaticData" / "StaticData.json");
    // Matches the whole string: lower-case letters, a slash, letters, then optionally a dot and
    // anything after it. "maps/Skyline" and "gamemodes/name.duel" match, while "Maps/Skyline" and
    // a plain sentence do not.
    const std::regex termShaped("[a-z]+/[A-Za-z]+(\\..+)?");
    std::set<std::string> missing;
    std::size_t terms = 0;
    // Visits the document depth first. A lambda can't name itself, so it is passed in as its own
    // argument, and the return type is written out because the recursive call needs it before it
    // could be deduced.
    const auto walk = [&](const auto& self, const nlohmann::json& node) -> void {
        if (node.is_structured()) {
            // Looping over a JSON object gives its values, so property names are not tested as
            // terms.
            for (const nlohmann::json& child : node) self(self, child);
        } else if (node.is_string() && std::regex_match(node.get_ref<const std::string&>(), termShaped)) {
            // Counts each occurrence, repeats included, while the set of absent terms keeps a name
            // once.
            ++terms;
            if (!catalogue.contains(node.get_ref<const std::string&>()))
                missing.insert(node.get<std::string>());
        }
    };
    walk(walk, document);
    // Guards the next check: if the pattern or the layout of the data changed so that few strings
    // matched, the set would stay empty and prove nothing.
    EXPECT_GT(terms, 300u);
    // The message is evaluated only when the check fails, so begin() is read only when the set has
    // an element.
    EXPECT_TRUE(missing.empty()) << missing.size() << " terms, the first: " << *missing.begin();
}

}  // namespace
}  // namespace skyrend::app
