// The bundle service against a real HTTPS server on 127.0.0.1, real files and an engine stepped by hand.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "app/content/AssetBundleCache.h"
#include "app/content/AssetBundleService.h"
#include "app/content/BundleWebRequest.h"
#include "data/storage/StorageService.h"
#include "data/webservices/HttpTransport.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "foundation/di/Installers.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "support/RecordingLog.h"
#include "support/TestCertificate.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"

namespace skyrend::app {
namespace {

namespace fs = std::filesystem;
using data::test::CannedReply;
using data::test::ReceivedRequest;
using data::test::Stall;
using data::test::TestHttpServer;
using doubles::ManualReachability;
using doubles::TempFolder;

// Drives the bundle service through start-up, on-demand loads, releases and failures. A Cdn
// describes what the server offers; BundleRig publishes it, places shipped copies, builds the
// service and steps the engine until a condition holds. Content has to be served and shipped
// before a boot, because the boot hands over the digest of the served manifest and the list of
// shipped bundles. LoadedRig starts its tests after a boot that took only the shipped bundle.
// Results are read from the log, the reference counts and the requests the server received.
std::string MakeBundle(const std::vector<BundleAsset>& assets) {
    AssetBundleWriter writer(BundleCompression::Zstd);
    for (const BundleAsset& asset : assets) writer.Add(asset);
    return writer.Finish();
}

// The content server's side: bundles, their manifest and sizes, served under /Linux/.
struct Cdn {
    std::map<std::string, std::string> bundles;
    // Maps a bundle to the bundles it needs.
    std::map<std::string, std::vector<std::string>> dependencies;
    // Sizes to announce in place of the real ones, so a test can claim a huge download while
    // serving a few bytes.
    std::map<std::string, std::int64_t> sizes;

    // Hashes the bundles as they are at the moment of the call. A bundle changed later does not
    // alter a manifest that has already been served.
    AssetBundleManifest Manifest() const {
        std::map<std::string, ContentHash> hashes;
        for (const auto& [name, bytes] : bundles) hashes[name] = ContentHash::Of(bytes);
        return AssetBundleManifest::Build(hashes, dependencies);
    }
    // Gives {"data": {name: size}}, taking the entry in sizes where there is one and the real byte
    // count otherwise. With sizes {"data", 4}, the bundle data is announced as 4 bytes whatever
    // its length.
    std::string SizesJson() const {
        nlohmann::json data = nlohmann::json::object();
        for (const auto& [name, bytes] : bundles) {
            data[name] = sizes.contains(name) ? sizes.at(name) : static_cast<std::int64_t>(bytes.size());
        }
        return nlohmann::json{{"data", data}}.dump();
    }
};

// Holds the three bundles that start-up opens and two arenas that it only caches. arenas_temple
// needs arenas_common, the one dependency here, which the reference-count tests rely on.
Cdn SampleCdn() {
    Cdn cdn;
    cdn.bundles["data"] = MakeBundle({{"Catalogue", "Json", "{\"pilots\":3}"}, {"Tips", "Json", "[]"}});
    cdn.bundles["audio"] = MakeBundle({{"Jump", "AudioClip", "wav"}});
    cdn.bundles["vfx"] = MakeBundle({{"Spark", "Prefab", "{}"}});
    cdn.bundles["arenas_common"] = MakeBundle({{"Props", "Prefab", "{}"}});
    cdn.bundles["arenas_temple"] = MakeBundle({{"Temple", "Scene", "{}"}, {"TempleSky", "Texture", "sky"}});
    cdn.dependencies["arenas_temple"] = {"arenas_common"};
    return cdn;
}

class BundleRig {
public:
    // The order matters: the certificate must exist before the server takes its paths, the server
    // before Serve adds routes, and the starter before MakeService hands it to the service.
    // Without TLS no certificate is made, and the server's address is plain http.
    explicit BundleRig(Cdn content = SampleCdn(), bool tls = true) : cdn(std::move(content)) {
        if (tls) {
            certificate = std::make_unique<data::test::TestCertificate>("IP:127.0.0.1");
            server = std::make_unique<TestHttpServer>(
                data::test::TlsFiles{certificate->CertificatePath(), certificate->PrivateKeyPath()});
        } else {
            server = std::make_unique<TestHttpServer>();
        }
        Serve();
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        // Opening a file for writing does not create its folder, so this has to exist before Ship
        // is called.
        fs::create_directories(ShippedFolder() / "AssetBundles");
        MakeService();
    }

    // Puts a new service in place of the old one but keeps the cache folder, storage, settings,
    // log and starter, much like restarting the app on the same device. Whatever was set on the
    // old service itself, such as a download callback, is gone.
    void MakeService(BundleFetchPolicy policy = {}) {
        AssetBundleServiceOptions options;
        options.CacheFolder = temp.Path() / "cache";
        options.ShippedContentFolder = ShippedFolder();
        options.CAInfoPath = certificate ? certificate->CertificatePath() : "";
        options.Fetch = policy;
        service = std::make_unique<AssetBundleService>(log, settings, options);
        // The starter belongs to its game object; the empty deleter keeps the service from
        // destroying it.
        service->CoroutineStarter =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        service->Reachability = reachability;
        service->StorageService = storage;
        // Reads the member now, which stays at 100 in these tests, so time taken from this clock
        // stands still however long a download runs.
        service->RealTime = [this] { return now; };
    }

    // Its path holds "data", "audio" and "vfx": only a bundle's name may decide whether it opens.
    fs::path ShippedFolder() const { return temp.Path() / "shipped_data_audio_vfx"; }

    // Keeps the manifest's bytes because StartBoot hashes those same bytes for its default digest;
    // building them apart from the route could let the two drift. The manifest is found under the
    // platform's own name, hence /Linux/Linux.
    void Serve() {
        for (const auto& [name, bytes] : cdn.bundles) {
            server->Route("GET", "/Linux/" + name, CannedReply{200, bytes, "application/octet-stream"});
        }
        manifestBytes = cdn.Manifest().ToBundleBytes();
        server->Route("GET", "/Linux/Linux", CannedReply{200, manifestBytes, "application/octet-stream"});
        server->Route("GET", "/Linux/Contents.json", CannedReply{200, cdn.SizesJson()});
    }

    // Writes the file and also lists it with its hash in client, which is how the service is told
    // about shipped bundles. Call it before the boot, since the list is passed on there. A name
    // that is not in cdn.bundles makes at() throw.
    void Ship(const std::string& name) {
        std::ofstream(ShippedFolder() / "AssetBundles" / name, std::ios::binary) << cdn.bundles.at(name);
        client.push_back({name, ContentHash::Of(cdn.bundles.at(name)).ToString()});
    }

    // Starts the start-up download of every bundle (or the shipped ones) and steps until it ends.
    bool Boot(bool allBundles = true, std::optional<ContentHash> digest = std::nullopt) {
        StartBoot(allBundles, digest);
        // True means only that start-up ended, in success or in failure; callers still have to ask
        // which. False means that neither came in time.
        return StepUntil([&] { return service->HasLoaded() || service->HasFailed(); });
    }
    // Returns while start-up is still under way, for tests that step in halfway. A missing digest
    // is replaced by that of the served manifest, so a test that wants none at all has to call
    // Initialize itself.
    void StartBoot(bool allBundles = true, std::optional<ContentHash> digest = std::nullopt,
                   std::string platform = "Linux") {
        // Set before the routine starts, because StartCoroutine already runs its first part before
        // returning.
        settings->DownloadRemainingAssets = allBundles;
        if (!digest) digest = ContentHash::Of(manifestBytes);
        starter->StartCoroutine(service->Initialize(platform, server->BaseUrl() + "/",
                                                    ClientManifest({}, client), false, digest));
        service->SetReadyToDownload(true);
    }

    // Steps the engine once before each look at the condition, so routines move on while the
    // network works in real time. Gives up and returns false after 20 seconds.
    bool StepUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                engine.Step(0.016f);
                return done();
            },
            std::chrono::seconds(20), std::chrono::milliseconds(1));
    }
    // Waits for an operation (the routine side of a load).
    template <class Op>
    bool Await(const std::shared_ptr<Op>& op) {
        // A null operation gives false at once, without a step.
        return op && StepUntil([&] { return op->IsDone(); });
    }

    // Returns -100 for a bundle without an entry, so that "not listed" cannot be mistaken for
    // "listed with no references", which is 0.
    int Count(const std::string& bundle) const {
        const auto& loaded = service->LoadedAssetBundles();
        const auto it = loaded.find(bundle);
        return it == loaded.end() ? -100 : it->second.ReferenceCount();
    }
    // An entry alone is not enough; it must also hold an opened bundle.
    bool IsOpen(const std::string& bundle) const {
        const auto& loaded = service->LoadedAssetBundles();
        const auto it = loaded.find(bundle);
        return it != loaded.end() && it->second.Bundle() != nullptr;
    }
    // Adds 1 for each request whose path matches exactly, platform folder included. Repeated tries
    // count too.
    int RequestsTo(const std::string& path) const {
        int n = 0;
        for (const ReceivedRequest& r : server->Requests()) n += r.Path == path;
        return n;
    }

    engine::Engine engine;
    Cdn cdn;
    std::string manifestBytes;
    // Must stay above storage, whose initialiser below already uses its path.
    TempFolder temp;
    std::unique_ptr<data::test::TestCertificate> certificate;
    std::unique_ptr<TestHttpServer> server;
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<AssetBundleServiceSettings> settings = std::make_shared<AssetBundleServiceSettings>();
    std::shared_ptr<ManualReachability> reachability = std::make_shared<ManualReachability>();
    std::shared_ptr<data::StorageService> storage =
        std::make_shared<data::StorageService>(temp.Path() / "root", temp.Path() / "appdata");
    std::vector<ClientLocalBundle> client;
    double now = 100.0;
    // Declared last so that it is destroyed first, while the log, the server and the engine it
    // works with still exist.
    std::unique_ptr<AssetBundleService> service;
};

TEST(AssetBundleService, StartUpDownloadOpensOnlyDataAudioAndVfxAndCachesTheRest) {
    BundleRig rig;
    // One shipped bundle that start-up opens and one that it leaves closed, so the zero request
    // counts below cover both kinds.
    rig.Ship("audio");
    rig.Ship("arenas_common");
    ASSERT_TRUE(rig.Boot());
    ASSERT_TRUE(rig.service->HasLoaded()) << ::testing::PrintToString(rig.log->Lines());
    EXPECT_FALSE(rig.service->HasFailed());
    for (const char* open : {"data", "audio", "vfx"}) EXPECT_TRUE(rig.IsOpen(open)) << open;
    for (const char* closed : {"arenas_common", "arenas_temple"}) EXPECT_FALSE(rig.IsOpen(closed)) << closed;
    EXPECT_EQ(rig.RequestsTo("/Linux/audio"), 0) << "the shipped copy serves";
    EXPECT_EQ(rig.RequestsTo("/Linux/arenas_common"), 0);
    EXPECT_EQ(rig.RequestsTo("/Linux/arenas_temple"), 1);
    EXPECT_TRUE(rig.service->Cache().IsVersionCached("arenas_temple",
                                                     ContentHash::Of(rig.cdn.bundles["arenas_temple"])));
    // The two files of application data mirror the server's index.
    std::optional<std::string> sizes;
    EXPECT_TRUE(rig.storage->Read(sizes, data::LocationDirectory::AppData, "Contents.json").IsSuccess());
    EXPECT_EQ(sizes, rig.cdn.SizesJson());
    EXPECT_TRUE(rig.storage->FileExist(data::LocationDirectory::AppData, "Linux"));
    // Five is the whole sample: the two arenas count as loaded although they were only made
    // available and not opened.
    EXPECT_TRUE(rig.log->Contains("AssetBundles loaded: 5 - Total time: "));
}

TEST(AssetBundleService, AboveAHundredMebibytesTheDownloadWaitsForTheUser) {
    // 104857600 is 100 * 1024 * 1024. The first pass sits exactly on the limit and goes ahead
    // unasked; the second is one byte over and has to wait.
    for (const std::int64_t total : {std::int64_t{104857600}, std::int64_t{104857601}}) {
        Cdn cdn;
        cdn.bundles["data"] = MakeBundle({{"Catalogue", "Json", "{}"}});
        cdn.bundles["store"] = MakeBundle({{"Pack", "Sprite", "p"}});
        // The announced sizes add up to total: 4 + 104857597 = 104857601 in the second pass. The
        // bytes really served are tiny.
        cdn.sizes = {{"data", 4}, {"store", total - 4}};
        BundleRig rig(cdn);
        std::vector<std::int64_t> started;
        rig.service->SetDownloadStart([&](std::int64_t bytes) { started.push_back(bytes); });
        rig.StartBoot();
        if (total == 104857600) {
            EXPECT_TRUE(rig.StepUntil([&] { return rig.service->HasLoaded(); }));
            EXPECT_TRUE(started.empty());
            // The test has not given permission here; at or below the limit the service sets it by
            // itself.
            EXPECT_TRUE(rig.service->UserAllowedDownload());
            continue;
        }
        // The callback is the sign that the service is now waiting. It receives the full announced
        // total.
        ASSERT_TRUE(rig.StepUntil([&] { return !started.empty(); }));
        EXPECT_EQ(started, (std::vector<std::int64_t>{total}));
        EXPECT_EQ(rig.RequestsTo("/Linux/data"), 0) << "nothing is fetched before the answer";
        rig.service->SetUserAllowedDownload(true);
        EXPECT_TRUE(rig.StepUntil([&] { return rig.service->HasLoaded(); }));
        EXPECT_EQ(rig.RequestsTo("/Linux/data"), 1);
    }
}

TEST(AssetBundleService, ABundleThatDoesNotMatchItsManifestHashIsRefusedUnopened) {
    BundleRig rig;
    // The server now hands out other bytes under the name the manifest vouches for.
    rig.server->Route("GET", "/Linux/vfx", CannedReply{200, MakeBundle({{"Evil", "Prefab", "{}"}})});
    // The manifest was built in the constructor and still carries the old hash. Boot returns true
    // all the same, since a failure also ends start-up.
    ASSERT_TRUE(rig.Boot());
    EXPECT_TRUE(rig.service->HasFailed());
    EXPECT_FALSE(rig.service->HasLoaded());
    EXPECT_FALSE(rig.IsOpen("vfx"));
    // The refused bytes must not reach the cache either, or a later start could find them there.
    EXPECT_FALSE(rig.service->Cache().HasAnyVersion("vfx"));
    EXPECT_TRUE(rig.log->Contains(
        "Failed to download asset bundle. Error: Content hash does not match the manifest"));
}

// Only what Start itself decides is a failure at start; a fetch's error is its completion's, even when the
// worker has finished it before anyone asks (as on a loaded machine, right after the start).
TEST(AssetBundleService, ARequestFailsAtStartOnlyForWhatItDecidesBeforeReturning) {
    BundleRig rig;
    const std::string evil = MakeBundle({{"Evil", "Prefab", "{}"}});
    rig.server->Route("GET", "/Linux/evil", CannedReply{200, evil});
    rig.server->Route("GET", "/Linux/gone", CannedReply{404, "", "text/plain"});
    const fs::path mismatchedFile = rig.temp.Path() / "mismatched";
    std::ofstream(mismatchedFile, std::ios::binary) << evil;
    // Given the server's certificate, so that the fetched cases fail by their reply and not by the
    // TLS handshake.
    data::HttpTransport transport(data::HttpTransportOptions{rig.certificate->CertificatePath()});
    // A folder apart from the service's own cache, so each request begins with nothing stored.
    AssetBundleCache cache(rig.temp.Path() / "request_cache");
    const ContentHash vfx = ContentHash::Of(rig.cdn.bundles.at("vfx"));

    struct Case {
        std::string What;
        std::string Address;
        bool Shipped;
        bool FailsAtStart;
        std::string Error;  // empty: any error
    };
    const std::string base = rig.server->BaseUrl() + "/Linux/";
    // A shipped file is read and hashed before Start returns, so both of its errors belong to the
    // start. The http address is turned down by its scheme alone, without a connection. The two
    // fetched cases need a reply and so can only fail on completion.
    for (const Case& c : {
             Case{"fetched, other bytes", base + "evil", false, false,
                  std::string(BundleWebRequest::HashMismatchError)},
             Case{"fetched, not found", base + "gone", false, false, ""},
             Case{"plain http", "http://127.0.0.1:1/Linux/vfx", false, true,
                  std::string(InsecureAddressError)},
             Case{"shipped, unreadable", (rig.temp.Path() / "absent").string(), true, true, ""},
             Case{"shipped, other bytes", mismatchedFile.string(), true, true,
                  std::string(BundleWebRequest::HashMismatchError)},
         }) {
        SCOPED_TRACE(c.What);
        const auto request =
            BundleWebRequest::Start("vfx", c.Address, vfx, c.Shipped, cache, transport, BundleFetchPolicy{});
        // Waiting first puts the fetched cases in the state of interest, finished with an error,
        // before FailedAtStart is asked.
        ASSERT_TRUE(skyrend::test::WaitUntil([&] { return request->IsDone(); }, std::chrono::seconds(20)));
        EXPECT_TRUE(request->HasError());
        if (!c.Error.empty()) {
            EXPECT_EQ(request->Error(), c.Error);
        }
        EXPECT_EQ(request->FailedAtStart(), c.FailsAtStart);
    }
}

TEST(AssetBundleService, TheManifestIsTrustedOnlyAtAVouchedDigestAndOverHttps) {
    {
        BundleRig rig;
        // The served manifest is sound but its digest is not the expected one, so start-up ends
        // before a single bundle is requested.
        ASSERT_TRUE(rig.Boot(true, ContentHash::Of(std::string_view("another manifest"))));
        EXPECT_TRUE(rig.service->HasFailed());
        EXPECT_TRUE(rig.log->Contains("Unable to verify manifest! Hash mismatch for platform: Linux"));
        EXPECT_EQ(rig.RequestsTo("/Linux/data"), 0);
    }
    {
        // Without a digest from the API the client manifest's serves.
        BundleRig rig;
        ClientManifest client({}, {});
        client.SetManifestHash(ContentHash::Of(rig.manifestBytes).ToString());
        // Initialize is called directly because StartBoot would fill in a digest and the client
        // manifest's hash would go untested.
        rig.starter->StartCoroutine(
            rig.service->Initialize("Linux", rig.server->BaseUrl() + "/", client, false, std::nullopt));
        rig.service->SetReadyToDownload(true);
        EXPECT_TRUE(rig.StepUntil([&] { return rig.service->HasLoaded() || rig.service->HasFailed(); }));
        EXPECT_TRUE(rig.service->HasLoaded());
    }
    {
        // The digest does match here, so only the http address can cause the refusal, and not even
        // the manifest is requested.
        BundleRig rig(SampleCdn(), false);
        ASSERT_TRUE(rig.Boot());
        EXPECT_TRUE(rig.service->HasFailed());
        EXPECT_TRUE(rig.log->Contains("Refusing to fetch content over an insecure address"));
        EXPECT_TRUE(rig.server->Requests().empty());
        // A development build may allow plain http.
        rig.MakeService(BundleFetchPolicy{true});
        // Same server and content as before; a fresh service with the other policy is the only
        // change.
        ASSERT_TRUE(rig.Boot());
        EXPECT_TRUE(rig.service->HasLoaded());
    }
}

TEST(AssetBundleService, FailuresBeforeTheDownloadAreReported) {
    BundleRig rig;
    rig.StartBoot(true, std::nullopt, "");
    // No step in between: the platform is checked in the part of the routine that runs inside
    // StartCoroutine.
    EXPECT_TRUE(rig.service->HasFailed());
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "Platform is invalid! Platform: "), 1);

    // Offline with no earlier online start: nothing was stored.
    rig.MakeService();
    // The fourth argument asks for an offline start, which reads the index from storage; that is
    // why an empty address will do.
    rig.starter->StartCoroutine(rig.service->Initialize("Linux", "", ClientManifest(), true, std::nullopt));
    EXPECT_TRUE(rig.StepUntil([&] { return rig.service->HasFailed(); }));
    EXPECT_TRUE(rig.log->Contains("Unable to read bundle content sizes: FileNotFound"));

    // Sizes stored, manifest missing.
    ASSERT_TRUE(
        rig.storage->Write(std::string(R"({"data":{}})"), data::LocationDirectory::AppData, "Contents.json")
            .IsSuccess());
    // Storage outlives the old service, so this one finds the sizes just written and gets one
    // stage further, to the manifest.
    rig.MakeService();
    rig.starter->StartCoroutine(rig.service->Initialize("Linux", "", ClientManifest(), true, std::nullopt));
    EXPECT_TRUE(rig.StepUntil([&] { return rig.service->HasFailed(); }));
    EXPECT_TRUE(rig.log->Contains("Could not read Manifest from storage. Error: "));
    // The log covers all three attempts. A count of exactly 1 shows that the two earlier failures
    // stopped before this stage.
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "Unable to get manifest!"), 1);
}

TEST(AssetBundleService, AnOfflineStartNeedsOnlyWhatAnOnlineStartLeft) {
    BundleRig rig;
    rig.Ship("data");
    ASSERT_TRUE(rig.Boot());
    ASSERT_TRUE(rig.service->HasLoaded());
    // The baseline. The same count at the end shows that neither offline start turned to the
    // server, although both were given its address.
    const std::size_t online = rig.server->Requests().size();
    for (const bool everything : {false, true}) {
        rig.MakeService();
        rig.settings->DownloadRemainingAssets = everything;
        rig.starter->StartCoroutine(rig.service->Initialize("Linux", rig.server->BaseUrl() + "/",
                                                            ClientManifest({}, rig.client), true,
                                                            ContentHash::Of(rig.manifestBytes)));
        rig.service->SetReadyToDownload(true);
        ASSERT_TRUE(rig.StepUntil([&] { return rig.service->HasLoaded() || rig.service->HasFailed(); }));
        EXPECT_TRUE(rig.service->HasLoaded()) << ::testing::PrintToString(rig.log->Lines());
        EXPECT_TRUE(rig.IsOpen("data"));
        // Only data was shipped. Without the remaining assets vfx stays closed; with them it opens
        // from what the online start stored.
        EXPECT_EQ(rig.IsOpen("vfx"), everything) << "vfx came from the cache";
    }
    EXPECT_EQ(rig.server->Requests().size(), online);
}

TEST(AssetBundleService, ANetworkKindChangeFailsTheDownload) {
    BundleRig rig;
    // With more slots, the other downloads could all have started before the network kind changes.
    rig.settings->MinAssetBundleRequest = 1;
    rig.settings->MaxAssetBundleRequest = 1;
    // The first bundle is held at the server until the device has moved to carrier data.
    auto moved = std::make_shared<std::atomic<bool>>(false);
    // The map is sorted by name, so this is arenas_common.
    const std::string first = rig.cdn.bundles.begin()->first;
    const std::string bytes = rig.cdn.bundles.begin()->second;
    // The handler holds the flag by shared pointer and the bytes by copy, so both last as long as
    // the route, even after the test's own variables are gone.
    rig.server->Route("GET", "/Linux/" + first, [moved, bytes](const ReceivedRequest&) {
        skyrend::test::WaitUntil([&] { return moved->load(); });
        return CannedReply{200, bytes, "application/octet-stream"};
    });
    rig.StartBoot();
    // The change must come after a download has begun; made earlier, carrier data would simply be
    // the starting network.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.RequestsTo("/Linux/" + first) > 0; }));
    rig.reachability->Current = vireo::DeviceReachability::CarrierDataNetwork;
    moved->store(true);
    // One request at a time: the change is seen when the next one starts.
    EXPECT_TRUE(rig.StepUntil([&] { return rig.service->HasFailed(); }));
    EXPECT_TRUE(
        rig.log->Contains("Network connection changed, failing download Starting network: "
                          "ReachableViaLocalAreaNetwork New Connection: ReachableViaCarrierDataNetwork"));
    EXPECT_FALSE(rig.service->HasLoaded());
}

class LoadedRig : public ::testing::Test {
protected:
    // Ships data alone and skips the remaining assets, so whatever else a test asks for has to
    // come from the server on demand. A failed assertion here keeps the test body from running.
    void SetUp() override {
        rig.settings->DownloadRemainingAssets = false;
        rig.Ship("data");
        ASSERT_TRUE(rig.Boot(false));
        ASSERT_TRUE(rig.service->HasLoaded());
    }
    BundleRig rig;
};

TEST_F(LoadedRig, OnDemandLoadsAndReleasesLeaveEveryCountAtZero) {
    const auto temple = rig.service->GetAssetAsync("arenas_temple", "TempleSky", true);
    ASSERT_TRUE(rig.Await(temple));
    ASSERT_TRUE(temple->Asset());
    EXPECT_EQ(temple->Asset()->Bytes, "sky");
    // A tracked load takes one reference on the bundle and one on each dependency. The second
    // load, of another asset from the same bundle, brings both counts to 2.
    EXPECT_EQ(rig.Count("arenas_temple"), 1);
    EXPECT_EQ(rig.Count("arenas_common"), 1);
    const auto again = rig.service->GetAssetAsync("arenas_temple", "Temple", true);
    ASSERT_TRUE(rig.Await(again));
    EXPECT_EQ(again->Asset()->Type, "Scene");
    EXPECT_EQ(rig.Count("arenas_temple"), 2);
    EXPECT_EQ(rig.Count("arenas_common"), 2);

    // One release for each load. Each also lowers the dependency, so arenas_common goes from 2 to
    // 0 along with arenas_temple, and both close.
    rig.service->UnloadAssetBundlesAndDependencies("arenas_temple");
    rig.service->UnloadAssetBundlesAndDependencies("arenas_temple");
    for (const auto& [name, entry] : rig.service->LoadedAssetBundles()) {
        EXPECT_EQ(entry.ReferenceCount(), 0) << name;
    }
    EXPECT_FALSE(rig.IsOpen("arenas_temple"));
    EXPECT_FALSE(rig.IsOpen("arenas_common"));

    // A start-up bundle nobody took: the release is logged and ignored, and it stays loaded.
    rig.service->UnloadAssetBundle("data");
    // The count stays at 0 and does not drop to -1, which would swallow the next load's reference.
    EXPECT_EQ(rig.Count("data"), 0);
    EXPECT_TRUE(rig.IsOpen("data"));
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error,
                             "Ignoring release of bundle data: its reference count is already 0"),
              1);
}

TEST_F(LoadedRig, ARequestDuringTheDownloadQueuesItsDependenciesUntilArrival) {
    rig.server->Route("GET", "/Linux/arenas_temple", [this](const ReceivedRequest&) {
        return CannedReply{200, rig.cdn.bundles["arenas_temple"], "application/octet-stream"};
    });
    // Both calls are made without a step between them, so the second finds the first one's
    // download still running.
    const auto first = rig.service->GetAssetAsync("arenas_temple", "Temple", true);
    const auto second = rig.service->GetAssetAsync("arenas_temple", "TempleSky", true);
    EXPECT_EQ(rig.Count("arenas_common"), 1) << "the queued reference waits for arrival";
    ASSERT_TRUE(rig.Await(first));
    ASSERT_TRUE(rig.Await(second));
    EXPECT_TRUE(first->Asset());
    EXPECT_TRUE(second->Asset());
    // Once the bundle has arrived, the second load's queued reference is added as well: 1 + 1 on
    // each of the two bundles.
    EXPECT_EQ(rig.Count("arenas_common"), 2);
    EXPECT_EQ(rig.Count("arenas_temple"), 2);
    // The two loads shared one download.
    EXPECT_EQ(rig.RequestsTo("/Linux/arenas_temple"), 1);
}

TEST_F(LoadedRig, MissingAssetsUnsafeNamesAndUnknownBundlesCompleteEmpty) {
    const auto missing = rig.service->GetAssetAsync("data", "NoSuchAsset", true);
    // The bundle is already open, so the answer is there without a step.
    ASSERT_TRUE(missing && missing->IsDone());
    EXPECT_FALSE(missing->Asset());

    const std::size_t before = rig.server->Requests().size();
    const auto climbing = rig.service->GetAssetAsync("../data", "Catalogue", true);
    ASSERT_TRUE(climbing && climbing->IsDone());
    EXPECT_FALSE(climbing->Asset());
    // The name is turned down before it becomes part of an address: no request goes out and no
    // entry is left behind.
    EXPECT_EQ(rig.server->Requests().size(), before);
    EXPECT_FALSE(rig.service->LoadedAssetBundles().contains("../data"));

    // A bundle the manifest does not list: the download finds nothing, completes empty and drops its entry.
    const auto unknown = rig.service->GetAssetAsync("weapons_shared", "Rifle", true);
    // Unlike the two cases above, this one has to be stepped, as it goes through the download
    // routine.
    ASSERT_TRUE(rig.Await(unknown));
    EXPECT_FALSE(unknown->Asset());
}

TEST_F(LoadedRig, AFailedOnDemandDownloadIsForgottenSoTheNextRequestTriesAgain) {
    rig.server->Route("GET", "/Linux/arenas_temple", CannedReply{404, "", "text/plain"});
    const auto failed = rig.service->GetAssetAsync("arenas_temple", "Temple", true);
    ASSERT_TRUE(rig.Await(failed));
    EXPECT_FALSE(failed->Asset());
    // A fetch's error is reported as its completion, however fast the reply comes.
    EXPECT_TRUE(rig.log->Contains("Failed to download asset bundle. Error: "));
    // The two messages tell the two paths apart: the first belongs to a fetch that ended in an
    // error, this one to a request that failed at its start.
    EXPECT_FALSE(rig.log->Contains("Download failure! Error: "));
    // Taken after the failure, so that only the increase by one counts below and not how many
    // tries the failure took.
    const int requests = rig.RequestsTo("/Linux/arenas_temple");
    ASSERT_GE(requests, 1);

    rig.server->Route("GET", "/Linux/arenas_temple",
                      CannedReply{200, rig.cdn.bundles["arenas_temple"], "application/octet-stream"});
    const auto retried = rig.service->GetAssetAsync("arenas_temple", "Temple", true);
    ASSERT_TRUE(rig.Await(retried));
    EXPECT_TRUE(retried->Asset());
    EXPECT_EQ(rig.RequestsTo("/Linux/arenas_temple"), requests + 1);
}

TEST_F(LoadedRig, PersistentBundlesNeverUnload) {
    // Set before Reset and the second boot, so that vfx is opened with the setting already in
    // force.
    rig.settings->PersistentAssetBundle = {AssetBundleType::vfx};
    rig.service->Reset();
    ASSERT_TRUE(rig.Boot(true));
    for (int i = 0; i < 3; ++i) {
        const auto spark = rig.service->GetAssetAsync("vfx", "Spark", true);
        ASSERT_TRUE(rig.Await(spark));
        EXPECT_TRUE(spark->Asset());
        // Each pass takes one reference and gives back two: 0, 1, 0, and then a release with
        // nothing left to give. After three passes the count is still 0 and the bundle is open,
        // whereas arenas_temple closes at 0.
        rig.service->UnloadAssetBundle("vfx");
        rig.service->UnloadAssetBundle("vfx");
    }
    EXPECT_EQ(rig.Count("vfx"), 0);
    EXPECT_TRUE(rig.IsOpen("vfx"));
}

TEST_F(LoadedRig, AllAssetsOfATypeAndScenesFromBundles) {
    std::vector<std::string> names;
    rig.service->GetAllAssets("data", "Json", [&](std::vector<BundleAsset> assets) {
        for (const BundleAsset& a : assets) names.push_back(a.Name);
    });
    ASSERT_TRUE(rig.StepUntil([&] { return !names.empty(); }));
    EXPECT_EQ(names, (std::vector<std::string>{"Catalogue", "Tips"}));
    // Two assets came back, but the call took a single reference on the bundle.
    EXPECT_EQ(rig.Count("data"), 1);
    EXPECT_TRUE(rig.service->AssetBundleContains("data", "Tips"));
    // Jump does exist, but in audio; the question concerns the named bundle alone.
    EXPECT_FALSE(rig.service->AssetBundleContains("data", "Jump"));

    // Shared with the scene's builder, which stays registered after the test ends and must not
    // refer to a local variable.
    auto built = std::make_shared<bool>(false);
    engine::SceneManager::RegisterScene("Temple", [built](engine::Scene&) { *built = true; });
    const auto scene = rig.service->GetSceneAsync("arenas_temple", "Temple", true, true);
    ASSERT_TRUE(rig.Await(scene));
    EXPECT_TRUE(scene->Loaded());
    // Waited for separately, since the builder may run in a later step than the one that completes
    // the operation.
    ASSERT_TRUE(rig.StepUntil([&] { return *built; }));
    EXPECT_EQ(rig.Count("arenas_temple"), 1);
}

TEST(AssetBundleService, StopAllDownloadsReleasesRequestsThatRoutinesStillPoll) {
    BundleRig rig;
    // A reply held back before its headers keeps this request open, so there is certain to be one
    // in flight when the downloads are stopped.
    rig.server->Route("GET", "/Linux/arenas_temple",
                      CannedReply{200, "", "application/octet-stream", Stall::BeforeHeaders});
    rig.StartBoot();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.RequestsTo("/Linux/arenas_temple") > 0; }));
    rig.service->StopAllDownloads();
    // The failure shows only after further steps: the routines go on polling the released request
    // and must get an error from it, not a dangling object.
    EXPECT_TRUE(rig.StepUntil([&] { return rig.service->HasFailed(); }));
    EXPECT_TRUE(rig.log->Contains("Request released"));
    EXPECT_FALSE(rig.service->HasLoaded());
}

TEST(AssetBundleService, DeltaDownloadSizeCountsBundlesNotShippedAtTheManifestHash) {
    Cdn cdn = SampleCdn();
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so a sum kept in 32 bits
    // would show up here.
    cdn.sizes = {
        {"data", 10}, {"audio", 3000000000}, {"vfx", 30}, {"arenas_common", 40}, {"arenas_temple", 50}};
    BundleRig rig(cdn);
    rig.Ship("data");
    rig.Ship("vfx");
    // Given in advance: the announced total of 3000000130 bytes is far over the limit, and the
    // boot would otherwise wait for an answer until it timed out.
    rig.service->SetUserAllowedDownload(true);
    ASSERT_TRUE(rig.Boot());
    // audio, arenas_common and arenas_temple were not shipped: 3000000000 + 40 + 50. The shipped
    // data and vfx, 10 and 30, are left out.
    EXPECT_EQ(rig.service->GetDeltaDownloadSizeFromInstall(), 3000000090);
}

}  // namespace
}  // namespace skyrend::app
