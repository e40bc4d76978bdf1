/*
 * Wires real content services together by hand and keeps whatever they write in a temporary folder
 * of their own. PublishedContent builds the chain in its constructor, and Boot then copies the
 * shipped manifest and contents list into storage, starts the bundle service as a coroutine and
 * finally asks for the visual records. Nothing advances by itself: the caller's step function runs
 * a frame for each poll until the awaited state is reached or time runs out. OfflineReachability
 * reports no network throughout.
 */
#pragma once
// The client's content chain over the published offline folder, as the game builds it and stepped by
// hand: the bundle service (shipped bundles), the resource service and the visual data catalogue, loaded.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "app/content/VisualDataService.h"
#include "data/staticdata/DataService.h"
#include "data/storage/StorageService.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "support/RecordingLog.h"
#include "support/WaitUntil.h"

namespace skyrend::presentation::test {
// Each suite folder has its own published-content helpers: a namespace of their own keeps them apart.
inline namespace robot_content {

namespace fs = std::filesystem;

// The root comes from a macro that the build has to define as a string literal, as this header
// does not define it.
inline fs::path PublishedContentFolder() {
    return fs::path(SKYREND_ROBOT_CONTENT_DIR) / "Offline";
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened gives an empty string, not an error.
inline std::string PublishedBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The device is reported as unreachable while the status is already Verified. Both answers are
// constant, and this class never raises the event, so listeners may subscribe but hear nothing
// from it.
class OfflineReachability final : public vireo::IReachabilityVerifier {
public:
    vireo::MulticastEvent<vireo::ReachabilityStatus>& StatusChanged() override { return _changed; }
    vireo::DeviceReachability Reachability() const override {
        return vireo::DeviceReachability::NotReachable;
    }
    vireo::ReachabilityStatus Status() const override { return vireo::ReachabilityStatus::Verified; }

private:
    vireo::MulticastEvent<vireo::ReachabilityStatus> _changed;
};

// Made inside a running engine (it adds the routine host to the scene).
class PublishedContent {
public:
    explicit PublishedContent(std::shared_ptr<skyrend::test::RecordingLog> log) : Log(std::move(log)) {
        std::random_device random;
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's folders.
        _temp = fs::temp_directory_path() /
                ("skyrend_robots_" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(_temp);
        auto& holder = engine::GameObject::Create("Routines");
        // The scene owns the component, so the shared pointer gets a deleter that does nothing; a
        // normal one would delete the component a second time. Holding Starter therefore does not
        // keep it alive, and it must not be used after the scene is gone.
        Starter = std::shared_ptr<zarvo::CoroutineStarter>(&holder.AddComponent<zarvo::CoroutineStarter>(),
                                                           [](zarvo::CoroutineStarter*) {});
        app::AssetBundleServiceOptions options;
        // The cache goes to the temporary folder, while the shipped content is taken straight from
        // the published one.
        options.CacheFolder = _temp / "cache";
        options.ShippedContentFolder = PublishedContentFolder();
        Bundles = std::make_shared<app::AssetBundleService>(
            Log, std::make_shared<app::AssetBundleServiceSettings>(), std::move(options));
        // The remaining collaborators are assigned as members and not passed to constructors, so
        // they must all be in place before Boot starts the first coroutine.
        Bundles->CoroutineStarter = Starter;
        Bundles->Reachability = std::make_shared<OfflineReachability>();
        Storage = std::make_shared<data::StorageService>(_temp / "root", _temp / "appdata");
        Bundles->StorageService = Storage;
        Resources = std::make_shared<app::ResourceService>();
        Resources->Logger = Log;
        Resources->AssetBundleService = Bundles;
        Resources->CoroutineService = Starter;
        Resources->ResourceCache = std::make_shared<app::ResourceCache>(Log);
        Data = std::make_shared<data::DataService>(Log);
        Visuals = std::make_shared<app::VisualDataService>(Data, Resources, Log, Starter);
    }
    ~PublishedContent() {
        // Users are let go before what they use: the visuals hold the resources, and the resources
        // hold the bundles.
        Visuals.reset();
        Resources.reset();
        Bundles.reset();
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code error;
        fs::remove_all(_temp, error);
    }
    // A copy would share the temporary folder, and the first of the two to be destroyed would
    // delete it under the other.
    PublishedContent(const PublishedContent&) = delete;
    PublishedContent& operator=(const PublishedContent&) = delete;

    // Boots offline from the shipped copies and loads the visual records; `step` runs one frame.
    bool Boot(const std::function<void()>& step) {
        const fs::path shipped = PublishedContentFolder() / "AssetBundles";
        const std::string manifest = PublishedBytes(shipped / "Linux");
        // Both files are stored before Initialize starts. The || stops at the first failed write,
        // and Boot then returns false with nothing started.
        if (!Storage
                 ->WriteBytes(
                     std::span(reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()),
                     data::LocationDirectory::AppData, "Linux")
                 .IsSuccess() ||
            !Storage
                 ->Write(PublishedBytes(shipped / "Contents.json"), data::LocationDirectory::AppData,
                         "Contents.json")
                 .IsSuccess())
            return false;
        // The parser throws on input that is not JSON, so a missing or broken manifest file leaves
        // Boot with an exception; false is for JSON that FromJson does not accept.
        const std::optional<app::ClientManifest> client = app::ClientManifest::FromJson(
            nlohmann::json::parse(PublishedBytes(PublishedContentFolder() / "Data" / "ClientManifest.json")));
        if (!client) return false;
        Starter->StartCoroutine(Bundles->Initialize("Linux", "", *client, true, std::nullopt));
        Bundles->SetReadyToDownload(true);
        // Waiting for failure as well as success ends the wait early when loading fails. The
        // second HasLoaded tells the two apart.
        if (!StepUntil(step, [this] { return Bundles->HasLoaded() || Bundles->HasFailed(); }) ||
            !Bundles->HasLoaded())
            return false;
        Visuals->LoadVisualDatas();
        // Loaded alone is not enough: the record for robot 5 must be found too, so a catalogue
        // without it runs into the time limit and gives false.
        return StepUntil(step, [this] { return Visuals->Loaded() && Visuals->GetRobot(5) != nullptr; });
    }

    // Each poll runs a frame first and then asks, so work done in that frame counts at once.
    // Without a pause between polls, frames follow each other as fast as they can for up to twenty
    // seconds.
    static bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                step();
                return done();
            },
            std::chrono::seconds(20), std::chrono::milliseconds(0));
    }

    // The references the bundle service holds on a bundle; 0 when it is not loaded.
    int References(const std::string& bundle) const {
        const auto& loaded = Bundles->LoadedAssetBundles();
        const auto it = loaded.find(bundle);
        return it == loaded.end() ? 0 : it->second.ReferenceCount();
    }

    std::shared_ptr<skyrend::test::RecordingLog> Log;
    std::shared_ptr<zarvo::CoroutineStarter> Starter;
    std::shared_ptr<app::AssetBundleService> Bundles;
    std::shared_ptr<data::StorageService> Storage;
    std::shared_ptr<app::ResourceService> Resources;
    std::shared_ptr<data::DataService> Data;
    std::shared_ptr<app::VisualDataService> Visuals;

private:
    // Parent of the cache and both storage folders. The constructor creates it and the destructor
    // removes it with all its contents.
    fs::path _temp;
};

}  // namespace robot_content
}  // namespace skyrend::presentation::test
