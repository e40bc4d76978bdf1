/*
 * Gives the login and each account call its own record type, whose Describe pairs the members with
 * the snake_case names used in the JSON. ClientAPIService fills a record and sends it under
 * "data": the login through AccountAccessPayload, which holds one record by shared pointer and
 * reuses it, the account calls through the AccountPayload template, which holds the record by
 * value. The account call records are plain aggregates filled by position, so their member order
 * is part of the contract. AccountStatus and its text table are used by the replies, not by these
 * requests.
 */
#pragma once
// Request bodies of the login and of the maker's account calls. None carries "auth": they establish who
// the player is. The device type travels as its name ("android"). The tokens and codes in them are
// credentials and never reach a log.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "data/settings/AuthPayload.h"
#include "data/settings/AuthenticationTypeNames.h"

namespace skyrend::data {

using DeviceType = ByName<AuthenticationType>;

// The login identity, refilled for every login.
struct ClientAuthenticationPayload {
    // Copied from the API settings at each login, so a change of the settings reaches the next
    // login.
    std::int32_t GameVersion = 0;
    // The type is qualified because the member takes the same name; inside the struct a plain
    // DeviceType would mean the member.
    data::DeviceType DeviceType;
    std::string DeviceID;
    std::string KestroID;                // the maker's account id of a logged-in account, else empty
    std::string KestroToken;             // that account's token, else empty
    std::string Locale;                  // the platform's culture, such as "en-US"
    // Also orders the logins: the reply echoes it, and ClientAPIService drops a reply whose value
    // is older than its latest request.
    std::int64_t ClientRequestTime = 0;  // milliseconds since 1970-01-01 UTC

    // The strings are the wire names. A C++ member can be renamed freely as long as its string
    // stays.
    static void Describe(zarvo::BuilderOf<ClientAuthenticationPayload> auto& t) {
        using P = ClientAuthenticationPayload;
        t.Name("ClientAuthenticationPayload")
            .Field("game_version", &P::GameVersion)
            .Field("device_type", &P::DeviceType)
            .Field("device_id", &P::DeviceID)
            .Field("kestro_id", &P::KestroID)
            .Field("kestro_token", &P::KestroToken)
            .Field("locale", &P::Locale)
            .Field("client_request_time", &P::ClientRequestTime);
    }
};

struct AccountAccessPayload : Payload {
    // May be null. Authenticate tests it before it writes the login identity through it.
    std::shared_ptr<ClientAuthenticationPayload> Data;

    static void Describe(zarvo::BuilderOf<AccountAccessPayload> auto& t) {
        t.Name("AccountAccessPayload").Field("data", &AccountAccessPayload::Data);
    }
};

// The underscore is needed because "register" is a reserved word in C++; the text table gives the
// plain word.
enum class AccountStatus : std::int32_t { register_ = 0, consolidated = 1, existing = 2, current = 3 };

template <>
struct EnumNames<AccountStatus> {
    // The array size is fixed by hand: a new enumerator needs a row and a larger size. A size
    // raised without a row would leave an extra pair of register_ and an empty text.
    static constexpr std::array<std::pair<AccountStatus, std::string_view>, 4> Table{{
        {AccountStatus::register_, "register"},
        {AccountStatus::consolidated, "consolidated"},
        {AccountStatus::existing, "existing"},
        {AccountStatus::current, "current"},
    }};
};

// Filled by position as device id, device type, platform id, platform type. The last two are both
// strings, so swapping them here would still compile and send each value under the other's name.
struct AccountCheckPlatformPayloadData {
    std::string DeviceID;
    data::DeviceType DeviceType;
    std::string PlatformID;
    std::string PlatformType;

    static void Describe(zarvo::BuilderOf<AccountCheckPlatformPayloadData> auto& t) {
        using D = AccountCheckPlatformPayloadData;
        t.Name("AccountCheckPlatformPayloadData")
            .Field("device_id", &D::DeviceID)
            .Field("device_type", &D::DeviceType)
            .Field("platform_id", &D::PlatformID)
            .Field("platform_type", &D::PlatformType);
    }
};

// Has the members of the platform check record but stays a type of its own, because AccountPayload
// takes the body's name from the record's name.
struct AccountSwitchPayloadData {
    std::string DeviceID;
    data::DeviceType DeviceType;
    std::string PlatformID;
    std::string PlatformType;

    static void Describe(zarvo::BuilderOf<AccountSwitchPayloadData> auto& t) {
        using D = AccountSwitchPayloadData;
        t.Name("AccountSwitchPayloadData")
            .Field("device_id", &D::DeviceID)
            .Field("device_type", &D::DeviceType)
            .Field("platform_id", &D::PlatformID)
            .Field("platform_type", &D::PlatformType);
    }
};

struct AccountLoginPayloadData {
    std::string DeviceID;
    data::DeviceType DeviceType;
    std::string KestroID;

    static void Describe(zarvo::BuilderOf<AccountLoginPayloadData> auto& t) {
        using D = AccountLoginPayloadData;
        t.Name("AccountLoginPayloadData")
            .Field("device_id", &D::DeviceID)
            .Field("device_type", &D::DeviceType)
            .Field("kestro_id", &D::KestroID);
    }
};

// Filled by position; the flag comes last and stays false when an initializer leaves it out.
struct AccountRegisterPayloadData {
    std::string DeviceID;
    data::DeviceType DeviceType;
    std::string KestroID;
    bool RegisterNewsletter = false;

    static void Describe(zarvo::BuilderOf<AccountRegisterPayloadData> auto& t) {
        using D = AccountRegisterPayloadData;
        t.Name("AccountRegisterPayloadData")
            .Field("device_id", &D::DeviceID)
            .Field("device_type", &D::DeviceType)
            .Field("kestro_id", &D::KestroID)
            .Field("register_newsletter", &D::RegisterNewsletter);
    }
};

struct AccountVerifyPayloadData {
    std::string DeviceID;
    data::DeviceType DeviceType;
    std::string KestroID;
    // The code the player enters to prove the account is theirs; the verify reply says whether it
    // was expired or invalid.
    std::string KestroCode;
    bool RememberMe = false;

    static void Describe(zarvo::BuilderOf<AccountVerifyPayloadData> auto& t) {
        using D = AccountVerifyPayloadData;
        t.Name("AccountVerifyPayloadData")
            .Field("device_id", &D::DeviceID)
            .Field("device_type", &D::DeviceType)
            .Field("kestro_id", &D::KestroID)
            .Field("kestro_code", &D::KestroCode)
            .Field("remember_me", &D::RememberMe);
    }
};

struct AccountLogoutPayloadData {
    std::string DeviceID;
    data::DeviceType DeviceType;
    std::string KestroID;

    static void Describe(zarvo::BuilderOf<AccountLogoutPayloadData> auto& t) {
        using D = AccountLogoutPayloadData;
        t.Name("AccountLogoutPayloadData")
            .Field("device_id", &D::DeviceID)
            .Field("device_type", &D::DeviceType)
            .Field("kestro_id", &D::KestroID);
    }
};

// {"data": record} with no "auth", the body of every account call.
template <class TData>
struct AccountPayload : Payload {
    // Held by value, so unlike the login body this one cannot lack its record.
    TData Data;

    static void Describe(zarvo::BuilderOf<AccountPayload> auto& t) {
        std::string name = zarvo::TypeOf<TData>().Name;  // "...PayloadData" names "...Payload"
        // "AccountLoginPayloadData" has 23 characters and is cut to 19, "AccountLoginPayload". The
        // cut is by length only, so a record used here must have a described name ending in
        // "Data"; with fewer than four characters the unsigned subtraction would wrap.
        name.resize(name.size() - std::string_view("Data").size());
        t.Name(std::move(name)).Field("data", &AccountPayload::Data);
    }
};

using AccountCheckPlatformPayload = AccountPayload<AccountCheckPlatformPayloadData>;
using AccountSwitchPayload = AccountPayload<AccountSwitchPayloadData>;
using AccountLoginPayload = AccountPayload<AccountLoginPayloadData>;
using AccountRegisterPayload = AccountPayload<AccountRegisterPayloadData>;
using AccountVerifyPayload = AccountPayload<AccountVerifyPayloadData>;
using AccountLogoutPayload = AccountPayload<AccountLogoutPayloadData>;

}  // namespace skyrend::data
