#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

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
        device->Start(
            *host, method, server.BaseUrl() + path, payload,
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
        for (const auto& entry : log->Lines()) {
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
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<DataService> dataService =
        std::make_shared<DataService>(std::make_shared<skyrend::test::RecordingLog>());
    std::shared_ptr<DeviceRequests> device =
        std::make_shared<DeviceRequests>(log, dataService, nullptr, 10.0f, HttpTransportOptions{});
    zarvo::CoroutineStarter* host = nullptr;
};

TEST_F(DeviceRequestsTest, TheLimitComesFromTheGameConfiguration) {
    EXPECT_EQ(device->Limit(), 10);
    for (const auto& [document, limit] :
         {std::pair<const char*, int>{R"({"gameconfig": {"max_client_concurrent_requests": 0}})", 10},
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
    EXPECT_EQ(nlohmann::json::parse(waiting->text),
              (nlohmann::json{{"success", false}, {"error", {{"code", 503}}}}));
    EXPECT_EQ(device->RequestCount(), 11);
    EXPECT_TRUE(Logged("Error: Network throttle timout during GET to " + server.BaseUrl() +
                       "/slow, waiting on 11 request(s)"));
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
    device->Start(
        *host, WebRequestMethod::Post, deadAddress + "/x", std::string("{}"),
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
    for (const auto& [milliseconds, seconds] :
         {std::pair{30000, 30}, std::pair{1500, 1}, std::pair{999, 1}, std::pair{0, 1}}) {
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

// A server on 127.0.0.1 that answers its one connection with a fixed reply as soon as the request's headers
// have arrived, without reading the body.
class EarlyAnswerServer {
public:
    explicit EarlyAnswerServer(std::string reply) : _reply(std::move(reply)) {
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(_listener, 1) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("The early-answer server could not be set up");
        }
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~EarlyAnswerServer() {
        ::shutdown(_listener, SHUT_RDWR);
        _thread.join();
        ::close(_listener);
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    void Serve() {
        const int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        const timeval patience{10, 0};  // a broken test cannot hang the suite
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        std::string received;
        char buffer[4096];
        while (received.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
        ::send(connection, _reply.data(), _reply.size(), MSG_NOSIGNAL);
        while (::recv(connection, buffer, sizeof(buffer), 0) > 0) {
        }
        ::close(connection);
    }

    std::string _reply;
    int _listener = -1;
    std::uint16_t _port = 0;
    std::thread _thread;
};

TEST_F(DeviceRequestsTest, AServerErrorLogsHowFarTheExchangeGot) {
    // A large body waits for "100 Continue"; the server answers 503 first, so none of the body goes out.
    EarlyAnswerServer early(
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
        "Content-Length: 2\r\n\r\n{}");
    auto refused = std::make_shared<Reply>();
    device->Start(
        *host, WebRequestMethod::Post, early.BaseUrl() + "/upload", std::string(std::size_t{4} << 20, 'x'),
        [refused](const std::string& text, int status) {
            refused->text = text;
            refused->status = status;
        },
        30000, false);
    server.Route("GET", "/fail", Json(500, "{}"));
    const auto failed = Start(WebRequestMethod::Get, "/fail");
    ASSERT_TRUE(StepUntil([&] { return refused->status != -1 && failed->status != -1; }));
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(failed->status, 503);
    EXPECT_TRUE(Logged("Network error for POST to " + early.BaseUrl() + "/upload"));
    EXPECT_TRUE(Logged("progress = 1, uploadedProgress = 0, uploadedBytes = 0"));
    EXPECT_TRUE(Logged("progress = 1, uploadedProgress = 1, uploadedBytes = 0"));  // the GET had no body

    struct Case {
        std::optional<HttpProgress> progress;
        std::array<std::string, 3> texts;
    };
    const Case cases[] = {
        {std::nullopt, {"NULL", "0", "0"}},
        {HttpProgress{0.25f, 0.5f, 1024}, {"0.25", "0.5", "1024"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceRequests::ProgressTexts(c.progress), c.texts);
    }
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
