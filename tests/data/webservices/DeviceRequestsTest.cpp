#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "data/webservices/ClientRig.h"
#include "data/webservices/DeviceRequests.h"

namespace skyrend::data::clienttest {
namespace {

using testing::HasSubstr;

// The device routines on their own, against a local server, with the engine stepped by hand.
class DeviceRequestsTest : public testing::Test {
protected:
    DeviceRequestsTest() {
        auto& holder = engine::GameObject::Create("Routines");
        host = &holder.AddComponent<zarvo::CoroutineStarter>();
    }
    ~DeviceRequestsTest() override {
        held.Open();
        device->Dispose();
    }

    struct Reply {
        std::string text;
        int status = -1;
    };
    std::shared_ptr<Reply> Start(WebRequestMethod method, const std::string& path, int timeoutMS = 30000,
                                 std::optional<std::string> payload = std::nullopt) {
        auto reply = std::make_shared<Reply>();
        device->Start(*host, method, server.BaseUrl() + path, payload,
                      [reply](const std::string& text, int status) {
                          EXPECT_EQ(reply->status, -1) << "answered twice";
                          reply->text = text;
                          reply->status = status;
                      },
                      timeoutMS, false);
        return reply;
    }
    bool StepUntil(const std::function<bool()>& done, float frameSeconds = 0.016f,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Step(frameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Logged(const std::string& fragment) const {
        for (const auto& entry : log->entries) {
            if (entry.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    // A route whose replies wait at `held` and count the requests that reached the server.
    void HoldRoute(const std::string& path) {
        server.Route("GET", path, [this](const ReceivedRequest&) {
            ++arrived;
            held.Wait();
            return Json(200, "{}");
        });
    }

    engine::Engine engine;
    TestHttpServer server;
    Gate held;
    std::atomic<int> arrived{0};
    std::shared_ptr<zarvo::test::RecordingLog> log = std::make_shared<zarvo::test::RecordingLog>();
    std::shared_ptr<DataService> dataService = std::make_shared<DataService>(std::make_shared<zarvo::test::RecordingLog>());
    std::shared_ptr<DeviceRequests> device =
        std::make_shared<DeviceRequests>(log, dataService, nullptr, 10.0f, HttpTransportOptions{});
    zarvo::CoroutineStarter* host = nullptr;
};

TEST_F(DeviceRequestsTest, TheLimitComesFromTheGameConfiguration) {
    EXPECT_EQ(device->Limit(), 10);
    for (const auto& [document, limit] : {std::pair<const char*, int>{R"({"gameconfig": {"max_client_concurrent_requests": 0}})", 10},
                                          {R"({"gameconfig": {"max_client_concurrent_requests": 3}})", 3}}) {
        dataService->Configure(ParseRecord<StaticData>(document));
        EXPECT_EQ(device->Limit(), limit) << document;
    }
}

TEST_F(DeviceRequestsTest, ElevenRunAtTheLimitOfTenAndATwelfthGivesUpAfterTheThrottleTime) {
    HoldRoute("/slow");
    std::vector<std::shared_ptr<Reply>> running;
    for (int i = 0; i < 11; ++i) running.push_back(Start(WebRequestMethod::Get, "/slow"));
    EXPECT_EQ(device->RequestCount(), 11);
    const auto waiting = Start(WebRequestMethod::Get, "/slow");
    EXPECT_EQ(device->RequestCount(), 11);
    // Ten seconds of frames: still waiting; past them it is answered without ever counting.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f);
    EXPECT_EQ(waiting->status, -1);
    engine.Step(0.5f);
    EXPECT_EQ(waiting->status, 503);
    EXPECT_EQ(nlohmann::json::parse(waiting->text), (nlohmann::json{{"success", false}, {"error", {{"code", 503}}}}));
    EXPECT_EQ(device->RequestCount(), 11);
    EXPECT_TRUE(Logged("Error: Network throttle timout during GET to " + server.BaseUrl() + "/slow, waiting on 11 request(s)"));
    held.Open();
    ASSERT_TRUE(StepUntil([&] { return device->RequestCount() == 0; }));
    for (const auto& reply : running) EXPECT_EQ(reply->status, 200);
}

TEST_F(DeviceRequestsTest, RoutinesOfThePreviousRunNoLongerCount) {
    HoldRoute("/slow");
    const std::vector<std::shared_ptr<Reply>> before = {Start(WebRequestMethod::Get, "/slow"),
                                                        Start(WebRequestMethod::Get, "/slow")};
    ASSERT_EQ(device->RequestCount(), 2);
    device->Reset();
    EXPECT_EQ(device->RequestCount(), 0);
    server.Route("GET", "/fresh", [this](const ReceivedRequest&) {
        held.Wait();
        return Json(200, "{}");
    });
    const auto after = Start(WebRequestMethod::Get, "/fresh");
    EXPECT_EQ(device->RequestCount(), 1);
    held.Open();
    ASSERT_TRUE(StepUntil([&] { return after->status == 200; }));
    ASSERT_TRUE(StepUntil([&] {
        return std::all_of(before.begin(), before.end(), [](const auto& r) { return r->status == 200; });
    }));
    EXPECT_EQ(device->RequestCount(), 0);  // never below zero
}

TEST_F(DeviceRequestsTest, AnUnknownMethodIsAnsweredAndReleasesItsSlot) {
    const auto reply = Start(static_cast<WebRequestMethod>(7), "/any");
    EXPECT_EQ(reply->status, 503);
    EXPECT_TRUE(reply->text.empty());
    EXPECT_EQ(device->RequestCount(), 0);
    EXPECT_TRUE(Logged("Error: Unhandled request method: 7"));
}

TEST_F(DeviceRequestsTest, ClientErrorsPassThroughAndNoReplyGivesStatusZero) {
    server.Route("GET", "/missing", Json(404, R"({"status": 404})"));
    const auto notFound = Start(WebRequestMethod::Get, "/missing");
    ASSERT_TRUE(StepUntil([&] { return notFound->status != -1; }));
    EXPECT_EQ(notFound->status, 404);
    EXPECT_EQ(notFound->text, R"({"status": 404})");

    // Nothing listens on the port of a server that is gone.
    std::string deadAddress;
    {
        TestHttpServer gone;
        deadAddress = gone.BaseUrl();
    }
    auto refused = std::make_shared<Reply>();
    device->Start(*host, WebRequestMethod::Post, deadAddress + "/x", std::string("{}"),
                  [refused](const std::string& text, int status) {
                      refused->text = text;
                      refused->status = status;
                  },
                  30000, false);
    ASSERT_TRUE(StepUntil([&] { return refused->status != -1; }));
    EXPECT_EQ(refused->status, 0);
    EXPECT_TRUE(refused->text.empty());
}

TEST_F(DeviceRequestsTest, TimeOutsAreAppliedInWholeSeconds) {
    for (const auto& [milliseconds, seconds] : {std::pair{30000, 30}, std::pair{1500, 1}, std::pair{999, 1}, std::pair{0, 1}}) {
        EXPECT_EQ(DeviceRequests::TimeoutSecondsFor(milliseconds), seconds) << milliseconds;
    }
    server.Route("GET", "/stall", CannedReply{200, "", "application/json", Stall::BeforeHeaders});
    const auto start = std::chrono::steady_clock::now();
    const auto reply = Start(WebRequestMethod::Get, "/stall", 1500);
    ASSERT_TRUE(StepUntil([&] { return reply->status != -1; }));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reply->status, 0);
    EXPECT_GE(elapsed, std::chrono::milliseconds(950));
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    EXPECT_EQ(device->RequestCount(), 0);
}

TEST_F(DeviceRequestsTest, AServerErrorBodyKeepsAnyMessageText) {
    const std::string message = "broken \"quote\" 'single' \\ and ✈";
    const auto body = nlohmann::json::parse(DeviceRequests::ServerErrorBody(message));
    EXPECT_EQ(body["error"]["message"], message);
    EXPECT_EQ(body["error"]["code"], 500);
    EXPECT_EQ(body["success"], false);
}

TEST_F(DeviceRequestsTest, ABrokenGzipBodyIsStillAnsweredOnce) {
    server.Route("GET", "/zip", CannedReply{200, "not gzip at all", "application/octet-stream", Stall::None});
    const auto reply = Start(WebRequestMethod::Get, "/zip");
    ASSERT_TRUE(StepUntil([&] { return reply->status != -1; }));
    EXPECT_EQ(reply->status, 500);
    EXPECT_EQ(device->RequestCount(), 0);
    EXPECT_TRUE(Logged("Unable to decompress the reply of GET to"));
}

TEST_F(DeviceRequestsTest, AfterDisposeRunningRequestsEndQuietly) {
    HoldRoute("/slow");
    const auto reply = Start(WebRequestMethod::Get, "/slow");
    device->Dispose();
    held.Open();
    StepUntil([] { return false; }, 0.016f, std::chrono::milliseconds(200));
    EXPECT_EQ(reply->status, -1);
    const auto late = Start(WebRequestMethod::Get, "/slow");
    EXPECT_EQ(late->status, -1);
}

}  // namespace
}  // namespace skyrend::data::clienttest
