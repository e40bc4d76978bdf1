#pragma once
// The content chain over the published content folder, as an offline start of the game builds it: the
// real bundle service on the shipped bundles (manifest and sizes seeded into application data) and the
// resource service in front of it, their routines on a starter of the running engine. Frames are the
// caller's (an engine step, or a whole match frame).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentTestSupport.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "data/storage/StorageService.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {
// Each suite folder has its own published-content helpers: a namespace of their own keeps them apart.
inline namespace pilot_content {

inline std::filesystem::path PublishedFolder() {
    return std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Offline";
}

inline std::string PublishedBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline nlohmann::json PublishedRigs() {
    return nlohmann::json::parse(
               PublishedBytes(std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Art" / "Rigs.json"))
        .at("Rigs");
}

// The first object named `name` at or below `root`.
inline engine::Transform* FindNamed(engine::Transform& root, const std::string& name) {
    if (root.GetGameObject().GetName() == name) return &root;
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        if (engine::Transform* found = FindNamed(root.GetChild(i), name)) return found;
    return nullptr;
}

class PublishedContent {
public:
    // Needs a running engine; the starter lives on one of its objects.
    PublishedContent() {
        auto& holder = engine::GameObject::Create("Content Routines");
        Routines = std::shared_ptr<zarvo::CoroutineStarter>(&holder.AddComponent<zarvo::CoroutineStarter>(),
                                                            [](zarvo::CoroutineStarter*) {});
        app::AssetBundleServiceOptions options;
        options.CacheFolder = _temp.Path() / "cache";
        options.ShippedContentFolder = PublishedFolder();
        options.Fetch = app::BundleFetchPolicy{true};
        Bundles = std::make_shared<app::AssetBundleService>(Log, _settings, options);
        Bundles->CoroutineStarter = Routines;
        Bundles->Reachability = std::make_shared<app::doubles::ManualReachability>();
        Bundles->StorageService = _storage;
        Bundles->RealTime = [this] { return _now; };
        Resources = std::make_shared<app::ResourceService>();
        Resources->Logger = Log;
        Resources->AssetBundleService = Bundles;
        Resources->CoroutineService = Routines;
        Resources->ResourceCache = std::make_shared<app::ResourceCache>(Log);
    }

    // Starts the bundle service offline from the shipped folder, running `frame` until it has loaded.
    bool Boot(const std::function<void()>& frame) {
        const std::filesystem::path shipped = PublishedFolder() / "AssetBundles";
        for (const char* file : {"Linux", "Contents.json"}) {
            const std::string bytes = PublishedBytes(shipped / file);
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
        Routines->StartCoroutine(Bundles->Initialize("Linux", "", *manifest, true, std::nullopt));
        Bundles->SetReadyToDownload(true);
        for (int i = 0; i < 2000 && !Bundles->HasLoaded() && !Bundles->HasFailed(); ++i) {
            frame();
            _now += 0.016;
        }
        return Bundles->HasLoaded();
    }

    // References the loads hold on `bundle` now.
    int References(const std::string& bundle) const {
        const auto& loaded = Bundles->LoadedAssetBundles();
        const auto it = loaded.find(bundle);
        return it != loaded.end() ? it->second.ReferenceCount() : 0;
    }

    std::shared_ptr<skyrend::test::RecordingLog> Log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<zarvo::CoroutineStarter> Routines;
    std::shared_ptr<app::AssetBundleService> Bundles;
    std::shared_ptr<app::ResourceService> Resources;

private:
    app::doubles::TempFolder _temp;
    std::shared_ptr<app::AssetBundleServiceSettings> _settings =
        std::make_shared<app::AssetBundleServiceSettings>();
    std::shared_ptr<data::StorageService> _storage =
        std::make_shared<data::StorageService>(_temp.Path() / "root", _temp.Path() / "appdata");
    double _now = 10.0;
};

}  // namespace pilot_content
}  // namespace skyrend::presentation::test
