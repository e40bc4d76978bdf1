#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string_view>

#include "data/webservices/APIErrorKeys.h"
#include "data/webservices/ClientRig.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/WebTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"

namespace skyrend::data::clienttest {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class ClientAPIServiceTest : public testing::Test {
protected:
    ClientRig rig;

    nlohmann::json BodyOf(const std::string& path) {
        const auto requests = rig.RequestsTo(ClientRig::Versioned(path));
        EXPECT_EQ(requests.size(), 1u) << path;
        return requests.empty() ? nlohmann::json() : nlohmann::json::parse(requests.back().Body);
    }
};

TEST_F(ClientAPIServiceTest, CallsGoToTheVersionedBaseWithTheirPaths) {
    rig.server.Route("POST", ClientRig::Versioned("/api/user/77/data"), Json(200, R"({"user_id": 77})"));
    rig.server.Route("POST", ClientRig::Versioned("/api/friend/5/request/accept"),
                     Json(200, R"({"success": true})"));
    Answer<APIResponse<ProfileData>> profile;
    Answer<RequestFriendResponse> accepted;
    rig.client->GetUserData(77, profile.Handler());
    rig.client->AcceptFriend(5, accepted.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return profile.calls == 1 && accepted.calls == 1; }));
    EXPECT_TRUE(profile.reply->Success());
    EXPECT_EQ(profile.reply->Data->UserID, 77);
    EXPECT_TRUE(accepted.reply->Success());
    EXPECT_EQ(ClientAPIService::EscapeSegment("ab/c d~"), "ab%2Fc%20d~");
    EXPECT_EQ(ClientEndpoints::Format(ClientEndpoints::UserEndpoints::UserData, 1234), "/api/user/1234/data");
}

TEST_F(ClientAPIServiceTest, EnvelopedRepliesSucceedOnlyWithStatus200) {
    struct Case {
        CannedReply reply;
        bool success;
        bool hasData;
        const char* error;
    };
    const std::vector<Case> cases = {
        {Json(200, R"({"success": true, "data": {"badge_id": 3}})"), true, true, ""},
        {Json(201, R"({"success": true, "data": {"badge_id": 3}})"), false, true, ""},
        {Json(200, ""), false, false, "api/responseerror"},
        {Json(200, "{broken"), false, false, "api/responseerror"},
        {Json(400, R"({"success": false, "error": {"message": "api/user.invalidBadgeId"}})"), false, true,
         "api/user.invalidBadgeId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.Body + " / " + std::to_string(c.reply.Status));
        rig.server.Route("POST", ClientRig::Versioned("/api/user/edit/badge"), c.reply);
        Answer<EditBadgeResponse> answer;
        rig.client->EditBadge(3, answer.Handler());
        ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
        EXPECT_EQ(answer.reply->Success(), c.success);
        EXPECT_EQ(answer.reply->HasData, c.hasData);
        EXPECT_EQ(answer.reply->StatusCode, c.reply.Status);
        EXPECT_EQ(answer.reply->Error ? answer.reply->Error->Message : "", c.error);
    }
}

TEST_F(ClientAPIServiceTest, DirectRepliesFollowTheirOwnSuccessRule) {
    struct Case {
        CannedReply reply;
        bool success;
        int status;
        bool hasData;
        const char* message;
    };
    const std::vector<Case> cases = {
        {Json(204, ""), true, 204, false, ""},
        {Json(200, ""), false, 200, false, ""},
        {Json(200, R"({"user_id": 3})"), true, 200, true, ""},
        {Json(404, R"({"status": 404, "message": "api/userNotFound"})"), false, 404, false,
         "api/userNotFound"},
        {Json(200, "not json"), false, 500, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.Body + " / " + std::to_string(c.reply.Status));
        rig.server.Route("POST", ClientRig::Versioned("/api/user/3/data"), c.reply);
        Answer<APIResponse<ProfileData>> answer;
        rig.client->GetUserData(3, answer.Handler());
        ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
        EXPECT_EQ(answer.reply->Success(), c.success);
        EXPECT_EQ(answer.reply->StatusCode, c.status);
        EXPECT_EQ(answer.reply->Data != nullptr, c.hasData);
        EXPECT_EQ(answer.reply->ErrorMessage, c.message);
    }
}

// Both reply conventions go through the catalogue's one conversion: a key it lacks is shown as sent, but
// not when the reply gives parameters for it (no text then).
TEST(ErrorResponseExtensionsTest, ErrorKeysAreTranslatedOrShownAsTheyAre) {
    localization::LocalizationPackage package;
    ASSERT_TRUE(package
                    .LoadLanguage("@language en\n"
                                  "api/userNotFound = No such pilot\n"
                                  "api/clan.nameTooShort = At least {[0]} letters\n"
                                  "api/responseerror = Something went wrong\n",
                                  "test")
                    .Ok());
    const Loc::PackageScope scope(package);
    using Params = std::optional<std::vector<std::string>>;
    const struct {
        std::string message;
        Params parameters;
        std::string expected;
    } cases[] = {
        {"api/userNotFound", std::nullopt, "No such pilot"},
        {"api/unknown.key", std::nullopt, "api/unknown.key"},
        {"api/unknown.key", Params{{"3"}}, ""},
        {"api/clan.nameTooShort", Params{{"3"}}, "At least 3 letters"},
        {"", std::nullopt, "Something went wrong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        APIResponse<ProfileData> direct;
        direct.ErrorMessage = c.message;
        direct.ErrorMessageParams = c.parameters;
        EXPECT_EQ(ErrorResponseExtensions::ToUserFacingErrorString(direct), c.expected);
        Response enveloped;
        if (!c.message.empty())
            enveloped.Error =
                std::make_shared<ErrorResponse>(ErrorResponse{0, c.message, c.parameters, nullptr});
        EXPECT_EQ(ErrorResponseExtensions::ToUserFacingErrorString(enveloped), c.expected);
    }
}

TEST(ErrorResponseExtensionsTest, TheBackendErrorKeysAreDistinctTermKeys) {
    std::set<std::string_view> distinct;
    for (const std::string_view key : APIErrorKeys) {
        EXPECT_TRUE(key.starts_with("api/")) << key;
        EXPECT_TRUE(distinct.insert(key).second) << key;
    }
    EXPECT_TRUE(distinct.contains(ErrorResponse::ResponseErrorMessage));
}

TEST_F(ClientAPIServiceTest, ALoginStoresTheIdentityTheJwtAndTheServerTime) {
    int authenticated = -2;
    struct Listener {
        int* seen;
        void On(const std::int32_t& id) { *seen = id; }
    } listener{&authenticated};
    rig.client->AddUserAuthenticated(ClientAPIService::UserAuthenticatedHandler(&listener, &Listener::On));
    rig.LogIn(42, "jwt-token");
    EXPECT_EQ(authenticated, 42);
    EXPECT_EQ(rig.client->ClientAuthenticationPayload().UserID, 42);
    EXPECT_EQ(rig.cache->UserJWT(), "jwt-token");
    EXPECT_EQ(rig.api->JWTAuthToken(), "jwt-token");
    EXPECT_EQ(rig.serverTime->ServerTimestamp(), 1700000000);
    const auto body = BodyOf("/api/account/access");
    EXPECT_FALSE(body.contains("auth"));
    EXPECT_EQ(body["data"]["device_type"], "desktop");
    EXPECT_EQ(body["data"]["game_version"], ClientRig::GameVersion);
    EXPECT_EQ(body["data"]["device_id"], "device-1");
    // No credential reaches the log.
    for (const auto& entry : rig.log->Lines()) {
        EXPECT_THAT(entry, Not(HasSubstr("device-1")));
        EXPECT_THAT(entry, Not(HasSubstr("secret-user-token")));
        EXPECT_THAT(entry, Not(HasSubstr("jwt-token")));
    }
    rig.client->RemoveUserAuthenticated(ClientAPIService::UserAuthenticatedHandler(&listener, &Listener::On));
}

TEST_F(ClientAPIServiceTest, OnlyASuccessfulLoginAnnouncesTheUser) {
    struct Case {
        CannedReply reply;
        bool logsError;
    };
    for (const Case& c :
         {Case{Json(200, R"({"success": false})"), false}, Case{Json(500, R"({"success": true})"), false},
          Case{Json(200, R"({"success": true, "data": {"jwt": "x"}})"), true}}) {
        SCOPED_TRACE(c.reply.Body);
        rig.log->Clear();
        rig.server.Route("POST", ClientRig::Versioned("/api/account/access"), c.reply);
        int announced = 0;
        struct Listener {
            int* count;
            void On(const std::int32_t&) { ++*count; }
        } listener{&announced};
        rig.client->AddUserAuthenticated(
            ClientAPIService::UserAuthenticatedHandler(&listener, &Listener::On));
        Answer<AccountAccessResponse> answer;
        rig.client->Authenticate("device-1", "", "", answer.Handler());
        ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
        EXPECT_EQ(announced, 0);
        EXPECT_TRUE(rig.cache->UserJWT().empty());
        EXPECT_EQ(rig.Logged("Unable to authenticate user! StatusCode: 200"), c.logsError);
        rig.client->RemoveUserAuthenticated(
            ClientAPIService::UserAuthenticatedHandler(&listener, &Listener::On));
    }
}

TEST(ClientAPIServiceLoginOrderTest, AReplyOlderThanTheLatestLoginIsDropped) {
    std::atomic<std::int64_t> clock{std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()};
    ClientAPIServiceOptions options;
    options.UnixTimeMS = [&clock] { return clock.fetch_add(10); };
    ClientRig rig(options);
    Gate firstReply;
    std::atomic<int> served{0};
    rig.server.Route(
        "POST", ClientRig::Versioned("/api/account/access"), [&](const ReceivedRequest& request) {
            const auto body = nlohmann::json::parse(request.Body);
            const bool first = body["data"]["device_id"] == "first";
            if (first) firstReply.Wait();
            ++served;
            return Json(200, nlohmann::json{{"success", true},
                                            {"data",
                                             {{"auth", {{"user_id", first ? 1 : 2}}},
                                              {"jwt", first ? "old" : "new"},
                                              {"client_request_time", body["data"]["client_request_time"]}}}}
                                 .dump());
        });
    Answer<AccountAccessResponse> older;
    Answer<AccountAccessResponse> newer;
    rig.client->Authenticate("first", "", "", older.Handler());
    ASSERT_TRUE(rig.StepUntil(
        [&] { return rig.RequestsTo(ClientRig::Versioned("/api/account/access")).size() == 1; }));
    rig.client->Authenticate("second", "", "", newer.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return newer.calls == 1; }));
    firstReply.Open();
    ASSERT_TRUE(rig.StepUntil([&] { return served == 2 && rig.client->RequestCount() == 0; }));
    rig.StepFrames(3);
    EXPECT_EQ(older.calls, 0);
    EXPECT_EQ(newer.calls, 1);
    EXPECT_EQ(rig.cache->UserJWT(), "new");
    EXPECT_EQ(rig.client->ClientAuthenticationPayload().UserID, 2);
    EXPECT_TRUE(rig.Logged("Warning: Ignoring old auth response. Received: "));
}

TEST_F(ClientAPIServiceTest, TheOfflineLoginAnswersAtOnce) {
    Answer<AccountAccessResponse> answer;
    rig.client->AuthenticateOffline(31, answer.Handler());
    ASSERT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.reply->Success());
    EXPECT_EQ(answer.reply->Data->Auth->UserToken, "offline");
    EXPECT_EQ(rig.client->ClientAuthenticationPayload().UserID, 31);
    EXPECT_TRUE(rig.cache->UserJWT().empty());
    EXPECT_TRUE(rig.server.Requests().empty());
}

TEST_F(ClientAPIServiceTest, InitializeStoresTheUserDataAndAnnouncesIt) {
    rig.LogIn();
    rig.server.Route(
        "POST", ClientRig::Versioned("/api/user/initialize"),
        Json(200, R"({"success": true, "data": {"profile": {"user_id": 42, "gold": 9}, "loadouts": []}})"));
    int received = 0;
    struct Listener {
        int* count;
        void On() { ++*count; }
    } listener{&received};
    rig.client->AddUserDataReceived(zarvo::Listener<>(&listener, &Listener::On));
    Answer<GetUserDataResponse> answer;
    rig.client->Initialize(answer.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
    EXPECT_EQ(received, 1);
    ASSERT_NE(rig.cache->UserData, nullptr);
    EXPECT_EQ(rig.cache->UserData->Profile->Gold, 9);
    EXPECT_EQ(BodyOf("/api/user/initialize")["auth"]["user_id"], 42);
    rig.client->RemoveUserDataReceived(zarvo::Listener<>(&listener, &Listener::On));
}

TEST_F(ClientAPIServiceTest, TheJwtHeaderGoesOnlyWithJwtCalls) {
    rig.LogIn(42, "tok");
    rig.HoldUserData(R"({"profile": {"user_id": 42}, "challenges": []})");
    for (const char* path : {"/api/user/challenge/refresh", "/api/user/edit/badge", "/api/user/42/data"}) {
        rig.server.Route("POST", ClientRig::Versioned(path), Json(200, "{}"));
    }
    int answers = 0;
    rig.client->RefreshChallenges([&](const auto&) { ++answers; });
    rig.client->EditBadge(1, [&](const auto&) { ++answers; });
    rig.client->GetUserData(42, [&](const auto&) { ++answers; });
    ASSERT_TRUE(rig.StepUntil([&] { return answers == 3; }));
    EXPECT_EQ(rig.RequestsTo(ClientRig::Versioned("/api/user/challenge/refresh"))[0].Header("authorization"),
              "jwt tok");
    EXPECT_EQ(rig.RequestsTo(ClientRig::Versioned("/api/user/edit/badge"))[0].Header("authorization"),
              std::nullopt);
    EXPECT_EQ(rig.RequestsTo(ClientRig::Versioned("/api/user/42/data"))[0].Header("authorization"),
              std::nullopt);
    for (const auto& request : rig.server.Requests())
        EXPECT_EQ(request.Header("content-type"), "application/json");
}

TEST_F(ClientAPIServiceTest, BodiesGoAsUtf8) {
    rig.server.Route("POST", ClientRig::Versioned("/api/user/edit/alias"),
                     Json(200, R"({"alias": "Pilöt ✈"})"));
    Answer<APIResponse<UserEditAliasData>> answer;
    rig.client->EditPlayerAlias("Pilöt ✈", answer.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
    EXPECT_EQ(BodyOf("/api/user/edit/alias")["data"]["alias"], "Pilöt ✈");
    EXPECT_EQ(answer.reply->Data->Alias, "Pilöt ✈");
}

TEST_F(ClientAPIServiceTest, AGzipReplyIsDecodedOnlyForExactlyOctetStream) {
    for (const auto& [contentType, success] : {std::pair<std::string, bool>{"application/octet-stream", true},
                                               {"application/octet-stream; charset=utf-8", false}}) {
        SCOPED_TRACE(contentType);
        rig.server.Route("POST", ClientRig::Versioned("/api/friend/9/add"),
                         CannedReply{200, test::GzipFriendReply(), contentType, Stall::None});
        Answer<RequestFriendResponse> answer;
        rig.client->AddFriend(9, answer.Handler());
        ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
        EXPECT_EQ(answer.reply->Success(), success);
        if (success) {
            EXPECT_EQ(answer.reply->Data->FriendID, 42);
        }
    }
}

TEST_F(ClientAPIServiceTest, ServerErrorsBecome503WithTheirOwnBody) {
    rig.server.Route("POST", ClientRig::Versioned("/api/friend/9/add"), Json(502, "bad gateway"));
    rig.server.Route("POST", ClientRig::Versioned("/api/user/9/data"), Json(502, "bad gateway"));
    Answer<RequestFriendResponse> enveloped;
    Answer<APIResponse<ProfileData>> direct;
    rig.client->AddFriend(9, enveloped.Handler());
    rig.client->GetUserData(9, direct.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return enveloped.calls == 1 && direct.calls == 1; }));
    EXPECT_EQ(enveloped.reply->StatusCode, 503);
    EXPECT_FALSE(enveloped.reply->Success());
    ASSERT_NE(enveloped.reply->Error, nullptr);
    EXPECT_EQ(enveloped.reply->Error->Message, "HTTP/1.1 502");
    EXPECT_EQ(direct.reply->StatusCode, 0);
    EXPECT_TRUE(direct.reply->ErrorMessage.empty());
    EXPECT_TRUE(rig.Logged("Error: Network error for POST to " + rig.server.BaseUrl()));
    EXPECT_EQ(rig.client->RequestCount(), 0);
}

TEST_F(ClientAPIServiceTest, EachEditAnswersItsOwnCallbackAndLoadoutsKeepTheirNames) {
    rig.HoldUserData(
        R"({"profile": {"user_id": 42}, "loadouts": [{"id": 1, "name": "Main"}, {"id": 2, "name": "Alt"}]})");
    rig.server.Route("POST", ClientRig::Versioned("/api/user/edit/loadout"),
                     [](const ReceivedRequest& request) {
                         const auto sent = nlohmann::json::parse(request.Body)["data"];
                         return Json(200, nlohmann::json{{"success", true},
                                                         {"data",
                                                          {{"loadout_id", sent["id"]},
                                                           {"primary_id", sent["primary_id"]},
                                                           {"secondary_id", sent["secondary_id"]}}}}
                                              .dump());
                     });
    Answer<EditLoadoutResponse> first;
    Answer<EditLoadoutResponse> second;
    rig.client->EditLoadout(1, 11, 21, first.Handler());
    rig.client->EditLoadout(2, 12, 22, second.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return first.calls == 1 && second.calls == 1; }));
    EXPECT_EQ(first.reply->Data->LoadoutID, 1);
    EXPECT_EQ(second.reply->Data->LoadoutID, 2);
    EXPECT_EQ(rig.cache->GetLoadout(1)->PrimaryID, 11);
    EXPECT_EQ(rig.cache->GetLoadout(1)->Name, "Main");
    EXPECT_EQ(rig.cache->GetLoadout(2)->SecondaryID, 22);
    std::set<int> sent;
    for (const auto& request : rig.RequestsTo(ClientRig::Versioned("/api/user/edit/loadout"))) {
        sent.insert(nlohmann::json::parse(request.Body)["data"]["id"].get<int>());
    }
    EXPECT_EQ(sent, (std::set<int>{1, 2}));
}

TEST_F(ClientAPIServiceTest, ProfileEditsChangeTheCachedProfileOnlyOnSuccess) {
    rig.HoldUserData(R"({"profile": {"user_id": 42, "avatar_id": 1, "perk1_id": 1}})");
    rig.server.Route("POST", ClientRig::Versioned("/api/user/edit/avatar"),
                     Json(200, R"({"success": true, "data": {"avatar_id": 8}})"));
    rig.server.Route("POST", ClientRig::Versioned("/api/user/edit/perk"),
                     Json(400, R"({"success": false, "data": {"perk1_id": 5}})"));
    int answers = 0;
    rig.client->EditAvatar(8, [&](const auto&) { ++answers; });
    rig.client->EditPerk(5, 6, 7, [&](const auto&) { ++answers; });
    ASSERT_TRUE(rig.StepUntil([&] { return answers == 2; }));
    EXPECT_EQ(rig.cache->UserData->Profile->AvatarID, 8);
    EXPECT_EQ(rig.cache->UserData->Profile->Perk1ID, 1);
    EXPECT_EQ(BodyOf("/api/user/edit/perk")["data"],
              (nlohmann::json{{"perk1_id", 5}, {"perk2_id", 6}, {"perk3_id", 7}}));
}

TEST_F(ClientAPIServiceTest, RewardRepliesApplyTheirInventoryOnlyWhenTheySucceed) {
    rig.HoldUserData(R"({"profile": {"user_id": 42, "gold": 10}})");
    rig.server.Route(
        "POST", ClientRig::Versioned("/api/user/milestone/collect"),
        Json(200, R"({"success": true, "inventory": [{"path": "profile.gold", "amount": 60}], "data": []})"));
    rig.server.Route(
        "POST", ClientRig::Versioned("/api/clan/edit-name"),
        Json(
            400,
            R"({"status": 400, "message": "api/clan.nameTooShort", "inventory": [{"path": "profile.gold", "amount": 0}]})"));
    Answer<CollectMilestoneResponse> milestone;
    rig.client->CollectMilestone(milestone.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return milestone.calls == 1; }));
    EXPECT_EQ(rig.cache->UserData->Profile->Gold, 60);
    Answer<APIResponse<responses::EditClanNameData>> rename;
    rig.client->EditClanName(3, "X", rename.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return rename.calls == 1; }));
    EXPECT_FALSE(rename.reply->Success());
    EXPECT_EQ(rig.cache->UserData->Profile->Gold, 60);
}

TEST_F(ClientAPIServiceTest, ChallengeRefreshKeepsTheListWhenItFails) {
    rig.LogIn();
    rig.HoldUserData(R"({"profile": {"user_id": 42}, "challenges": [{"id": 1}]})");
    int changed = 0;
    struct Listener {
        int* count;
        void On() { ++*count; }
    } listener{&changed};
    rig.client->ChallengesChangedSignal().AddListener(zarvo::Listener<>(&listener, &Listener::On));
    struct Case {
        CannedReply reply;
        std::vector<int> ids;
    };
    for (const Case& c : {Case{Json(500, "{}"), {1}}, Case{Json(200, R"([{"id": 7}, {"id": 8}])"), {7, 8}}}) {
        SCOPED_TRACE(c.reply.Body);
        rig.server.Route("POST", ClientRig::Versioned("/api/user/challenge/refresh"), c.reply);
        Answer<APIResponse<ClientAPIService::ChallengeList>> answer;
        const int before = changed;
        rig.client->RefreshChallenges(answer.Handler());
        ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
        std::vector<int> ids;
        for (const auto& challenge : *rig.cache->UserData->Challenges) ids.push_back(challenge->ID);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(changed, before + 1);
    }
    EXPECT_EQ(rig.RequestsTo(ClientRig::Versioned("/api/user/challenge/refresh"))[0].Body,
              R"({"user_id":42})");
    rig.client->ChallengesChangedSignal().RemoveListener(zarvo::Listener<>(&listener, &Listener::On));
}

TEST_F(ClientAPIServiceTest, CollectingAChallengeWithoutAListLeavesTheCache) {
    rig.HoldUserData(R"({"profile": {"user_id": 42, "gold": 1}, "challenges": [{"id": 1}]})");
    rig.server.Route("POST", ClientRig::Versioned("/api/user/challenge/collect"),
                     Json(200, R"({"inventory": [{"path": "profile.gold", "amount": 5}]})"));
    rig.server.Route(
        "POST", ClientRig::Versioned("/api/user/challenge/skip"),
        Json(200, R"({"challenges": [{"id": 2}], "inventory": [{"path": "profile.gold", "amount": 3}]})"));
    Challenge challenge;
    challenge.ID = 1;
    Answer<APIResponse<CollectChallengeResponse>> collected;
    rig.client->CollectChallenge(challenge, collected.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return collected.calls == 1; }));
    EXPECT_EQ(rig.cache->UserData->Challenges->front()->ID, 1);
    EXPECT_EQ(rig.cache->UserData->Profile->Gold, 1);
    Answer<APIResponse<SkipChallengeResponse>> skipped;
    rig.client->SkipChallenge(challenge, skipped.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return skipped.calls == 1; }));
    EXPECT_EQ(rig.cache->UserData->Challenges->front()->ID, 2);
    EXPECT_EQ(rig.cache->UserData->Profile->Gold, 3);
    EXPECT_EQ(BodyOf("/api/user/challenge/skip"), (nlohmann::json{{"challenge_id", 1}}));
}

TEST_F(ClientAPIServiceTest, RequestBodiesCarryTheirDocumentedValues) {
    rig.LogIn();
    rig.HoldUserData(R"({"profile": {"user_id": 42}})");
    int answers = 0;
    const auto count = [&](const auto&) { ++answers; };
    auto preferences = std::make_shared<RemoteUserPreferences>();
    rig.client->SaveUserPreferences(preferences, count);
    ClanData clan;
    clan.Name = "Hawks";
    clan.ClanType = ClanType::InviteOnly;
    rig.client->CreateClan(clan, count);
    rig.client->RejectPartyInvite(true, count);
    rig.client->SearchUser("ace", count);
    SetUserPresencePayload presence;
    presence.Status = UserPresenceStatus::InGame;
    rig.client->SetPresence(presence, count);
    rig.client->GameInvite(7, "srv", count);
    rig.client->PurchaseWithGameCurrency(CurrencyType::gold, 30, count);
    ASSERT_TRUE(rig.StepUntil([&] { return answers == 7; }));
    EXPECT_EQ(BodyOf("/api/user/save-preferences")["data"]["alerts"],
              (nlohmann::json{{"None", nlohmann::json::array()}}));
    EXPECT_EQ(BodyOf("/api/clan/create")["data"]["type"], 2);
    EXPECT_EQ(BodyOf("/api/party/reject-invite"), (nlohmann::json{{"uid", 0}, {"mute", true}}));
    EXPECT_EQ(BodyOf("/api/user/search")["data"], (nlohmann::json{{"alias", "ace"}, {"max_user", 0}}));
    EXPECT_EQ(BodyOf("/api/user/search")["auth"]["user_id"], 42);
    EXPECT_EQ(BodyOf("/api/presence/42/update")["status"], 3);
    EXPECT_EQ(BodyOf("/api/friend/game/invite")["data"]["friend_ids"], (nlohmann::json{7}));
    EXPECT_EQ(BodyOf("/api/user/purchase/with-game-currency")["data"],
              (nlohmann::json{{"currency", 2}, {"bundle_id", 30}}));
}

TEST_F(ClientAPIServiceTest, AccountCallsSpellEnumerationsByName) {
    rig.settings->AuthenticationType = AuthenticationType::android;
    rig.server.Route(
        "POST", ClientRig::Versioned("/api/account/check-platform"),
        Json(200, R"({"success": true, "data": {"account_status": "consolidated", "user_id": 9}})"));
    Answer<AccountCheckPlatformResponse> answer;
    rig.client->CheckPlatform("device-1", "p-1", "steam", answer.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
    EXPECT_EQ(answer.reply->Data->AccountStatus, AccountStatus::consolidated);
    EXPECT_EQ(BodyOf("/api/account/check-platform")["data"]["device_type"], "android");
}

TEST_F(ClientAPIServiceTest, NewsGoesToTheDataService) {
    rig.server.Route(
        "POST", ClientRig::Versioned("/api/static/news"),
        Json(200, R"({"success": true, "data": {"news": [{"id": 1}, {"id": 2}], "events": []}})"));
    Answer<NewsResponse> answer;
    rig.client->GetNews(answer.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return answer.calls == 1; }));
    EXPECT_EQ(rig.dataService->News().size(), 2u);
}

TEST_F(ClientAPIServiceTest, MatchmakingPathsAndTheirHeaders) {
    rig.LogIn(42, "tok");
    rig.HoldUserData(R"({"profile": {"user_id": 42}})");
    struct Ticket {
        std::string Uid;
        static void Describe(zarvo::TypeBuilder<Ticket>& t) { t.Name("Ticket").Field("uid", &Ticket::Uid); }
    };
    rig.server.Route("GET", ClientRig::Versioned("/matcher/tickets/user/42"), Json(200, R"({"uid": "t-1"})"));
    rig.server.Route("DELETE", ClientRig::Versioned("/matcher/tickets/t-1/user"), Json(204, ""));
    Answer<APIResponse<Ticket>> ticket;
    Answer<APIResponse<NoData>> left;
    rig.client->GetMatcherUserTicket<Ticket>(ticket.Handler());
    rig.client->DeleteSelfFromMatcherTicket("t-1", left.Handler());
    ASSERT_TRUE(rig.StepUntil([&] { return ticket.calls == 1 && left.calls == 1; }));
    EXPECT_EQ(ticket.reply->Data->Uid, "t-1");
    EXPECT_TRUE(left.reply->Success());
    const auto deleted = rig.RequestsTo(ClientRig::Versioned("/matcher/tickets/t-1/user"));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_TRUE(deleted[0].Body.empty());
    EXPECT_EQ(deleted[0].Header("authorization"), "jwt tok");
}

TEST_F(ClientAPIServiceTest, AlertsAreSavedOncePerFrame) {
    rig.HoldUserData(R"({"profile": {"user_id": 42}, "preferences": {"alerts": {}}})");
    rig.server.Route("POST", ClientRig::Versioned("/api/user/save-preferences"),
                     Json(200, R"({"success": true})"));
    rig.alerts->AddAlert(AlertType::Weapon, 12);
    rig.alerts->AddAlert(AlertType::Weapon, 12);
    rig.alerts->AddAlert(AlertType::Badge, 5);
    rig.alerts->RemoveAlert(AlertType::Badge, 5);
    rig.alerts->LateTick();
    rig.alerts->LateTick();
    ASSERT_TRUE(
        rig.StepUntil([&] { return rig.client->RequestCount() == 0 && !rig.server.Requests().empty(); }));
    const auto saves = rig.RequestsTo(ClientRig::Versioned("/api/user/save-preferences"));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(saves[0].Body)["data"]["alerts"]["Weapon"], (nlohmann::json{12}));
}

}  // namespace
}  // namespace skyrend::data::clienttest
