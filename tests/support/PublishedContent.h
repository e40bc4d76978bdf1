#pragma once
// The content the packer published into this build (<generated>/Offline) behind the content chain as the
// game builds it: the resource service with the published sprite atlas map and the visual data service,
// over one of two bundle services. Either the game's own, started offline from the shipped bundles as the
// game starts it (the platform manifest and the content sizes copied into a fresh application-data folder
// first), or the recording double answering every published asset at once, for suites that take an asset
// away or count the loads. Made inside a running engine: the routines run on a starter on one of its
// objects, and frames are the caller's (an engine step, or a whole match frame).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentTestSupport.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "app/content/VisualDataService.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/StorageService.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "foundation/di/ProjectContext.h"
#include "support/RecordingBundleService.h"
#include "support/RecordingLog.h"
#include "support/WaitUntil.h"

namespace skyrend::test {

inline std::filesystem::path PublishedFolder() {
    return std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Offline";
}

inline std::string PublishedBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every asset of every published bundle, by (bundle, asset).
class PublishedAssets final : public app::doubles::RecordingBundleService {
public:
    PublishedAssets() {
        for (const auto& file : std::filesystem::directory_iterator(PublishedFolder() / "AssetBundles")) {
            const std::optional<app::AssetBundleReader> reader =
                app::AssetBundleReader::Open(PublishedBytes(file.path()));
            if (!reader) continue;  // the platform manifest and the sizes are no content bundles
            const std::string bundle = file.path().filename().string();
            for (const app::AssetBundleReader::Entry& entry : reader->Entries()) {
                if (std::optional<std::string> bytes = reader->Read(entry))
                    assets[{bundle, entry.Name}] = {entry.Name, entry.Type, std::move(*bytes)};
            }
        }
    }
};

class PublishedContent {
public:
    // Over the recording double: every asset there from the start, no Boot.
    struct Recorded {};

    // Over the game's bundle service, loaded by Boot. `data` (may be none) is the visual data's.
    explicit PublishedContent(std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>(),
                              std::shared_ptr<data::IDataService> data = nullptr)
        : Log(std::move(log)) {
        app::AssetBundleServiceOptions options;
        options.CacheFolder = _temp.Path() / "cache";
        options.ShippedContentFolder = PublishedFolder();
        Service = std::make_shared<app::AssetBundleService>(
            Log, std::make_shared<app::AssetBundleServiceSettings>(), std::move(options));
        Service->CoroutineStarter = Routines;
        Service->Reachability = std::make_shared<app::doubles::ManualReachability>();
        Service->StorageService = _storage;
        Chain(Service, std::move(data));
    }
    PublishedContent(Recorded, std::shared_ptr<RecordingLog> log,
                     std::shared_ptr<data::IDataService> data = nullptr)
        : Log(std::move(log)), Assets(std::make_shared<PublishedAssets>()) {
        Chain(Assets, std::move(data));
    }
    ~PublishedContent() {
        if (_bound && zarvo::ProjectContext::Instance() != nullptr)
            zarvo::ProjectContext::ProjectContainer().Release<app::IAssetBundleService>();
    }
    PublishedContent(const PublishedContent&) = delete;
    PublishedContent& operator=(const PublishedContent&) = delete;

    // Starts the game's bundle service offline from the shipped folder, `step` running a frame at a time
    // until it has loaded; false when it failed.
    bool Boot(const std::function<void()>& step) {
        for (const char* file : {"Linux", "Contents.json"}) {
            const std::string bytes = PublishedBytes(PublishedFolder() / "AssetBundles" / file);
            if (!_storage
                     ->WriteBytes(
                         std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                         data::LocationDirectory::AppData, file)
                     .IsSuccess())
                return false;
        }
        const std::optional<app::ClientManifest> manifest = app::ClientManifest::FromJson(
            nlohmann::json::parse(PublishedBytes(PublishedFolder() / "Data" / "ClientManifest.json")));
        if (!manifest) return false;
        Routines->StartCoroutine(Service->Initialize("Linux", "", *manifest, true, std::nullopt));
        Service->SetReadyToDownload(true);
        Service->SetUserAllowedDownload(true);
        return StepUntil(step, [this] { return Service->HasLoaded() || Service->HasFailed(); }) &&
               Service->HasLoaded();
    }

    // Loads the visual records, `step` running a frame at a time until `ready` holds of them.
    bool LoadVisualData(const std::function<void()>& step, const std::function<bool()>& ready) {
        Visuals->LoadVisualDatas();
        return StepUntil(step, [&] { return Visuals->Loaded() && ready(); });
    }

    // Binds the bundle service in the project container (made on first use), where the game's scene
    // builders find it; released again when this goes.
    void BindInProject() {
        zarvo::ProjectContext::ProjectContainer().Bind<app::IAssetBundleService>().AsSingle(Bundles());
        _bound = true;
    }

    std::shared_ptr<app::IAssetBundleService> Bundles() const {
        if (Service) return Service;
        return Assets;
    }

    // The references the game's bundle service holds on a bundle now; 0 when it is not loaded.
    int References(const std::string& bundle) const {
        const auto& loaded = Service->LoadedAssetBundles();
        const auto it = loaded.find(bundle);
        return it != loaded.end() ? it->second.ReferenceCount() : 0;
    }

    // Runs `step` until `done` holds, for at most 20 s of real time.
    static bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done) {
        return WaitUntil(
            [&] {
                step();
                return done();
            },
            std::chrono::seconds(20), std::chrono::milliseconds(0));
    }

private:
    app::doubles::TempFolder _temp;

public:
    std::shared_ptr<RecordingLog> Log;
    std::shared_ptr<zarvo::CoroutineStarter> Routines = MakeStarter();
    // The game's bundle service, or the double: the other is none.
    std::shared_ptr<app::AssetBundleService> Service;
    std::shared_ptr<PublishedAssets> Assets;
    std::shared_ptr<app::ResourceService> Resources = std::make_shared<app::ResourceService>();
    std::shared_ptr<app::VisualDataService> Visuals;

private:
    static std::shared_ptr<zarvo::CoroutineStarter> MakeStarter() {
        auto& holder = engine::GameObject::Create("Content Routines");
        return std::shared_ptr<zarvo::CoroutineStarter>(&holder.AddComponent<zarvo::CoroutineStarter>(),
                                                        [](zarvo::CoroutineStarter*) {});
    }

    void Chain(std::shared_ptr<app::IAssetBundleService> bundles, std::shared_ptr<data::IDataService> data) {
        Resources->Logger = Log;
        Resources->AssetBundleService = std::move(bundles);
        Resources->CoroutineService = Routines;
        Resources->ResourceCache = std::make_shared<app::ResourceCache>(Log);
        std::vector<app::SpriteAtlasLocation> atlases;
        const nlohmann::json map =
            nlohmann::json::parse(PublishedBytes(PublishedFolder() / "Data" / "SpriteAtlasMap.json"));
        for (const nlohmann::json& entry : map.at("_atlases"))
            atlases.emplace_back(entry.at("_assetBudleName").get<std::string>(),
                                 entry.at("_spriteAtlasTag").get<std::string>());
        Resources->SetSpriteAtlasMap(std::move(atlases));
        Visuals = std::make_shared<app::VisualDataService>(std::move(data), Resources, Log, Routines);
    }

    std::shared_ptr<data::StorageService> _storage =
        std::make_shared<data::StorageService>(_temp.Path() / "root", _temp.Path() / "appdata");
    bool _bound = false;
};

}  // namespace skyrend::test
