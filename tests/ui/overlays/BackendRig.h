/*
 * Runs the typed client over real transport code, with replies that a test routes on the server.
 * BackendRig builds the whole chain: settings carry the server's address, api and client are built
 * on them, and cache and alerts are tied to that client. Step and StepUntil then move a request
 * through the engine and its answer through the dispatcher. ComposedBackend makes the same api and
 * client over services taken from a container, and delivers answers without stepping the engine. A
 * route has to be on the server before the request that needs it, and both types dispose the
 * services they made.
 */
#pragma once
// The typed backend client against a local HTTP server on 127.0.0.1 with recorded replies, over a player
// cache holding one profile, and the engine stepped by hand (with the callback dispatcher) so requests run
// and answer; and a toast that records what it shows. And a backend client of its own over the composed
// game's player cache and static data, for composed menus that run offline.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/APISettings.h"
#include "data/staticdata/DataService.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CallbackDispatcher.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "ui/overlays/MenuToast.h"

namespace skyrend::ui::test {

// A message box that records each box it is asked for and confirms it at once.
struct Yes final : app::IMessageBox {
    std::vector<std::string> Boxes;
    void Show(const std::string& title, const std::string& text, app::MessageBoxType,
              std::optional<std::string>, std::optional<std::string>, app::MessageCallbackHandler confirm,
              app::MessageCallbackHandler, bool) override {
        Boxes.push_back(title + ": " + text);
        // Confirming runs inside Show, so whatever the caller does on a yes has already begun when
        // Show returns. A box without a confirm handler is just recorded, and the cancel handler
        // is dropped.
        if (confirm) confirm();
    }
    void Close() override {}
};

// Keeps the message and drops the float, so a test compares the texts in the order they were
// shown.
struct Toasts final : IMenuToast {
    std::vector<std::string> Shown;
    void Display(const std::string& message, float) override { Shown.push_back(message); }
};

inline data::test::CannedReply Json(int status, std::string body) {
    return data::test::CannedReply{status, std::move(body), "application/json", data::test::Stall::None};
}

struct BackendRig {
    static constexpr int GameVersion = 12;
    // Puts the version segment in front of a path: "/api/user/search" becomes
    // "/v12/api/user/search". Being static, it can name a route without a rig at hand.
    static std::string Versioned(const std::string& path) {
        return "/v" + std::to_string(GameVersion) + path;
    }

    // Declared first, so it is built before the members below and destroyed after them. The client
    // holds a non-owning handle to a component on a game object, so the engine has to outlive the
    // client.
    engine::Engine engine;
    data::test::TestHttpServer server;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::APISettings> settings = std::make_shared<data::APISettings>();
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    // Empty until the constructor body, because the settings must carry the server's address
    // before the service is built on them.
    std::shared_ptr<data::APIService> api;
    // Its initialiser uses log and dataService, so both must stay declared above it.
    std::shared_ptr<data::PlayerCache> cache =
        std::make_shared<data::PlayerCache>(log, std::make_shared<data::Pathing>(log), dataService);
    std::shared_ptr<data::AlertService> alerts = std::make_shared<data::AlertService>();
    std::shared_ptr<data::ClientAPIService> client;
    std::shared_ptr<Toasts> toasts = std::make_shared<Toasts>();

    explicit BackendRig(bool needNewAlias = false) {
        settings->APIURL = server.BaseUrl() + "/";
        settings->GameVersion = GameVersion;
        api = std::make_shared<data::APIService>(log, nullptr, dataService, settings, dispatcher,
                                                 data::APIService::DefaultTimeoutMS);
        // The cache and the alerts point at each other, so they can be linked only once both
        // exist. The alerts get their client further down, after it has been built over this same
        // cache.
        cache->AlertService = alerts;
        alerts->PlayerCache = cache;
        alerts->DataService = dataService;
        auto& holder = engine::GameObject::Create("Routines");
        auto* starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        // The game object owns the starter. The empty deleter lets it travel as a shared pointer
        // without being deleted a second time when the last holder lets go.
        std::shared_ptr<zarvo::CoroutineStarter> host(starter, [](zarvo::CoroutineStarter*) {});
        // The client starts from an empty authentication payload, and its server time is fed by a
        // constant 1 instead of a running clock.
        client = std::make_shared<data::ClientAPIService>(
            log, settings,
            std::make_shared<data::AccountAccessPayload>(
                data::AccountAccessPayload{{}, std::make_shared<data::ClientAuthenticationPayload>()}),
            cache, std::make_shared<data::ServerTime>([] { return 1.0f; }), api, host,
            std::make_shared<data::ApplicationReloadSignal>(), dataService);
        alerts->ClientAPIService = client;
        // The profile is filled in before the cache receives it, so anything that reacts to
        // UpdateUserData already sees the alias and the flag.
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->Alias = "Old";
        user->Profile->NeedNewAlias = needNewAlias;
        cache->UpdateUserData(user);
    }
    ~BackendRig() {
        // Users go before what they use: the alerts hold the client, and the client was built over
        // the cache and the api. The other order would shut a service down beneath one that still
        // refers to it.
        alerts->Dispose();
        client->Dispose();
        cache->Dispose();
        api->Dispose();
    }
    // A copy would share the services through its pointers, and both destructors would then
    // dispose them.
    BackendRig(const BackendRig&) = delete;
    BackendRig& operator=(const BackendRig&) = delete;

    // The engine goes first and the dispatcher second, so a callback queued during a frame is
    // delivered in the same pass. Step(60) with the default time advances the engine by 0.96
    // seconds (60 x 0.016).
    void Step(int frames, float seconds = 0.016f) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(seconds);
            dispatcher->Update();
        }
    }
    // Each poll steps one frame before it asks, so the waiting itself carries requests forward;
    // sleeping alone would leave the engine standing still. The condition is therefore first
    // looked at after one frame, and callers assert on the result.
    bool StepUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                Step(1);
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
};

// A client to `server` over the player cache, static data and API settings bound in `project`; its answers
// arrive on Pump.
struct ComposedBackend {
    // Creates a game object but no engine, unlike BackendRig, so the composed game's engine must
    // already be there.
    ComposedBackend(zarvo::IContainer& project, const data::test::TestHttpServer& server,
                    std::shared_ptr<zarvo::IZarvoLog> log) {
        const auto bound = project.Get<data::APISettings>();
        // A copy, because the address is replaced below: writing to the bound object would
        // redirect whoever else reads it. With nothing bound, default settings take its place.
        settings =
            bound ? std::make_shared<data::APISettings>(*bound) : std::make_shared<data::APISettings>();
        settings->APIURL = server.BaseUrl() + "/";
        const auto data = project.Get<data::IDataService>();
        api = std::make_shared<data::APIService>(log, nullptr, data, settings, dispatcher);
        auto* starter = &engine::GameObject::Create("Routines").AddComponent<zarvo::CoroutineStarter>();
        client = std::make_shared<data::ClientAPIService>(
            log, settings,
            std::make_shared<data::AccountAccessPayload>(
                data::AccountAccessPayload{{}, std::make_shared<data::ClientAuthenticationPayload>()}),
            project.Get<data::PlayerCache>(), std::make_shared<data::ServerTime>([] { return 1.0f; }), api,
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {}),
            std::make_shared<data::ApplicationReloadSignal>(), data);
    }
    ~ComposedBackend() {
        // The player cache and static data came from the project and are left to it. The client
        // goes before the api it was built on.
        client->Dispose();
        api->Dispose();
    }
    ComposedBackend(const ComposedBackend&) = delete;
    ComposedBackend& operator=(const ComposedBackend&) = delete;

    // The address of an endpoint of this game version.
    std::string Versioned(const std::string& path) const {
        // Takes the version from the copied settings, so routes follow the project's version and
        // not the rig's fixed 12.
        return "/v" + std::to_string(settings->GameVersion) + path;
    }
    void Pump() { dispatcher->Update(); }
    // A remote cache over this client with the player cache, settings, server time and log bound in
    // `project` (an offline run has none).
    std::shared_ptr<data::RemoteCache> RemoteCacheOver(zarvo::IContainer& project) const {
        // Each call makes a new cache. Its APIService is the typed client, not the lower api, and
        // its ServerTime is the project's, not the constant one given to the client.
        auto remote = std::make_shared<data::RemoteCache>();
        remote->APIService = client;
        remote->PlayerCache = project.Get<data::PlayerCache>();
        remote->UserSettings = project.Get<data::UserSettingsData>();
        remote->ServerTime = project.Get<data::ServerTime>();
        remote->Logger = project.Get<zarvo::IZarvoLog>();
        return remote;
    }

    // Ready before the constructor body runs, which passes it to the api; the three members below
    // are filled in there.
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<data::APISettings> settings;
    std::shared_ptr<data::APIService> api;
    std::shared_ptr<data::ClientAPIService> client;
};

}  // namespace skyrend::ui::test
