#pragma once
// The game's own asset bundle service over the installed content folder the packer published
// (<generated>/Offline), started offline as the game starts it: the platform manifest and the content
// sizes copied into a fresh application-data folder first. Needs a running engine, stepped by Boot.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "data/storage/StorageService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/ZarvoCoroutine.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "support/RecordingLog.h"
#include "support/WaitUntil.h"

namespace skyrend::test {

class PublishedBundles {
public:
    explicit PublishedBundles(std::filesystem::path offline) : _offline(std::move(offline)) {
        std::random_device random;
        _temp = std::filesystem::temp_directory_path() /
                ("skyrend_bundles_" + std::to_string(random()) + std::to_string(random()));
        auto storage = std::make_shared<data::StorageService>(_temp / "root", _temp / "appdata");
        for (const char* file : {"Linux", "Contents.json"}) {
            std::ifstream in(_offline / "AssetBundles" / file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            storage->WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                data::LocationDirectory::AppData, file);
        }
        auto& holder = engine::GameObject::Create("BundleRoutines");
        _starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        app::AssetBundleServiceOptions options;
        options.CacheFolder = _temp / "cache";
        options.ShippedContentFolder = _offline;
        service = std::make_shared<app::AssetBundleService>(
            log, std::make_shared<app::AssetBundleServiceSettings>(), options);
        service->CoroutineStarter =
            std::shared_ptr<zarvo::CoroutineStarter>(_starter, [](zarvo::CoroutineStarter*) {});
        service->Reachability = std::make_shared<Reachable>();
        service->StorageService = std::move(storage);
    }
    ~PublishedBundles() {
        if (_bound && zarvo::ProjectContext::Instance() != nullptr)
            zarvo::ProjectContext::ProjectContainer().Release<app::IAssetBundleService>();
        service.reset();
        std::error_code error;
        std::filesystem::remove_all(_temp, error);
    }
    PublishedBundles(const PublishedBundles&) = delete;
    PublishedBundles& operator=(const PublishedBundles&) = delete;

    // Starts the service offline and steps `engine` until it has loaded; false when it failed.
    bool Boot(engine::Engine& engine) {
        std::ifstream file(_offline / "Data" / "ClientManifest.json");
        std::optional<app::ClientManifest> manifest =
            app::ClientManifest::FromJson(nlohmann::json::parse(file));
        if (!manifest) return false;
        _starter->StartCoroutine(service->Initialize("Linux", "", std::move(*manifest), true, std::nullopt));
        service->SetReadyToDownload(true);
        service->SetUserAllowedDownload(true);
        return StepUntil(engine, [&] { return service->HasLoaded() || service->HasFailed(); }) &&
               service->HasLoaded();
    }

    // Binds the service in the project container (made on first use), where the game's scene builders find
    // it; released again when this goes.
    void BindInProject() {
        zarvo::ProjectContext::ProjectContainer().Bind<app::IAssetBundleService>().AsSingle(
            std::static_pointer_cast<app::IAssetBundleService>(service));
        _bound = true;
    }

    // Steps `engine` until `done` holds, for at most 20 s of real time.
    static bool StepUntil(engine::Engine& engine, const std::function<bool()>& done) {
        return WaitUntil(
            [&] {
                engine.Step(1.0f / 60.0f);
                return done();
            },
            std::chrono::seconds(20), std::chrono::milliseconds(0));
    }

    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<app::AssetBundleService> service;

private:
    class Reachable final : public vireo::IReachabilityVerifier {
    public:
        vireo::MulticastEvent<vireo::ReachabilityStatus>& StatusChanged() override { return _changed; }
        vireo::DeviceReachability Reachability() const override {
            return vireo::DeviceReachability::LocalAreaNetwork;
        }
        vireo::ReachabilityStatus Status() const override { return vireo::ReachabilityStatus::Verified; }

    private:
        vireo::MulticastEvent<vireo::ReachabilityStatus> _changed;
    };

    std::filesystem::path _offline;
    std::filesystem::path _temp;
    zarvo::CoroutineStarter* _starter = nullptr;
    bool _bound = false;
};

}  // namespace skyrend::test
