// The transport sending requests itself: real HTTP and HTTPS servers on loopback, replies delivered on the
// main thread through the callback dispatcher.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/settings/AuthPayload.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SocialResponses.h"
#include "data/webservices/WebTestSupport.h"
#include "support/TestCertificate.h"
#include "support/TestHttpServer.h"

namespace skyrend::data {
namespace {

using namespace std::chrono_literals;
using skyrend::test::RecordingLog;
using test::CannedReply;
using test::NamePayload;
using test::Stall;
using test::TestHttpServer;
using zarvo::LogLevel;

struct ErrorEvents {
    void OnPostError(const std::string& endPoint, const std::shared_ptr<const ErrorResponse>& error) {
        postErrors.emplace_back(endPoint, error ? error->Message : std::string("<none>"));
    }
    void OnAPIRequestError(const std::string& endPoint, const int& status, const std::string& message,
                           const std::string&) {
        apiErrors.push_back(endPoint + " " + std::to_string(status) + " " + message);
    }
    std::vector<std::pair<std::string, std::string>> postErrors;
    std::vector<std::string> apiErrors;
};

class DirectTransportTest : public ::testing::Test {
protected:
    void MakeService(std::string baseUrl, int timeoutMS = 5000, HttpTransportOptions options = {}) {
        service = std::make_unique<APIService>(log, nullptr, nullptr, test::MakeSettings(baseUrl), dispatcher,
                                               timeoutMS, std::move(options));
        service->AddPostError(PostErrorHandler(&events, &ErrorEvents::OnPostError));
        service->AddAPIRequestError(APIRequestErrorHandler(&events, &ErrorEvents::OnAPIRequestError));
    }
    void SetUp() override { MakeService(server->BaseUrl()); }

    // Sends a legacy POST and waits for its reply; fails the test on a second delivery.
    template <class TResponse = Response>
    TResponse PostAndWait(const std::string& path, NamePayload payload = {}) {
        std::vector<TResponse> replies;
        service->Post<NamePayload, TResponse>(path, std::move(payload),
                                              [&](const TResponse& r) { replies.push_back(r); });
        EXPECT_TRUE(test::PumpUntil(*dispatcher, [&] { return !replies.empty(); }));
        test::PumpFor(*dispatcher, 30ms);
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? TResponse{} : replies.front();
    }

    template <class TData>
    APIResponse<TData> APIPostAndWait(const std::string& path, bool includeAuthHeader = false) {
        std::vector<APIResponse<TData>> replies;
        service->APIPost<NamePayload, TData>(
            path, NamePayload{"Ann", {}}, [&](const APIResponse<TData>& r) { replies.push_back(r); },
            includeAuthHeader);
        EXPECT_TRUE(test::PumpUntil(*dispatcher, [&] { return !replies.empty(); }));
        test::PumpFor(*dispatcher, 30ms);
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? APIResponse<TData>{} : replies.front();
    }

    // Declared first: destroyed after the service, whose transport holds connections to it.
    std::unique_ptr<TestHttpServer> server = std::make_unique<TestHttpServer>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    ErrorEvents events;
    std::unique_ptr<APIService> service;
};

// --- legacy replies -------------------------------------------------------------------------------------

struct LegacyReplyCase {
    const char* name;
    CannedReply reply;
    int status;
    bool success;
    std::string errorMessage;
    std::string logLine;               // a line the failure mapping writes; empty: none expected
    std::optional<std::string> event;  // PostError's error message, "<none>" when it carried none
};

class DirectLegacyReplyTest : public DirectTransportTest,
                              public ::testing::WithParamInterface<LegacyReplyCase> {};

TEST_P(DirectLegacyReplyTest, DeliversOneConvertedReply) {
    const LegacyReplyCase& c = GetParam();
    server->Route("POST", "/v12/api/call", c.reply);
    const Response reply = PostAndWait("/api/call");
    EXPECT_EQ(reply.StatusCode, c.status);
    EXPECT_EQ(reply.Success(), c.success);
    EXPECT_EQ(reply.Error ? reply.Error->Message : std::string(), c.errorMessage);
    if (!c.logLine.empty()) {
        EXPECT_EQ(test::LinesContaining(*log, c.logLine).size(), 1u) << c.logLine;
    }
    if (c.event) {
        ASSERT_EQ(events.postErrors.size(), 1u);
        EXPECT_EQ(events.postErrors[0].first, "/api/call");
        EXPECT_EQ(events.postErrors[0].second, *c.event);
    } else {
        EXPECT_TRUE(events.postErrors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DirectLegacyReplyTest,
    ::testing::Values(
        LegacyReplyCase{"OkNullData",
                        {200, R"({"success":true,"data":null})"},
                        200,
                        true,
                        "",
                        "API POST Response (200)",
                        std::nullopt},
        LegacyReplyCase{"Created",
                        {201, R"({"success":true,"data":{}})"},
                        201,
                        false,
                        "",
                        "API POST Response (201)",
                        "<none>"},
        LegacyReplyCase{"NoContent",
                        {204, ""},
                        204,
                        false,
                        "api/responseerror",
                        "API POST Response (204)",
                        "api/responseerror"},
        LegacyReplyCase{
            "UnauthorizedPlainError",
            {401, R"({"success":false,"error":{"platform_code":0,"message":"api/auth.expired"}})"},
            401,
            false,
            "api/auth.expired",
            R"(Web Exception: {"success":false,"error":{"platform_code":0,"message":"api/auth.expired"}})",
            std::nullopt},
        LegacyReplyCase{"UnauthorizedPlatformError",
                        {401, R"({"success":false,"error":{"platform_code":7,"message":"api/auth.banned"}})"},
                        401,
                        false,
                        "api/auth.banned",
                        "Platform returned a custom error(7): api/auth.banned",
                        std::nullopt},
        LegacyReplyCase{
            "NotFoundEmpty", {404, ""}, 404, false, "api/responseerror", "Web Exception: ", std::nullopt},
        LegacyReplyCase{"ServerErrorNotJson",
                        {500, "<html>oops</html>", "text/html"},
                        500,
                        false,
                        "api/responseerror",
                        "Response text that caused this exception:\n<html>oops</html>",
                        std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectTransportTest, LegacyGzipReplyIsDecompressedAndAPIReplyIsNot) {
    server->Route("POST", "/v12/api/friend/42/add",
                  CannedReply{200, test::GzipFriendReply(), "application/octet-stream"});
    const auto legacy = PostAndWait<RequestFriendResponse>("/api/friend/42/add");
    EXPECT_TRUE(legacy.Success());
    ASSERT_NE(legacy.Data, nullptr);
    EXPECT_EQ(legacy.Data->FriendID, 42);
    EXPECT_EQ(legacy.ResponseText, R"({"success":true,"data":{"friend_id":42}})");

    const auto api = APIPostAndWait<ProfileData>("/api/friend/42/add");
    EXPECT_EQ(api.StatusCode, 500);  // gzip bytes read as text are not JSON
    EXPECT_EQ(api.Data, nullptr);
}

TEST_F(DirectTransportTest, SendsJsonBodyAndAuthorizationOnlyWhenAsked) {
    server->Route("POST", "/v12/api/a", CannedReply{200, "{}"});
    server->Route("GET", "/v12/api/b", CannedReply{200, R"({"success":true})"});
    service->SetJWTAuthToken("jwt-value");
    APIPostAndWait<NoData>("/api/a", true);
    APIPostAndWait<NoData>("/api/a", false);
    std::vector<Response> got;
    service->Get<Response>("/api/b", [&](const Response& r) { got.push_back(r); });
    ASSERT_TRUE(test::PumpUntil(*dispatcher, [&] { return !got.empty(); }));

    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Body, R"({"name":"Ann"})");
    EXPECT_EQ(requests[0].Header("content-type"), "application/json");
    EXPECT_EQ(requests[0].Header("authorization"), "jwt jwt-value");
    EXPECT_EQ(requests[1].Header("authorization"), std::nullopt);
    EXPECT_EQ(requests[2].Method, "GET");
    EXPECT_TRUE(requests[2].Body.empty());
    EXPECT_EQ(requests[2].Header("content-type"), std::nullopt);
}

// --- API replies ---------------------------------------------------------------------------------------

struct APIReplyCase {
    const char* name;
    CannedReply reply;
    int status;
    bool success;
    std::string errorMessage;
    std::optional<std::string> event;
};

class DirectAPIReplyTest : public DirectTransportTest, public ::testing::WithParamInterface<APIReplyCase> {};

TEST_P(DirectAPIReplyTest, DeliversOneConvertedReply) {
    const APIReplyCase& c = GetParam();
    server->Route("POST", "/v12/api/user/3/data", c.reply);
    const auto reply = APIPostAndWait<ProfileData>("/api/user/3/data");
    EXPECT_EQ(reply.StatusCode, c.status);
    EXPECT_EQ(reply.Success(), c.success);
    EXPECT_EQ(reply.ErrorMessage, c.errorMessage);
    if (c.event) {
        ASSERT_EQ(events.apiErrors.size(), 1u);
        EXPECT_EQ(events.apiErrors[0], *c.event);
    } else {
        EXPECT_TRUE(events.apiErrors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DirectAPIReplyTest,
    ::testing::Values(APIReplyCase{"Ok", {200, R"({"user_id":3})"}, 200, true, "", std::nullopt},
                      APIReplyCase{"OkNullData", {200, "null"}, 200, false, "", std::nullopt},
                      APIReplyCase{"NoContent", {204, ""}, 204, true, "", std::nullopt},
                      APIReplyCase{"MultipleChoices",
                                   {300, R"({"status":300,"message":"api/pick.one"})"},
                                   300,
                                   false,
                                   "api/pick.one",
                                   "/api/user/3/data 300 api/pick.one"},
                      APIReplyCase{
                          "UnauthorizedWithStatus",
                          {401, R"({"status":401,"message":"api/auth.expired","messageParams":["x"]})"},
                          401,
                          false,
                          "api/auth.expired",
                          std::nullopt},
                      APIReplyCase{"NotFoundWithoutStatus",
                                   {404, R"({"message":"api/user.notFound"})"},
                                   404,
                                   false,
                                   "api/user.notFound",
                                   std::nullopt},
                      APIReplyCase{"UnauthorizedEmptyBody", {401, ""}, 401, false, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- time-outs and failures without a reply --------------------------------------------------------------

TEST_F(DirectTransportTest, StalledRepliesTimeOutOnceWithinTheDeadline) {
    MakeService(server->BaseUrl(), 1000);
    server->Route("POST", "/v12/api/headers",
                  CannedReply{200, "{}", "application/json", Stall::BeforeHeaders});
    server->Route(
        "POST", "/v12/api/body",
        CannedReply{200, R"({"success":true,"data":"..."})", "application/json", Stall::DuringBody});

    for (const char* path : {"/api/headers", "/api/body"}) {
        const auto before = log->Count(LogLevel::Error, "Web timeout!");
        const auto start = std::chrono::steady_clock::now();
        const Response legacy = PostAndWait(path);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(legacy.StatusCode, 500) << path;
        EXPECT_FALSE(legacy.HasData);
        ASSERT_NE(legacy.Error, nullptr);
        EXPECT_EQ(legacy.Error->Message, "api/responseerror");
        EXPECT_EQ(log->Count(LogLevel::Error, "Web timeout!"), before + 1) << path;
        EXPECT_GE(elapsed, 900ms);
        EXPECT_LT(elapsed, 4s);
    }
    const auto api = APIPostAndWait<ProfileData>("/api/headers");
    EXPECT_EQ(api.StatusCode, 500);
    EXPECT_TRUE(api.ResponseText.empty());
    EXPECT_EQ(log->Count(LogLevel::Error, "Web timeout!"), 3);
    EXPECT_TRUE(events.postErrors.empty());
}

TEST_F(DirectTransportTest, RefusedConnectionGivesAFailedReplyAndTheException) {
    std::string closedUrl;
    {
        TestHttpServer closed;
        closedUrl = closed.BaseUrl();
    }
    MakeService(closedUrl);
    const Response legacy = PostAndWait("/api/x");
    EXPECT_EQ(legacy.StatusCode, 500);
    EXPECT_FALSE(legacy.HasData);
    const auto api = APIPostAndWait<NoData>("/api/x");
    EXPECT_EQ(api.StatusCode, 500);
    int exceptions = 0;
    for (const auto& entry : log->Entries()) exceptions += entry.Level == LogLevel::Exception;
    EXPECT_EQ(exceptions, 2);
}

TEST_F(DirectTransportTest, NoCredentialReachesAnyLogLine) {
    const std::string secretReply =
        R"({"success":false,"jwt":"eyJ-jwt-secret","user_token":"tok-secret","error":{"message":"api/x"}})";
    server->Route("POST", "/v12/api/account/authenticate", CannedReply{200, secretReply});
    server->Route("POST", "/v12/api/account/denied", CannedReply{401, secretReply});
    server->Route("POST", "/v12/api/account/broken", CannedReply{500, R"({"kestro_token":"kt-secret",)"});
    server->Route("POST", "/v12/api/account/bad",
                  CannedReply{200, R"({"success":"x","redeem_key":"rk-secret"})"});

    UserDataPayload auth;
    auth.AuthPayload.UserID = 3;
    auth.AuthPayload.UserToken = "tok-secret";
    for (const char* path :
         {"/api/account/authenticate", "/api/account/denied", "/api/account/broken", "/api/account/bad"}) {
        std::vector<Response> replies;
        service->Post<UserDataPayload, Response>(path, auth,
                                                 [&](const Response& r) { replies.push_back(r); });
        ASSERT_TRUE(test::PumpUntil(*dispatcher, [&] { return !replies.empty(); })) << path;
    }
    service->SetJWTAuthToken("eyJ-jwt-secret");
    APIPostAndWait<NoData>("/api/account/denied", true);
    test::PumpFor(*dispatcher, 30ms);

    EXPECT_GE(log->Entries().size(), 10u);
    for (const char* secret : {"eyJ-jwt-secret", "tok-secret", "kt-secret", "rk-secret"}) {
        EXPECT_TRUE(test::LinesContaining(*log, secret).empty()) << secret;
    }
    EXPECT_FALSE(test::LinesContaining(*log, "Web Exception: ").empty());
}

TEST_F(DirectTransportTest, ReplyLargerThanTheCapIsAFailureWithoutReply) {
    HttpTransportOptions options;
    options.MaxReplyBytes = 1024;
    MakeService(server->BaseUrl(), 5000, options);
    server->Route("POST", "/v12/api/big",
                  CannedReply{200, R"({"success":true,"data":")" + std::string(4096, 'x') + "\"}"});
    const Response reply = PostAndWait("/api/big");
    EXPECT_EQ(reply.StatusCode, 500);
    EXPECT_FALSE(reply.HasData);
    EXPECT_EQ(test::LinesContaining(*log, "The reply exceeds 1024 bytes").size(), 1u);
}

// --- TLS -------------------------------------------------------------------------------------------------

TEST(DirectTransportTlsTest, VerifiesTheCertificateChainAndHostName) {
    struct Case {
        const char* name;
        const char* altNames;
        bool trustCertificate;
        bool succeeds;
    };
    const Case cases[] = {
        {"Trusted", "IP:127.0.0.1,DNS:localhost", true, true},
        {"UntrustedRoot", "IP:127.0.0.1,DNS:localhost", false, false},
        {"OtherHost", "DNS:backend.example", true, false},
    };
    for (const Case& c : cases) {
        test::TestCertificate certificate(c.altNames);
        TestHttpServer server(test::TlsFiles{certificate.CertificatePath(), certificate.PrivateKeyPath()});
        server.Route("POST", "/v12/api/ping", CannedReply{200, R"({"success":true})"});
        auto log = std::make_shared<RecordingLog>();
        auto dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
        HttpTransportOptions options;
        options.CAInfoPath =
            c.trustCertificate ? certificate.CertificatePath() : "/nonexistent/skyrend-ca.pem";
        APIService service(log, nullptr, nullptr, test::MakeSettings(server.BaseUrl()), dispatcher, 5000,
                           options);

        std::vector<Response> replies;
        service.Post<NamePayload, Response>("/api/ping", NamePayload{},
                                            [&](const Response& r) { replies.push_back(r); });
        ASSERT_TRUE(test::PumpUntil(*dispatcher, [&] { return !replies.empty(); })) << c.name;
        EXPECT_EQ(replies[0].Success(), c.succeeds) << c.name;
        EXPECT_EQ(server.Requests().size(), c.succeeds ? 1u : 0u) << c.name;
    }
}

TEST(DirectTransportTlsTest, AnHttpsRequestFollowsRedirectsOnlyToHttps) {
    test::TestCertificate certificate("IP:127.0.0.1,DNS:localhost");
    TestHttpServer secure(test::TlsFiles{certificate.CertificatePath(), certificate.PrivateKeyPath()});
    TestHttpServer plain;
    plain.Route("POST", "/v12/api/ping", CannedReply{200, R"({"success":true})"});
    secure.Route("POST", "/v12/api/ping", CannedReply{200, R"({"success":true})"});
    const auto redirect = [](const std::string& to) {
        CannedReply reply{307, ""};
        reply.Headers = {{"Location", to + "/v12/api/ping"}};
        return reply;
    };
    secure.Route("POST", "/v12/api/down", redirect(plain.BaseUrl()));
    secure.Route("POST", "/v12/api/moved", redirect(secure.BaseUrl()));
    auto log = std::make_shared<RecordingLog>();
    auto dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    HttpTransportOptions options;
    options.CAInfoPath = certificate.CertificatePath();
    APIService service(log, nullptr, nullptr, test::MakeSettings(secure.BaseUrl()), dispatcher, 5000,
                       options);
    const auto post = [&](const char* path) {
        std::vector<Response> replies;
        service.Post<NamePayload, Response>(path, NamePayload{},
                                            [&](const Response& r) { replies.push_back(r); });
        EXPECT_TRUE(test::PumpUntil(*dispatcher, [&] { return !replies.empty(); })) << path;
        return replies.empty() ? Response{} : replies[0];
    };
    EXPECT_FALSE(post("/api/down").Success()) << "a redirect to plain http is not followed";
    EXPECT_TRUE(plain.Requests().empty());
    EXPECT_TRUE(post("/api/moved").Success()) << "a redirect within https is";
}

}  // namespace
}  // namespace skyrend::data
