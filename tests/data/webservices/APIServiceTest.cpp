// The transport's conventions on the redirect path: addresses, reply conversions, the one-shot failure,
// dropped requests, preparation failures and the request and reply log lines.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/settings/AuthPayload.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SocialResponses.h"
#include "data/webservices/WebTestSupport.h"

namespace skyrend::data {
namespace {

using skyrend::test::RecordingLog;
using test::MakeSettings;
using test::NamePayload;
using zarvo::LogLevel;

struct RedirectCall {
    WebRequestMethod Method;
    std::string Url;
    std::optional<std::string> Payload;
    GeneralResponseHandler Answer;
    int TimeoutMS;
    std::optional<bool> IncludeAuthHeader;  // API calls only
};

class APIServiceRedirectTest : public ::testing::Test {
protected:
    void SetUp() override { MakeService(); }

    void MakeService() {
        service = std::make_unique<APIService>(log, nullptr, nullptr, settings, dispatcher);
        service->RedirectPost(
            [this](WebRequestMethod method, const std::string& url, const std::optional<std::string>& payload,
                   GeneralResponseHandler answer, int timeout) {
                calls.push_back({method, url, payload, std::move(answer), timeout, std::nullopt});
            },
            [this](WebRequestMethod method, const std::string& url, const std::optional<std::string>& payload,
                   GeneralResponseHandler answer, int timeout, bool includeAuth) {
                calls.push_back({method, url, payload, std::move(answer), timeout, includeAuth});
            });
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& entry : log->Entries()) texts.push_back(entry.Text);
        return texts;
    }

    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<APISettings> settings = MakeSettings("https://backend.test/");
    std::unique_ptr<APIService> service;
    std::vector<RedirectCall> calls;
};

// --- addresses ---------------------------------------------------------------------------------------

struct AddressCase {
    const char* name;
    std::string apiURL;
    std::string path;
    bool insertVersion;
    std::string expected;
};

class FullAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(FullAddressTest, BuildsFromTheSettings) {
    const AddressCase& c = GetParam();
    APIService service(nullptr, nullptr, nullptr, MakeSettings(c.apiURL), nullptr);
    EXPECT_EQ(service.GetFullURL(c.path, c.insertVersion), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullAddressTest,
    ::testing::Values(
        AddressCase{"Plain", "https://h", "/api/static/data", true, "https://h/v12/api/static/data"},
        AddressCase{"TrailingSlash", "https://h/", "/api/static/data", true, "https://h/v12/api/static/data"},
        AddressCase{"OnlyOneSlashRemoved", "https://h//", "/api/x", true, "https://h//v12/api/x"},
        AddressCase{"LeadingSlashAdded", "https://h", "api/static/data", true,
                    "https://h/v12/api/static/data"},
        AddressCase{"Unversioned", "https://h/", "portal/servers/", false, "https://h/portal/servers/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(APIServiceRedirectTest, LegacyCallsAreAlwaysVersionedAndAPICallsOnRequest) {
    service->Get<Response>("api/user/a", [](const Response&) {});
    service->APIGet<NoData>(
        "matcher/b", [](const APIResponse<NoData>&) {}, true, false);
    service->APIPost<NamePayload, NoData>("api/user/c", NamePayload{"Ann", {}},
                                          [](const APIResponse<NoData>&) {});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Url, "https://backend.test/v12/api/user/a");
    EXPECT_FALSE(calls[0].Payload.has_value());
    EXPECT_EQ(calls[0].TimeoutMS, APIService::DefaultTimeoutMS);
    EXPECT_EQ(calls[1].Url, "https://backend.test/matcher/b");
    EXPECT_EQ(calls[1].IncludeAuthHeader, true);
    EXPECT_EQ(calls[2].Url, "https://backend.test/v12/api/user/c");
    EXPECT_EQ(calls[2].IncludeAuthHeader, false);
    EXPECT_EQ(calls[2].Payload, R"({"name":"Ann"})");  // the absent nickname is left out
}

// --- reply conversions -----------------------------------------------------------------------------

struct LegacyCase {
    const char* name;
    std::string text;
    int status;
    bool hasData;
    bool apiSuccess;
    bool success;
    std::string errorMessage;
    bool logsConversionError;
};

class LegacyConversionTest : public APIServiceRedirectTest,
                             public ::testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyConversionTest, ReadsTheEnvelope) {
    const LegacyCase& c = GetParam();
    std::vector<RequestFriendResponse> replies;
    service->Post<NamePayload, RequestFriendResponse>(
        "/api/friend/1/add", NamePayload{"Ann", {}},
        [&](const RequestFriendResponse& r) { replies.push_back(r); });
    ASSERT_EQ(calls.size(), 1u);
    calls[0].Answer(c.text, c.status);
    dispatcher->Update();

    ASSERT_EQ(replies.size(), 1u);
    const RequestFriendResponse& reply = replies[0];
    EXPECT_EQ(reply.HasData, c.hasData);
    EXPECT_EQ(reply.APISuccess, c.apiSuccess);
    EXPECT_EQ(reply.Success(), c.success);
    EXPECT_EQ(reply.StatusCode, c.status);
    EXPECT_EQ(reply.ResponseText, c.text);
    EXPECT_EQ(reply.Error ? reply.Error->Message : std::string(), c.errorMessage);
    const auto lines =
        test::LinesContaining(*log, "PrepareResponse Called with statusCode: " + std::to_string(c.status));
    EXPECT_EQ(lines.size(), c.logsConversionError ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyConversionTest,
    ::testing::Values(
        LegacyCase{"Success", R"({"success":true,"data":{"friend_id":9}})", 200, true, true, true, "", false},
        LegacyCase{"Created", R"({"success":true,"data":{}})", 201, true, true, false, "", false},
        LegacyCase{"NullText", "null", 200, false, false, false, "api/responseerror", false},
        LegacyCase{"EmptyText", "", 200, false, false, false, "api/responseerror", false},
        LegacyCase{"NotJson", "<html>", 200, false, false, false, "api/responseerror", true},
        LegacyCase{"WrongShape", R"({"success":"yes"})", 200, false, false, false, "api/responseerror", true},
        LegacyCase{"BackendError",
                   R"({"success":false,"error":{"platform_code":3,"message":"api/auth.invalidDeviceId"}})",
                   401, true, false, false, "api/auth.invalidDeviceId", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(APIServiceRedirectTest, LegacyReplyCarriesItsData) {
    std::optional<RequestFriendResponse> reply;
    service->Post<NamePayload, RequestFriendResponse>("/api/friend/1/add", NamePayload{},
                                                      [&](const RequestFriendResponse& r) { reply = r; });
    calls.at(0).Answer(R"({"success":true,"data":{"friend_id":9}})", 200);
    ASSERT_TRUE(reply && reply->Data);
    EXPECT_EQ(reply->Data->FriendID, 9);
}

struct APICase {
    const char* name;
    int status;
    std::string text;
    bool hasData;
    bool success;
    int statusCode;
    std::string errorMessage;
    std::string responseText;
};

class APIConversionTest : public APIServiceRedirectTest, public ::testing::WithParamInterface<APICase> {};

TEST_P(APIConversionTest, ReadsDataOrErrorObject) {
    const APICase& c = GetParam();
    std::vector<APIResponse<ProfileData>> replies;
    service->APIPost<NamePayload, ProfileData>(
        "/api/user/5/data", NamePayload{}, [&](const APIResponse<ProfileData>& r) { replies.push_back(r); });
    calls.at(0).Answer(c.text, c.status);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Data != nullptr, c.hasData);
    EXPECT_EQ(replies[0].Success(), c.success);
    EXPECT_EQ(replies[0].StatusCode, c.statusCode);
    EXPECT_EQ(replies[0].ErrorMessage, c.errorMessage);
    EXPECT_EQ(replies[0].ResponseText, c.responseText);
}

INSTANTIATE_TEST_SUITE_P(Cases, APIConversionTest,
                         ::testing::Values(APICase{"Ok", 200, R"({"user_id":5,"alias":"Ann"})", true, true,
                                                   200, "", R"({"user_id":5,"alias":"Ann"})"},
                                           APICase{"NoContent", 204, "", false, true, 204, "", ""},
                                           APICase{"OkEmptyBody", 200, "", false, false, 200, "", ""},
                                           APICase{"OkNullBody", 200, "null", false, false, 200, "", "null"},
                                           APICase{
                                               "ErrorObject", 404,
                                               R"({"status":404,"message":"api/user.notFound","stack":"s"})",
                                               false, false, 404, "api/user.notFound",
                                               R"({"status":404,"message":"api/user.notFound","stack":"s"})"},
                                           APICase{"ErrorEmptyBody", 404, "", false, false, 404, "", ""},
                                           APICase{"OkNotJson", 200, "<html>", false, false, 500, "", ""},
                                           APICase{"ErrorNotJson", 401, "<html>", false, false, 401, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- one-shot failure, dropped requests, preparation failures ---------------------------------------

TEST_F(APIServiceRedirectTest, DebugFailNextRequestFailsExactlyOneRequestAtOnce) {
    service->SetDebugFailNextRequest(true);
    std::vector<Response> legacy;
    service->Post<NamePayload, Response>("/api/x", NamePayload{},
                                         [&](const Response& r) { legacy.push_back(r); });
    ASSERT_EQ(legacy.size(), 1u);  // before Post returned
    EXPECT_EQ(legacy[0].StatusCode, 404);
    EXPECT_TRUE(legacy[0].HasData);
    EXPECT_FALSE(legacy[0].APISuccess);
    EXPECT_EQ(legacy[0].Error, nullptr);
    EXPECT_FALSE(service->DebugFailNextRequest());
    EXPECT_TRUE(calls.empty());

    service->SetDebugFailNextRequest(true);
    std::vector<APIResponse<ProfileData>> api;
    service->APIGet<ProfileData>("/api/y", [&](const APIResponse<ProfileData>& r) { api.push_back(r); });
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].StatusCode, 0);
    EXPECT_EQ(api[0].ResponseText, "{}");
    EXPECT_EQ(api[0].Data, nullptr);

    service->Post<NamePayload, Response>("/api/x", NamePayload{},
                                         [&](const Response& r) { legacy.push_back(r); });
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(legacy.size(), 1u);
}

TEST_F(APIServiceRedirectTest, RequestsWithoutPathOrHandlerAreDroppedWithOneError) {
    struct Case {
        std::function<void()> send;
        std::string error;
    };
    int answered = 0;
    const std::vector<Case> cases = {
        {[&] {
             service->Post<NamePayload, Response>("", NamePayload{}, [&](const Response&) { ++answered; });
         },
         "Invalid endpoint string found. endpoint: "},
        {[&] { service->APIGet<NoData>("", [&](const APIResponse<NoData>&) { ++answered; }); },
         "Invalid endpoint string found. endpoint: "},
        {[&] { service->Put<NamePayload, Response>("/api/x", NamePayload{}, {}); },
         "onRequestComplete is null! Aborting Put"},
        {[&] { service->APIDelete<NoData>("/api/x", {}); }, "onResponse is null! Aborting Delete"},
    };
    for (const Case& c : cases) {
        const auto before = log->Entries().size();
        c.send();
        const auto entries = log->Entries();
        ASSERT_EQ(entries.size(), before + 1) << c.error;
        EXPECT_EQ(entries.back().Level, LogLevel::Error);
        EXPECT_EQ(entries.back().Text, c.error);
    }
    dispatcher->Update();
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(APIServiceRedirectTest, FailureWhilePreparingAnswersOnceWithAFailedReply) {
    const NamePayload notUtf8{std::string("bad \xff name"), {}};
    std::vector<Response> legacy;
    service->Post<NamePayload, Response>("/api/x", notUtf8, [&](const Response& r) { legacy.push_back(r); });
    std::vector<APIResponse<NoData>> api;
    service->APIPost<NamePayload, NoData>("/api/y", notUtf8,
                                          [&](const APIResponse<NoData>& r) { api.push_back(r); });

    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(legacy.size(), 1u);
    EXPECT_EQ(legacy[0].StatusCode, 500);
    EXPECT_FALSE(legacy[0].HasData);
    ASSERT_NE(legacy[0].Error, nullptr);
    EXPECT_EQ(legacy[0].Error->Message, "api/responseerror");
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].StatusCode, 500);
    EXPECT_EQ(api[0].ErrorMessage, "api/responseerror");
    EXPECT_EQ(test::LinesContaining(*log, "invalid UTF-8 byte").size(), 2u);
}

TEST_F(APIServiceRedirectTest, RedirectHandlerFailingBeforeItAnswersGivesOneFailedReply) {
    GeneralResponseHandler late;
    service->RedirectPost(
        [&](WebRequestMethod, const std::string&, const std::optional<std::string>&,
            GeneralResponseHandler answer, int) {
            late = std::move(answer);
            throw std::runtime_error("routine could not start");
        },
        {});
    std::vector<Response> replies;
    service->Get<Response>("/api/x", [&](const Response& r) { replies.push_back(r); });
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].StatusCode, 500);
    late(R"({"success":true})", 200);  // too late: the request was answered
    EXPECT_EQ(replies.size(), 1u);

    std::vector<APIResponse<NoData>> api;
    service->APIGet<NoData>("/api/y",
                            [&](const APIResponse<NoData>& r) { api.push_back(r); });  // no API handler
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].StatusCode, 500);
}

// --- log lines ---------------------------------------------------------------------------------------

TEST_F(APIServiceRedirectTest, LogsRequestAndReplyLines) {
    service->Post<NamePayload, Response>("/api/user/x", NamePayload{"Ann", {}}, [](const Response&) {});
    calls.at(0).Answer(R"({"success":true})", 200);
    dispatcher->Update();
    service->APIGet<NoData>(
        "/api/quiet", [](const APIResponse<NoData>&) {}, false, true, false);
    calls.at(1).Answer("{}", 200);
    dispatcher->Update();

    EXPECT_EQ(
        Texts(),
        (std::vector<std::string>{
            "Data service not injected!",
            "No storage service: the static data is neither read from nor kept in a file",
            "API POST Request https://backend.test/v12/api/user/x\nPayload: {\"name\":\"Ann\"}",
            "API POST Response (200) https://backend.test/v12/api/user/x\nPayload: {\"success\":true}"}));
}

TEST_F(APIServiceRedirectTest, EditorWrapsLinesAndReplyPayloadIsCapped) {
    settings->IsEditor = true;
    MakeService();
    service->Get<Response>("/api/big", [](const Response&) {});
    const std::string big = R"({"success":true,"data":")" + std::string(20000, 'x') + R"("})";
    calls.at(0).Answer(big, 200);
    dispatcher->Update();

    const auto request = test::LinesContaining(*log, "Request");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0], "<color=#bbbbbb>API GET Request https://backend.test/v12/api/big</color>");
    const auto reply = test::LinesContaining(*log, "Response (200)");
    ASSERT_EQ(reply.size(), 1u);
    const std::string head =
        "<color=#bbbbbb>API GET Response (200) https://backend.test/v12/api/big</color>\nPayload: ";
    ASSERT_EQ(reply[0].substr(0, head.size()), head);
    EXPECT_EQ(reply[0].size() - head.size(), APIService::MaxLogResponseLength);
}

TEST_F(APIServiceRedirectTest, AuthenticationCallLogsNoCredential) {
    UserDataPayload auth;
    auth.AuthPayload.UserID = 7;
    auth.AuthPayload.UserToken = "tok-4f9a-secret";
    service->Post<UserDataPayload, Response>("/api/account/authenticate", auth, [](const Response&) {});
    calls.at(0).Answer(
        R"({"success":true,"data":{"jwt":"eyJ-jwt-secret","user_token":"tok-4f9a-secret","kestro_code":"kc-secret"}})",
        200);
    service->Post<UserDataPayload, RequestFriendResponse>("/api/account/authenticate", auth,
                                                          [](const RequestFriendResponse&) {});
    calls.at(1).Answer(R"({"success":"no","jwt":"eyJ-jwt-secret"})", 200);  // a conversion failure line
    dispatcher->Update();

    ASSERT_GE(log->Entries().size(), 5u);
    for (const char* secret : {"tok-4f9a-secret", "eyJ-jwt-secret", "kc-secret"}) {
        EXPECT_TRUE(test::LinesContaining(*log, secret).empty()) << secret;
    }
    EXPECT_EQ(test::LinesContaining(*log, R"("user_token":"***")").size(), 3u);
}

}  // namespace
}  // namespace skyrend::data
