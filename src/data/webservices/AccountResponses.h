/*
 * Describes what the login and the account calls bring back, each as a Response whose "data"
 * member holds a record by shared pointer. The login has its own pair of classes,
 * AccountAccessResponse around AccountAccessData, while the account calls share the
 * AccountResponse template and differ only in the record. ClientAPIService reads the login reply
 * to set the player's identity, token and clock; it hands the account replies to the caller
 * without storing anything from them.
 */
#pragma once
// Replies of the login and of the maker's account calls (legacy envelope). The login's "jwt" is the bearer
// token of the direct calls, the squad and notification channels and the game-server connect token.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/settings/AuthPayload.h"
#include "data/webservices/AccountPayloads.h"
#include "data/webservices/Response.h"

namespace skyrend::data {

class AccountAccessData : public Response {
public:
    // Null when the reply names no player. ClientAPIService then clears its stored identity and
    // announces no login, even if the status was a success.
    std::shared_ptr<AuthPayload> Auth;
    // In seconds, unlike ClientRequestTime below, which is in milliseconds.
    std::int64_t CurrentTime = 0;  // Unix seconds of the backend
    bool TutorialComplete = false;
    std::string JWT;
    // Zero when the reply lacks it; such a reply is accepted without the check for an outdated
    // login.
    std::int64_t ClientRequestTime = 0;  // the request's value, echoed

    static void Describe(zarvo::BuilderOf<AccountAccessData> auto& t) {
        // The word "template" is required because the type of t depends on the template parameter;
        // without it the "<" after Base would be read as less-than.
        t.Name("AccountAccessData")
            .template Base<Response>()
            .Field("auth", &AccountAccessData::Auth)
            .Field("current_time", &AccountAccessData::CurrentTime)
            .Field("tutorial_complete", &AccountAccessData::TutorialComplete)
            .Field("jwt", &AccountAccessData::JWT)
            .Field("client_request_time", &AccountAccessData::ClientRequestTime);
    }
};

class AccountAccessResponse : public Response {
public:
    // Null when the reply carried no data, so test it before reading the token or the identity.
    std::shared_ptr<AccountAccessData> Data;

    static void Describe(zarvo::BuilderOf<AccountAccessResponse> auto& t) {
        t.Name("AccountAccessResponse").template Base<Response>().Field("data", &AccountAccessResponse::Data);
    }
};

struct AccountCheckPlatformResponseData {
    // Arrives as text such as "consolidated". The enum is qualified because the member has the
    // same name.
    ByName<data::AccountStatus> AccountStatus;
    bool RequiresKestroID = false;
    std::string KestroID;
    std::int32_t UserID = 0;
    std::int32_t LevelID = 0;
    std::string Alias;

    static void Describe(zarvo::BuilderOf<AccountCheckPlatformResponseData> auto& t) {
        using D = AccountCheckPlatformResponseData;
        t.Name("AccountCheckPlatformResponseData")
            .Field("account_status", &D::AccountStatus)
            .Field("requires_kestro_id", &D::RequiresKestroID)
            .Field("kestro_id", &D::KestroID)
            .Field("user_id", &D::UserID)
            .Field("level_id", &D::LevelID)
            .Field("alias", &D::Alias);
    }
};

// A narrower answer than the platform check: status, account requirement and user id, without
// alias, level or account id.
struct AccountSwitchResponseData {
    ByName<data::AccountStatus> AccountStatus;
    bool RequiresKestroID = false;
    std::int32_t UserID = 0;

    static void Describe(zarvo::BuilderOf<AccountSwitchResponseData> auto& t) {
        using D = AccountSwitchResponseData;
        t.Name("AccountSwitchResponseData")
            .Field("account_status", &D::AccountStatus)
            .Field("requires_kestro_id", &D::RequiresKestroID)
            .Field("user_id", &D::UserID);
    }
};

struct AccountLoginResponseData {
    bool UserFound = false;

    static void Describe(zarvo::BuilderOf<AccountLoginResponseData> auto& t) {
        t.Name("AccountLoginResponseData").Field("user_found", &AccountLoginResponseData::UserFound);
    }
};

struct AccountRegisterResponseData {
    bool UserFound = false;

    static void Describe(zarvo::BuilderOf<AccountRegisterResponseData> auto& t) {
        t.Name("AccountRegisterResponseData").Field("user_found", &AccountRegisterResponseData::UserFound);
    }
};

// The two flags separate a code that came too late from a wrong one, so the caller can tell the
// player which it was.
struct AccountVerifyResponseData {
    bool CodeExpired = false;
    bool CodeInvalid = false;
    std::string KestroID;
    std::string KestroToken;  // a credential

    static void Describe(zarvo::BuilderOf<AccountVerifyResponseData> auto& t) {
        using D = AccountVerifyResponseData;
        t.Name("AccountVerifyResponseData")
            .Field("code_expired", &D::CodeExpired)
            .Field("code_invalid", &D::CodeInvalid)
            .Field("kestro_id", &D::KestroID)
            .Field("kestro_token", &D::KestroToken);
    }
};

struct AccountLogoutResponseData {
    bool LoggedOut = false;

    static void Describe(zarvo::BuilderOf<AccountLogoutResponseData> auto& t) {
        t.Name("AccountLogoutResponseData").Field("logged_out", &AccountLogoutResponseData::LoggedOut);
    }
};

// A legacy reply whose "data" is the record.
template <class TData>
class AccountResponse : public Response {
public:
    // Null when the reply has no "data"; a caller has to test it as well as the reply's success.
    std::shared_ptr<TData> Data;

    static void Describe(zarvo::BuilderOf<AccountResponse> auto& t) {
        std::string name = zarvo::TypeOf<TData>().Name;  // "...ResponseData" names "...Response"
        // "AccountVerifyResponseData" has 25 characters and is cut to 21, "AccountVerifyResponse".
        // A record used here must therefore have a described name that ends in "Data".
        name.resize(name.size() - std::string_view("Data").size());
        t.Name(std::move(name)).template Base<Response>().Field("data", &AccountResponse::Data);
    }
};

using AccountCheckPlatformResponse = AccountResponse<AccountCheckPlatformResponseData>;
using AccountSwitchResponse = AccountResponse<AccountSwitchResponseData>;
using AccountLoginResponse = AccountResponse<AccountLoginResponseData>;
using AccountRegisterResponse = AccountResponse<AccountRegisterResponseData>;
using AccountVerifyResponse = AccountResponse<AccountVerifyResponseData>;
using AccountLogoutResponse = AccountResponse<AccountLogoutResponseData>;

}  // namespace skyrend::data
