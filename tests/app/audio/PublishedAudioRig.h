/*
 * Builds the bundle service and the resource service over the published Offline folder and drives
 * them frame by frame without the game's own loop. The constructor wires the services, Boot()
 * seeds the stored files and runs the load to its end, and EventTable() and Event() then read the
 * audio bundle through the same service. Boot() has to succeed before events are asked for.
 * Loading advances only inside Step(), which moves the engine and the shared clock `now` together,
 * so whatever waits for an answer goes through StepUntil().
 */
#pragma once
// The content chain as the game builds it, over the published folder of the build (an offline start from
// the installed game's bundles), with a resource service on top, stepped by hand: for the audio suites
// that play what the packer published.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/audio/AudioEvent.h"
#include "app/audio/AudioEventLibrary.h"
#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentTestSupport.h"
#include "app/content/ResourceService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/storage/StorageService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "netcode/service/VireoSignals.h"
#include "support/RecordingLog.h"
#include "support/WaitUntil.h"

namespace skyrend::app::test {

inline std::filesystem::path Offline() {
    return std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Offline";
}

// A missing file records a test failure but does not stop the caller: the unopened stream yields
// an empty string, which the JSON parse in ShippedClientManifest() would then throw on.
inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::optional<ClientManifest> ShippedClientManifest() {
    return ClientManifest::FromJson(
        nlohmann::json::parse(FileBytes(Offline() / "Data" / "ClientManifest.json")));
}

class PublishedAudioRig {
public:
    PublishedAudioRig() {
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        // The component was made by its game object, so this pointer gets a deleter that does
        // nothing; a normal one would delete the component a second time.
        routines = std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        AssetBundleServiceOptions options;
        options.CacheFolder = temp.Path() / "cache";
        options.ShippedContentFolder = Offline();
        bundles = std::make_shared<AssetBundleService>(log, settings, options);
        bundles->CoroutineStarter = routines;
        bundles->Reachability = std::make_shared<doubles::ManualReachability>();
        bundles->StorageService = storage;
        // The service reads the rig's own clock, which moves only in Step(). The lambda keeps
        // `this`, so the rig must stay where it was built.
        bundles->RealTime = [this] { return now; };
        resources->Logger = log;
        resources->AssetBundleService = bundles;
        resources->CoroutineService = routines;
        resources->ResourceCache = std::make_shared<ResourceCache>(log);
        resources->ApplicationReloadSignal = reload;
    }
    // Runs before the members are destroyed, while the bundles, the signal and the engine the
    // service was given still exist.
    ~PublishedAudioRig() { resources->Dispose(); }

    // An offline start reads the manifest and the sizes from application data, where the game seeds them.
    bool Boot() {
        for (const char* name : {"Linux", "Contents.json"}) {
            const std::string bytes = FileBytes(Offline() / "AssetBundles" / name);
            storage->WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                data::LocationDirectory::AppData, name);
        }
        // Starts with the shipped manifest. Both permissions below are set before the first step,
        // so the load does not stall on a question nobody answers here.
        starter->StartCoroutine(
            bundles->Initialize("Linux", "", ShippedClientManifest(), true, std::nullopt));
        bundles->SetReadyToDownload(true);
        bundles->SetUserAllowedDownload(true);
        // A failed load ends the wait early instead of using up the time limit; the second check
        // then tells success from failure.
        return StepUntil([&] { return bundles->HasLoaded() || bundles->HasFailed(); }) &&
               bundles->HasLoaded();
    }

    // The event table of the audio bundle.
    nlohmann::json EventTable() {
        const auto op = bundles->GetAssetAsync("audio", "AudioEvents", false);
        // No operation, a timeout and an operation without an asset give the same empty object, so
        // Event() reports a missing event instead of crashing on a null asset.
        if (!op || !StepUntil([&] { return op->IsDone(); }) || !op->Asset()) return nlohmann::json::object();
        return nlohmann::json::parse(op->Asset()->Bytes);
    }
    // A published event in the client's form (through the game's own library) and its first clip's length.
    std::pair<AudioEvent, float> Event(const std::string& name) {
        const nlohmann::json table = EventTable();
        const auto event = AudioEventLibrary(table).Find(name);
        // The library's event carries no raw table entry, so the entry is looked up again by name
        // for the length of clip 0. An entry without clips throws at at(0).
        for (const auto& entry : table.value("Events", nlohmann::json::array())) {
            if (event == nullptr || entry.value("_name", "") != name) continue;
            return {*event, entry.at("_audioClips").at(0).at("Length").get<float>()};
        }
        ADD_FAILURE() << "no published event " << name;
        return {};
    }

    // Gives -1 when the audio bundle is not loaded, which keeps that state apart from a loaded
    // bundle with a count of 0.
    int AudioReferences() const {
        const auto it = bundles->LoadedAssetBundles().find("audio");
        return it == bundles->LoadedAssetBundles().end() ? -1 : it->second.ReferenceCount();
    }

    void Step(float seconds = 0.016f) {
        engine.Step(seconds);
        now += seconds;
    }
    // The limit is 20 seconds of real time, polled every millisecond, while each poll adds 0.016 s
    // to the rig's clock. The condition is tested after a step, so at least one frame runs even if
    // it already holds.
    bool StepUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                Step();
                return done();
            },
            std::chrono::seconds(20), std::chrono::milliseconds(1));
    }

    // Declared first because the constructor creates game objects in it, and so destroyed last,
    // after the services that use them.
    engine::Engine engine;
    doubles::TempFolder temp;
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<zarvo::CoroutineStarter> routines;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<AssetBundleServiceSettings> settings = std::make_shared<AssetBundleServiceSettings>();
    std::shared_ptr<data::StorageService> storage =
        std::make_shared<data::StorageService>(temp.Path() / "root", temp.Path() / "appdata");
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<AssetBundleService> bundles;
    std::shared_ptr<ResourceService> resources = std::make_shared<ResourceService>();
    double now = 10.0;
};

}  // namespace skyrend::app::test
