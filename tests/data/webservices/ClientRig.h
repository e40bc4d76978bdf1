#pragma once
// The typed client against a real HTTP server on 127.0.0.1: the web transport with its redirect to the
// device routines, a player cache with alerts, the server clock, and an engine stepped by hand so the
// routines run. Server handlers can be held at a Gate to keep requests in flight.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/staticdata/DataService.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"

namespace skyrend::data::clienttest {

using test::CannedReply;
using test::ReceivedRequest;
using test::Stall;
using test::TestHttpServer;

// Holds server handlers until opened; never longer than the limit, so a failing test cannot hang.
class Gate {
public:
    void Open() {
        {
            const std::lock_guard lock(_mutex);
            _open = true;
        }
        _changed.notify_all();
    }
    void Wait() {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, std::chrono::seconds(20), [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
};

inline CannedReply Json(int status, std::string body) {
    return CannedReply{status, std::move(body), "application/json", Stall::None};
}

class ClientRig {
public:
    static constexpr int GameVersion = 12;

    explicit ClientRig(ClientAPIServiceOptions options = {}, int timeoutMS = APIService::DefaultTimeoutMS) {
        settings->APIURL = server.BaseUrl() + "/";
        settings->GameVersion = GameVersion;
        api = std::make_shared<APIService>(log, nullptr, dataService, settings, dispatcher, timeoutMS);
        cache->AlertService = alerts;
        alerts->PlayerCache = cache;
        alerts->DataService = dataService;
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        std::shared_ptr<zarvo::CoroutineStarter> host(starter, [](zarvo::CoroutineStarter*) {});
        client = std::make_shared<ClientAPIService>(log, settings, access, cache, serverTime, api, host,
                                                    reload, dataService, std::move(options));
        alerts->ClientAPIService = client;
    }
    ~ClientRig() {
        alerts->Dispose();
        client->Dispose();
        cache->Dispose();
        api->Dispose();
    }

    // Steps 16 ms frames (and the dispatcher) until `done` holds or the limit of real time passes.
    bool StepUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10), float frameSeconds = 0.016f) {
        return skyrend::test::WaitUntil(
            [&] {
                engine.Step(frameSeconds);
                dispatcher->Update();
                return done();
            },
            limit, std::chrono::milliseconds(1));
    }
    void StepFrames(int frames, float frameSeconds = 0.016f) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(frameSeconds);
            dispatcher->Update();
        }
    }
    std::vector<ReceivedRequest> RequestsTo(const std::string& path) const {
        std::vector<ReceivedRequest> found;
        for (const auto& request : server.Requests()) {
            if (request.Path == path) found.push_back(request);
        }
        return found;
    }
    static std::string Versioned(const std::string& path) {
        return "/v" + std::to_string(GameVersion) + path;
    }
    bool Logged(const std::string& fragment) const {
        for (const auto& entry : log->Lines()) {
            if (entry.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    // Logs in with a reply that carries the identity, the JWT and the server time.
    void LogIn(std::int32_t userID = 42, const std::string& jwt = "jwt-token") {
        server.Route("POST", Versioned("/api/account/access"), [userID, jwt](const ReceivedRequest& request) {
            const auto body = nlohmann::json::parse(request.Body);
            return Json(200,
                        nlohmann::json{{"success", true},
                                       {"data",
                                        {{"auth", {{"user_id", userID}, {"user_token", "secret-user-token"}}},
                                         {"jwt", jwt},
                                         {"current_time", 1700000000},
                                         {"client_request_time", body["data"]["client_request_time"]}}}}
                            .dump());
        });
        bool done = false;
        client->Authenticate("device-1", "", "", [&done](const AccountAccessResponse&) { done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }));
    }
    // User data as the initialize call would store it.
    void HoldUserData(const char* document) { cache->UpdateUserData(ParseRecord<UserData>(document)); }

    engine::Engine engine;
    TestHttpServer server;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<APISettings> settings = std::make_shared<APISettings>();
    std::shared_ptr<DataService> dataService =
        std::make_shared<DataService>(std::make_shared<skyrend::test::RecordingLog>());
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<APIService> api;
    std::shared_ptr<Pathing> pathing = std::make_shared<Pathing>(log);
    std::shared_ptr<PlayerCache> cache = std::make_shared<PlayerCache>(log, pathing, dataService);
    std::shared_ptr<AlertService> alerts = std::make_shared<AlertService>();
    std::shared_ptr<ServerTime> serverTime = std::make_shared<ServerTime>([] { return 1.0f; });
    std::shared_ptr<ApplicationReloadSignal> reload = std::make_shared<ApplicationReloadSignal>();
    std::shared_ptr<AccountAccessPayload> access = std::make_shared<AccountAccessPayload>(
        AccountAccessPayload{{}, std::make_shared<ClientAuthenticationPayload>()});
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<ClientAPIService> client;
};

// Collects one callback's reply; counts how often it came.
template <class TReply>
struct Answer {
    int calls = 0;
    std::optional<TReply> reply;
    std::function<void(const TReply&)> Handler() {
        return [this](const TReply& r) {
            ++calls;
            reply = r;
        };
    }
};

}  // namespace skyrend::data::clienttest
